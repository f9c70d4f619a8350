// The room layer's seats, ban list and info lines. Offline every seat is a plain
// copy of the seat template and every info line stays on this machine.
#include "menu/sc_net_work.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_man.h"
#include "battle/unbuilt.h"
#include "data/functions.h"
#include "data/sc_language.h"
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
constexpr int kTextStartedVoting = 53;  // menu_window: "started voting"
const engine::Color kYellow{1, 235.0f / 255, 4.0f / 255, 1};

}  // namespace

void sc_net_work::on_create() {
    const engine::NetClient& net = engine().service<engine::NetClient>();
    connected = net.connected();
    master_client = net.is_master();
    engine::Linked(engine(), script_game, "Game");
    engine::Linked(engine(), script_info_simple, "InfoSimple");
}

void sc_net_work::AddPlayer() {
    // Seats of the players already in the room came before this scene's controller did.
    if (sc_game* game = engine::Linked(engine(), script_game, "Game")) {
        for (sc_player_info* seat : engine().find_objects_of_type<sc_player_info>()) {
            const engine::Handle<sc_player_info> h = engine::handle_of(seat);
            if (std::find(game->all_player_info.begin(), game->all_player_info.end(), h) ==
                game->all_player_info.end()) {
                game->all_player_info.push_back(h);
            }
        }
    }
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
        if (std::find(game->all_player_info.begin(), game->all_player_info.end(), engine::handle_of(seat)) ==
            game->all_player_info.end()) {
            game->all_player_info.push_back(engine::handle_of(seat));
        }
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

void sc_net_work::InfoAdd(int kind, const std::string& text) {
    engine::NetClient& net = engine().service<engine::NetClient>();
    sc_game* game = engine::Linked(engine(), script_game, "Game");
    engine::NetView* view = game ? game->net_view.get() : nullptr;
    if (net.in_room() && view) {
        view->rpc("RoomInfoNet", engine::NetTarget::All, {kind, text});
        return;
    }
    InfoAddHere(kind, text);
}

void sc_net_work::InfoAddHere(int kind, const std::string& text) {
    sc_game* game = engine::Linked(engine(), script_game, "Game");
    if (!game) {
        return;
    }
    switch (static_cast<EnumInfoAdd>(kind)) {
        case EnumInfoAdd::text: {
            const std::string line = SafeChatLine(text);
            game->InfoAdd(line, chat_color);
            game->chat.push_back(line);
            return;
        }
        case EnumInfoAdd::vote: {
            sc_language* l = game->language.get();
            const std::string started = l ? l->GetText(l->menu_window, kTextStartedVoting) : std::string();
            game->InfoAdd(Functions::EscapeRichText(text) + " " + started, kYellow);
            return;
        }
        case EnumInfoAdd::join:
        case EnumInfoAdd::leave:
        case EnumInfoAdd::kill:
            game->InfoAdd(Functions::EscapeRichText(text), engine::Color::white());
            return;
    }
    engine::log_once("sc_net_work: info line of kind " + std::to_string(kind) + " is not a kind; dropped");
}

namespace {

constexpr std::string_view kChatOpen = "<color=Green>";
constexpr std::string_view kChatClose = ": </color>";
constexpr std::string_view kEscapedOpen = "<\u200B";

// The text as the player typed it, before any escaping.
std::string Unescaped(std::string_view text) {
    std::string out(text);
    for (std::size_t at = out.find(kEscapedOpen); at != std::string::npos; at = out.find(kEscapedOpen, at + 1)) {
        out.erase(at + 1, kEscapedOpen.size() - 1);
    }
    return out;
}

}  // namespace

std::string sc_net_work::ChatLine(const std::string& name, const std::string& text) {
    return std::string(kChatOpen) + Functions::EscapeRichText(Unescaped(name)) + std::string(kChatClose) +
           Functions::EscapeRichText(Unescaped(text));
}

std::string sc_net_work::SafeChatLine(const std::string& line) {
    const std::string_view v(line);
    const std::size_t close = v.find(kChatClose);
    if (!v.starts_with(kChatOpen) || close == std::string_view::npos || close < kChatOpen.size()) {
        return Functions::EscapeRichText(Unescaped(line));
    }
    return ChatLine(std::string(v.substr(kChatOpen.size(), close - kChatOpen.size())),
                    std::string(v.substr(close + kChatClose.size())));
}

void sc_net_work::CheckStartBan() {
    battle::Unbuilt("sc_net_work.CheckStartBan");
}

// ---- sc_player_info ----

void sc_player_info::on_create() {
    // Seats of other players arrive over the network; the controller lists them all.
    // Offline every seat is made through the room layer, which lists it itself.
    if (!engine().service<engine::NetClient>().in_room()) {
        return;
    }
    if (sc_game* game = engine::Linked(engine(), script_game, "Game")) {
        const engine::Handle<sc_player_info> me = engine::handle_of(this);
        if (std::find(game->all_player_info.begin(), game->all_player_info.end(), me) ==
            game->all_player_info.end()) {
            game->all_player_info.push_back(me);
        }
    }
}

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
void sc_player_info::Reset() {
    chosen = buyed = false;
    kills = deaths = current_unit = current_type = current_weapon = experience = 0;
    const sc_game* game = script_game.get();
    const ClassGameModInfo* info = game ? &game->ModInfo(game->game_mod) : nullptr;
    experience_max = info && !info->experience_max.empty() ? info->experience_max[0] : 0;
    money = info ? info->start_money : 0;
}

void sc_player_info::StartRound() { buyed = false; }
void sc_player_info::Kick() {
    engine::NetClient& net = engine().service<engine::NetClient>();
    engine::NetView* view = get_component<engine::NetView>();
    if (net.in_room() && view && view->owner() != 0) {
        view->rpc_to(view->owner(), "KickNet");
        return;
    }
    engine::log("sc_player_info.Kick: \"" + profile_name + "\" has no room to leave");
}

void sc_player_info::BanMin(int minutes) {
    engine::NetClient& net = engine().service<engine::NetClient>();
    if (!net.is_master()) {
        return;
    }
    banned = true;
    engine::NetView* view = get_component<engine::NetView>();
    // A copy of another player's seat may not carry his name: the room's name stands in.
    const engine::NetPlayer* owner = view ? net.player(view->owner()) : nullptr;
    const std::string name = !profile_name.empty() || !owner ? profile_name : owner->nickname;
    if (sc_game* game = script_game.get()) {
        if (sc_net_work* network = game->script_network.get()) {
            network->ban_list.push_back({name, profile_id});
        }
    }
    if (net.in_room() && view && view->owner() != 0) {
        view->rpc_to(view->owner(), "BanMinNet", {minutes});
        return;
    }
    engine::log("sc_player_info.BanMin: \"" + profile_name + "\" has no room to leave");
}

void sc_player_info::KickNet() {
    engine::NetClient& net = engine().service<engine::NetClient>();
    // Only the room's master client throws a player out.
    if (!net.in_room() || (net.sender() != 0 && net.sender() != net.master_actor())) {
        engine::log_once("sc_player_info.KickNet: not from the room's master client; ignored");
        return;
    }
    engine::log("sc_player_info: the room voted this player out; leaving the room");
    net.leave_room();
}

void sc_player_info::BanMinNet(int minutes) {
    engine::NetClient& net = engine().service<engine::NetClient>();
    if (!net.in_room() || (net.sender() != 0 && net.sender() != net.master_actor())) {
        engine::log_once("sc_player_info.BanMinNet: not from the room's master client; ignored");
        return;
    }
    engine::log("sc_player_info: the room banned this player for " + std::to_string(std::clamp(minutes, 0, 1440)) +
                " minutes; leaving the room");
    net.leave_room();
}
void sc_player_info::KillNet() { RemoveSoldier(); }

void sc_player_info::RemoveSoldier() {
    // Taken off the field, not killed: no death, kill or team point is booked.
    if (sc_man* m = script_man.get()) {
        m->DestroyObject();
    }
    script_man.reset();
    ready = false;
    const sc_game* game = script_game.get();
    spawn_timer = game ? game->ModInfo(game->game_mod).spawn_timer : 0;
}
void sc_player_info::DestroyObjectNet() {
    if (!engine().service<engine::NetClient>().destroy(&object())) {
        engine::log("sc_player_info.DestroyObjectNet: this client may not remove the seat \"" + profile_name + "\"");
    }
}
