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

void sc_siege::UpdatePlaces() {
    controll_man = {};
    controll_place = 0;
    if (takeover) {
        team = -1;
    }
    const std::size_t count = place.size();
    std::size_t occupied = 0;
    std::size_t reserved = 0;
    const bool working = activate && projectile_count > 0;
    std::vector<sc_man*> leaving;
    for (std::size_t j = 0; j < count; ++j) {
        if (working) {
            // From the last place to the first: the lowest occupied one ends up driving.
            ClassPlace& back = place[count - 1 - j];
            if (sc_man* m = back.man.get()) {
                controll_place = static_cast<int>(count - 1 - j);
                controll_man = back.man;
                team = m->team;
            }
            ClassPlace& p = place[j];
            occupied += p.man ? 1 : 0;
            reserved += p.busy_man ? 1 : 0;
            if (const sc_man* m = p.man.get(); m && m->death) {
                p.man = {};
            }
            if (const sc_man* m = p.busy_man.get(); m && m->death) {
                p.busy_man = {};
            }
        } else if (sc_man* m = place[j].man.get(); m && !m->death) {
            leaving.push_back(m);
        }
    }
    full = count > 0 && occupied == count;
    full_busy = count > 0 && reserved == count;
    mans_throttle = count > 0 ? static_cast<float>(occupied) / static_cast<float>(count) : 0.0f;
    for (sc_man* m : leaving) {
        if (m->script_siege.get() == this) {
            m->UnuseSiege();  // recounts again
        }
    }
}

void sc_siege::SetViewID(engine::NetView* _view, int _place) {
    engine::NetView* own = net_view.get();
    if (!own || !_view) {
        return;
    }
    if (_place < 0 || static_cast<std::size_t>(_place) >= place.size()) {
        engine::log_once("sc_siege.SetViewID: place " + std::to_string(_place) + " is not one of the engine's");
        return;
    }
    place[static_cast<std::size_t>(_place)].man_id = _view->id();
    own->rpc("SetViewIDNet", engine::NetTarget::Owner, {_view->id(), _place});
}

void sc_siege::SetViewIDNet(int _id, int _place) {
    const engine::NetView* own = net_view.get();
    if (!own || !own->is_mine()) {
        return;
    }
    if (_place < 0 || static_cast<std::size_t>(_place) >= place.size() || _id < 0) {
        engine::log_once("sc_siege.SetViewIDNet: a crewman view id for an unknown place is dropped");
        return;
    }
    place[static_cast<std::size_t>(_place)].man_id = _id;
}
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
