// What the engine's shot does (a stone, an arrow, a ram's strike), how it takes
// damage and dies, and the lists the battle keeps it in.
#include <algorithm>
#include <cmath>
#include <string>

#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/siege/sc_gate.h"
#include "battle/siege/sc_siege.h"
#include "battle/siege/siege_fight.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_man_sound_banks.h"
#include "campaign/sc_fight_info.h"
#include "data/functions.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/net.h"
#include "engine/render.h"
#include "widgets/gui_battle_hud.h"

using engine::Vec3;

namespace {

// Launches a siege engine's stones and arrows, strikes gates for it, and carries it from its first
// hit to its removal from the battle. Shots are handed to sc_game, which must be set or nothing is
// fired. Damage lowers the shared health and calls Death at zero; Death raises the flag that later
// hits check, leaves a wreck and takes the engine off the battle's lists. SetTeamSpawn and
// SetSpawnDefenceIndex enter the engine in those lists, and on_destroy sweeps the team lists again
// for engines removed without dying.
template <class T>
void Drop(std::vector<engine::Handle<T>>& list, const T* item) {
    // Empty handles go in the same pass, so a list also sheds entries whose object is already
    // gone.
    std::erase_if(list, [item](const engine::Handle<T>& h) { return !h || h.get() == item; });
}

}  // namespace

// ---- shots ----------------------------------------------------------------------------------

void sc_siege::CreateProjectile() {
    sc_game* game = script_game.get();
    if (!game) {
        return;
    }
    engine::Random& random = engine().random();
    if (type == EnumSiegeType::catapult) {
        projectile = EnumProjectile::stone;
        sc_fight_info* info = engine::Linked(engine(), game->script_fight_info, "FightInfo");
        sc_fight* fight = game->scrip_fight.get();
        // An engine without the player flag needs only stock to throw fire; the player's must also
        // have fire stones switched on in the fight.
        const bool may = !player || (fight && fight->fire_stone_active);
        if (info && may && team >= 0 && static_cast<std::size_t>(team) < info->team_set.size() &&
            info->team_set[static_cast<std::size_t>(team)].fire_stone >= 1) {
            projectile = EnumProjectile::fire_stone;
            // The stock is spent at launch, not on impact: with fire_stone at 1 this shot burns,
            // the count drops to 0 and the next shot is a plain stone.
            info->team_set[static_cast<std::size_t>(team)].fire_stone -= 1;
            if (player && fight && !fight->stones.empty()) {
                fight->RemoveStone();
            }
        }
    }
    // Aiming comes before the pose is read below, so the launch uses the angle set for this
    // target.
    if (const engine::GameObject* aim = target_point.get()) {
        SetShotAngle(aim->transform().position());
    }
    const engine::Transform& from = shot_point ? shot_point->transform() : transform();
    const Vec3 pos = from.position();
    const Vec3 rot = from.euler_angles();
    const float r1 = static_cast<float>(random.range(-accuracy, accuracy));
    const float r2 = static_cast<float>(random.range(-accuracy, accuracy));
    // The spread is a sideways push beside the forward force, not an angle, so the same accuracy
    // scatters less with a stronger throw. With r1 = 2 and force = 40000 the stone drifts 2000 to
    // 40000, or 1 in 20.
    const Vec3 push = from.transform_direction({r1 * 1000, r2 * 1000, static_cast<float>(force)});
    const Vec3 spin{static_cast<float>(random.range(-1000, 1000)), static_cast<float>(random.range(-1000, 1000)),
                    static_cast<float>(random.range(-1000, 1000))};
    const int stone_damage = Functions::GetItemConditionInfo(item, static_cast<float>(damage));
    game->CreateProjectile(static_cast<int>(projectile), pos, rot, push, spin, stone_damage, this, controll_man.get());
    if (engine::NetView* view = net_view.get()) {
        // The random push and spin are rolled once and sent as they are, so the other players see
        // the same throw. Damage and shooter are not part of the message.
        view->rpc("CreateProjectileNet", engine::NetTarget::Others, {static_cast<int>(projectile), pos, rot, push, spin});
    }
}

