// Menu animations: a group of buttons sliding in from one side and back out, and the
// attention wobble that swings a widget a few times, pauses and repeats.
#pragma once

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/math.h"
#include "engine/scene.h"

class gui_button2;
class gui_label;
class gui_new_label;

class gui_button_animation : public engine::Component {
public:
    enum class EnumBA : int { up = 0, down = 1, left = 2, right = 3 };

    /// The way out is this many times slower than the way in.
    static constexpr float kOutSlowdown = 3;

    EnumBA type = EnumBA::up;
    float start_position = 1;
    float speed = 10;
    float step = 0.5f;
    engine::Handle<engine::AudioSource> audio_source;
    std::string sound;
    std::vector<engine::Handle<engine::GameObject>> button;
    std::vector<engine::Vec3> button_position;  // the target array in force
    std::vector<engine::Vec3> button_start_position;
    std::vector<engine::Vec3> button_end_position;
    float temp_speed = 0;

    /// true: slide to the recorded places; false: slide back out.
    void Animate(bool start);

    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("type", type)("start_position", start_position)("speed", speed)("step", step);
        v("audio_source", audio_source)("sound", sound)("button", button)("button_position", button_position);
        v("button_start_position", button_start_position)("button_end_position", button_end_position);
        v("temp_speed", temp_speed);
    }

    static void methods(engine::Methods<gui_button_animation>& m) {
        m.add("Animate", &gui_button_animation::Animate);
    }

private:
    void Record();
};

/// State of the wobble: pause, back to rest, or swinging.
enum class EnumRBCondition : int { none = 0, normal = 1, right = 2, left = 3 };

/// The wobble's state machine; the members drive one widget's rotation and alpha.
class gui_wobble : public engine::Component {
public:
    EnumRBCondition condition = EnumRBCondition::none;
    engine::Vec2 rotate_angle{0, 0};  // x: left swing, y: right swing; (0, 0): no rotation
    engine::Vec2 alpha{0, 0};         // the two pulse levels; (0, 0): no pulse
    int rotate_count = 3;
    float rotate_speed = 100;
    float rotate_timer = 3;
    float alpha_speed = 100;
    float r_timer = 0;
    float r_count = 0;
    float target_alpha = 0;

    void on_start() override { target_alpha = alpha.x; }

    /// One frame of the wobble on `rotation` and `alpha_value`.
    void Wobble(float& rotation, float& alpha_value, float dt);

    template <class V>
    void wobble_fields(V& v) {
        v("condition", condition)("rotate_angle", rotate_angle)("alpha", alpha)("rotate_count", rotate_count);
        v("rotate_speed", rotate_speed)("rotate_timer", rotate_timer)("alpha_speed", alpha_speed);
        v("r_timer", r_timer)("r_count", r_count)("target_alpha", target_alpha);
    }

private:
    void Swing(float& rotation, float to, EnumRBCondition next, float dt);
};

class gui_button_animation2 : public gui_wobble {
public:
    engine::Handle<gui_button2> button;

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button", button);
        wobble_fields(v);
    }
};

class gui_label_animation : public gui_wobble {
public:
    engine::Handle<gui_button_animation2> target;  // when set, wobble in step with it
    engine::Handle<gui_label> label;

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("target", target)("label", label);
        wobble_fields(v);
    }
};

class gui_new_label_animation : public gui_wobble {
public:
    engine::Handle<gui_button_animation2> target;
    engine::Handle<gui_new_label> label;

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("target", target)("label", label);
        wobble_fields(v);
    }
};
