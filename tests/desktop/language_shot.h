// One picture of a window test's child run per language (the child runs of
// language_capture.h), and the width of the light caption text in a part of it.
#pragma once

#include <filesystem>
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

/// Columns spanned by light text in [x0, x1) × [y − half, y + half), in fractions of the picture.
inline int ink_width(const engine::desktop::Pixels& p, double x0, double x1, double y, double half) {
    const auto at = [](double f, int n) { return static_cast<int>(f * n); };
    const auto [low, high] = ink_columns(p, at(x0, p.width), at(y - half, p.height), at(x1, p.width),
                                         at(y + half, p.height), light_ink);
    return high < 0 ? 0 : high - low + 1;
}

}  // namespace xvfb
