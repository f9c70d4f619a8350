// Registration of the siege components, the crewmen's view ids, and the stones, the
// gate and the engine drivers as far as the battle needs them today: the gate opened
// at the start of a custom battle. The other operations leave a developer line until
// their own parts arrive.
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

// ---- sc_siege: the crewmen's view ids ----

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
