// The blast and its effect.
#include "battle/scene/sc_explosion.h"

#include <vector>

#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_man.h"
#include "data/functions.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/linked.h"

// Both components do their work once, from on_start, and then remove their own object: one hurts
// the soldiers within `radius`, the other plays a random sound from its list.
ENGINE_COMPONENT(sc_explosion);
ENGINE_COMPONENT(sc_explosion_effect);

namespace {
constexpr int kMaterialExplosion = 2;
}

void sc_explosion::on_start() {
    engine::Linked(engine(), script_game, "Game");
    Explode();
}

void sc_explosion::Explode() {
    const engine::Vec3 centre = transform().position();
    const float reach = static_cast<float>(radius);
    // Every death takes its soldier out of the battle's list: collect first, hurt after.
    std::vector<engine::Handle<sc_man>> caught;
    if (const sc_game* g = script_game.get()) {
        for (const engine::Handle<sc_man>& h : g->man) {
            const sc_man* m = h.get();
            if (m && engine::distance(m->transform().position(), centre) < reach) {
                caught.push_back(h);
            }
        }
    }
    for (const engine::Handle<sc_man>& h : caught) {
        // Looked up again, because an earlier hit in this loop may have removed this soldier.
        if (sc_man* m = h.get()) {
            const float d = engine::distance(m->transform().position(), centre);
            // The curve is read from 0 at the centre to just under 1 at the edge: distance 2 of
            // radius 8 reads it at 0.25, and the result scales `damage`.
            m->Damage(curve_damage.evaluate(d / reach) * static_cast<float>(damage), centre, kMaterialExplosion,
                      nullptr, sc_man::EnumDamageType::explosion);
        }
    }
    engine().destroy(&object());
}

void sc_explosion_effect::on_start() {
    Explode();
}

void sc_explosion_effect::Explode() {
    engine::AudioSource* source = audio_source.get();
    // An assigned source wins over one on the same object.
    if (!source) {
        source = get_component<engine::AudioSource>();
    }
    if (source && !sound_explosion.empty()) {
        const ClassAudio& pick =
            sound_explosion[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(sound_explosion.size())))];
        if (const engine::SoundAsset* clip = pick.audio.get()) {
            Functions::PlayAudio(*source, clip->path(), pick.volume);
        }
    }
    // The delay keeps the object, and a sound source on it, alive while the clip plays.
    engine().destroy(&object(), destroy_timer);
}
