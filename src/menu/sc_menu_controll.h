// The menu backdrop's quality hook: the main light's shadows, the camera's
// post-processing, the camp fire and the snow follow the chosen graphics preset.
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

    /// Adapts the backdrop to preset `_quality`; absent parts are skipped.
    void SetQuality(const ClassQuality& _quality);

    template <class V>
    void fields(V& v) {
        v("post_process", post_process)("direction_light", direction_light)("fire_light", fire_light);
        v("particle_snow", particle_snow)("fire", fire)("max_particles", max_particles);
    }
};
