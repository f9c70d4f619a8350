// A seat's life, its stream and the calls that reach its owner. Online the owner's
// copy is the one that counts; a copy on another client takes the owner's stream
// and its answer to the parameter request, and checks both.
#include "menu/sc_player_info.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_man.h"
#include "data/functions.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/net.h"
#include "menu/gui_servers_list.h"
#include "menu/sc_net_work.h"
#include "save/sc_info_simple.h"

// Most actions on a seat come in pairs: the plain method tries ToOwner, which sends the matching
// Net method to the owner's client, and runs that Net method here when nothing was sent. The Net
// methods for rounds, kills and moderation first ask FromMaster, and the moderation ones then act
// through the owner's sc_net_work. A copy of another client's seat gets its identity once, by
// on_start's request and SendParamsNet, and its running values from on_stream. Alive, AddMoney and
// Death send nothing; they change the copy they are called on.
ENGINE_COMPONENT(sc_player_info);

namespace {

constexpr int kMaxName = 32;
constexpr int kMaxId = 64;
// A platform added to the enum needs this count raised, or SendParamsNet turns the new value into
// 0 on the other clients.
constexpr int kPlatforms = 3;  // EnumPlatform: pc, android, ios
constexpr int kMaxScore = 1000000;
constexpr float kKillPower = 100000;

// Modes in which a guest's own seat runs the countdown in on_update; the three named here never
// start it.
bool RespawnMode(EnumGameMod m) {
    return m != EnumGameMod::Battle && m != EnumGameMod::Standard && m != EnumGameMod::Empty;
}

}  // namespace

std::string sc_player_info::PlainName(std::string_view name) {
    return gui_servers_list::PlainName(name, kMaxName);
}

// Null while the seat has no game or the game has no room layer, so each caller tests the result
// before use.
sc_net_work* sc_player_info::Network() const {
    const sc_game* game = script_game.get();
    return game ? game->script_network.get() : nullptr;
}

bool sc_player_info::FromMaster(const char* what) const {
    const engine::NetClient& net = engine().service<engine::NetClient>();
    // Outside a room, or with no stamped sender (0), the call passes. That lets the direct call
    // made after a false ToOwner do its work offline.
    if (!net.in_room() || net.sender() == 0 || net.sender() == net.master_actor()) {
        return true;
    }
    engine::log_once(std::string("sc_player_info.") + what + ": not from the room's master client; ignored");
    return false;
}

// True means the call went out and the caller must not run it here too. False means this client
// decides for the seat: it is not in a room, the seat has no view, or the seat is its own. The
// caller then runs the Net method itself. The method travels by its name, so a renamed Net method
// needs the string at its caller changed as well.
bool sc_player_info::ToOwner(const char* method, const engine::Args& args) {
    engine::NetClient& net = engine().service<engine::NetClient>();
    engine::NetView* view = get_component<engine::NetView>();
    if (!net.in_room() || !view || view->is_mine()) {
        return false;
    }
    view->rpc_to(Functions::NetTargetOwner(*view), method, args);
    return true;
}

// ---- creation and the owner's frame ---------------------------------------------------------

void sc_player_info::on_create() {
    // Offline every seat is made through the room layer, which lists it itself.
    const engine::NetClient& net = engine().service<engine::NetClient>();
    sc_game* game = engine::Linked(engine(), script_game, "Game");
    if (game && net.in_room()) {
        const engine::Handle<sc_player_info> me = engine::handle_of(this);
        // The search keeps a seat that is already in the list from being entered twice.
        if (std::find(game->all_player_info.begin(), game->all_player_info.end(), me) ==
            game->all_player_info.end()) {
            game->all_player_info.push_back(me);
        }
    }
    // Offline the platform is settled here, because on_start returns early outside a room. Online
    // on_start sets it for an own seat, and the owner's answer sets it for a copy.
    if (!net.in_room() && game) {
        platform = static_cast<int>(game->platform);
    }
}

void sc_player_info::on_start() {
    // By now the seat's view has its identity, whether the template carries it or not.
    engine::NetClient& net = engine().service<engine::NetClient>();
    engine::NetView* view = get_component<engine::NetView>();
    if (!net.in_room() || !view) {
        return;
    }
    if (view->is_mine()) {
        if (const sc_game* game = script_game.get()) {
            platform = static_cast<int>(game->platform);
        }
        return;
    }
    // A first value from the kind of view: a room object is a bot's seat. The owner's answer to
    // the request below overwrites it.
    player = !view->is_room_object();
    RequestParams();
}

