// A flying arrow, bolt or thrown weapon: a simple ballistic flight, one line cast a
// frame for what it meets, damage to soldiers, shields and horses, sticking into
// what it hit, and the way back into its kind's pool when its life is over.
#pragma once

#include <vector>

#include "battle/soldier/projectile_kind.h"
#include "data/records_battle.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/physics.h"
#include "engine/scene.h"

namespace engine {
class AudioSource;
class SoundAsset;
}  // namespace engine

class sc_game;
class sc_man;

class sc_arrow : public engine::Component {
public:
    // ---- the record, in declared order ----
    engine::Handle<sc_game> script_game;
    engine::Handle<sc_man> script_man;  // the shooter; none for towers and harmless copies
    std::vector<engine::Handle<engine::SoundAsset>> sound_round_hit;
    ClassAudioClip sound_fly;
    engine::Handle<engine::AudioSource> audio_source;
    engine::Handle<engine::GameObject> root;         // the visible part
    engine::Handle<engine::GameObject> transform_0;  // in flight
    engine::Handle<engine::GameObject> transform_1;  // after a hit
    engine::Handle<engine::GameObject> transform_2;  // stuck in a body, when the template has one
    EnumProjectile projectile = EnumProjectile::arrow;
    float deactivate_timer = 10;
    float speed = 100;
    int power = 10;
    bool fake = false;  // a harmless copy: it hits, sticks and sounds, but deals nothing
    bool activate = true;  // in flight
    engine::Vec3 rotate_axis{0, 0, 0};
    float rotate_speed = 500;
    engine::RaycastHit ray_cast_hit;
    bool ray_cast = false;
    bool activate_visual = false;
    engine::Vec3 velocity{0, 0, 0};
    float d_timer = 10;
    float DeltaTime = 0;

    /// Launches along the forward axis at `speed` and starts a flight sound.
    void SetVelocity();
    /// Back into the pool of its kind.
    void DeActivate();
    void ActivateVisual(bool _activate);
    /// Whether it waits in its pool (it was handed back and not launched since).
    bool pooled() const { return pooled_; }
    /// The pool takes it again: launched from here on.
    void TakenFromPool() { pooled_ = false; }

    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("sound_round_hit", sound_round_hit)("sound_fly", sound_fly)("audio_source", audio_source)("root", root);
        v("transform_0", transform_0)("transform_1", transform_1)("transform_2", transform_2);
        v("projectile", projectile)("deactivate_timer", deactivate_timer)("speed", speed);
        v("rotate_axis", rotate_axis)("rotate_speed", rotate_speed);
    }

private:
    void Hit(const engine::RaycastHit& hit);
    /// Sticks into the soldier's nearest bone; false when he has none near.
    bool StickInBody(sc_man& man, engine::Vec3 point);
    bool pooled_ = false;
};