void sc_siege::CreateArrow() {
    sc_game* game = script_game.get();
    if (!game) {
        return;
    }
    const engine::Transform& from = shot_point ? shot_point->transform() : transform();
    const Vec3 pos = from.position();
    // With an enemy the arrow takes a computed rotation; without one it leaves along the shot
    // point's own.
    const Vec3 rot = enemy ? game->CalcArrow(pos, enemy.get(), true) : from.euler_angles();
    game->AttackArcher(controll_man.get(), pos, rot, accuracy + damage, accuracy, projectile);
}

void sc_siege::GateDamage() {
    sc_unit* gate = enemy_siege.get();
    if (!gate || gate->unit_type != EnumUnitType::gate) {
        return;
    }
    Vec3 a = transform().position();
    Vec3 b = gate->transform().position();
    // Height is dropped so that only ground distance counts: a gate 3 across, 4 ahead and 10
    // higher is 5 away. A gate at exactly stop_distance is not struck.
    a.y = b.y = 0;
    if (!gate->death && engine::distance(a, b) < stop_distance) {
        gate->Damage(static_cast<float>(Functions::GetItemConditionInfo(item, static_cast<float>(damage))),
                     transform().forward() * static_cast<float>(force), 0, nullptr);
    }
}

// ---- damage and death -----------------------------------------------------------------------

void sc_siege::Damage(float _damage, Vec3, int, sc_man* _killer) {
    if (death || unkillable || !std::isfinite(_damage)) {
        return;  // a non-finite blow would make the health undefined
    }
    // The blow is rolled between its nominal value and half as much again, so 100 lands as 100 to
    // 150.
    const float rolled = engine().random().range(_damage, 1.5f * _damage);
    // Converting a float outside the int range is undefined, so the roll is held within a billion
    // either way first.
    const int hit = static_cast<int>(std::clamp(rolled, -1e9f, 1e9f));
    health -= hit;
    gui_damage* popup = siege_fight::DamagePopup(script_game.get(), controll_man.get(), _killer);
    if (popup && health_max > 0) {
        // The popup shows the share of full health, rounded up: 120 of 5000 is 2.4 and reads 3%,
        // so a small hit never reads 0%.
        const double share = std::ceil(100.0 * static_cast<double>(hit) / static_cast<double>(health_max));
        // Each engine type owns a pair of neighbouring icons, the second for the blow that brings
        // health to zero or below. This relies on health being lowered already.
        const int icon = 2 * static_cast<int>(type) + (health > 0 ? 6 : 7);
        popup->AddElement(icon, std::to_string(static_cast<long long>(share)) + "%");
    }
    if (health <= 0) {
        Death();
    }
    if (engine::NetView* view = net_view.get(); view && !view->is_mine()) {
        // A machine that does not own the engine sends the rolled hit rather than the nominal
        // damage, so the owner subtracts the same number without rolling again.
        view->rpc_to(Functions::NetTargetOwner(*view), "DamageNet", {hit});
    }
}

void sc_siege::DamageNet(int _damage) {
    // A zero can come from an honest blow: 0.4 rolls to at most 0.6 and is cut to 0. A negative
    // value would add health.
    if (_damage <= 0) {
        engine::log_once("sc_siege.DamageNet: a hit of " + std::to_string(_damage) + " is ignored");
        return;
    }
    if (death) {
        return;  // a hit that arrives after the engine's death changes nothing
    }
    health -= _damage;
}

