// The menu backdrop following a graphics preset.
#include "menu/sc_menu_controll.h"

#include <algorithm>

#include "data/settings_keys.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "menu/sc_menu_options.h"

// Runs the fire light's flicker frame by frame in on_update and switches scene parts in SetQuality
// when a preset is applied. The two meet only at the fire light: SetQuality turns it on or off,
// while on_update changes its intensity either way.
ENGINE_COMPONENT(sc_menu_controll);

namespace {

constexpr float kFlickerSeconds = 0.2f;
constexpr float kFlickerMax = 3;
constexpr float kFlickerRate = 10;  // share of the gap closed per second

}  // namespace

void sc_menu_controll::on_update() {
    const float dt = engine().time().delta_time;
    timer_light_intensity += dt;
    if (timer_light_intensity > kFlickerSeconds) {
        target_light_intensity = engine().random().range(0.0f, kFlickerMax);
        timer_light_intensity = 0;
    }
    if (engine::Light* light = fire_light.get()) {
        // At 0.016 s a frame closes 16% of the gap. The cap matters on long frames: 0.25 s would
        // give 2.5 and throw the intensity past its target.
        const float k = std::min(dt * kFlickerRate, 1.0f);
        light->intensity += (target_light_intensity - light->intensity) * k;
    }
}

void sc_menu_controll::SetQuality(const ClassQuality& _quality) {
    if (engine::Light* light = direction_light.get()) {
        // The player's own shadow switch can only take shadows away.
        const bool shadows = _quality.shadows && engine().settings().get_int(settings_keys::kShadows) == 1;
        light->shadows = shadows ? engine::LightShadows::Hard : engine::LightShadows::None;
    }
    if (post_process) {
        engine().service<engine::RenderSystem>().settings.bloom = true;
    }
    if (engine::GameObject* f = fire.get()) {
        f->set_active(_quality.rain_snow >= 1);
    }
    if (engine::Light* light = fire_light.get()) {
        light->set_enabled(_quality.post_process);
    }
    if (engine::ParticleSystem* snow = particle_snow.get()) {
        const bool shown = _quality.rain_snow >= 1;
        snow->object().set_active(shown);
        if (shown) {
            // With rain_snow 2 and max_particles 8 this gives 16 particles and a rate of 8. The
            // halving is integer division, so 7 counts as 3.
            snow->max_particles = max_particles * _quality.rain_snow;
            snow->emission_rate = static_cast<float>(_quality.rain_snow * (max_particles / 2));
        }
    }
}
