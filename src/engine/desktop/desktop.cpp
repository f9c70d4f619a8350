// The SDL2 window: events to Input, size to Platform, frames through the renderer.
#include "engine/desktop/desktop.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/ads.h"
#include "engine/audio.h"
#include "engine/canvas.h"
#include "engine/desktop/fonts.h"
#include "engine/desktop/keys.h"
#include "engine/desktop/links.h"
#include "engine/desktop/render3d.h"
#include "engine/desktop/renderer.h"
#include "engine/desktop/sound.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform_services.h"
#include "engine/render.h"
#include "engine/screen_capture.h"

namespace engine::desktop {

namespace {

// Runs the engine in an SDL2 window with an OpenGL 3.3 context. Desktop::open() creates the object
// and start() builds it up step by step, installing backends into the engine's services; the
// destructor takes them out again before it frees what they use. poll_events() feeds window events
// to Input, draw() paints the recorded commands and brings the mixer up to date, and swap() shows
// the result. Window positions are scaled to drawable pixels on the way in, because the rest of
// the engine works in pixels.
constexpr int kMaxWindowSide = 16384;
/// The text cursor shows for the first half of every second.
constexpr double kCaretBlinkPeriod = 1.0;
// Caret colour for a field without text, where there is no text colour to borrow.
constexpr Color kEmptyFieldCaret{0.9f, 0.9f, 0.9f, 1};

class DesktopPlatform : public PlatformBackend {
public:
    // Borrows the window; Desktop removes this backend before it destroys the window.
    explicit DesktopPlatform(SDL_Window* window) : window_(window) {}
    void set_clipboard_text(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }
    bool open_url(const std::string& url) override { return open_external_url(url); }
    bool set_full_screen(bool full, int width, int height) override {
        if (!window_) {
            return false;
        }
        if (full) {  // the display's own mode: no resolution change
            return SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
        }
        if (SDL_SetWindowFullscreen(window_, 0) != 0) {
            return false;
        }
        // The size counts only when both sides are positive; otherwise the window keeps whatever
        // size SDL restores.
        if (width > 0 && height > 0) {
            SDL_SetWindowSize(window_, width, height);
        }
        return true;
    }

private:
    SDL_Window* window_;
};

int mouse_button(Uint8 sdl_button) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT:
            return kMouseLeft;
        case SDL_BUTTON_RIGHT:
            return kMouseRight;
        case SDL_BUTTON_MIDDLE:
            return kMouseMiddle;
        default:
            // handle() drops events of buttons that map to -1.
            return -1;
    }
}

/// Clipboard text as typing: control characters would end or garble the edit.
std::string printable(const char* text) {
    std::string out;
    for (const char* p = text; p && *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        // Bytes of 0x80 and above pass, so multi-byte UTF-8 characters stay whole. A carriage
        // return is dropped and the newline after it becomes one space.
        if (c >= 0x20 && c != 0x7F) {
            out += *p;
        } else if (c == '\t' || c == '\n') {
            out += ' ';
        }
    }
    return out;
}

}  // namespace

// Splits at the first x: "1280x720" gives {1280, 720}, while "1280x720x2" fails because its second
// side is not a plain number.
std::optional<std::pair<int, int>> parse_window_size(std::string_view text) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) {
        return std::nullopt;
    }
    auto side = [](std::string_view s) -> std::optional<int> {
        int v = 0;
        // Five digits are enough for the largest side, 16384; longer text is refused even when the
        // extra digits are leading zeros.
        if (s.empty() || s.size() > 5) {
            return std::nullopt;
        }
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // from_chars stops at the first non-digit without an error, so the end must be compared
        // too. It also accepts a minus sign, which the lower bound turns away.
        if (ec != std::errc() || end != s.data() + s.size() || v < 1 || v > kMaxWindowSide) {
            return std::nullopt;
        }
        return v;
    };
    auto w = side(text.substr(0, x));
    auto h = side(text.substr(x + 1));
    if (!w || !h) {
        return std::nullopt;
    }
    return std::pair{*w, *h};
}

