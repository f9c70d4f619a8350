// Small components of battle and town scenes: area and point markers that other
// components read, rotators, a two-picture bar, a door trigger, the marker over a
// locked target and the arrow that points at a far target.
#pragma once

#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

namespace engine {
class Collider;
class MeshRenderer;
}  // namespace engine

/// A rectangle of half-extents `width` (x) and `height` (z) around its object:
/// soldiers spawn in it, horses without riders stay in it.
class sc_area : public engine::Component {
public:
    float width = 50;
    float height = 50;
    int height_offset = 0;  // of the outline drawn in the editor
    engine::Color gui_color{0, 1, 0, 1};

    /// A random point of the rectangle at the object's height.
    engine::Vec3 RandomPoint() const;

    template <class V>
    void fields(V& v) {
        v("width", width)("height", height)("height_offset", height_offset)("gui_color", gui_color);
    }
};

/// Turns its object about the vertical axis at `speed` degrees a second.
class sc_place_rotate : public engine::Component {
public:
    float speed = 5;

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("speed", speed);
    }
};

/// A point with a radius: stop points of squads and catapults, the campaign map's
/// building points (a building's size is its marker's radius).
class sc_point_radius : public engine::Component {
public:
    float radius = 10;
    engine::Color col{1, 0, 0, 1};

    template <class V>
    void fields(V& v) {
        v("radius", radius)("col", col);
    }
};

/// Turns its object about `axis` (its own axes) at `speed` degrees a second per unit of axis.
class sc_rotate_object : public engine::Component {
public:
    engine::Vec3 axis{0, 0, 0};
    float speed = 100;

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("axis", axis)("speed", speed);
    }
};

/// A bar of two pictures placed by its object: position as a fraction of the
/// screen, scale as a fraction of half the screen; the second picture fills
/// `count_1` / `count_0` of the width.
class sc_bar : public engine::Component {
public:
    engine::Texture texture_0;
    engine::Texture texture_1;
    float count_0 = 100;
    float count_1 = 100;

    /// The background and the filled part on a screen of that size.
    engine::Rect Background(int screen_width, int screen_height) const;
    engine::Rect Fill(int screen_width, int screen_height) const;

    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("texture_0", texture_0)("texture_1", texture_1)("count_0", count_0)("count_1", count_1);
    }
};

/// Remembers what touches its trigger; forgets it when it leaves or 1 s after the last contact.
class sc_door_trigger : public engine::Component {
public:
    engine::Handle<engine::GameObject> hit_object;
    engine::Handle<engine::GameObject> point;  // where the town scene moves the player
    float hit_timer = 0;

    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_stay(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("hit_object", hit_object)("point", point)("hit_timer", hit_timer);
    }
};

/// A marker the scene editor draws; nothing reads it.
class sc_draw_point : public engine::Component {
public:
    template <class V>
    void fields(V&) {}
};

/// The marker over the player's locked target; its plane spins.
class sc_enemy_point : public engine::Component {
public:
    engine::Handle<engine::GameObject> plane;
    engine::Handle<engine::GameObject> arrow;
    float speed = 10;

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("plane", plane)("arrow", arrow)("speed", speed);
    }
};

/// The arrow that points the player to a target more than 20 units away.
class sc_exit_arrow : public engine::Component {
public:
    engine::Handle<engine::GameObject> target;
    engine::Handle<engine::MeshRenderer> mesh;

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("target", target)("mesh", mesh);
    }
};