void sc_player_info::on_update() {
    engine::NetClient& net = engine().service<engine::NetClient>();
    const engine::NetView* view = get_component<engine::NetView>();
    // A copy of another client's seat stops here; its death and admin values come from the owner's
    // stream, and a local countdown would work against them.
    if (net.in_room() && view && !view->is_mine()) {
        return;
    }
    sc_game* game = script_game.get();
    // A seat without a team (-1) neither waits for a respawn nor looks up its experience bar.
    if (game && game->round_condition == EnumRoundCondition::play && team >= 0) {
        // The master's controller counts its own seats down; a guest counts its own.
        if (RespawnMode(game->game_mod) && net.in_room() && !net.is_master()) {
            // With 0.01 s left and a frame of 0.02 s the timer falls to -0.01, is set to 0, and
            // ready turns true. Ready then keeps the branch below from starting a new wait until
            // Alive, Death or RemoveSoldier clears it.
            if (spawn_timer > 0) {
                spawn_timer -= engine().time().delta_time;
                if (spawn_timer <= 0) {
                    spawn_timer = 0;
                    ready = true;
                }
            } else if (!script_man && !ready) {
                // No soldier, not ready and no timer running: the seat is put on the mode's full
                // wait. This also catches a seat that got its team in the middle of a round and
                // never had a soldier.
                death = true;
                spawn_timer = game->ModInfo(game->game_mod).spawn_timer;
            }
        }
        // Zero means not looked up yet. A unit index outside the mode's list leaves it at 0, so
        // the next frame tries again.
        if (experience_max == 0) {
            const std::vector<int>& bars = game->ModInfo(game->game_mod).experience_max;
            if (current_unit >= 0 && static_cast<std::size_t>(current_unit) < bars.size()) {
                experience_max = bars[static_cast<std::size_t>(current_unit)];
            }
        }
    }
    // Worked out anew each frame, so the mark follows when the master role moves to another
    // client. Bot seats and offline seats never carry it.
    admin = player && net.in_room() && net.is_master();
}

void sc_player_info::on_stream(engine::StateStream& s) {
    if (s.is_writing()) {
        // The record has no field names: the reader below takes the values by position. A field
        // added, dropped or moved here needs the same change there.
        s.send_next(team);
        s.send_next(money);
        s.send_next(kills);
        s.send_next(deaths);
        s.send_next(death);
        s.send_next(admin);
        return;
    }
    const int t = s.receive_next<int>();
    const int m = s.receive_next<int>();
    const int k = s.receive_next<int>();
    const int d = s.receive_next<int>();
    const bool dead = s.receive_next<bool>();
    const bool privileged = s.receive_next<bool>();
    // The values sit in locals until this test, so a record that fails to read leaves the seat as
    // it was.
    if (s.failed()) {
        engine::log_once("sc_player_info: a seat record that does not read; dropped");
        return;
    }
    const sc_game* game = engine::Linked(engine(), script_game, "Game");
    // Without a game both limits are 0, so any team shows as -1 and the money as 0.
    const int teams = game ? static_cast<int>(game->team.size()) : 0;
    const int max_money = game ? std::max(0, game->ModInfo(game->game_mod).max_money) : 0;
    // This flag only decides the log line; the limits below are applied to every record. A
    // negative team is not counted as bad, since -1 is what a spectator's seat sends. With two
    // teams, a received 2 is bad and becomes -1.
    const bool bad = t >= teams || m < 0 || m > max_money || k < 0 || k > kMaxScore || d < 0 || d > kMaxScore;
    if (bad) {
        engine::log_once("sc_player_info: a seat streams values outside the battle's lists; defaults shown");
    }
    // A team outside the battle is no team: the seat shows as a spectator.
    team = t >= teams || t < 0 ? -1 : t;
    money = std::clamp(m, 0, max_money);
    kills = std::clamp(k, 0, kMaxScore);
    deaths = std::clamp(d, 0, kMaxScore);
    death = dead;
    // Only the master client's own player carries the mark.
    const engine::NetView* view = get_component<engine::NetView>();
    const engine::NetClient& net = engine().service<engine::NetClient>();
    admin = privileged && player && view && view->owner() == net.master_actor();
}

// ---- parameters -------------------------------------------------------------------------

void sc_player_info::RequestParams() {
    engine::NetView* view = get_component<engine::NetView>();
    const engine::NetClient& net = engine().service<engine::NetClient>();
    if (view && net.in_room() && !view->is_mine()) {
        view->rpc_to(Functions::NetTargetOwner(*view), "RequestParamsNet", {net.local_actor()});
    }
}