// Looks only at the environment, so a named display may still prove unreachable when SDL starts. A
// variable set to an empty string counts as unset.
bool display_named() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(name);
        if (v && *v) {
            return true;
        }
    }
    return false;
}

double Desktop::seconds() {
    using Clock = std::chrono::steady_clock;
    // Set on the first call, so times count from that call and not from the start of the process.
    // The steady clock ignores changes of the system time.
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// ---- opening and closing ---------------------------------------------------------------

namespace {

// The frame just drawn is still in the back buffer when the window serves captures.
class DesktopCapture : public ScreenCaptureBackend {
public:
    explicit DesktopCapture(Desktop& desktop) : desktop_(desktop) {}
    std::optional<RenderImage> grab_screen() override {
        Pixels p = desktop_.capture();
        if (p.width <= 0 || p.height <= 0) {
            return std::nullopt;
        }
        return RenderImage{p.width, p.height, std::move(p.rgba)};
    }
    bool write_png(const std::filesystem::path& file, const RenderImage& image) override {
        Pixels p;
        p.width = image.width;
        p.height = image.height;
        p.rgba = image.rgba;
        // The qualified name is needed: a plain write_png would find this method instead of the
        // free function.
        return desktop::write_png(file, p);
    }

private:
    Desktop& desktop_;
};

}  // namespace

// Only looks up the engine's services; the window, context and backends are left to start(), which
// can report a failure.
Desktop::Desktop(Engine& engine, const DesktopOptions& options)
    : engine_(engine),
      options_(options),
      input_(engine.service<Input>()),
      platform_(engine.service<Platform>()),
      gui_(engine.service<Gui>()),
      canvas_(engine.service<CanvasSystem>()),
      audio_(engine.service<Audio>()) {}

std::unique_ptr<Desktop> Desktop::open(Engine& engine, const DesktopOptions& options, std::string* error) {
    if (!display_named()) {
        if (error) {
            *error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        }
        return nullptr;
    }
    // The object exists before start() runs, so a failure halfway destroys it here and the
    // destructor undoes what was already built.
    std::unique_ptr<Desktop> d(new Desktop(engine, options));
    if (!d->start(error)) {
        return nullptr;
    }
    return d;
}

bool Desktop::start(std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    // Asks X11 window managers not to suspend compositing for this window, as SDL requests by
    // default. It has to be set before the window is created.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return fail(std::string("SDL video did not start: ") + SDL_GetError());
    }
    // These attributes affect only windows and contexts created afterwards, so they must come
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    // The size obtained may differ from the one asked for; update_size() reads the real one back.
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::clamp(options_.width, 1, kMaxWindowSide),
                               std::clamp(options_.height, 1, kMaxWindowSide), flags);
    if (!window_) {
        return fail(std::string("no window: ") + SDL_GetError());
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        return fail(std::string("no OpenGL 3.3 context: ") + SDL_GetError());
    }
    // Needs a current context, which SDL_GL_CreateContext has just provided. The version is ten
    // times the major number plus the minor, so 33 means 3.3.
    if (epoxy_gl_version() < 33) {
        return fail("OpenGL 3.3 is not available");
    }
    // -1 asks for adaptive sync, where a late frame is swapped at once instead of waiting for the
    // next refresh. Where that is not supported the call fails and ordinary vertical sync is
    // requested.
    if (SDL_GL_SetSwapInterval(-1) != 0) {
        SDL_GL_SetSwapInterval(1);
    }
    // Shared by the renderer and the text metrics, so that layout measures text with the same
    // fonts that draw it.
    fonts_ = std::make_shared<FontLibrary>(system_font_chain(), engine_.content_dir());
    renderer_ = std::make_unique<GuiRenderer>(engine_.content_dir(), fonts_);
    if (!renderer_->ok()) {
        return fail("the GUI shaders did not build");
    }
    world_ = std::make_unique<WorldRenderer>(engine_, engine_.content_dir());
    // The service gets a bare pointer while world_ keeps ownership, so the destructor clears the
    // backend before it resets world_.
    engine_.service<RenderSystem>().set_backend(world_.get());
    gui_.set_text_metrics(std::make_unique<FontTextMetrics>(fonts_));
    platform_.set_backend(std::make_unique<DesktopPlatform>(window_));
    capture_backend_ = std::make_unique<DesktopCapture>(*this);
    engine_.service<ScreenCapture>().set_backend(capture_backend_.get());
    // Only the exact value "1" reports no network; any other value, or none, reports a local
    // connection. The network itself is not probed here.
    const char* offline = std::getenv(kOfflineEnv);
    platform_.set_network_reachability(offline && std::string_view(offline) == "1"
                                           ? NetworkReachability::NotReachable
                                           : NetworkReachability::ViaLocalArea);
    engine_.service<Ads>().local().set_presenting(true);
    // Fills in the pixel size and scales now, since otherwise they would wait for the first resize
    // event.
    update_size();
    SDL_StopTextInput();  // on while a text field has the keyboard

    sounds_ = std::make_unique<SoundBank>(engine_.content_dir());
    mixer_ = std::make_unique<Mixer>();
    // The lambda holds a bare pointer to the bank, which is why the destructor empties the lookup
    // before sounds_ goes.
    audio_.set_length_lookup([bank = sounds_.get()](const std::string& clip) { return bank->length(clip); });
    // With sound off, the mixer still exists and draw() still syncs it; only the output device is
    // missing.
    if (options_.sound) {
        device_ = std::make_unique<SoundDevice>(*mixer_);
    }
    return true;
}