void sc_siege::Death() {
    if (death) {
        return;
    }
    // Raised before anything else, so a second call during or after this one returns at once and
    // leaves no second wreck.
    death = true;
    sc_game* game = script_game.get();
    engine::Engine& e = engine();
    engine::Random& random = e.random();
    engine::GameObject* debris = siege_fight::MakeWreck(e, death_object, transform(), "sc_siege");
    if (debris) {
        e.destroy(debris, 10);
        for (engine::GameObject* piece : debris->children()) {
            // Pieces vanish one by one between 5 and 10 seconds, the last no later than the wreck
            // that holds them.
            e.destroy(piece, random.range(5.0f, 10.0f));
            if (death_material) {
                for (engine::Renderer* r : piece->get_components_in_children<engine::Renderer>(true)) {
                    r->set_shared_material(death_material);
                }
            }
        }
    }
    if (engine::GameObject* p = platform.get()) {
        e.destroy(p, 10);
    }
    // The parts are only hidden here; the object itself stays until the delayed DestroyObject.
    for (engine::GameObject* child : object().children()) {
        child->set_active(false);
    }
    const std::string clip = soldier_sounds::Pick(random, &sound_death);
    if (!clip.empty()) {
        // The wreck's own source is preferred, as the wreck outlasts the engine, which may be gone
        // after 3 seconds.
        engine::AudioSource* source = debris ? debris->get_component<engine::AudioSource>() : nullptr;
        if (source) {
            source->set_enabled(true);
            source->clip = clip;
            source->volume = sound_death.volume;
            source->loop = false;
            source->play();
        } else {
            PlaySound(clip, sound_death.volume, false);
        }
    }
    if (game) {
        if (type == EnumSiegeType::ram) {
            game->AddSiegeDestroy(2, team);
        } else if (type == EnumSiegeType::siege_tower) {
            game->AddSiegeDestroy(1, team);
        }
    }
    set_enabled(false);
    if (game) {
        // The type is spelled out because the list holds sc_unit handles while this is an
        // sc_siege, and the two would deduce different types. Entries are erased in place, so
        // iterators into these lists do not survive a Death.
        Drop<sc_unit>(game->unit, this);
        Drop<sc_siege>(game->siege, this);
        if (team_spawn >= 0 && static_cast<std::size_t>(team_spawn) < game->team_controll.size()) {
            Drop<sc_siege>(game->team_controll[static_cast<std::size_t>(team_spawn)].catapult, this);
        }
    }
    const engine::NetView* view = net_view.get();
    // Only the owner, or an engine with no net view, schedules the removal; elsewhere the dead
    // engine stays hidden.
    if (!view || view->is_mine()) {
        invoke("DestroyObject", 3);
    }
}

// Both values are set together, so the engine starts at full health and popup shares are measured
// against the new maximum.
void sc_siege::SetHealth(int _health) {
    health = _health;
    health_max = _health;
}

// ---- the battle's lists ---------------------------------------------------------------------

void sc_siege::SetTeamSpawn(int _team) {
    sc_game* game = script_game.get();
    if (!game || _team < 0 || _team >= static_cast<int>(game->team_controll.size())) {
        team_spawn_old = team_spawn;  // the frame check asks no more
        engine::log_once("sc_siege.SetTeamSpawn: no engine list for team " + std::to_string(_team));
        return;
    }
    // Both fields change together, so the new team does not look like a pending change.
    team_spawn_old = team_spawn = _team;
    auto& list = game->team_controll[static_cast<std::size_t>(_team)].catapult;
    // Calling this again for the same team adds no second entry.
    if (std::none_of(list.begin(), list.end(), [this](const engine::Handle<sc_siege>& h) { return h.get() == this; })) {
        list.push_back(engine::handle_of(this));
    }
}

void sc_siege::SetSpawnDefenceIndex(int _index) {
    sc_game* game = script_game.get();
    if (!game || _index < 0 || _index >= static_cast<int>(game->game_setting.siege_defence.size())) {
        spawn_defence_index_old = spawn_defence_index;
        engine::log_once("sc_siege.SetSpawnDefenceIndex: no castle defence slot " + std::to_string(_index));
        return;
    }
    spawn_defence_index_old = spawn_defence_index = _index;
    // A slot holds one engine, so a later call for the same index replaces the earlier one. With 4
    // slots the valid indexes are 0 to 3.
    game->game_setting.siege_defence[static_cast<std::size_t>(_index)].siege = engine::handle_of(this);
}

void sc_siege::on_destroy() {
    if (sc_game* game = script_game.get()) {
        // Every team's list is swept, since team_spawn remembers just the latest team.
        for (ClassTeamControll& t : game->team_controll) {
            Drop<sc_siege>(t.catapult, this);
        }
    }
}
