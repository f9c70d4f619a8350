// Registration of the siege engine and the crewmen's view ids.
#include <algorithm>
#include <string>

#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/siege/sc_gate.h"
#include "battle/siege/sc_siege.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_scuad_soldier.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/physics.h"

// Keeps each crew place's man_id, the view id of its crewman: SetViewID records it locally and
// sends it to the owner, where SetViewIDNet records it again.
ENGINE_COMPONENT(sc_siege);

// ---- sc_siege: the crewmen's view ids ----

void sc_siege::SetViewID(engine::NetView* _view, int _place) {
    engine::NetView* own = net_view.get();
    if (!own || !_view) {
        return;
    }
    // The sign is tested before the cast, since a negative place would turn into a huge index.
    if (_place < 0 || static_cast<std::size_t>(_place) >= place.size()) {
        engine::log_once("sc_siege.SetViewID: place " + std::to_string(_place) + " is not one of the engine's");
        return;
    }
    place[static_cast<std::size_t>(_place)].man_id = _view->id();
    own->rpc("SetViewIDNet", engine::NetTarget::Owner, {_view->id(), _place});
}

// Only the copy whose own view is mine stores the id. The arguments come over the network, so the
// place is checked again, and a negative id is refused as well.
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
