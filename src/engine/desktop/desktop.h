// The desktop backend: an SDL2 window with an OpenGL context over an engine.
// It feeds the window's events to Input, reports the drawable size to Platform,
// installs glyph-measuring text metrics, the clipboard and the link opener, draws
// the canvases and then the GUI each frame, plays the audio service's voices and
// captures the screen to PNG. Without a display it does not open, and the engine
// stays headless.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/desktop/pictures.h"
#include "engine/engine.h"
#include "engine/math.h"

struct SDL_Window;
union SDL_Event;

namespace engine {
class Audio;
class CanvasSystem;
class Gui;
class Input;
class Platform;
struct DrawCommand;
}  // namespace engine

namespace engine {
class ScreenCaptureBackend;
}

namespace engine::desktop {

class FontLibrary;
class GuiRenderer;
class WorldRenderer;
class Mixer;
class SoundBank;
class SoundDevice;

struct DesktopOptions {
    int width = 1280;  ///< window size in screen points
    int height = 720;
    std::string title = "Ravenmarch";
    bool resizable = true;
    bool sound = true;  ///< open the audio device
};

/// Colour the screen is cleared to before the canvases and the GUI are drawn.
inline constexpr Color kClearColor{0.09f, 0.09f, 0.11f, 1};

/// Parses "WxH" (each side 1..16384); nullopt otherwise.
std::optional<std::pair<int, int>> parse_window_size(std::string_view text);

/// True when the environment names a display ($DISPLAY or $WAYLAND_DISPLAY).
bool display_named();

class Desktop {
public:
    /// Opens the window and installs the backend into `engine`; nullptr, with the
    /// reason in `error`, when there is no display or SDL video or OpenGL 3.3 fails.
    static std::unique_ptr<Desktop> open(Engine& engine, const DesktopOptions& options,
                                         std::string* error = nullptr);
    /// Closes the window and gives the engine back its headless services.
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    /// Feeds the window's pending events to Input; false once the window was asked to close.
    bool poll_events();
    /// Draws the frame the engine has just stepped, applies cursor lock and text
    /// input, and brings the sound output in line with the audio service.
    void draw();
    /// Shows what draw() drew.
    void swap();
    /// The frame draw() drew (call before swap()), rows from the top.
    Pixels capture();
    /// Writes capture() as a PNG file; false when it could not be written.
    bool capture_png(const std::filesystem::path& file);

    /// Drawable size in pixels (what Platform reports as the screen).
    int width() const { return width_; }
    int height() const { return height_; }
    /// Seconds of a monotonic clock, for pacing frames.
    static double seconds();
    /// True when a sound device plays.
    bool sound_open() const;

private:
    Desktop(Engine& engine, const DesktopOptions& options);
    bool start(std::string* error);
    void handle(const SDL_Event& e);
    void update_size();
    Vec2 to_screen(float window_x, float window_y) const;
    void apply_pointer_mode();
    const DrawCommand* caret_target(const std::vector<const DrawCommand*>& order) const;

    Engine& engine_;
    DesktopOptions options_;
    Input& input_;
    Platform& platform_;
    Gui& gui_;
    CanvasSystem& canvas_;
    Audio& audio_;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    int width_ = 1;
    int height_ = 1;
    float scale_x_ = 1;  // drawable pixels per window point
    float scale_y_ = 1;

    std::shared_ptr<FontLibrary> fonts_;
    std::unique_ptr<GuiRenderer> renderer_;
    std::unique_ptr<WorldRenderer> world_;  // the 3D world beneath the GUI
    std::unique_ptr<ScreenCaptureBackend> capture_backend_;  // the engine's screen capture
    std::unique_ptr<SoundBank> sounds_;
    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<SoundDevice> device_;

    std::map<long long, int> fingers_;  // SDL finger id -> engine finger id
    Vec2 press_point_{-1, -1};          // GUI pixels of the last press, for the text cursor
    bool keyboard_shown_ = false;
    double keyboard_since_ = 0;
    int applied_lock_ = -1;
    int applied_cursor_ = -1;
};

}  // namespace engine::desktop