// Also runs after a start() that failed partway, so the steps are guarded by the members that may
// not exist yet. Backends leave the services first, then the renderers go, then the context, and
// the window last.
Desktop::~Desktop() {
    device_.reset();  // the device thread stops before the mixer goes
    if (sounds_) {
        audio_.set_length_lookup({});
    }
    if (renderer_) {
        engine_.service<Ads>().local().set_presenting(false);
        platform_.set_backend(nullptr);
        gui_.set_text_metrics(nullptr);
    }
    if (capture_backend_) {
        engine_.service<ScreenCapture>().set_backend(nullptr);
        capture_backend_.reset();
    }
    if (world_) {
        engine_.service<RenderSystem>().set_backend(nullptr);
    }
    // OpenGL objects can be freed only while their context exists, so both renderers go before it
    // is deleted.
    world_.reset();
    renderer_.reset();
    if (context_) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Ends all of SDL, not just video, so nothing else in the process may still be using it.
    SDL_Quit();
}

bool Desktop::sound_open() const {
    return device_ && device_->open();
}

// ---- events ----------------------------------------------------------------------------

void Desktop::update_size() {
    int w = 1;
    int h = 1;
    int points_w = 1;
    int points_h = 1;
    // The drawable size is in pixels and the window size in points. On a high-density display 800
    // points may be 1600 pixels, which makes the scale 2.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    SDL_GetWindowSize(window_, &points_w, &points_h);
    width_ = std::max(1, w);
    height_ = std::max(1, h);
    // The lower limit of 1 on the divisor rules out dividing by zero.
    scale_x_ = static_cast<float>(width_) / static_cast<float>(std::max(1, points_w));
    scale_y_ = static_cast<float>(height_) / static_cast<float>(std::max(1, points_h));
    platform_.set_screen_size(width_, height_);
}

Vec2 Desktop::to_screen(float window_x, float window_y) const {
    // Turns y from top-down to bottom-up: with a height of 1000 and a scale of 2, window y 100
    // becomes 1000 - 200 = 800.
    return {window_x * scale_x_, static_cast<float>(height_) - window_y * scale_y_};
}

bool Desktop::poll_events() {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
            // A close request only changes the result; the queue is still emptied, so events
            // behind it reach Input too.
            open = false;
        }
        handle(e);
    }
    return open;
}

