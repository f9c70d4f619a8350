// The input step: queued raw events become this frame's touches, keys and mouse.
#include "engine/input.h"

#include <algorithm>

#include "engine/log.h"

namespace engine {

// The hook captures this object's address, so the Input must stay in place for as long as the
// engine runs its frame hooks.
Input::Input(Engine& engine) : engine_(engine) {
    engine.add_frame_hook(FramePhase::Input, [this] { step(); });
}

// A key at or past Key::Count falls into slot 0, which keeps the key arrays from being indexed
// past their end. Such keys share that slot, so they read as one key.
std::size_t Input::index(Key key) {
    auto i = static_cast<std::size_t>(key);
    return i < static_cast<std::size_t>(Key::Count) ? i : 0;
}

// Searches the list published by the last step(). The pointer goes stale at the next step(), which
// clears and refills that list.
const Touch* Input::find_touch(int finger_id) const {
    for (const Touch& t : touches_) {
        if (t.finger_id == finger_id) {
            return &t;
        }
    }
    return nullptr;
}

// The range test comes before the array access, so a button number that doesn't exist reads as not
// held.
bool Input::mouse_held(int button) const {
    return button >= 0 && button < kMouseButtonCount && mouse_held_[button];
}
bool Input::mouse_pressed(int button) const {
    return button >= 0 && button < kMouseButtonCount && mouse_pressed_[button];
}
bool Input::mouse_released(int button) const {
    return button >= 0 && button < kMouseButtonCount && mouse_released_[button];
}

float Input::axis(std::string_view name) const {
    // Two keys for one direction count once and opposite directions cancel: D with RightArrow
    // gives 1, D with A gives 1 − 1 = 0.
    auto held = [this](Key a, Key b) { return key_held(a) || key_held(b) ? 1.0f : 0.0f; };
    if (name == "Horizontal") {
        return held(Key::D, Key::RightArrow) - held(Key::A, Key::LeftArrow);
    }
    if (name == "Vertical") {
        return held(Key::W, Key::UpArrow) - held(Key::S, Key::DownArrow);
    }
    if (name == "Mouse X") {
        return mouse_delta_.x * kMouseAxisPerPixel;
    }
    if (name == "Mouse Y") {
        return mouse_delta_.y * kMouseAxisPerPixel;
    }
    if (name == "Mouse ScrollWheel") {
        return wheel_ * kScrollAxisPerNotch;
    }
    // insert() reports true only for a name not yet in the set, so an axis polled every frame is
    // logged once.
    if (unknown_axes_.insert(std::string(name)).second) {
        log("input: unknown axis \"" + std::string(name) + "\" reads 0");
    }
    return 0;
}

// ---- feeding -------------------------------------------------------------------------

void Input::feed_touch_down(int finger_id, Vec2 position) {
    queue_.push_back({EventKind::TouchDown, finger_id, position});
}
void Input::feed_touch_move(int finger_id, Vec2 position) {
    queue_.push_back({EventKind::TouchMove, finger_id, position});
}
void Input::feed_touch_up(int finger_id, Vec2 position) {
    queue_.push_back({EventKind::TouchUp, finger_id, position});
}
void Input::feed_touch_cancel(int finger_id) {
    queue_.push_back({EventKind::TouchCancel, finger_id});
}
void Input::feed_key_down(Key key) {
    queue_.push_back({EventKind::KeyDown, static_cast<int>(key)});
}
void Input::feed_key_up(Key key) {
    queue_.push_back({EventKind::KeyUp, static_cast<int>(key)});
}
void Input::feed_text(std::string_view utf8) {
    Event e{EventKind::Text};
    // The event owns a copy, since the caller's view may be gone by the time step() reads the
    // queue.
    e.text = std::string(utf8);
    queue_.push_back(std::move(e));
}

void Input::feed_mouse_move(Vec2 position) {
    // The pointer's first place (a window opening under it) is where it is, not a move.
    feed_mouse_move(position, fed_mouse_placed_ ? position - fed_mouse_position_ : Vec2{0, 0});
}

// The fed_ members follow what has been queued, not what step() has applied. Several moves within
// one frame therefore each get their delta from the move before: (100, 50) then (110, 45) gives
// (10, −5).
void Input::feed_mouse_move(Vec2 position, Vec2 delta) {
    fed_mouse_position_ = position;
    fed_mouse_placed_ = true;
    Event e{EventKind::MouseMove, 0, position};
    e.delta = delta;
    queue_.push_back(e);
    // Moves reach the mouse's finger only while the left button is down; a hovering mouse makes no
    // touch.
    if (mouse_as_touch_ && fed_left_down_) {
        feed_touch_move(kMouseFinger, position);
    }
}

void Input::feed_mouse_button(int button, bool down) {
    // apply() indexes the button arrays with this number unchecked, so bad numbers must be stopped
    // here.
    if (button < 0 || button >= kMouseButtonCount) {
        return;
    }
    Event e{EventKind::MouseButton, button};
    e.down = down;
    queue_.push_back(e);
    // Only a change of the left button starts or ends the touch; a repeated down is queued as a
    // mouse event alone.
    if (button == kMouseLeft && down != fed_left_down_) {
        fed_left_down_ = down;
        if (mouse_as_touch_) {
            down ? feed_touch_down(kMouseFinger, fed_mouse_position_)
                 : feed_touch_up(kMouseFinger, fed_mouse_position_);
        }
    }
}

void Input::feed_mouse_wheel(float notches) {
    Event e{EventKind::Wheel};
    e.amount = notches;
    queue_.push_back(e);
}

// ---- the input step ------------------------------------------------------------------

Input::TouchState* Input::find_state(int finger_id) {
    for (TouchState& s : states_) {
        if (s.touch.finger_id == finger_id) {
            return &s;
        }
    }
    return nullptr;
}

void Input::step() {
    const double now = engine_.time().real_time;
    // An ended touch has had its one frame.
    std::erase_if(states_, [](const TouchState& s) {
        return s.touch.phase == TouchPhase::Ended || s.touch.phase == TouchPhase::Cancelled;
    });
    // Runs after the ended touches are erased; otherwise they would come back as Stationary. The
    // position saved here is the one published last frame, the base for this frame's movement.
    for (TouchState& s : states_) {
        s.touch.phase = TouchPhase::Stationary;
        s.reported_position = s.touch.position;
        s.began_now = false;
    }
    // Presses and releases last one step, while the held arrays carry over.
    pressed_.fill(false);
    released_.fill(false);
    mouse_pressed_.fill(false);
    mouse_released_.fill(false);
    typed_.clear();
    mouse_delta_ = {0, 0};
    wheel_ = 0;

    // Events a finger cannot take this frame (a release of a touch that only just
    // began, a new touch on a finger still reported as ended) wait for the next
    // one, together with every later event of that finger.
    std::vector<Event> later;
    std::vector<int> waiting;
    // Example: down, up, down of one finger queued together. The first step applies the down and
    // keeps the rest; the second applies the up and keeps the last down; the third erases the
    // ended touch and begins the new one.
    for (const Event& e : queue_) {
        bool touch = e.kind == EventKind::TouchDown || e.kind == EventKind::TouchMove ||
                     e.kind == EventKind::TouchUp || e.kind == EventKind::TouchCancel;
        // The kind is tested first because key and button events use the same id field, and a key
        // number may equal a waiting finger.
        if (touch && std::find(waiting.begin(), waiting.end(), e.id) != waiting.end()) {
            later.push_back(e);
            continue;
        }
        if (!apply(e, now)) {
            later.push_back(e);
            waiting.push_back(e.id);
        }
    }
    // Kept events stay in order and ahead of anything fed later.
    queue_ = std::move(later);

    touches_.clear();
    for (TouchState& s : states_) {
        Touch& t = s.touch;
        t.delta_position = s.began_now ? Vec2{0, 0} : t.position - s.reported_position;
        // Read before last_change is updated, so it is the time since the touch last began or
        // moved. A touch that moved at 1.0 s and then rests reads 0.1 at 1.1 s and 0.2 at 1.2 s.
        t.delta_time = static_cast<float>(now - s.last_change);
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) {
            s.last_change = now;
        }
        touches_.push_back(t);
    }
}

