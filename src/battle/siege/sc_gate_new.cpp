// The gate of breakable leaves: the per-frame hinge check, a leaf's breaking, its
// plain health and its flat bar.
#include "battle/siege/sc_gate_new.h"

#include <string>

#include "battle/siege/siege_bar.h"
#include "battle/siege/unit_sound.h"
#include "battle/soldier/sc_man_sound_banks.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/physics.h"

ENGINE_COMPONENT(sc_gate_new);

void sc_gate_new::on_update() {
    // A leaf the physics tore off its hinge breaks and costs half the gate.
    for (ClassGate& leaf : gate) {
        if (!leaf.crash && !leaf.joint) {
            CrashGate(leaf);
            Damage(static_cast<float>(health_max / 2));
        }
    }
}

void sc_gate_new::CrashGate(ClassGate& _gate) {
    if (engine::GameObject* whole = _gate.gate.get()) {
        whole->set_active(false);
    }
    if (engine::GameObject* broken = _gate.gate_damage.get()) {
        broken->set_active(true);
        for (engine::GameObject* piece : broken->children()) {
            engine().destroy(piece, engine().random().range(5.0f, 10.0f));
        }
    }
    _gate.crash = true;
    siege_sound::Play(audio_source.get(), soldier_sounds::PickAny(engine().random(), sound_crash), 1, false);
}

void sc_gate_new::Damage(float _damage) {
    if (health <= 0 || !(_damage > 0)) {
        return;  // a fallen gate has nothing left to break
    }
    health -= static_cast<int>(std::min(_damage, 1e9f));
    if (health <= 0) {
        health = 0;
        for (ClassGate& leaf : gate) {
            if (!leaf.crash) {
                CrashGate(leaf);
            }
        }
    }
}

void sc_gate_new::on_gui() {
    siege_bar::Draw(engine(), transform().position(), textures, engine::Color{0, 1, 0, 1}, health, health_max,
                    -1);
}