void Desktop::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                update_size();
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) {
                break;  // touches come as touches
            }
            // Relative motion is scaled like a position, and its y is negated because SDL counts
            // downward and Input upward.
            if (SDL_GetRelativeMouseMode()) {
                // A locked pointer stays at the centre and reports motion only.
                input_.feed_mouse_move({width_ * 0.5f, height_ * 0.5f},
                                       {e.motion.xrel * scale_x_, -e.motion.yrel * scale_y_});
            } else {
                input_.feed_mouse_move(
                    to_screen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = mouse_button(e.button.button);
            if (e.button.which == SDL_TOUCH_MOUSEID || button < 0) {
                break;
            }
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (!SDL_GetRelativeMouseMode()) {
                // The position goes in before the button, so the press counts at the click and not
                // at the last reported motion.
                input_.feed_mouse_move(
                    to_screen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                if (down && button == kMouseLeft) {
                    // Kept with y down from the top, unlike the point given to Input, because
                    // caret_target() compares it with GUI rectangles.
                    press_point_ = {e.button.x * scale_x_, e.button.y * scale_y_};
                }
            }
            input_.feed_mouse_button(button, down);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) {
                break;
            }
            float notches = e.wheel.preciseY;
            // With natural scrolling SDL reports reversed values; negating them makes the notches
            // follow the physical wheel.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                notches = -notches;
            }
            input_.feed_mouse_wheel(notches);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const Key key = key_for_scancode(e.key.keysym.scancode);
            const bool down = e.type == SDL_KEYDOWN;
            // Pastes only while a text field has the keyboard. Key repeats count as well, so
            // holding Ctrl+V pastes again and again, and the V key itself still goes on to Input
            // below.
            if (down && keyboard_shown_ && e.key.keysym.sym == SDLK_v && (e.key.keysym.mod & KMOD_CTRL)) {
                if (char* text = SDL_GetClipboardText()) {
                    input_.feed_text(printable(text));
                    SDL_free(text);
                }
            }
            if (key == Key::None) {
                break;
            }
            // Repeats go in too: a held backspace keeps erasing.
            down ? input_.feed_key_down(key) : input_.feed_key_up(key);
            break;
        }
        case SDL_TEXTINPUT:
            input_.feed_text(e.text.text);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window, so they are multiplied by the pixel
            // size and need no point scale. Their y also runs downward, hence 1 - y.
            const Vec2 p{e.tfinger.x * static_cast<float>(width_),
                         (1 - e.tfinger.y) * static_cast<float>(height_)};
            auto it = fingers_.find(static_cast<long long>(e.tfinger.fingerId));
            if (e.type == SDL_FINGERDOWN) {
                // Finger 0 is the mouse; touches take the lowest free id above it.
                int id = Input::kMouseFinger + 1;
                // With ids 1 and 3 in use, the next touch gets 2.
                while (std::any_of(fingers_.begin(), fingers_.end(),
                                   [id](const auto& f) { return f.second == id; })) {
                    ++id;
                }
                fingers_[static_cast<long long>(e.tfinger.fingerId)] = id;
                // Only a touch that begins with no other finger down moves the press point, so a
                // second finger cannot pull the caret to another field.
                if (fingers_.size() == 1) {
                    press_point_ = {p.x, static_cast<float>(height_) - p.y};
                }
                input_.feed_touch_down(id, p);
            } else if (it != fingers_.end()) {
                if (e.type == SDL_FINGERMOTION) {
                    input_.feed_touch_move(it->second, p);
                } else {
                    input_.feed_touch_up(it->second, p);
                    // Frees the id for the next touch.
                    fingers_.erase(it);
                }
            }
            break;
        }
        default:
            break;
    }
}

