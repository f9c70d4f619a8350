// The oldest castle gate: two leaves on rigid bodies that every hit pushes, and a
// debris object that takes the whole gate's place when it falls; its fall opens the
// gateway and lets the attackers storm.
#pragma once

#include <string>
#include <vector>

#include "data/records_battle.h"
#include "engine/audio.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/render.h"
#include "engine/scene.h"

class sc_fight;
class sc_game;

class sc_gate_old : public engine::Component {
public:
    static constexpr float kDebrisFor = 5;  // s the debris stands

    int health = 1000;  // scene data may start it elsewhere; that becomes the maximum
    int health_max = 1000;
    bool death = false;
    engine::Handle<engine::GameObject> gate;         // the intact model
    engine::Handle<engine::GameObject> gate_destoy;  // the debris, hidden until the fall
    engine::Handle<engine::GameObject> gate_0;       // leaves with rigid bodies
    engine::Handle<engine::GameObject> gate_1;
    engine::Handle<engine::GameObject> stop_ob;  // blocks the gateway for navigation
    ClassAudioClip sound_damage;
    std::vector<engine::Texture> textures;            // frame and fill of the bar
    engine::Handle<engine::AudioSource> sound_crush;  // read by nothing
    engine::Handle<engine::AudioSource> audio_source;
    engine::Handle<sc_game> script_game;
    engine::Handle<sc_fight> script_fight;

    void Damage(int _power, engine::Vec3 _direction);
    void DestroyGate();
    void Open();
    void PlaySound(const std::string& _sound, float _volume, bool _loop);
    void StopSound();

    void on_start() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("health", health)("health_max", health_max)("death", death)("gate", gate)("gate_destoy",
                                                                                    gate_destoy);
        v("gate_0", gate_0)("gate_1", gate_1)("stop_ob", stop_ob)("sound_damage", sound_damage);
        v("textures", textures)("sound_crush", sound_crush)("audio_source", audio_source);
        v("script_game", script_game)("script_fight", script_fight);
    }

private:
    sc_fight* Fight();
    /// The gateway opens: untagged, model and blocker hidden, the attackers storm.
    void OpenWay();
    bool fight_looked_ = false;
};
