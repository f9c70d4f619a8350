// An older castle gate of breakable leaves: each leaf torn off its hinge costs half
// the gate's strength, and at no strength every leaf breaks. It keeps its own health
// and flat health bar; stones and rams do not reach it.
#pragma once

#include <vector>

#include "battle/siege/sc_gate.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/handle.h"
#include "engine/render.h"
#include "engine/scene.h"

class sc_gate_new : public engine::Component {
public:
    int health = 1000;
    int health_max = 1000;
    engine::Handle<engine::AudioSource> audio_source;
    std::vector<ClassGate> gate;
    std::vector<engine::Handle<engine::SoundAsset>> sound_crash;
    std::vector<engine::Texture> textures;  // frame and fill of the bar

    /// Breaks one leaf into its debris.
    void CrashGate(ClassGate& _gate);
    /// Takes the whole part of `_damage`; at 0 every standing leaf breaks.
    void Damage(float _damage);

    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("health", health)("health_max", health_max)("audio_source", audio_source)("gate", gate);
        v("sound_crash", sound_crash)("textures", textures);
    }
};
