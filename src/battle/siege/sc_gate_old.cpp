// The oldest gate's hits, its fall into debris, the opened gateway and its flat bar.
#include "battle/siege/sc_gate_old.h"

#include <string>

#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/siege/siege_bar.h"
#include "battle/siege/siege_fight.h"
#include "battle/siege/unit_sound.h"
#include "battle/soldier/sc_man_sound_banks.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/physics.h"

// Blows arrive through Damage, which lowers health, pushes the two leaves and hands over to
// DestroyGate once nothing is left. DestroyGate opens the gateway, sets the debris free, reports
// the loss and removes the object; Open takes the same way without debris or report. Both go
// through OpenWay, so the gateway changes in one place. The `death` flag ends hits, a second fall
// and the bar while the object waits to be removed.
ENGINE_COMPONENT(sc_gate_old);

using engine::Vec3;

sc_fight* sc_gate_old::Fight() {
    return siege_fight::Find(engine(), script_game.get(), script_fight, fight_looked_);
}

void sc_gate_old::on_start() {
    // Overwrites whatever health_max the scene data held, so a gate that starts at 600 shows a
    // full bar at 600.
    health_max = health;
    if (health_max <= 0) {
        engine::log("sc_gate_old: the gate \"" + object().name() +
                    "\" starts without health; it shows no bar");
    }
    if (!engine::Linked(engine(), script_game, "Game")) {
        if (engine::GameObject* g = engine().find_any("Game").get()) {
            script_game = engine::handle_of(g->get_component<sc_game>());
        }
    }
}

void sc_gate_old::Damage(int _power, Vec3 _direction) {
    if (death) {
        return;  // its object goes at the end of the frame; later blows land on nothing
    }
    health -= _power;
    const Vec3 at = transform().position() + Vec3(0, 5, 0);
    // Both leaves are pushed at one point 5 units above the gate's origin; a force off a body's
    // centre of mass also turns it, so the leaves rock as well as slide.
    for (engine::GameObject* leaf : {gate_0.get(), gate_1.get()}) {
        if (engine::Rigidbody* rb = leaf ? leaf->get_component<engine::Rigidbody>() : nullptr) {
            rb->add_force_at_position(_direction * 1000.0f, at);
        }
    }
    if (health <= 0) {
        DestroyGate();
        // The blow that fells the gate leaves before the hit sound; the debris brings its own.
        return;
    }
    const std::string clip = soldier_sounds::Pick(engine().random(), &sound_damage);
    PlaySound(clip, sound_damage.volume, false);
}

void sc_gate_old::DestroyGate() {
    if (death) {
        return;
    }
    OpenWay();
    if (engine::GameObject* debris = gate_destoy.get()) {
        debris->set_active(true);
        if (engine::AudioSource* source = debris->get_component<engine::AudioSource>()) {
            source->set_enabled(true);
            source->play();
        }
        // Debris hanging under the gate would be destroyed with it, so it is detached before the
        // object goes at the end of this method.
        debris->set_parent(nullptr, true);
        engine().destroy(debris, kDebrisFor);
    }
    // Without a campaign-battle manager the gate is the defenders', side 1.
    const sc_fight* fight = Fight();
    if (sc_game* game = script_game.get()) {
        game->AddSiegeDestroy(0, fight ? fight->tactic_team : 1);
    }
    death = true;
    engine().destroy(&object());  // last: outside a frame it goes at once
}

void sc_gate_old::Open() {
    OpenWay();
    engine().destroy(&object());
}

void sc_gate_old::OpenWay() {
    object().set_tag("Untagget");
    for (engine::GameObject* o : {gate.get(), stop_ob.get()}) {
        if (o) {
            o->set_active(false);
        }
    }
    // Without a campaign battle the gateway still opens; there is just no manager to tell.
    if (sc_fight* fight = Fight()) {
        fight->can_attack = true;
    }
}

void sc_gate_old::PlaySound(const std::string& _sound, float _volume, bool _loop) {
    siege_sound::Play(audio_source.get(), _sound, _volume, _loop);
}

void sc_gate_old::StopSound() {
    siege_sound::Stop(audio_source.get());
}

void sc_gate_old::on_gui() {
    if (death) {
        return;
    }
    siege_bar::Draw(engine(), transform().position() + Vec3(0, 2, 0), textures, engine::Color{0, 0, 1, 1},
                    health, health_max, 1000);
}