void sc_player_info::RequestParamsNet(int asker) {
    engine::NetClient& net = engine().service<engine::NetClient>();
    engine::NetView* view = get_component<engine::NetView>();
    // Only the owner's copy answers, because the other copies hold values they were themselves
    // sent.
    if (!net.in_room() || !view || !view->is_mine()) {
        return;
    }
    // The answer goes to whoever the server says asked, whatever the call carries.
    const int to = net.sender() != 0 ? net.sender() : asker;
    // The values must keep the order and types of SendParamsNet's parameters.
    view->rpc_to(to, "SendParamsNet", {profile_name, profile_id, player, avatar, platform});
}

void sc_player_info::SendParamsNet(const std::string& _name, const std::string& _id, bool _player, int _avatar,
                                   int _platform) {
    engine::NetClient& net = engine().service<engine::NetClient>();
    const engine::NetView* view = get_component<engine::NetView>();
    if (net.in_room() && view && net.sender() != 0 && net.sender() != Functions::NetTargetOwner(*view)) {
        engine::log_once("sc_player_info.SendParamsNet: parameters not from the seat's owner; ignored");
        return;
    }
    profile_name = PlainName(_name);
    profile_id = std::string(_id.substr(0, kMaxId));
    player = _player;
    const sc_game* game = engine::Linked(engine(), script_game, "Game");
    const sc_info_simple* simple = game ? game->script_info_simple.get() : nullptr;
    const int avatars = simple ? static_cast<int>(simple->avatar.size()) : 0;
    // With five avatars, 0 to 4 are kept and 5 or -1 becomes 0. An empty list or a missing game
    // gives 0 as well.
    avatar = _avatar >= 0 && _avatar < avatars ? _avatar : 0;
    platform = _platform >= 0 && _platform < kPlatforms ? _platform : 0;
    if (avatar != _avatar || platform != _platform) {
        engine::log_once("sc_player_info.SendParamsNet: avatar " + std::to_string(_avatar) + " or platform " +
                         std::to_string(_platform) + " is not in the lists; the first is shown");
    }
}

// ---- life, money and ladders --------------------------------------------------------------

void sc_player_info::Alive() {
    // The caller has to link script_man before the next frame. In a respawn mode, a guest's
    // on_update takes a seat with no soldier that is not ready for a dead one and starts the wait
    // again.
    death = false;
    ready = false;
    spawn_timer = 0;
}

void sc_player_info::AddMoney(int _money) {
    const sc_game* game = script_game.get();
    const int max_money = game ? game->ModInfo(game->game_mod).max_money : 0;
    // Added in 64 bits so that a large amount cannot overflow before the clamp. A negative amount
    // spends: with a limit of 1000, 900 + 300 gives 1000 and 100 - 250 gives 0. With no game the
    // limit is 0 and the money is lost.
    const long long sum = static_cast<long long>(money) + _money;
    money = static_cast<int>(std::clamp(sum, 0LL, static_cast<long long>(std::max(0, max_money))));
}

void sc_player_info::Death(float timer) {
    death = true;
    ready = false;
    chosen = false;
    buyed = false;
    // Only the link is dropped; the soldier's object is not destroyed here. The link must go,
    // because on_update starts a wait only for a seat without a soldier.
    script_man.reset();
    spawn_timer = timer;
    // Nothing checks whether the seat was dead already, so each call books one more death.
    ++deaths;
}

void sc_player_info::AddWeapon(int item) {
    sc_man* m = script_man.get();
    if (!m) {
        return;
    }
    m->AddWeapon(item);
    if (!m->weapon.empty()) {
        // Selects the last weapon in the list: with three weapons, index 2. The empty test above
        // keeps the index from becoming -1.
        m->WeaponSelect(static_cast<int>(m->weapon.size()) - 1, true, true);
    }
}

// ---- calls to the owner ---------------------------------------------------------------------

void sc_player_info::Reset() {
    if (!ToOwner("ResetNet")) {
        ResetNet();
    }
}

void sc_player_info::ResetNet() {
    if (!FromMaster("ResetNet")) {
        return;
    }
    chosen = buyed = false;
    kills = deaths = current_unit = current_type = current_weapon = experience = 0;
    const sc_game* game = script_game.get();
    const ClassGameModInfo* info = game ? &game->ModInfo(game->game_mod) : nullptr;
    // The first bar fits because current_unit has just been set to 0. Team, soldier and respawn
    // timer are left alone by the reset.
    experience_max = info && !info->experience_max.empty() ? info->experience_max[0] : 0;
    money = info ? info->start_money : 0;
}

void sc_player_info::StartRound() {
    if (!ToOwner("StartRoundNet")) {
        StartRoundNet();
    }
}

