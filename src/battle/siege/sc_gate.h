// The castle gate: a destructible object of one or more leaves that closes the
// gateway until its health runs out or a leaf is torn off its hinge.
#pragma once

#include <string>
#include <vector>

#include "battle/siege/sc_unit.h"
#include "data/records_battle.h"
#include "engine/handle.h"
#include "engine/navigation.h"
#include "engine/render.h"

namespace engine {
class AudioSource;
class HingeJoint;
class Rigidbody;
class StateStream;
}  // namespace engine

class sc_fight;
class sc_game;

/// One leaf of the gate.
class ClassGate {
public:
    engine::Handle<engine::GameObject> gate;         // the intact leaf
    engine::Handle<engine::GameObject> gate_damage;  // the broken leaf; its children are debris
    engine::Handle<engine::Rigidbody> rigid_body;    // may be empty
    engine::Handle<engine::HingeJoint> joint;        // empty once torn off
    bool crash = false;

    template <class V>
    void fields(V& v) {
        v("gate", gate)("gate_damage", gate_damage)("rigid_body", rigid_body)("joint", joint)("crash", crash);
    }
};

class sc_gate : public sc_unit {
public:
    static constexpr float kRemoveAfter = 5;  // s after its fall the gate's object goes

    engine::Handle<sc_game> script_game;
    engine::Handle<engine::NavObstacle> stop_object;  // may be empty
    engine::Handle<engine::AudioSource> audio_source;
    ClassAudioClip sound_damage;
    ClassAudioClip sound_crash;
    engine::Handle<engine::GameObject> health_mesh;
    engine::Handle<engine::GameObject> health_parent;
    std::vector<engine::Texture> textures;  // frame and fill of the flat bar
    std::vector<ClassGate> gate;
    engine::Handle<sc_fight> script_fight;  // looked up once when the scene leaves it empty

    sc_gate() { unit_type = EnumUnitType::gate; }

    /// The gate takes no part in this battle: the gateway opens for navigation, the
    /// attackers may storm and the gate is hidden.
    void Open();
    void Damage(float _damage, engine::Vec3 _force, int _material, sc_man* _killer) override;
    /// Breaks one leaf into its debris.
    void CrashGate(ClassGate& _gate);
    /// The gate has fallen: the gateway opens and the object goes 5 s later.
    void Death();
    void PlaySound(const std::string& _sound, float _volume, bool _loop);
    void StopSound();

    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        sc_unit::fields(v);
        v("script_game", script_game)("stop_object", stop_object)("audio_source", audio_source);
        v("sound_damage", sound_damage)("sound_crash", sound_crash)("health_mesh", health_mesh);
        v("health_parent", health_parent)("textures", textures)("gate", gate)("script_fight", script_fight);
    }
    static void methods(engine::Methods<sc_gate>& m) { sc_unit::methods(m); }

private:
    sc_fight* Fight();
    void PlayOne(const ClassAudioClip& set);
    bool fight_looked_ = false;
    bool registered_ = false;
    bool skipped_ = false;  // no health or no leaves
    bool checked_ = false;
};

/// Carries the gate's health to the copies of an online battle; offline it removes
/// itself and the gate's network view.
class sc_gate_network : public engine::Component {
public:
    engine::Handle<sc_gate> script_gate;

    void on_create() override;
    void on_stream(engine::StateStream& stream) override;

    template <class V>
    void fields(V& v) {
        v("script_gate", script_gate);
    }
};
