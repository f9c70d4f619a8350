// A remote copy's parameters and the soldier's seat: a new copy asks the soldier's
// owner once for name, flags and unit; the owner answers the asker alone, as the
// server stamped it; the copy takes only what its catalogue holds, from the owner.
#include <string>
#include <utility>

#include "battle/soldier/sc_man.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/net.h"
#include "menu/sc_player_info.h"

namespace {

// Counted in bytes, not characters: a name of 64 bytes is still taken, while one of 65 makes
// SendParamsNet drop the whole answer.
constexpr std::size_t kNameLimit = 64;  // longer than any profile name

// The seat on the view `id`, or null.
sc_player_info* SeatOf(engine::Engine& e, int id) {
    // RequestParamsNet sends 0 for a soldier without a networked seat, so such an id ends here
    // without a look-up.
    if (id <= 0) {
        return nullptr;
    }
    engine::NetView* v = e.service<engine::NetClient>().find_view(id);
    return v ? v->get_component<sc_player_info>() : nullptr;
}

}  // namespace

// The local actor number goes along as an argument for calls that carry no sender. Without a view
// nothing is sent.
void sc_man::RequestParams() {
    if (engine::NetView* v = net_view.get()) {
        v->rpc("RequestParamsNet", engine::NetTarget::Owner, {engine().service<engine::NetClient>().local_actor()});
    }
}

void sc_man::RequestParamsNet(int _target) {
    engine::NetView* v = net_view.get();
    if (!v || !v->is_mine()) {
        return;  // only the owner knows the answer
    }
    const engine::NetClient& net = engine().service<engine::NetClient>();
    // The sender that came with the call wins over the number in its argument, which counts only
    // when the sender is 0.
    const int asker = net.sender() != 0 ? net.sender() : _target;
    if (!net.player(asker)) {
        engine::log("sc_man.RequestParamsNet: player " + std::to_string(asker) + " is not in the room; no answer");
        return;
    }
    const sc_player_info* seat = player_info.get();
    const engine::NetView* seat_view = seat ? seat->net_view.get() : nullptr;
    // A seat whose own handle is unset may still have a view on its object. If neither exists, 0
    // goes out and the receiver links no seat.
    if (seat && !seat_view) {
        seat_view = seat->get_component<engine::NetView>();  // the seat's own object is networked
    }
    // The order of these values must match the parameters of SendParamsNet.
    v->rpc_to(asker, "SendParamsNet",
              {player_name, is_player, unit.clan, unit.type, seat_view ? seat_view->id() : 0});
}

void sc_man::SendParamsNet(std::string _name, bool _is_player, int _clan, int _type, int _pi_id) {
    engine::NetView* v = net_view.get();
    const engine::NetClient& net = engine().service<engine::NetClient>();
    if (v && net.sender() != 0 && net.sender() != v->owner_target()) {
        engine::log("sc_man.SendParamsNet: parameters from player " + std::to_string(net.sender()) +
                    ", who does not own soldier " + std::to_string(v->id()) + "; dropped");
        return;
    }
    sc_info* info = engine::Linked(engine(), script_info, "Info");
    // Each bound is tested before the index it guards: with two clans, a _clan of 2 fails before
    // its units are read. Negatives are tested before the cast, which would turn -1 into a huge
    // number.
    const bool known = info && _clan >= 0 && static_cast<std::size_t>(_clan) < info->clan.size() && _type >= 0 &&
                       static_cast<std::size_t>(_type) < info->clan[static_cast<std::size_t>(_clan)].units.size();
    // Everything is checked before the first field is written, so a dropped answer leaves the
    // soldier exactly as it was, set_params included.
    if (!known || _name.size() > kNameLimit || _pi_id < 0) {
        engine::log("sc_man.SendParamsNet: clan " + std::to_string(_clan) + ", type " + std::to_string(_type) +
                    ", seat " + std::to_string(_pi_id) + ", a name of " + std::to_string(_name.size()) +
                    " bytes: not a soldier of this catalogue; dropped");
        return;
    }
    set_params = true;
    player_name = std::move(_name);
    is_player = _is_player;
    clan = _clan;
    type = _type;
    SetUnit(info->GetClanUnit(_clan, _type));
    // A seat that cannot be found does not undo the parameters: player_info keeps its value and
    // SetPlayerInfoNet can still link one.
    if (sc_player_info* seat = SeatOf(engine(), _pi_id)) {
        SetPlayerInfo(seat);
    }
}

// Ties the two both ways, so that soldier and seat can each reach the other. With null there is no
// seat to write to, and only the soldier's handle changes.
void sc_man::SetPlayerInfo(sc_player_info* _player_info) {
    player_info = engine::handle_of(_player_info);
    if (_player_info) {
        _player_info->script_man = engine::handle_of(this);
    }
}

void sc_man::SetPlayerInfoNet(int _viewID) {
    const engine::NetView* v = net_view.get();
    const engine::NetClient& net = engine().service<engine::NetClient>();
    if (v && net.sender() != 0 && net.sender() != v->owner_target()) {
        engine::log("sc_man.SetPlayerInfoNet: a seat from player " + std::to_string(net.sender()) +
                    ", who does not own soldier " + std::to_string(v->id()) + "; dropped");
        return;
    }
    // An id of 0 or below finds no seat, so this call can set or replace a link but not clear it.
    sc_player_info* seat = SeatOf(engine(), _viewID);
    if (!seat) {
        engine::log("sc_man.SetPlayerInfoNet: no seat on view " + std::to_string(_viewID));
        return;
    }
    SetPlayerInfo(seat);
    engine::log("sc_man.SetPlayerInfoNet: linked with seat " + seat->object().name());
}
