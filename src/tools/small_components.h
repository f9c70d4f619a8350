// Small scene components an author places by hand: screen overlays of pictures, a
// trigger probe that remembers what touched it, a hit flag, an object that keeps
// facing a target, and the behaviour of an animation state that sets a bool when the
// state is left.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/records_units.h"
#include "engine/animation.h"

#include "engine/fields.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

/// One overlay: a picture over a rectangle given in fractions of the screen.
class ClassGUITexture {
public:
    engine::Texture texture;
    engine::Vec2 _position{1, 1};
    engine::Vec2 size{1, 1};

    template <class V>
    void fields(V& v) {
        v("texture", texture)("_position", _position)("size", size);
    }
};

/// The screen rectangle of an overlay on a screen of `screen` pixels.
engine::Rect OverlayRect(const ClassGUITexture& t, engine::Vec2 screen);

class sc_texture : public engine::Component {
public:
    std::vector<ClassGUITexture> texture;

    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("texture", texture);
    }
};

class sc_trigger : public engine::Component {
public:
    engine::Handle<engine::GameObject> hit_object;
    float hit_timer = 0;

    void on_trigger_stay(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("hit_object", hit_object)("hit_timer", hit_timer);
    }
};

class sc_hitarea : public engine::Component {
public:
    bool hit = false;

    void on_trigger_exit(engine::Collider& other) override;

    template <class V>
    void fields(V& v) {
        v("hit", hit);
    }
};

class gui_button2;
class sc_info;
class sc_game;
class windows;
class sc_language;
class sc_man;

/// The data of a training ground; it has no behaviour of its own.
class sc_training : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> unit, unit1, unit2;
    std::vector<engine::Handle<engine::GameObject>> spawn_pints, spawn_man, spawn_player, spawn_target_pints, targets;
    engine::Handle<gui_button2> button;
    engine::Handle<sc_hitarea> hit_area;
    std::vector<int> target_distance, weapons1;
    engine::Handle<gui_button2> inventory;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_game> script_game;
    engine::Handle<windows> script_windows;
    engine::Handle<sc_language> language;
    engine::Handle<sc_man> script_man;  // run-time only
    float timer_fight = 0;
    int player_health = 0;
    int player_weapon1 = 0;
    int player_weapon2 = 0;
    ClassGlobalUnit player;  // run-time only

    template <class V>
    void fields(V& v) {
        v("unit", unit)("unit1", unit1)("unit2", unit2)("spawn_pints", spawn_pints)("spawn_man", spawn_man);
        v("button", button)("spawn_player", spawn_player)("spawn_target_pints", spawn_target_pints);
        v("targets", targets)("hit_area", hit_area)("target_distance", target_distance)("weapons1", weapons1);
        v("inventory", inventory)("script_info", script_info)("script_game", script_game);
        v("script_windows", script_windows)("language", language);
    }
};

class LookAt : public engine::Component {
public:
    engine::Handle<engine::GameObject> target;

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("target", target);
    }
};

/// The behaviour of an animation state that sets the animator's bool parameter
/// `bool_name` to `bool_set` when the state is left. The animator runs it (a state's
/// "on_exit" in its controller); this gives authors its name and fields.
class SetBool {
public:
    std::string bool_name;
    bool bool_set = false;

    /// The behaviour as a controller holds it.
    engine::AnimatorStateExitData Behaviour() const { return {bool_name, bool_set}; }
    /// Puts the behaviour on every state named `state` of the controller; false (and
    /// one log line) when no state has that name or the name of the bool is empty.
    bool AttachTo(engine::AnimatorControllerData& controller, std::string_view state) const;

    template <class V>
    void fields(V& v) {
        v("bool_name", bool_name)("bool_set", bool_set);
    }
};