void Desktop::apply_pointer_mode() {
    const int lock = static_cast<int>(input_.cursor_lock());
    // SDL is called only when the wanted mode differs from the one last applied. Both settings are
    // written each time, so a change from Locked to Confined also ends relative mode.
    if (lock != applied_lock_) {
        SDL_SetRelativeMouseMode(input_.cursor_lock() == CursorLock::Locked ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowGrab(window_, input_.cursor_lock() == CursorLock::Confined ? SDL_TRUE : SDL_FALSE);
        applied_lock_ = lock;
    }
    const int cursor = input_.cursor_visible() ? 1 : 0;
    if (cursor != applied_cursor_) {
        SDL_ShowCursor(cursor ? SDL_ENABLE : SDL_DISABLE);
        applied_cursor_ = cursor;
    }
}

// ---- frames ----------------------------------------------------------------------------

const DrawCommand* Desktop::caret_target(const std::vector<const DrawCommand*>& order) const {
    // The field that has the keyboard is the one last pressed; its text (when it
    // has any) lies inside its background.
    const DrawCommand* text = nullptr;
    const DrawCommand* background = nullptr;
    for (const DrawCommand* d : order) {
        // Each match replaces the one before, so the last painted and thus topmost candidate wins,
        // separately for text and background.
        if (d->widget != "text_field" || !d->rect.contains(press_point_)) {
            continue;
        }
        (d->kind == DrawKind::Text ? text : background) = d;
    }
    if (text && background) {
        const Rect& b = background->rect;
        const Rect& t = text->rect;
        const bool inside = t.x >= b.x && t.y >= b.y && t.x_max() <= b.x_max() && t.y_max() <= b.y_max();
        // A text that sticks out of the topmost background is taken to belong to a field beneath
        // it, so the caret goes to the background, as in an empty field.
        return inside ? text : background;
    }
    return text ? text : background;
}

void Desktop::draw() {
    apply_pointer_mode();
    const bool keyboard = gui_.keyboard_open();
    if (keyboard != keyboard_shown_) {
        keyboard ? SDL_StartTextInput() : SDL_StopTextInput();
        keyboard_shown_ = keyboard;
        // Restarts the blink, so the caret is visible as soon as a field gets the keyboard.
        keyboard_since_ = engine_.time().real_time;
    }

    renderer_->begin_frame(width_, height_, kClearColor);
    // Later draws cover earlier ones: the world, its labels, the canvas, then the GUI on top.
    world_->draw(width_, height_);
    for (const DrawCommand& d : world_->labels()) {
        renderer_->draw(d);
    }
    for (const DrawCommand& d : canvas_.draws()) {
        renderer_->draw(d);
    }
    const std::vector<const DrawCommand*> order = gui_.paint_order();
    const DrawCommand* caret = keyboard_shown_ ? caret_target(order) : nullptr;
    // 0.3 seconds after the keyboard opened the caret shows; at 0.7 it is hidden, and at 1.2 it
    // shows again.
    const bool caret_on =
        std::fmod(engine_.time().real_time - keyboard_since_, kCaretBlinkPeriod) < kCaretBlinkPeriod * 0.5;
    for (const DrawCommand* d : order) {
        renderer_->draw(*d);
        // Comparing addresses works because caret points to an entry of this same list. Drawing it
        // right after its field lets widgets painted later cover it.
        if (d == caret && caret_on) {
            renderer_->draw_caret(*d, d->kind == DrawKind::Text ? d->color : kEmptyFieldCaret);
        }
    }
    renderer_->end_frame();
    if (caret) {
        // SDL wants window points, so the pixel rectangle is divided by the scales. GUI rectangles
        // already have y down, so no flip is needed.
        SDL_Rect r{static_cast<int>(caret->rect.x / scale_x_), static_cast<int>(caret->rect.y / scale_y_),
                   static_cast<int>(caret->rect.width / scale_x_),
                   static_cast<int>(caret->rect.height / scale_y_)};
        SDL_SetTextInputRect(&r);  // where an input method shows its candidates
    }
    mixer_->sync(audio_, *sounds_);
    // Has to happen before swap(), after which the contents of the back buffer are undefined.
    engine_.service<ScreenCapture>().serve();
}

void Desktop::swap() {
    SDL_GL_SwapWindow(window_);
}

// Meant to be called between draw() and swap(), for the same reason.
Pixels Desktop::capture() {
    return renderer_->read_pixels();
}

bool Desktop::capture_png(const std::filesystem::path& file) {
    return write_png(file, capture());
}

}  // namespace engine::desktop