void sc_player_info::StartRoundNet() {
    if (FromMaster("StartRoundNet")) {
        buyed = false;
    }
}

// No privilege is asked for on the sending side; the owner's client decides in KickNet by who sent
// the call.
void sc_player_info::Kick() {
    if (!ToOwner("KickNet")) {
        KickNet();
    }
}

void sc_player_info::KickNet() {
    if (!FromMaster("KickNet")) {
        return;
    }
    // Only a player's own seat speaks for this client; a bot's seat has nobody to send away.
    if (!player_controll) {
        return;
    }
    if (sc_net_work* network = Network()) {
        network->Kick();
    }
}

void sc_player_info::Ban() {
    sc_net_work* network = Network();
    // This admin is the scene's setting on the room layer, not the seat's own mark. A privileged
    // client that is not the master still sends the call, but the owner's FromMaster drops it.
    if (!network || !network->admin) {
        return;
    }
    // A ban list entry only where the ban is obeyed: on the master client.
    if (engine().service<engine::NetClient>().is_master()) {
        network->AddBanList(profile_name, profile_id);
        banned = true;
    }
    if (!ToOwner("BanNet")) {
        BanNet();
    }
}

void sc_player_info::BanNet() {
    if (FromMaster("BanNet") && player_controll) {
        if (sc_net_work* network = Network()) {
            network->Ban();
        }
    }
}

void sc_player_info::BanMin(int minutes) {
    engine::NetClient& net = engine().service<engine::NetClient>();
    // Here the master role decides, not the admin setting, and no ban list entry is made.
    if (!net.in_room() || !net.is_master()) {
        return;
    }
    banned = true;
    if (!ToOwner("BanMinNet", {minutes})) {
        BanMinNet(minutes);
    }
}

void sc_player_info::BanMinNet(int minutes) {
    if (FromMaster("BanMinNet") && player_controll) {
        if (sc_net_work* network = Network()) {
            // The limit is applied at the receiving end, since the number arrives with a remote
            // call: 5000 becomes 1440, one day, and -5 becomes 0.
            network->BanMin(std::clamp(minutes, 0, 1440));
        }
    }
}

void sc_player_info::BanForever() {
    sc_net_work* network = Network();
    if (!network || !network->admin) {
        return;
    }
    if (engine().service<engine::NetClient>().is_master()) {
        network->AddBanList(profile_name, profile_id);
    }
    if (!ToOwner("BanForeverNet")) {
        BanForeverNet();
    }
}

void sc_player_info::BanForeverNet() {
    if (FromMaster("BanForeverNet") && player_controll) {
        if (sc_net_work* network = Network()) {
            network->BanForever();
        }
    }
}

void sc_player_info::UnBan() {
    sc_net_work* network = Network();
    if (!network || !network->admin) {
        return;
    }
    // The entry is found by the identifier alone, so the name plays no part.
    network->RemoveBanList(profile_id);
    if (!ToOwner("UnBanNet")) {
        UnBanNet();
    }
}

void sc_player_info::UnBanNet() {
    if (FromMaster("UnBanNet") && player_controll) {
        if (sc_net_work* network = Network()) {
            network->UnBan();
        }
    }
}

void sc_player_info::Kill() {
    sc_net_work* network = Network();
    if (!network || !network->admin) {
        return;
    }
    if (!ToOwner("KillNet")) {
        KillNet();
    }
}

void sc_player_info::KillNet() {
    if (!FromMaster("KillNet")) {
        return;
    }
    if (sc_man* m = script_man.get()) {
        // The soldier dies by damage rather than by a call to Death here, so what follows is left
        // to sc_man. There is no player_controll test, so a bot's soldier can be killed this way
        // too.
        m->Damage(kKillPower, engine::Vec3{0, 0, 0}, 0, nullptr, sc_man::EnumDamageType::none);
    }
}

void sc_player_info::RemoveSoldier() {
    // Taken off the field, not killed: no death, kill or team point is booked.
    if (sc_man* m = script_man.get()) {
        // Must come before the reset below, which drops the only link the seat has to its soldier.
        m->DestroyObject();
    }
    script_man.reset();
    ready = false;
    const sc_game* game = script_game.get();
    // The full wait starts over; on a guest in a respawn mode on_update counts it down to ready.
    spawn_timer = game ? game->ModInfo(game->game_mod).spawn_timer : 0;
}

void sc_player_info::DestroyObjectNet() {
    // The network client can refuse; the seat then stays and only the log tells of it.
    if (!engine().service<engine::NetClient>().destroy(&object())) {
        engine::log("sc_player_info.DestroyObjectNet: this client may not remove the seat \"" + profile_name + "\"");
    }
}
