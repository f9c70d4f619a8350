// The bomb of the bomb game mode: the attackers carry it from its base to a target
// point and plant it; planted, it explodes after a countdown unless the defenders
// destroy it first. The room's master client (or the offline game) decides; the
// other clients follow its state stream. `sc_rope_fire` is its burning fuse. The
// bots and the HUD read `condition`, `team`, `target_point_index` and its position.
#pragma once

#include "battle/siege/sc_unit.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"

namespace engine {
class Animator;
class Renderer;
class StateStream;
}  // namespace engine

class sc_game;

/// The burning fuse of a planted bomb: its rope's "_AlphaTex" offset follows `alpha_offset`.
class sc_rope_fire : public engine::Component {
public:
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::Renderer> renderer_rope;
    float alpha_offset = 0.5f;  // driven by the fuse animation

    /// Lights the fuse: the rope shows and its animation runs.
    void Play();
    /// Puts it out and hides the rope.
    void Stop();

    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("animator", animator)("renderer_rope", renderer_rope)("alpha_offset", alpha_offset);
    }

private:
    engine::Renderer* Rope();
    void Burn(bool _fire);
};

class sc_bomb : public sc_unit {
public:
    enum class EnumCondition : int {
        None = 0,
        Dropped = 1,
        Taken = 2,
        Planted = 3,
        Explode = 4,
        Destroy = 5
    };

    engine::Handle<sc_game> script_game;
    engine::Handle<sc_rope_fire> script_rope;
    engine::Handle<engine::GameObject> mesh;
    engine::Handle<engine::GameObject> mesh_destroy;   // with an animator and a sound source
    engine::Handle<engine::GameObject> health_mesh;    // scaled along x by the health left
    engine::Handle<engine::GameObject> health_parent;  // turned to face the camera
    engine::Handle<sc_man> owner;                      // the carrier
    EnumCondition condition = EnumCondition::None;
    EnumCondition old_condition = EnumCondition::None;  // the condition whose look is shown
    int explosion = 0;                                  // into the controller's res_explosion_effect
    int old_team = -1;
    float distance = 3;  // reach of taking and planting
    float explode_timer_max = 20;
    int target_point_index = 0;  // the target point carrying bots head for
    float find_owner_timer = 0;
    float explode_timer = 50;
    engine::Vec3 network_pos{0, 0, 0};  // the streamed position; zero until the first record

    sc_bomb() { unit_type = EnumUnitType::bomb; }

    /// The attackers are team `_team`; the bomb goes home.
    void SetTeam(int _team);
    /// Back at its base, lying, whole.
    void Base();
    void FindOwner();
    void Taken(sc_man* _man);
    void Dropped();
    /// Plants when the carrier stands near a target point.
    void FindBase();
    void Planted();
    void Explode();
    /// The visible blast, on every client.
    void ExplosionNet();
    /// The round for the attackers, 2 s after the blast; the bomb goes home.
    void InvokeWinner();
    /// A hit: its damage goes to the room's master client, or applies here offline.
    void Damage(float _damage, engine::Vec3 _force, int _material, sc_man* _killer) override;
    void DamageNet(int _damage);
    /// Destroyed: the round for the defenders.
    void Death();
    /// The look of `_condition`.
    void SetCondition(EnumCondition _condition);
    /// The health bar's share: health / health_max, 0 without a maximum.
    float HealthShare() const;

    void on_create() override;
    void on_update() override;
    void on_stream(engine::StateStream& stream) override;

    template <class V>
    void fields(V& v) {
        sc_unit::fields(v);
        v("script_game", script_game)("script_rope", script_rope)("mesh", mesh)("mesh_destroy", mesh_destroy);
        v("health_mesh", health_mesh)("health_parent", health_parent)("explosion", explosion);
        v("distance", distance)("explode_timer_max", explode_timer_max);
    }
    static void methods(engine::Methods<sc_bomb>& m) {
        sc_unit::methods(m);
        m.add("InvokeWinner", &sc_bomb::InvokeWinner);
        m.remote("ExplosionNet", &sc_bomb::ExplosionNet).remote("DamageNet", &sc_bomb::DamageNet);
    }

private:
    double dropped_logged_ = -1;
    bool Copy() const;
    bool Authority() const;
    bool Playing() const;
    void LetGo();
    void Ground();
};
