/*
 * Keeps the fog mesh on its target and tints it with one of four period colours, at once or by a
 * blend. SetColor applies a colour immediately, while BlendColor only stores the goal and speed,
 * and on_update moves the colour there frame by frame. The second component keeps the water plane
 * under the camera.
 */
#include "battle/scenery/sc_fog.h"

#include <cmath>
#include <string>

#include "battle/scenery/scenery.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings.h"

ENGINE_COMPONENT(sc_fog);
ENGINE_COMPONENT(sc_water_tiling);

namespace {
// Half of one step of an 8-bit colour channel, about 0.002.
constexpr float kArrived = 0.5f / 255;
}

// Null means the number names no period; the callers then keep the colour they already hold.
const engine::Color* sc_fog::Period(int _color) const {
    switch (_color) {
        case kMorning:
            return &morning_color;
        case kDay:
            return &day_color;
        case kEvening:
            return &evening_color;
        case kNight:
            return &night_color;
        default:
            return nullptr;
    }
}

void sc_fog::Tint(engine::Color _color) {
    if (engine::Renderer* r = scenery::RendererOf(mesh_renderer)) {
        if (engine::MaterialRef m = scenery::OwnMaterial(r)) {
            m->set_color("_TintColor", _color);
        }
    }
}

void sc_fog::SetColor(int _color) {
    if (const engine::Color* c = Period(_color)) {
        color = *c;
    }
    Tint(color);
}

void sc_fog::BlendColor(int _color, float _speed) {
    if (const engine::Color* c = Period(_color)) {
        temp_color = *c;
    }
    blend_speed = _speed;
    color_blend = true;
}

void sc_fog::ActivateFon(int _fon) {
    // Has to precede the range check, whose message computes size() - 1 and would wrap around for
    // an empty list.
    if (fon_mesh.empty()) {
        return;
    }
    if (_fon < 0 || static_cast<std::size_t>(_fon) >= fon_mesh.size()) {
        engine::log_once("sc_fog: background " + std::to_string(_fon) + " is outside 0.." +
                         std::to_string(fon_mesh.size() - 1) + "; the first is shown");
        _fon = 0;
    }
    if (engine::GameObject* o = fon_mesh[static_cast<std::size_t>(_fon)].get()) {
        o->set_active(true);
    }
}

void sc_fog::on_start() {
    // The setting is a percentage: 50 gives a scale of 0.5. The fog mesh keeps height 1, while fon
    // is scaled on all three axes.
    const float f = static_cast<float>(engine().settings().get_int("camera_distance", 50)) * 0.01f;
    engine::GameObject* node = fog ? fog.get() : &object();
    node->transform().set_local_scale({f, 1, f});
    if (engine::GameObject* b = fon.get()) {
        b->transform().set_local_scale({f, f, f});
    }
    const int setting = engine().settings().get_int("fog", 1);
    if (setting != 0 && setting != 1) {
        engine::log_once("sc_fog: \"fog\" " + std::to_string(setting) + " is neither 0 nor 1; the fog shows");
    }
    // Switches off the whole object, not just the mesh. Values other than 0 and 1 are logged and
    // leave the fog on.
    if (setting == 0) {
        object().set_active(false);
    }
}

void sc_fog::on_update() {
    if (const engine::GameObject* t = target.get()) {
        transform().set_position(t->transform().position());
    }
    if (color_blend && mesh_renderer) {
        // Covers a fraction of the remaining gap: at speed 0.1 and a frame of 0.02 s that is 0.002
        // of it, so the change slows as it nears the goal.
        color = engine::lerp(color, temp_color, blend_speed * engine().time().delta_time);
        // A blend by a fraction of the gap never quite arrives: closer than a colour step is there.
        const auto near = [](float a, float b) { return std::abs(a - b) < kArrived; };
        // All four channels must be close before the colour snaps to the goal. The snap makes the
        // equality test below succeed, which ends the blend.
        if (near(color.r, temp_color.r) && near(color.g, temp_color.g) && near(color.b, temp_color.b) &&
            near(color.a, temp_color.a)) {
            color = temp_color;
        }
        Tint(color);
        if (color == temp_color) {
            color_blend = false;
        }
    }
}

void sc_water_tiling::on_update() {
    if (const engine::GameObject* c = _camera.get()) {
        const engine::Vec3 p = c->transform().position();
        // Follows the camera in x and z but keeps its own height, so the water level does not rise
        // with the view.
        transform().set_position({p.x, transform().position().y, p.z});
    }
}
