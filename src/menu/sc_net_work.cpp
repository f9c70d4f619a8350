// The room layer's seats, ban list and info lines. Offline every seat is a plain
// copy of the seat template and every info line stays on this machine.
#include "menu/sc_net_work.h"

#include <algorithm>
#include <string>

#include "battle/scene/sc_game.h"
#include "battle/unbuilt.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/net.h"
#include "menu/sc_player_info.h"
#include "save/sc_info_simple.h"

ENGINE_COMPONENT(sc_net_work);
ENGINE_COMPONENT(sc_player_info);

namespace {

constexpr float kStartBanCheck = 3;  // seconds after joining
constexpr int kMaxBanList = 1000;

}  // namespace

void sc_net_work::on_create() {
    const engine::NetClient& net = engine().service<engine::NetClient>();
    connected = net.connected();
    master_client = net.is_master();
    engine::Linked(engine(), script_game, "Game");
    engine::Linked(engine(), script_info_simple, "InfoSimple");
}

void sc_net_work::AddPlayer() {
    std::string name;
    std::string id;
    if (const sc_info_simple* simple = engine::Linked(engine(), script_info_simple, "InfoSimple")) {
        name = simple->prifile_info.name;
        id = simple->prifile_info.id;
    }
    AddPlayerInfo(name, id, true);
    if (engine().service<engine::NetClient>().in_room()) {
        InfoAdd(static_cast<int>(EnumInfoAdd::join), name);
        invoke("CheckStartBan", kStartBanCheck);
    }
    joined = true;
}

sc_player_info* sc_net_work::AddPlayerInfo(const std::string& name, const std::string& id, bool player) {
    engine::NetClient& net = engine().service<engine::NetClient>();
    engine::GameObject* seat_object = player ? net.instantiate(player_info_object, engine::Vec3{0, 0, 0})
                                             : net.instantiate_room_object(player_info_object, engine::Vec3{0, 0, 0});
    sc_player_info* seat = seat_object ? seat_object->get_component<sc_player_info>() : nullptr;
    if (!seat) {
        engine::log("sc_net_work: the seat template \"" + player_info_object + "\" makes no seat");
        if (seat_object) {
            engine().destroy(seat_object);
        }
        return nullptr;
    }
    sc_game* game = engine::Linked(engine(), script_game, "Game");
    seat->profile_name = name;
    seat->profile_id = id;
    seat->player = player;
    seat->player_controll = player;
    seat->script_game = script_game;
    if (game) {
        seat->money = game->ModInfo(game->game_mod).start_money;
        seat->platform = static_cast<int>(game->platform);
        game->all_player_info.push_back(engine::handle_of(seat));
    }
    if (player) {
        player_info = engine::handle_of(seat);
        if (game) {
            game->player_info = player_info;
        }
        if (const sc_info_simple* simple = script_info_simple.get()) {
            seat->avatar = simple->prifile_info.avatar;
        }
    }
    return seat;
}

void sc_net_work::LoadBanList() {
    const engine::Settings& s = engine().settings();
    int count = s.get_int("ban_list_count");
    if (count < 0 || count > kMaxBanList) {
        engine::log("sc_net_work: \"ban_list_count\" " + std::to_string(count) + " is out of range; no bans read");
        count = 0;
    }
    ban_list.clear();
    for (int i = 0; i < count; ++i) {
        ban_list.push_back({s.get_string("bln_" + std::to_string(i)), s.get_string("bl_" + std::to_string(i))});
    }
}

void sc_net_work::InfoAdd(int, const std::string&) {
    battle::Unbuilt("sc_net_work.InfoAdd");
}

void sc_net_work::CheckStartBan() {
    battle::Unbuilt("sc_net_work.CheckStartBan");
}

// ---- sc_player_info ----

void sc_player_info::Alive() {
    death = false;
    ready = false;
    spawn_timer = 0;
}

void sc_player_info::AddMoney(int _money) {
    const sc_game* game = script_game.get();
    const int max_money = game ? game->ModInfo(game->game_mod).max_money : 0;
    money = std::clamp(money + _money, 0, std::max(0, max_money));
}

void sc_player_info::Death(float timer) {
    death = true;
    ready = false;
    chosen = false;
    buyed = false;
    script_man.reset();
    spawn_timer = timer;
    ++deaths;
}

void sc_player_info::AddWeapon(int) { battle::Unbuilt("sc_player_info.AddWeapon"); }
void sc_player_info::Reset() { battle::Unbuilt("sc_player_info.Reset"); }
void sc_player_info::StartRound() { battle::Unbuilt("sc_player_info.StartRound"); }
void sc_player_info::Kick() { battle::Unbuilt("sc_player_info.Kick"); }
void sc_player_info::BanMin(int) { battle::Unbuilt("sc_player_info.BanMin"); }
void sc_player_info::KillNet() { battle::Unbuilt("sc_player_info.KillNet"); }
void sc_player_info::DestroyObjectNet() { battle::Unbuilt("sc_player_info.DestroyObjectNet"); }
