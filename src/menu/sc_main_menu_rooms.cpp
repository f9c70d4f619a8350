// The main menu's rooms: the checks before a battle or a join, the room's custom
// properties, creating and joining, the delayed scene load with the service's
// answer, the timed-ban test, and the makers' developer keys and auto-create loop.
#include <algorithm>
#include <charconv>
#include <ctime>
#include <string>

#include "campaign/practice_armies.h"
#include "data/functions.h"
#include "data/settings_keys.h"
#include "data/sc_language.h"
#include "engine/developer.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/net.h"
#include "menu/room_properties.h"
#include "menu/sc_main_menu.h"
#include "menu/sc_menu_online.h"
#include "save/sc_info_simple.h"

namespace {

using W = sc_main_menu::EnumMenuWindow;
using engine::wire::Refusal;

// Seconds between opening the loading window and LoadScene. For a created room this is also the
// time in which the service's answer can arrive before the scene is due.
constexpr float kLoadDelay = 3;
constexpr float kAutoCreateStep = 5;
// Shorter than kAutoCreateStep, so the delayed StartGame has run before AutoCreate takes its next
// step.
constexpr float kAutoStartDelay = 2;
constexpr int kBrannocForgeMax = 10;

// Menu texts (menu_window rows).
constexpr int kTextEnterName = 11;
constexpr int kTextEnterGameName = 12;
constexpr int kTextNameDifferent = 13;
constexpr int kTextGameNameDifferent = 14;
constexpr int kTextCheckInternet = 15;
constexpr int kTextServerFull = 16;
constexpr int kTextForTenMinutes = 45;
constexpr int kTextBanned = 47;
constexpr int kTextInvalidPassword = 50;

// The makers' names pass validation only with `admin`; compared exactly.
constexpr std::string_view kReservedNames[] = {"Brannoc Forge", "BrannocForge",   "brannocvorge",
                                               "Brannocforge",  "brannocForge",   "Brannoc forge",
                                               "brannoc Forge"};

// An empty text counts as blank too, because the search then finds nothing. Just the space
// character is skipped: a name made of a tab passes as filled.
bool Blank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace

std::string sc_main_menu::PlayerName() const {
    const sc_info_simple* info = script_info_simple.get();
    return info ? info->prifile_info.name : std::string();
}

// ---- validation -----------------------------------------------------------------------------

bool sc_main_menu::CheckBanDate() {
    // The ban is in force while the current minute stamp lies within ban_min of ban_time, on
    // either side. With ban_time 1000 and ban_min 10, stamp 1010 still answers true; stamp 1011
    // clears both fields and answers false, so later calls stop at the zero test.
    sc_info_simple* info = script_info_simple.get();
    if (!info) {
        return false;
    }
    ClassPrifileInfo& p = info->prifile_info;
    // Negative fields are set to 0 in the profile itself, so the message is logged once and not
    // again at each check. The zero test below then reports no ban.
    if (p.ban_min < 0 || p.ban_time < 0) {
        engine::log("sc_main_menu.CheckBanDate: negative timed-ban fields " + std::to_string(p.ban_min) + ", " +
                    std::to_string(p.ban_time) + " read as 0");
        p.ban_min = std::max(p.ban_min, 0);
        p.ban_time = std::max(p.ban_time, 0);
    }
    if (p.ban_min <= 0 || p.ban_time <= 0) {
        return false;
    }
    const int stamp = minute_clock ? minute_clock() : room_properties::LocalMinuteStamp();
    // The stamp is at most 31 × 1440 and ban_time is above 0: the difference cannot overflow.
    if (std::abs(stamp - p.ban_time) <= p.ban_min) {
        return true;
    }
    p.ban_min = 0;  // kept by the next profile save
    p.ban_time = 0;
    return false;
}

// The order decides which text the player sees when several checks would fail: bans, player name,
// room name, reserved names, duplicate room, connection. The room name is checked for single play
// as well, so an offline battle with a blank room name is refused too.
bool sc_main_menu::Error(bool _create, std::string_view _room_name) {
    sc_language* lang = language.get();
    const auto text = [&](int row) { return lang ? lang->GetText(lang->menu_window, row) : std::string(); };
    const sc_info_simple* info = script_info_simple.get();
    const std::string name = PlayerName();
    if (info && (info->prifile_info.ban || info->prifile_info.ban_forever)) {
        ErrorLog(kTextBanned);
        return false;
    }
    if (CheckBanDate()) {
        Log(text(kTextBanned) + " " + text(kTextForTenMinutes), true);
        return false;
    }
    // PlayerName is empty without a profile, so a missing profile also ends here, with the text
    // that asks for a name.
    if (Blank(name)) {
        ErrorLog(kTextEnterName);
        return false;
    }
    if (Blank(_room_name)) {
        ErrorLog(kTextEnterGameName);
        return false;
    }
    if (!admin && std::find(std::begin(kReservedNames), std::end(kReservedNames), name) != std::end(kReservedNames)) {
        ErrorLog(kTextNameDifferent);
        return false;
    }
    engine::NetClient* net = engine().find_service<engine::NetClient>();
    // Just a creation looks for a room of the same name; a room being joined is itself in the list
    // and would always match. The list is this client's present view, so the service can still
    // answer RoomExists, which RoomRefused shows with the same text.
    if (_create && net) {
        for (const engine::wire::RoomListing& room : net->room_list()) {
            if (room.name == _room_name) {
                ErrorLog(kTextGameNameDifferent);
                return false;
            }
        }
    }
    if (multiplayer && !(net && net->connected())) {
        ErrorLog(kTextCheckInternet);
        return false;
    }
    return true;
}

// ---- creating and joining ------------------------------------------------------------------

engine::NetProperties sc_main_menu::RoomProperties() const {
    // Without a profile the map, mod and game mode go out as 0; the rest comes from the menu's own
    // fields.
    const sc_info_simple* info = script_info_simple.get();
    room_properties::Created c;
    c.game_type = static_cast<int>(game_type);
    c.map = info ? info->current_map : 0;
    c.mod = info ? static_cast<int>(info->current_mod) : 0;
    c.game_mod = info ? static_cast<int>(info->current_game_mod) : 0;
    c.privileged = brannoc_forge;
    c.version = update_version;
    c.bots = max_bots;
    c.horses = max_horses;
    c.catapults = max_catapults;
    c.bows = bows;
    // The loop stops at the shorter of the two lists: surplus menu teams are dropped, and room
    // slots without a menu team keep the default of Created.
    for (std::size_t i = 0; i < c.clans.size() && i < current_clans.size(); ++i) {
        c.clans[i] = current_clans[i];
    }
    c.password = password;
    return room_properties::Make(c);
}

// Each check that can refuse the battle comes before the loading window opens, so a failure leaves
// the player on the screen he was on. Online, the room is requested at once and just the scene
// waits for the delay; the answer reaches OnNet in the meantime.
void sc_main_menu::StartGame() {
    if (!Error(true)) {
        return;
    }
    sc_info_simple* info = script_info_simple.get();
    if (!info) {
        engine::log("sc_main_menu.StartGame: no profile (\"InfoSimple\"); no battle to start");
        return;
    }
    const int map = info->current_map;
    if (map < 0 || map >= static_cast<int>(info->map.size())) {
        engine::log("sc_main_menu.StartGame: the chosen map " + std::to_string(map) +
                    " is not in the catalogue; nothing started");
        return;
    }
    engine::NetClient& net = engine().service<engine::NetClient>();
    if (multiplayer) {
        net.set_nickname(PlayerName());
        engine::RoomOptions options;
        options.visible = true;
        options.open = true;
        // The limit sent to the service is held to 0..255: 300 becomes 255 and -4 becomes 0, and
        // the change is logged. The member itself stays as set.
        options.max_players = std::clamp(max_players, 0, 255);
        if (options.max_players != max_players) {
            engine::log("sc_main_menu.StartGame: " + std::to_string(max_players) + " players held as " +
                        std::to_string(options.max_players));
        }
        options.listed = room_properties::ListedKeys();
        options.password_key = room_properties::kPassword;
        net.set_local_player_property(room_properties::kPassword, engine::Value{});
        // Whoever joins within the 3 s makes his seat before this client's battle scene is up.
        net.hold_room_until_next_scene();
        if (!net.create_room(room_name, options, RoomProperties())) {
            ErrorLog(kTextCheckInternet);
            return;
        }
        // OnNet ignores events until this flag is set, so it marks the request as pending once
        // create_room has accepted it.
        room_wait_ = true;
    } else if (net.connected() || net.connecting()) {
        net.disconnect();
    }
    // An empty current_room tells LoadScene that there is nothing to join. A name left from an
    // earlier Join would make the creator ask for that room instead.
    current_room.clear();
    join_password.clear();
    loading_info = {};
    loading_info.map = map;
    loading_info.game_mod = static_cast<int>(info->current_game_mod);
    loading_info.players = 1;
    loading_info.players_max = max_players;
    loading_info.bots = max_bots;
    loading_info.horses = max_horses;
    loading_info.catapults = max_catapults;
    loading_info.bows = bows;
    // Clan 0 stands for a team that does not take part and is left out, so positions in the record
    // are not team numbers: clans 3, 0, 5 are stored as 3, 5.
    for (const int clan : current_clans) {
        if (clan > 0) {
            loading_info.clan.push_back(clan);
        }
    }
    ActivateWindow(W::loading, 0, true);
    current_map = info->map[static_cast<std::size_t>(map)].name_level;
    load_due_ = false;
    // The call is scheduled by name; RoomRefused cancels it with the same string, so the two must
    // change together.
    Functions::Invoke(*this, "LoadScene", kLoadDelay);
}

// Nothing is asked of the service here: the room name and password are stored, and LoadScene sends
// the join after the delay. It does so while `multiplayer` is set, which this method does not set
// itself.
void sc_main_menu::Join(const engine::wire::RoomListing& _room, const std::string& _password) {
    if (!Error(false, _room.name)) {
        return;
    }
    // This uses the counts in the listing. A room that fills up during the delay is refused by the
    // service and arrives as RoomFull through OnNet.
    if (_room.player_count >= _room.max_players) {
        ErrorLog(kTextServerFull);
        return;
    }
    sc_info_simple* info = script_info_simple.get();
    if (!info) {
        engine::log("sc_main_menu.Join: no profile (\"InfoSimple\"); nothing joined");
        return;
    }
    const room_properties::Listed row = room_properties::Read(_room.properties);
    // The map number comes from the room's properties, set by another client, and is used below as
    // an index into this client's catalogue, so it must be in range first.
    if (row.map < 0 || row.map >= static_cast<int>(info->map.size())) {
        engine::log("sc_main_menu.Join: room \"" + engine::printable(_room.name) + "\" plays map " +
                    std::to_string(row.map) + ", which is not in the catalogue; not joined");
        return;
    }
    // A failed save is logged and the join goes on.
    if (!info->SaveProfile()) {
        engine::log("sc_main_menu.Join: the profile could not be written");
    }
    engine::NetClient& net = engine().service<engine::NetClient>();
    net.set_nickname(PlayerName());
    net.set_local_player_property(room_properties::kPassword, engine::Value{});

    loading_info = {};
    loading_info.map = row.map;
    loading_info.game_mod = row.game_mod;
    loading_info.players = _room.player_count;
    loading_info.players_max = _room.max_players;
    loading_info.bots = row.bots;
    loading_info.horses = row.horses;
    loading_info.catapults = row.catapults;
    loading_info.bows = row.bows;
    const int clans = static_cast<int>(info->clan.size());
    // Zero and negative clans are skipped silently, as teams that do not play; a number past the
    // catalogue is skipped with a log line. With 6 clans in the catalogue, the row 2, 0, 9 shows
    // just clan 2 and logs team 2.
    for (std::size_t i = 0; i < current_clans.size() && i < row.clans.size(); ++i) {
        const int clan = row.clans[i];
        if (clan > 0 && clan < clans) {
            loading_info.clan.push_back(clan);
        } else if (clan >= clans) {
            engine::log("sc_main_menu.Join: team " + std::to_string(i) + " of the room has clan " +
                        std::to_string(clan) + ", which the catalogue does not hold; not shown");
        }
    }
    current_room = _room.name;
    join_password = _password;
    ActivateWindow(W::loading, 0, true);
    current_map = info->map[static_cast<std::size_t>(row.map)].name_level;
    load_due_ = false;
    Functions::Invoke(*this, "LoadScene", kLoadDelay);
}

// Three paths meet here. Single play loads the map at once. A creator whose room has already
// answered loads it too, while one still waiting sets load_due_. A joiner sends the request now
// and sets load_due_ as well, leaving the load to OnNet.
void sc_main_menu::LoadScene() {
    engine::NetClient* net = engine().find_service<engine::NetClient>();
    if (multiplayer) {
        // A creator may lose the connection after JoinedRoom has cleared room_wait_; OnNet then
        // ignores the event, and this test catches the loss when the delay ends.
        if (!net || !net->connected()) {
            RoomRefused(Refusal::NotConnected);
            return;
        }
        if (!current_room.empty()) {
            // The room's soldiers, seats and flags come with the join, before the map
            // scene; they wait for it instead of being swept with the menu.
            net->hold_room_until_next_scene();
            if (!net->join_room(current_room, join_password)) {
                join_password.clear();
                RoomRefused(Refusal::NotConnected);
                return;
            }
            // The password is dropped as soon as the join has been handed over, and also on the
            // failure path above.
            join_password.clear();
            room_wait_ = true;
        }
        if (net->in_room() && !room_wait_) {
            LoadMap();  // the creator's room came within the 3 s
        } else {
            load_due_ = true;  // the scene follows the service's JoinedRoom
        }
        return;
    }
    LoadMap();
}

// Both flags are cleared before anything else, so a later network event finds no request pending
// and cannot start a second load.
void sc_main_menu::LoadMap() {
    room_wait_ = false;
    load_due_ = false;
    if (current_map.empty()) {
        engine::log("sc_main_menu.LoadScene: no map scene to load");
        return;
    }
    engine().set_time_scale(1);
    if (!multiplayer) {
        // The armies must be stored before load_scene, since the new scene's battle manager reads
        // them. Online battles skip this.
        GiveQuickBattleArmies();
    }
    if (!engine().load_scene(current_map)) {
        engine::log("sc_main_menu.LoadScene: the scene \"" + current_map + "\" could not be loaded");
    }
}

// A quick battle of the Battle mode is fought by the campaign-battle manager, which
// takes its armies from "FightInfo": the practice armies of the map's scene stand in,
// with the clans and the number of bots chosen on the create-game screen.
void sc_main_menu::GiveQuickBattleArmies() {
    const sc_info_simple* info = script_info_simple.get();
    const int clans = info ? static_cast<int>(info->clan.size()) : 0;
    // A team beyond the list falls back to 0, and so does a number outside 0..clans-1, with a log
    // line. With 6 clans, a choice of 7 gives 0. Without a profile the count is 0, so even clan 0
    // is logged.
    const auto clan = [&](std::size_t team) {
        const int k = team < current_clans.size() ? current_clans[team] : 0;
        if (k >= clans || k < 0) {
            engine::log("sc_main_menu: team " + std::to_string(team) + " clan " + std::to_string(k) +
                        " is not in the catalogue; the practice clan fights");
            return 0;
        }
        return k;
    };
    PracticeChoice choice;
    choice.clan_0 = clan(0);
    choice.clan_1 = clan(1);
    choice.bots = std::max(max_bots, 0);
    GivePracticeArmies(engine(), current_map, choice);
}

// Events matter just while a creation or join is pending. Together with LoadScene this forms a
// meeting of two conditions, the delay being over and the room being entered: whichever comes
// second loads the map.
void sc_main_menu::OnNet(const engine::NetEvent& ev) {
    if (!room_wait_) {
        return;
    }
    switch (ev.kind) {
        case engine::NetEventKind::JoinedRoom:
            room_wait_ = false;
            // If the delay is still running, clearing room_wait_ is enough: LoadScene will find
            // the client in the room and load the map itself.
            if (load_due_) {
                LoadMap();
            }
            break;
        case engine::NetEventKind::JoinFailed:
            RoomRefused(ev.reason);
            break;
        case engine::NetEventKind::Disconnected:
            RoomRefused(Refusal::NotConnected);
            break;
        default:
            break;
    }
}

// Puts the menu back to the state before the request, then shows the reason. It is reached from
// OnNet and from LoadScene.
void sc_main_menu::RoomRefused(Refusal _reason) {
    room_wait_ = false;
    load_due_ = false;
    // A creation can be refused before the delay ends; the pending LoadScene would otherwise still
    // run for a battle that has no room.
    cancel_invoke("LoadScene");
    current_room.clear();
    join_password.clear();
    engine::log("sc_main_menu: the room service refused: " + std::string(engine::wire::refusal_text(_reason)));
    // Going back is limited to the loading window, so a player who is already on another screen is
    // not moved. The message comes after the switch.
    if (window_num == W::loading) {
        ActivateWindow(W::back, 0, true);
    }
    switch (_reason) {
        case Refusal::RoomExists:
            ErrorLog(kTextGameNameDifferent);
            break;
        case Refusal::RoomFull:
        case Refusal::RoomClosed:
            ErrorLog(kTextServerFull);
            break;
        case Refusal::WrongPassword: {
            ErrorLog(kTextInvalidPassword);
            engine::GameObject* lobby = WindowObject(static_cast<int>(W::online));
            // The lobby window may not have been created yet, or may lack the component; the text
            // above is then the whole answer.
            if (sc_menu_online* online = lobby ? lobby->get_component<sc_menu_online>() : nullptr) {
                online->PlayWrongPassword();
            }
            break;
        }
        default:
            ErrorLog(kTextCheckInternet);
            break;
    }
}

// ---- developer aids -------------------------------------------------------------------------

void sc_main_menu::DeveloperKeys() {
    // V steps the privilege number that RoomProperties sends, A toggles the auto-create loop, M
    // steps the stored auto-create mode and D leaves the online service.
    const engine::Input& in = engine().service<engine::Input>();
    engine::Settings& s = engine().settings();
    // The number runs 1 to 10 and then back to 1. At 0 the key does nothing, so it cannot raise an
    // unprivileged menu.
    if (in.key_pressed(engine::Key::V) && brannoc_forge > 0) {
        brannoc_forge = brannoc_forge >= kBrannocForgeMax ? 1 : brannoc_forge + 1;
    }
    if (in.key_pressed(engine::Key::A)) {
        // The toggle is taken from the stored setting and not from the member: a stored 1 turns
        // the loop off, any other value turns it on.
        auto_create_game = s.get_int(settings_keys::kAutoCreateGame) != 1;
        s.set_int(settings_keys::kAutoCreateGame, auto_create_game ? 1 : 0);
    }
    if (in.key_pressed(engine::Key::M)) {
        const sc_info_simple* info = script_info_simple.get();
        const int modes = info ? static_cast<int>(info->game_mod.size()) : 0;
        int next = s.get_int(settings_keys::kAutoCreateMod) + 1;
        // The last mode of the catalogue is left out of the cycle: with 5 modes the values run 0,
        // 1, 2, 3, and 4 returns to 0. A negative stored value, or a missing profile, also gives
        // 0.
        if (next >= modes - 1 || next < 0) {
            next = 0;
        }
        s.set_int(settings_keys::kAutoCreateMod, next);
    }
    if (in.key_pressed(engine::Key::D)) {
        if (engine::NetClient* net = engine().find_service<engine::NetClient>(); net && net->connected()) {
            net->disconnect();
        }
    }
}

// Walks the menu one screen per step: menu, online_ofline, online, maps, game_mods, create_game,
// and there AutoCreateGame. The shown window is the loop's whole state, so it can begin on any of
// these screens; on others, such as loading, it waits.
void sc_main_menu::AutoCreate(float dt) {
    if (!auto_create_game) {
        return;
    }
    ac_timer += dt;
    if (ac_timer <= kAutoCreateStep) {
        return;
    }
    // The timer restarts before the connection test, so a step that cannot be taken is tried again
    // after another full interval instead of on each frame.
    ac_timer = 0;
    switch (window_num) {
        case W::online_ofline:
            ActivateWindow(W::online, 0, true);
            return;
        case W::menu:
            ActivateWindow(W::online_ofline, 0, true);
            return;
        default:
            break;
    }
    // The steps up to the lobby work without a connection; those from the lobby on wait for it.
    engine::NetClient* net = engine().find_service<engine::NetClient>();
    if (!net || !net->connected()) {
        return;
    }
    switch (window_num) {
        case W::online:
            // While a check fails, the loop stays in the lobby and shows the error again at each
            // step.
            if (Error(true)) {
                ActivateWindow(W::maps, 0, true);
            }
            break;
        case W::create_game:
            AutoCreateGame();
            break;
        case W::game_mods:
            ActivateWindow(W::create_game, 0, true);
            break;
        case W::maps:
            ActivateWindow(W::game_mods, 0, true);
            break;
        default:
            break;
    }
}

// Fills in what a player would choose on the create-game screens, then schedules StartGame, which
// runs its own checks. If it refuses, the window stays on create_game and the next step draws new
// values.
void sc_main_menu::AutoCreateGame() {
    multiplayer = true;
    sc_info_simple* info = script_info_simple.get();
    if (!info) {
        return;
    }
    engine::Random& random = engine().random();
    // An empty list keeps the map already chosen in the profile; the same holds for the mode
    // below.
    if (!ac_map.empty()) {
        info->current_map = ac_map[static_cast<std::size_t>(random.range(0, static_cast<int>(ac_map.size())))];
    }
    if (!ac_mod.empty()) {
        const int mode = ac_mod[static_cast<std::size_t>(random.range(0, static_cast<int>(ac_mod.size())))];
        info->current_game_mod = static_cast<EnumGameMod>(mode);
    }
    const int map = info->current_map;
    // A map outside the catalogue counts as 0 teams, which gives each slot clan 0; StartGame then
    // refuses the map.
    const int teams =
        map >= 0 && map < static_cast<int>(info->map.size()) ? info->map[static_cast<std::size_t>(map)].teams : 0;
    const int mod = static_cast<int>(info->current_mod);
    const int mode = static_cast<int>(info->current_game_mod);
    const std::vector<int>* clans = nullptr;
    if (mod >= 0 && mod < static_cast<int>(info->mod.size())) {
        const auto& per_mode = info->mod[static_cast<std::size_t>(mod)].clan_mod;
        if (mode >= 0 && mode < static_cast<int>(per_mode.size())) {
            clans = &per_mode[static_cast<std::size_t>(mode)].value;
        }
    }
    // Slots below the map's team count draw a random clan from the list for this mod and mode; the
    // rest are reset to 0 so that no earlier choice remains. On a map with 2 teams, slots 0 and 1
    // draw and slot 2 becomes 0. Two teams may draw the same clan.
    for (std::size_t i = 0; i < current_clans.size(); ++i) {
        const bool playing = static_cast<int>(i) < teams && clans && !clans->empty();
        current_clans[i] =
            playing ? (*clans)[static_cast<std::size_t>(random.range(0, static_cast<int>(clans->size())))] : 0;
    }
    Functions::Invoke(*this, "StartGame", kAutoStartDelay);
}
