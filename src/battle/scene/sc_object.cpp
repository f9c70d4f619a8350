// Destructible scenery, its counter and the visibility flag.
#include "battle/scene/sc_object.h"

#include <cmath>
#include <string>

#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/physics.h"
#include "engine/platform_services.h"
#include "engine/render.h"

// Runs scenery that takes damage until it breaks, with a health bar drawn on the screen. Damage is
// the entry point: it lowers health, plays sounds, and on destruction adds one to the shared
// sc_object_score, may add a physics body and removes the component. on_start prepares the state
// that Damage changes and on_gui reads. sc_object_visible works apart from this and copies a
// renderer's visibility into a flag.
ENGINE_COMPONENT(sc_object);
ENGINE_COMPONENT(sc_object_score);
ENGINE_COMPONENT(sc_object_visible);

namespace {
constexpr float kPush = 3000;
constexpr int kRedBelow = 30;
constexpr int kYellowBelow = 60;
}  // namespace

// ---- sc_object ------------------------------------------------------------------------------

void sc_object::on_start() {
    health = health_max;
    // The counter is found by object name; without it script_score is left as it was, and Damage
    // skips the count when that is empty.
    if (engine::GameObject* o = engine().find("ObjectScore").get()) {
        script_score = engine::handle_of(o->get_component<sc_object_score>());
    }
    if (detach_parent) {
        object().set_parent(nullptr);
    }
    set_enabled(false);  // no bar until the first hit
}

// The limits are health points and not a share of health_max: 59 of 200 gives yellow, 60 gives
// green.
engine::Color sc_object::HealthColor(int _health) {
    if (_health < kRedBelow) {
        return engine::Color::red();
    }
    if (_health < kYellowBelow) {
        return engine::Color{1, 1, 0, 1};
    }
    return engine::Color::green();
}

void sc_object::PlayAny(const std::vector<engine::Handle<engine::SoundAsset>>& clips) {
    if (clips.empty()) {
        return;
    }
    const int pick = engine().random().range(0, static_cast<int>(clips.size()));
    if (const engine::SoundAsset* clip = clips[static_cast<std::size_t>(pick)].get()) {
        engine().service<engine::Audio>().play_clip_at_point(clip->path(), transform().position(), 1);
    }
}

void sc_object::Damage(float _power, engine::Vec3 _force) {
    // A NaN or infinite power is refused too, as converting such a value to int is undefined.
    if (death || !std::isfinite(_power)) {
        return;  // a destroyed object takes no more hits
    }
    set_enabled(true);
    // The loss is random between _power and 1.5 times it, cut to a whole number: a power of 10
    // takes 10 to 15 points, one of 0.5 takes none.
    health -= static_cast<int>(engine().random().range(_power, 1.5f * _power));
    PlayAny(sound_damage);
    if (death || health > 0) {
        return;
    }
    // Set before the component goes, so that a further hit returns at the top and the score rises
    // once.
    death = true;
    if (sc_object_score* counter = script_score.get()) {
        counter->score += 1;
    }
    PlayAny(sound_death);
    if (death_rigidbody && !get_component<engine::Rigidbody>()) {
        engine::Rigidbody& body = object().add_component<engine::Rigidbody>();
        body.set_mass(static_cast<float>(rigidbody_mass));
        // The push grows with the hit: a _force of length 1 and a power of 10 give an impulse of
        // 30000.
        body.add_force(_force * _power * kPush, engine::ForceMode::Impulse);
    }
    engine().destroy(this);
}

void sc_object::on_gui() {
    if (!draw_health || health <= 0 || health_max <= 0) {
        return;
    }
    const engine::Camera* camera = engine::Camera::main(engine());
    if (!camera) {
        return;
    }
    const engine::Vec3 eye = camera->transform().position();
    if (engine::distance(eye, transform().position()) >= static_cast<float>(health_distance)) {
        return;
    }
    const engine::Vec3 p = camera->world_to_screen_point(transform().position() +
                                                          engine::Vec3(0, static_cast<float>(health_position), 0));
    if (p.z < 0) {
        return;  // behind the camera
    }
    const int sw = engine::screen_width();
    const int sh = engine::screen_height();
    // On a 1920 by 1080 screen the bar is 3000 / 30 = 100 wide and 100 / 5 = 20 high.
    const int w = (sw + sh) / 30;
    const int h = w / 5;
    const float left = p.x - static_cast<float>(w) / 2;
    // The height is flipped from counting up to counting down the screen; taking off h puts the
    // bar's lower edge on the projected point.
    const float top = static_cast<float>(sh) - p.y - static_cast<float>(h);
    engine::Gui& gui = engine().service<engine::Gui>();
    const engine::Color before = gui.color();
    gui.set_color(engine::Color::white());
    gui.draw_texture({left, top, static_cast<float>(w), static_cast<float>(h)}, tex_health1);
    gui.set_color(HealthColor(health));
    // With a bar 100 wide, 45 of 100 health fills 45.
    const float fill = static_cast<float>(w) / static_cast<float>(health_max) * static_cast<float>(health);
    gui.draw_texture({left, top, fill, static_cast<float>(h)}, tex_health2);
    gui.set_color(before);
}

// ---- sc_object_visible -------------------------------------------------------------------

void sc_object_visible::on_start() {
    render = engine::handle_of(get_component<engine::Renderer>());
}

void sc_object_visible::on_update() {
    const engine::Renderer* r = render.get();
    visible = r && r->is_visible();
}
