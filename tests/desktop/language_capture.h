// Window tests that draw in a child run of themselves under Xvfb, once per language:
// the child finds its capture folder and language in the environment, writes
// pictures and a text file of captions there, and the parent reads them.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "desktop/xvfb.h"
#include "support/world.h"

namespace xvfb {

/// Language indices of the text tables the window tests draw in.
inline constexpr int kEnglish = 0;
inline constexpr int kGerman = 8;

/// The environment names of one test file's child runs.
struct LanguageChild {
    const char* mark;       // set in the child only
    const char* capture;    // the folder the child writes to
    const char* language;   // the language index it draws in
    const char* tag;        // names the capture folders

    struct Capture {
        std::filesystem::path dir;
        Outcome child;
    };

    /// Runs `test` again under Xvfb in `language`, with a fresh capture folder.
    Capture Run(const char* test, int language) const {
        Capture c;
        c.dir = testing_support::fresh_temp_dir(tag);
        c.child = rerun_under_xvfb(test, c.dir,
                                   {std::string(mark) + "=1", std::string(capture) + "=" + c.dir.string(),
                                    std::string(this->language) + "=" + std::to_string(language)},
                                   120);
        return c;
    }

    /// In the child: draws into the capture folder in the language asked for and
    /// returns true; in the parent returns false.
    bool Child(void (*draw)(const std::filesystem::path&, int), int fallback_language) const {
        const char* dir = std::getenv(capture);
        if (!dir || !std::getenv(mark)) {
            return false;
        }
        const char* l = std::getenv(language);
        draw(dir, l ? std::atoi(l) : fallback_language);
        return true;
    }
};

/// The lines of a text file the child wrote.
inline std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace xvfb
