// Touch, mouse and keyboard input. Backends (the desktop window, tests) feed raw
// events at any time; the input step at the start of each frame turns them into
// the state that game code reads for the whole frame.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

/// One finger as reported for the current frame. Positions are pixels with the
/// origin at the bottom-left corner of the screen, y up.
struct Touch {
    int finger_id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0, 0};
    Vec2 delta_position{0, 0};  ///< change since the previous frame's report
    float delta_time = 0;       ///< real seconds since the touch last began or moved
};

// clang-format off
enum class Key : int {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab, Delete,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
// clang-format on

enum class CursorLock { None, Locked, Confined };

inline constexpr int kMouseLeft = 0;
inline constexpr int kMouseRight = 1;
inline constexpr int kMouseMiddle = 2;
inline constexpr int kMouseButtonCount = 3;

/// Scale of the "Mouse X" and "Mouse Y" axes per pixel of mouse motion.
inline constexpr float kMouseAxisPerPixel = 0.1f;
/// Scale of the "Mouse ScrollWheel" axis per wheel notch (positive: away from the user).
inline constexpr float kScrollAxisPerNotch = 0.1f;

class Input : public Service {
public:
    /// The finger id the mouse takes while its left button is held.
    static constexpr int kMouseFinger = 0;

    explicit Input(Engine& engine);

    // ---- touches ------------------------------------------------------------------
    /// Current touches in the order they began; that order and each finger id stay
    /// stable for the life of a touch. An ended or cancelled touch is listed for
    /// exactly one frame, and a touch that began is listed as began for one frame
    /// even when it was already released before that frame started.
    const std::vector<Touch>& touches() const { return touches_; }
    int touch_count() const { return static_cast<int>(touches_.size()); }
    /// The touch of a finger, or nullptr.
    const Touch* find_touch(int finger_id) const;

    // ---- keyboard -----------------------------------------------------------------
    bool key_held(Key key) const { return held_[index(key)]; }
    /// Went down during the last frame.
    bool key_pressed(Key key) const { return pressed_[index(key)]; }
    /// Went up during the last frame.
    bool key_released(Key key) const { return released_[index(key)]; }
    /// Characters typed during the last frame (UTF-8); "\b" stands for a backspace
    /// and "\n" for the return key.
    const std::string& typed_text() const { return typed_; }

    // ---- mouse --------------------------------------------------------------------
    /// Pointer position in pixels, origin bottom-left, y up.
    Vec2 mouse_position() const { return mouse_position_; }
    /// Motion during the last frame in pixels (also while the cursor is locked).
    Vec2 mouse_delta() const { return mouse_delta_; }
    bool mouse_held(int button) const;
    bool mouse_pressed(int button) const;
    bool mouse_released(int button) const;
    /// Wheel notches turned during the last frame, positive away from the user.
    float mouse_wheel() const { return wheel_; }
    /// True once any mouse event arrived (a desktop); hover is only shown then.
    bool mouse_present() const { return mouse_present_; }

    /// Named axes: "Horizontal" (A/D, arrows) and "Vertical" (W/S, arrows) give
    /// −1, 0 or +1 without smoothing or diagonal normalising; "Mouse X" and
    /// "Mouse Y" the mouse motion × kMouseAxisPerPixel; "Mouse ScrollWheel" the
    /// wheel × kScrollAxisPerNotch. An unknown name gives 0 and one log line.
    float axis(std::string_view name) const;

    CursorLock cursor_lock() const { return cursor_lock_; }
    /// Read by the window backend, which grabs or frees the pointer.
    void set_cursor_lock(CursorLock lock) { cursor_lock_ = lock; }
    bool cursor_visible() const { return cursor_visible_; }
    void set_cursor_visible(bool visible) { cursor_visible_ = visible; }

    /// When on (the default) the left mouse button acts as finger kMouseFinger, so
    /// every touch widget works with a mouse. A touch-screen backend turns it off.
    void set_mouse_as_touch(bool on) { mouse_as_touch_ = on; }
    bool mouse_as_touch() const { return mouse_as_touch_; }

    // ---- feeding (backends and tests) -----------------------------------------------
    // Events take effect at the next input step, in the order they were fed.
    // Touch positions are pixels, origin bottom-left, y up.
    void feed_touch_down(int finger_id, Vec2 position);
    void feed_touch_move(int finger_id, Vec2 position);
    void feed_touch_up(int finger_id, Vec2 position);
    void feed_touch_cancel(int finger_id);
    void feed_key_down(Key key);
    void feed_key_up(Key key);
    /// Characters typed (UTF-8); "\b" erases one character, "\n" is return.
    void feed_text(std::string_view utf8);
    /// Moves the pointer; the motion is the difference to the last position.
    void feed_mouse_move(Vec2 position);
    /// Moves the pointer with a motion of its own (relative mode of a locked cursor).
    void feed_mouse_move(Vec2 position, Vec2 delta);
    void feed_mouse_button(int button, bool down);
    void feed_mouse_wheel(float notches);

private:
    enum class EventKind {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        KeyDown,
        KeyUp,
        Text,
        MouseMove,
        MouseButton,
        Wheel
    };
    struct Event {
        EventKind kind;
        int id = 0;  // finger, key or button
        Vec2 position{0, 0};
        Vec2 delta{0, 0};
        bool down = false;
        float amount = 0;
        std::string text;
    };
    struct TouchState {
        Touch touch;
        Vec2 reported_position{0, 0};  // position at the previous report
        double last_change = 0;
        bool began_now = false;
    };

    static std::size_t index(Key key);
    void step();
    bool apply(const Event& e, double now);
    TouchState* find_state(int finger_id);

    Engine& engine_;
    std::vector<Event> queue_;
    std::vector<TouchState> states_;
    std::vector<Touch> touches_;
    std::array<bool, static_cast<std::size_t>(Key::Count)> held_{}, pressed_{}, released_{};
    std::array<bool, kMouseButtonCount> mouse_held_{}, mouse_pressed_{}, mouse_released_{};
    std::string typed_;
    Vec2 mouse_position_{0, 0};
    Vec2 fed_mouse_position_{0, 0};  // where the queued events leave the pointer
    bool fed_mouse_placed_ = false;  // a place was fed: later places are moves from it
    bool fed_left_down_ = false;
    Vec2 mouse_delta_{0, 0};
    float wheel_ = 0;
    bool mouse_present_ = false;
    bool mouse_as_touch_ = true;
    CursorLock cursor_lock_ = CursorLock::None;
    bool cursor_visible_ = true;
    mutable std::set<std::string, std::less<>> unknown_axes_;
};

}  // namespace engine