// False means the event must wait for a later step. True means it is done with, even if it had no
// effect.
bool Input::apply(const Event& e, double now) {
    switch (e.kind) {
        case EventKind::TouchDown: {
            if (TouchState* s = find_state(e.id)) {
                if (s->touch.phase == TouchPhase::Ended || s->touch.phase == TouchPhase::Cancelled) {
                    return false;
                }
                s->touch.position = e.position;  // a second down without an up: keep the touch
                return true;
            }
            TouchState s;
            s.touch.finger_id = e.id;
            s.touch.phase = TouchPhase::Began;
            s.touch.position = e.position;
            s.reported_position = e.position;
            s.last_change = now;
            s.began_now = true;
            states_.push_back(s);
            return true;
        }
        case EventKind::TouchMove: {
            TouchState* s = find_state(e.id);
            // A move for a finger without a live touch is dropped, not kept.
            if (!s || s->touch.phase == TouchPhase::Ended || s->touch.phase == TouchPhase::Cancelled) {
                return true;
            }
            s->touch.position = e.position;
            // Began is left alone so the press is still reported. Once Moved, the phase stays so
            // for the frame, even if the finger returns to where it started and the delta is zero.
            if (s->touch.phase != TouchPhase::Began && e.position != s->reported_position) {
                s->touch.phase = TouchPhase::Moved;
            }
            return true;
        }
        case EventKind::TouchUp:
        case EventKind::TouchCancel: {
            TouchState* s = find_state(e.id);
            if (!s || s->touch.phase == TouchPhase::Ended || s->touch.phase == TouchPhase::Cancelled) {
                return true;
            }
            // Ending the touch now would overwrite Began before it was ever published.
            if (s->began_now) {
                return false;
            }
            if (e.kind == EventKind::TouchUp) {
                s->touch.position = e.position;
                s->touch.phase = TouchPhase::Ended;
            } else {
                // A cancel carries no position, so the touch keeps its last one.
                s->touch.phase = TouchPhase::Cancelled;
            }
            return true;
        }
        case EventKind::KeyDown: {
            std::size_t k = index(static_cast<Key>(e.id));
            // A repeated down of a held key is no new press, but it still adds its character
            // below, so repeats of Backspace keep erasing.
            if (!held_[k]) {
                held_[k] = pressed_[k] = true;
            }
            if (static_cast<Key>(e.id) == Key::Backspace) {
                typed_ += '\b';
            } else if (static_cast<Key>(e.id) == Key::Return) {
                typed_ += '\n';
            }
            return true;
        }
        case EventKind::KeyUp: {
            std::size_t k = index(static_cast<Key>(e.id));
            // Unlike a touch, a key can go down and up in one step: pressed and released are then
            // both set and held is false.
            if (held_[k]) {
                held_[k] = false;
                released_[k] = true;
            }
            return true;
        }
        case EventKind::Text:
            typed_ += e.text;
            return true;
        case EventKind::MouseMove:
            mouse_present_ = true;
            mouse_position_ = e.position;
            // Deltas add up over the frame, while the position keeps only the latest value.
            mouse_delta_ += e.delta;
            return true;
        case EventKind::MouseButton:
            mouse_present_ = true;
            if (e.down && !mouse_held_[e.id]) {
                mouse_held_[e.id] = mouse_pressed_[e.id] = true;
            } else if (!e.down && mouse_held_[e.id]) {
                mouse_held_[e.id] = false;
                mouse_released_[e.id] = true;
            }
            return true;
        case EventKind::Wheel:
            mouse_present_ = true;
            wheel_ += e.amount;
            return true;
    }
    return true;
}

}  // namespace engine
