// One picture of a window test's child run per language (the child runs of
// language_capture.h), and the width of the light caption text in a part of it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "desktop/language_capture.h"
#include "desktop/xvfb.h"
#include "engine/desktop/pictures.h"

namespace xvfb {

struct LanguageShot {
    const char* test;     // Suite.Name of the test that draws
    LanguageChild child;  // its child runs' environment
    const char* file;     // the picture the child writes
};

/// In the child run: draws and returns true; false in the parent.
inline bool draw_if_child(const LanguageShot& s, void (*draw)(const std::filesystem::path&, int)) {
    return s.child.Child(draw, kEnglish);
}

/// The picture of a child run in `language`; nullopt when the run failed (its log is
/// added to `output`).
inline std::optional<engine::desktop::Pixels> shoot(const LanguageShot& s, int language, std::string& output) {
    const LanguageChild::Capture c = s.child.Run(s.test, language);
    output += c.child.output;
    if (c.child.status != 0) {
        return std::nullopt;
    }
    return engine::desktop::read_picture(c.dir / s.file);
}

/// The German and English pictures of a test drawn in both, with the child runs'
/// logs, which go to the test's output when the test has failed by the end.
struct LanguagePair {
    engine::desktop::Pixels de, en;
    std::string output;

    LanguagePair() = default;
    LanguagePair(LanguagePair&&) = default;
    LanguagePair& operator=(LanguagePair&&) = default;
    ~LanguagePair() {
        if (!output.empty() && ::testing::Test::HasFailure()) {
            std::cerr << output;
        }
    }
};

/// What every test drawn in two languages starts with: in the child run it draws
/// and gives nullopt; without Xvfb it skips the test; else it draws in German and
/// in English and gives both pictures (nullopt, and a failure, when a run failed).
/// The test returns on nullopt.
inline std::optional<LanguagePair> shoot_german_and_english(const LanguageShot& s,
                                                            void (*draw)(const std::filesystem::path&, int)) {
    if (draw_if_child(s, draw)) {
        return std::nullopt;
    }
    if (!available()) {
        // The skip macro returns from the function it is in, which must give void.
        [] { GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)"; }();
        return std::nullopt;
    }
    LanguagePair pair;
    auto de = shoot(s, kGerman, pair.output);
    auto en = de ? shoot(s, kEnglish, pair.output) : std::nullopt;
    if (!de || !en) {
        ADD_FAILURE() << "a child run failed:\n" << pair.output;
        pair.output.clear();
        return std::nullopt;
    }
    pair.de = std::move(*de);
    pair.en = std::move(*en);
    return pair;
}

/// Columns spanned by light text in [x0, x1) × [y − half, y + half), in fractions of the picture.
inline int ink_width(const engine::desktop::Pixels& p, double x0, double x1, double y, double half) {
    const auto at = [](double f, int n) { return static_cast<int>(f * n); };
    const auto [low, high] = ink_columns(p, at(x0, p.width), at(y - half, p.height), at(x1, p.width),
                                         at(y + half, p.height), light_ink);
    return high < 0 ? 0 : high - low + 1;
}

}  // namespace xvfb
