// The stone's flight ends here: the impact with its damage and burst, the timed
// return, and the hand-back to the battle's pool.
#include "battle/siege/sc_stone.h"

#include <string>

#include "battle/scene/sc_game.h"
#include "battle/siege/sc_unit.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_man_sound_banks.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render.h"

// Runs a pooled stone through one flight after another. Activate must open each flight: it clears
// the struck and pooled flags and starts the return timer. A collision leads to Hit, which deals
// the damage, shows the burst, hides the stone and restarts the timer with a shorter wait; a stone
// that meets nothing simply runs out its first timer. Both ways end in DeActivate, which hides the
// burst and lists the stone for reuse.
ENGINE_COMPONENT(sc_stone);

using engine::GameObject;
using engine::Vec3;

void sc_stone::Activate() {
    struck_ = false;
    pooled_ = false;
    Invoke(deactivate_timer);
    // A reused body may still carry the motion of its last flight. Velocity for the new flight has
    // to be set after this call, or it is wiped here.
    if (engine::Rigidbody* rb = get_component<engine::Rigidbody>()) {
        rb->set_velocity(Vec3(0));
        rb->set_angular_velocity(Vec3(0));
    }
}

void sc_stone::on_collision_enter(const engine::Collision& c) { Hit(c.object.get(), c.layer); }

void sc_stone::Hit(GameObject* _hit, int _layer) {
    // The stone is hidden at once, but contacts of the same step may still arrive:
    // one flight strikes once.
    if (struck_) {
        return;
    }
    struck_ = true;
    sc_man* by = killer.get();
    // A fake stone skips all damage but still shows its burst and goes back to the pool.
    if (!fake) {
        Damage();
        // The collider struck may sit on a child part, so the unit or horse is looked up on the
        // root. This direct hit is the flat damage, whatever the side, and comes on top of the
        // area damage.
        if (GameObject* root = _hit ? &_hit->root() : nullptr) {
            if (sc_unit* unit = root->get_component<sc_unit>()) {
                unit->Damage(static_cast<float>(damage), Vec3(0), 2, by);
            } else if (sc_horse* horse = root->get_component<sc_horse>()) {
                horse->Damage(static_cast<float>(damage), 1, by);
            }
        }
    }
    effect_index = _layer == kWaterLayer ? 1 : 0;
    const std::size_t i = static_cast<std::size_t>(effect_index);
    // The list is also filled through fields(), so its length is not certain. It must grow before
    // the reference below is taken, since resizing can move the elements.
    if (current_effect.size() < 2) {
        current_effect.resize(2);
    }
    ClassStoneEffect& burst = current_effect[i];
    const Vec3 at = transform().position();
    sc_game* game = script_game.get();
    // The burst is made on the first impact of its kind and kept for later flights; it is made
    // anew only if its object is gone.
    if (!burst.transform) {
        const std::string path = i < effect.size() ? effect[i] : std::string();
        if (path.empty() || !engine().has_template(path)) {
            engine::log_once("sc_stone.Hit: the stone \"" + object().name() + "\" has no " +
                             (i == 1 ? "water" : "ground") + " effect template");
        } else {
            // The burst hangs under the battle's projectiles object, not under the stone, so
            // hiding the stone does not hide it.
            GameObject* parent = game ? game->game_setting.projectiles.get() : nullptr;
            if (GameObject* made = engine().instantiate(path, at, engine::kIdentity, parent)) {
                burst.transform = made->handle();
                if (auto* p = made->get_component_in_children<engine::ParticleSystem>(true)) {
                    burst.particle_system = engine::handle_of(p);
                }
                if (auto* a = made->get_component_in_children<engine::AudioSource>(true)) {
                    burst.audio_source = engine::handle_of(a);
                }
            }
        }
    }
    if (GameObject* shown = burst.transform.get()) {
        shown->set_active(true);
        shown->transform().set_position(at);
        if (engine::AudioSource* source = burst.audio_source.get()) {
            // Ground impacts pick a random clip from the battle's bank; water keeps the clip its
            // source already has, as does an empty pick.
            if (i == 0 && game) {
                const std::string clip = soldier_sounds::PickAny(engine().random(), game->sound_stone_impact);
                if (!clip.empty()) {
                    source->clip = clip;
                }
            }
            source->play();
        }
        if (engine::ParticleSystem* p = burst.particle_system.get()) {
            p->clear();
            p->play();
            p->emit(p->max_particles);
        }
    }
    object().set_active(false);
    // This replaces the flight timer: a stone that lands 3 seconds into a 10 second flight goes
    // back at 5 seconds, not at 10.
    Invoke(kEffectTime);
}

void sc_stone::Damage() {
    const sc_game* game = script_game.get();
    if (!game || team < 0 || static_cast<std::size_t>(team) >= game->team.size()) {
        return;
    }
    const Vec3 at = transform().position();
    sc_man* by = killer.get();
    const auto kind = fire ? sc_man::EnumDamageType::fire : sc_man::EnumDamageType::none;
    // Copy: a soldier who dies here may leave his team's list.
    const auto men = game->team[static_cast<std::size_t>(team)].man;
    for (const auto& h : men) {
        sc_man* man = h.get();
        if (!man || man->death) {
            continue;
        }
        const float d = engine::distance(man->transform().position(), at);
        if (d >= static_cast<float>(radius)) {
            continue;
        }
        // Power falls off in a straight line to zero at the edge. With radius 3 and damage 500, a
        // man 1 away takes (3 - 1) * 500 * 3 = 3000, and one at exactly 3 is skipped.
        const float power = (static_cast<float>(radius) - d) * static_cast<float>(damage) * 3;
        man->Damage(power, at, 2, by, kind);
        // The horse takes the same power as its rider, measured from the rider's position.
        if (sc_horse* horse = man->script_horse.get()) {
            horse->Damage(power, 1, by);
        }
    }
}

void sc_stone::Invoke(float _time) {
    // At most one return is pending, so a leftover timer cannot pull the stone out of its next
    // flight.
    cancel_invoke();
    // The name is looked up as text and must match the one registered in methods().
    invoke("DeActivate", _time);
}

void sc_stone::DeActivate() {
    cancel_invoke();
    object().set_active(false);
    // The index and the list can both come from loaded fields, so they are checked before use.
    if (current_effect.size() > static_cast<std::size_t>(effect_index) && effect_index >= 0) {
        if (GameObject* shown = current_effect[static_cast<std::size_t>(effect_index)].transform.get()) {
            shown->set_active(false);
        }
    }
    if (pooled_) {
        return;  // already listed: a second hand-back must not list it twice
    }
    sc_game* game = script_game.get();
    const int kind = static_cast<int>(projectile);
    // A stone of an unknown kind, or without a battle, stays hidden and is not listed.
    if (!game || !IsProjectileKind(kind)) {
        return;
    }
    // Pools are indexed by kind and grow on demand: kind 2 with one pool present makes three.
    if (game->projectile.size() <= static_cast<std::size_t>(kind)) {
        game->projectile.resize(static_cast<std::size_t>(kind) + 1);
    }
    game->projectile[static_cast<std::size_t>(kind)]._transform.push_back(object().handle());
    pooled_ = true;
}
