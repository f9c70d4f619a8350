// The siege engine core, stones, the gate and the engine drivers as far as the
// battle needs them today: top-up and defence-slot registration, health and the
// gate opened at the start of a custom battle. The other operations leave a
// developer line until their own parts arrive.
#include <algorithm>
#include <string>

#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/siege/sc_gate.h"
#include "battle/siege/sc_siege.h"
#include "battle/siege/sc_stone.h"
#include "battle/siege/siege_drivers.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_scuad_soldier.h"
#include "battle/unbuilt.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/physics.h"

ENGINE_COMPONENT(sc_siege);
ENGINE_COMPONENT(sc_stone);
ENGINE_COMPONENT(sc_gate);
ENGINE_COMPONENT(sc_ram);
ENGINE_COMPONENT(sc_siege_tower);
ENGINE_COMPONENT(sc_ship);
ENGINE_COMPONENT(sc_siege_old);

using battle::Unbuilt;

// ---- sc_siege ----

void sc_siege::SetTeamSpawn(int _team) {
    team_spawn = _team;
    sc_game* game = script_game.get();
    if (!game || _team < 0 || _team >= static_cast<int>(game->team_controll.size())) {
        engine::log("sc_siege: no top-up list for team " + std::to_string(_team));
        return;
    }
    game->team_controll[static_cast<std::size_t>(_team)].catapult.push_back(engine::handle_of(this));
}

void sc_siege::SetSpawnDefenceIndex(int _index) {
    spawn_defence_index = _index;
    sc_game* game = script_game.get();
    if (!game || _index < 0 || _index >= static_cast<int>(game->game_setting.siege_defence.size())) {
        engine::log("sc_siege: no castle defence slot " + std::to_string(_index));
        return;
    }
    game->game_setting.siege_defence[static_cast<std::size_t>(_index)].siege = engine::handle_of(this);
}

void sc_siege::SetHealth(int _health) {
    health = _health;
    health_max = _health;
}

void sc_siege::on_destroy() {
    if (sc_game* game = script_game.get()) {
        for (ClassTeamControll& t : game->team_controll) {
            std::erase_if(t.catapult, [this](const engine::Handle<sc_siege>& h) { return !h || h.get() == this; });
        }
    }
}

void sc_siege::UpdatePlaces() { Unbuilt("sc_siege.UpdatePlaces"); }
void sc_siege::SetViewID(engine::NetView*, int) { Unbuilt("sc_siege.SetViewID"); }
void sc_siege::SetOwner() { Unbuilt("sc_siege.SetOwner"); }
void sc_siege::Fire() { Unbuilt("sc_siege.Fire"); }
void sc_siege::FindNearMans() { Unbuilt("sc_siege.FindNearMans"); }

// ---- the rest ----

void sc_stone::Activate() { Unbuilt("sc_stone.Activate"); }

void sc_gate::Open() {
    if (engine::NavObstacle* stop = stop_object.get()) {
        stop->set_enabled(false);
    }
    if (sc_fight* fight = engine::Linked(engine(), script_fight, "Fight")) {
        fight->can_attack = true;
    }
    object().set_active(false);
}

void sc_gate::Damage(float, engine::Vec3, int, sc_man*) { Unbuilt("sc_gate.Damage"); }

void sc_siege_tower::Restart() { Unbuilt("sc_siege_tower.Restart"); }
void sc_ship::Restart() { Unbuilt("sc_ship.Restart"); }
