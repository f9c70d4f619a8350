// The menu backdrop's quality hook and camp fire: the main light's shadows, the
// camera's post-processing, the fire and the snow follow the chosen graphics
// preset, and the fire light flickers.
#pragma once

#include "engine/handle.h"
#include "engine/render.h"
#include "engine/scene.h"

class ClassQuality;

class sc_menu_controll : public engine::Component {
public:
    bool post_process = false;                      // the menu camera has post-processing (the scene's bloom)
    engine::Handle<engine::Light> direction_light;  // optional
    engine::Handle<engine::Light> fire_light;       // optional
    engine::Handle<engine::ParticleSystem> particle_snow;  // optional
    engine::Handle<engine::GameObject> fire;               // optional
    int max_particles = 8;
    float target_light_intensity = 0;  // the flicker's current aim
    float timer_light_intensity = 0;   // seconds since the aim last changed

    /// Adapts the backdrop to preset `_quality`; absent parts are skipped.
    void SetQuality(const ClassQuality& _quality);

    /// The fire light drifts toward a new random intensity every 0.2 s.
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("post_process", post_process)("direction_light", direction_light)("fire_light", fire_light);
        v("particle_snow", particle_snow)("fire", fire)("max_particles", max_particles);
        v("target_light_intensity", target_light_intensity)("timer_light_intensity", timer_light_intensity);
    }
};
