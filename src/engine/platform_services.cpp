// Screen size, clipboard and external links.
#include "engine/platform_services.h"

#include <algorithm>

#include "engine/log.h"

namespace engine {

Platform::Platform(Engine&) {}

void Platform::set_screen_size(int width, int height) {
    // A minimized window reported as 0 × 0 is stored as 1 × 1, so a ratio of the two sides stays
    // finite.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

void Platform::set_clipboard_text(std::string text) {
    clipboard_ = std::move(text);
    if (backend_) {
        // Passes the member, since `text` was moved from above.
        backend_->set_clipboard_text(clipboard_);
    }
}

bool Platform::set_full_screen(bool full, int width, int height) {
    // Without a backend the test short-circuits and the switch is just recorded; a refusal returns
    // before `full_screen_` changes.
    if (backend_ && !backend_->set_full_screen(full, width, height)) {
        log(std::string("platform: the system refused to ") + (full ? "go full screen" : "leave full screen"));
        return false;
    }
    full_screen_ = full;
    return true;
}

bool Platform::open_url(std::string_view url) {
    if (url.empty()) {
        log("platform: open_url with an empty link ignored");
        return false;
    }
    // Stored before the backend is asked, so refused links are listed too; the stored copy is also
    // the std::string the backend needs.
    opened_.emplace_back(url);
    if (backend_ && !backend_->open_url(opened_.back())) {
        log("platform: the system refused to open " + opened_.back());
        return false;
    }
    return true;
}

int screen_width() {
    Engine* e = Engine::current();
    // A Platform not yet resized gives this same width.
    return e ? e->service<Platform>().screen_width() : kHeadlessScreenWidth;
}

int screen_height() {
    Engine* e = Engine::current();
    return e ? e->service<Platform>().screen_height() : kHeadlessScreenHeight;
}

}  // namespace engine
