// The battle controller's creation, first frame and start-up: the switches from the
// settings store, the set-up of the battle from the settings (offline) or the room
// properties (online), the teams, the scene prepared for the game mode, and the
// bots, bomb and flags made by the authoritative machine.
#include "battle/scene/sc_game.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/scene/in_joystick.h"
#include "battle/scene/sc_bomb.h"
#include "battle/scene/sc_camera2.h"
#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_flag.h"
#include "battle/scene/sc_input.h"
#include "battle/scene/scene_scripts.h"
#include "battle/scene/scene_shells.h"
#include "battle/scene/windows.h"
#include "battle/siege/sc_gate.h"
#include "battle/siege/sc_siege.h"
#include "battle/siege/siege_drivers.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_player.h"
#include "battle/unbuilt.h"
#include "campaign/sc_fight_info.h"
#include "data/dynamic_functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/render.h"
#include "menu/sc_net_work.h"
#include "menu/sc_player_info.h"
#include "save/sc_info_simple.h"
#include "widgets/gui_canvas_event_buttons.h"
#include "widgets/gui_label.h"

// Brings a battle from a loaded scene to a running game. Creation and the first frame resolve the
// references and read the settings switches; after that on_update drives the start in steps, one
// flag per step. StartGame waits for the room when online, repairs short scene tables, picks the
// mode, teams and counts, and prepares the scene. From the next frame, CreateGame makes bots, bomb
// and flags on the authoritative machine only, and StartModALL runs once on this machine. Values
// from the scene, settings or room are range-checked here because the mode and team slots later
// index vectors directly.
ENGINE_COMPONENT(sc_game);

namespace {

// Bounds the mode check and sets the length to which StartGame pads the two per-mode tables, so a
// checked mode is a valid index into both.
constexpr int kModes = 11;  // mode values 0..10
constexpr int kMaxCount = 100;
constexpr int kBotNames = 1000;  // "Bot " + 0..999
constexpr int kBotTeams = 2;     // start-up bots alternate between teams 0 and 1

// Battle and Empty are the two modes without seats, scores, start-up bots or unit and shop
// windows; the functions below use this test to skip all of that for them.
bool IsCustomMode(EnumGameMod m) {
    return m != EnumGameMod::Battle && m != EnumGameMod::Empty;
}

// A mode value outside the game's modes plays the standard battle.
EnumGameMod CheckedMode(int value, std::string_view source) {
    // The range is tested on the plain integer before the cast: 10 passes, while 11 or -1 gives
    // Standard. Later code indexes game_setting.mod with the result without another test.
    if (value < 0 || value >= kModes) {
        engine::log("sc_game: game mode " + std::to_string(value) + " from " + std::string(source) +
                    " is not a mode; Standard is played");
        return EnumGameMod::Standard;
    }
    return static_cast<EnumGameMod>(value);
}

// Counts from the settings or the room drive loops such as the bot loop in CreateGame, so they are
// held to 0..100: 250 becomes 100 and -3 becomes 0, each with a log line.
int CheckedCount(int value, std::string_view what) {
    if (value < 0 || value > kMaxCount) {
        const int clamped = std::clamp(value, 0, kMaxCount);
        engine::log("sc_game: " + std::string(what) + " " + std::to_string(value) + " is outside 0.." +
                    std::to_string(kMaxCount) + "; " + std::to_string(clamped) + " is used");
        return clamped;
    }
    return value;
}

// Boolean text as the room creator and the menu write it; anything else keeps `keep`.
bool BoolText(std::string_view text, bool keep, std::string_view what) {
    // The match is exact and case-sensitive, so "true" or "1" falls through to the log line and
    // `keep`. Both callers pass true for `keep`, which is what the log text relies on.
    if (text == "True") {
        return true;
    }
    if (text == "False") {
        return false;
    }
    engine::log("sc_game: " + std::string(what) + " \"" + std::string(text) +
                "\" is not True or False; ranged units stay allowed");
    return keep;
}

// A whole decimal number, or nullopt.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // All of the text must be consumed: "12" gives 12, while "12a", " 12", an empty text and a
    // number too large for int give nullopt.
    if (ec != std::errc() || ptr != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// Keeps empty pieces, so "4||True" gives three pieces and an empty text gives one empty piece; the
// result has at least one element. The pieces are views into `text`, whose characters must outlive
// them.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(sep, start);
        out.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) {
            return out;
        }
        start = at + 1;
    }
}

// An integer room property; a missing key or one of another type reads `fallback`
// with one log line.
int RoomInt(const engine::NetClient& net, std::string_view key, int fallback) {
    const engine::Value* v = net.room_property(key);
    // get_if yields null when the property holds another type, so a wrong type and a missing key
    // both end at the fallback; `v` is kept to tell the two apart in the log.
    if (const int* i = v ? std::get_if<int>(v) : nullptr) {
        return *i;
    }
    engine::log("sc_game: room property \"" + std::string(key) + "\" is " + (v ? "not a number" : "missing") +
                "; " + std::to_string(fallback) + " is used");
    return fallback;
}

void Hide(engine::GameObject* o) {
    if (o) {
        o->set_active(false);
    }
}

// For handles to a component rather than an object: the whole object that carries the button is
// switched off, and an empty handle is passed over.
template <class T>
void HideButton(const engine::Handle<T>& button) {
    if (T* b = button.get()) {
        b->object().set_active(false);
    }
}

}  // namespace

// Methods are registered under text names, so renaming one here also changes the name it is looked
// up by. Those added with `remote` are the calls that may arrive over the network; SocialMethods
// adds its own to the same table.
void sc_game::methods(engine::Methods<sc_game>& m) {
    m.add("StartGame", &sc_game::StartGame).add("CreateGame", &sc_game::CreateGame);
    m.add("AdminFalse", &sc_game::AdminFalse).add("VoteFalse", &sc_game::VoteFalse);
    m.add("PlayGame", &sc_game::PlayGame).add("PlayGameOffline", &sc_game::PlayGameOffline);
    m.add("OpenUnitsWindow", &sc_game::OpenUnitsWindow).add("OpenShopWindow", &sc_game::OpenShopWindow);
    m.remote("StartModALL", &sc_game::StartModALL).remote("WinnerRoundNet", &sc_game::WinnerRoundNet);
    m.remote("WinnerNet", &sc_game::WinnerNet).remote("AttackArcherFake", &sc_game::AttackArcherFake);
    SocialMethods(m);
}

// ---- creation and the first frame ----------------------------------------------

void sc_game::on_create() {
    AwakeOptions();
    engine::Linked(engine(), script_info, "Info");
    engine::Linked(engine(), script_info_simple, "InfoSimple");
    engine::Linked(engine(), scrip_fight, "Fight");
    // Scene data usually names these; a scene that leaves them empty still finds its own.
    if (!script_windows) {
        script_windows = engine::handle_of(engine().find_object_of_type<windows>());
    }
    if (!script_input) {
        script_input = engine::handle_of(engine().find_object_of_type<sc_input>());
    }
    if (!script_network) {
        script_network = engine::handle_of(engine().find_object_of_type<sc_net_work>());
    }
    if (!script_camera) {
        script_camera = engine::handle_of(engine().find_object_of_type<sc_camera2>());
    }
}

void sc_game::on_start() {
    StartOptions();
    LoadLight();
    SetWaterQuality();
}

void sc_game::AwakeOptions() {
    // The controller runs on the front end it was built for; only the desktop and
    // headless front ends exist, so a desktop is never taken for a phone.
    platform = EnumPlatform::pc;
}

void sc_game::StartOptions() {
    // Both the object name and the component must be found; otherwise `language` keeps whatever
    // the scene gave it. AddTeam later takes the team names from this handle, and leaves them
    // empty without it.
    if (engine::GameObject* o = engine().find("Language").get()) {
        if (sc_language* l = o->get_component<sc_language>()) {
            language = engine::handle_of(l);
        }
    }
    if (engine::GameObject* o = engine().find("FightInfo").get()) {
        if (sc_fight_info* f = o->get_component<sc_fight_info>()) {
            script_fight_info = engine::handle_of(f);
        }
    }
    const engine::Settings& s = engine().settings();
    // This switch can only be turned on here: any value other than 1 leaves the scene's own
    // `team_points` as it was.
    if (s.get_int("team_points") == 1) {
        team_points = true;
    }
    // The menu writes these as 1; a missing key reads 0 and switches the engine off.
    if (s.get_int("catapults_active") == 0) {
        catapults_active = false;
    }
    if (s.get_int("rams_active") == 0) {
        rams_active = false;
    }
    if (s.get_int("towers_active") == 0) {
        towers_active = false;
    }
    // Unlike the switches above, this one is assigned either way, so the setting replaces the
    // scene's value and a missing key turns it off.
    in_tower_active = s.get_int("in_tower_active") != 0;
}

void sc_game::LoadLight() {
    if (engine::Light* l = light.get()) {
        const engine::Settings& s = engine().settings();
        // Two separate keys, "shadow" and "shadows", must both be 1 for hard shadows; any other
        // combination turns the light's shadows off.
        const bool hard = s.get_int("shadow") == 1 && s.get_int("shadows") == 1;
        l->shadows = hard ? engine::LightShadows::Hard : engine::LightShadows::None;
    }
}

void sc_game::SetWaterQuality() {
    const int q = engine().settings().get_int("water_quality");
    for (std::size_t i = 0; i < water.size(); ++i) {
        if (engine::GameObject* w = water[i].get()) {
            // At most one water object stays on, the one whose index equals the setting. A value
            // beyond the list, such as 7 with six objects, switches them all off.
            w->set_active(static_cast<int>(i) == q);
        }
    }
}

// ---- the frame: start-up order -------------------------------------------------

void sc_game::on_update() {
    // Stored before the early return below, so the frame's time step is current even while the
    // battle is still waiting to start.
    DeltaTime = engine().time().delta_time;
    engine::NetClient& net = *Net();
    // Until StartGame has set the flag, nothing further down runs. The return also applies to the
    // frame that calls StartGame, so CreateGame comes one frame later at the earliest and finds
    // the mode and teams settled.
    if (!start_game) {
        // Offline at once; online once the client is inside its room.
        if (!net.connected() || net.in_room()) {
            StartGame();
        }
        return;
    }
    // In mode Empty neither creation nor the mode start happens, yet the per-frame steps below
    // still run.
    if (game_mod != EnumGameMod::Empty) {
        if (!create_game) {
            if (Authority()) {
                CreateGame();
            } else {
                create_game = true;  // the master's room objects reach this client over the network
            }
        }
        if (!start_mod_all) {
            // The flag is raised before the call, so StartModALL runs once from here even if it
            // leads back into this frame code.
            start_mod_all = true;
            StartModALL();
        }
        // AdminFalse clears admin_master_client, so this branch runs once for each time the flag
        // is raised, and only on the room's master.
        if (admin_master_client && platform != EnumPlatform::pc && net.connected() && net.is_master()) {
            AdminFalse();
        }
    }
    Prompts();
    AuthorityFrame();
    Prune();
    RespawnCountdown();
    if (restart) {
        RestartClearing();
    }
    TransientHud();
    TeamBars();
    DrawHud();
    BandagingHeal();
}

// ---- start-up --------------------------------------------------------------------

engine::NetClient* sc_game::Net() const {
    // The address of a reference, so it is not null and callers dereference it without a test.
    return &engine().service<engine::NetClient>();
}

bool sc_game::Authority() const {
    // Relies on the client reporting itself as master when there is no room; that is how an
    // offline battle passes the same gates as the room's master.
    return Net()->is_master();
}

const ClassGameModInfo& sc_game::ModInfo(EnumGameMod mode) const {
    // Static because the function returns a reference: the empty record has to outlive the call.
    // Once StartGame has padded the table, modes 0 to 10 no longer reach it.
    static const ClassGameModInfo kNone;
    const int m = static_cast<int>(mode);
    if (m < 0 || m >= static_cast<int>(game_mod_info.size())) {
        return kNone;
    }
    return game_mod_info[static_cast<std::size_t>(m)];
}

void sc_game::AddTeam(int clan, int slot) {
    int clans = -1;  // unknown: nothing to check against
    // The full catalogue is preferred and the simple one is used only when it is absent. With
    // neither, `clans` stays -1 and any clan number is accepted unchecked.
    if (const sc_info* info = script_info.get()) {
        clans = static_cast<int>(info->clan.size());
    } else if (const sc_info_simple* simple = script_info_simple.get()) {
        clans = static_cast<int>(simple->clan.size());
    }
    // Clan 0 is valid here: with 5 clans, 0 to 4 pass. Whether 0 means an unused slot is decided
    // by the callers.
    if (clans >= 0 && (clan < 0 || clan >= clans)) {
        engine::log("sc_game: team slot " + std::to_string(slot) + " names clan " + std::to_string(clan) +
                    ", which the catalogue does not hold; the team is left out");
        return;
    }
    ClassTeam t;
    t.clan = clan;
    if (sc_language* l = language.get()) {
        t.team_name = l->GetText(l->team_name, team_info[static_cast<std::size_t>(slot)].all_mod.name);
    }
    // The team number is the position in this list, not the slot. If only slots 1 and 3 name a
    // clan, they become teams 0 and 1, with their names taken from slots 1 and 3.
    team.push_back(std::move(t));
}

void sc_game::ReadOnline() {
    const engine::NetClient& net = *Net();
    // "i": horses | engines | bows | ... as the room creator joined them.
    const engine::Value* iv = net.room_property("i");
    const std::string* info = iv ? std::get_if<std::string>(iv) : nullptr;
    if (!info) {
        engine::log("sc_game: room property \"i\" is missing or not text; no horses, no engines");
    } else {
        // The pieces point into the property's own string, which is not changed while they are in
        // use here.
        const std::vector<std::string_view> f = Split(*info, '|');
        const std::optional<int> h = f.size() > 0 ? ParseInt(f[0]) : std::nullopt;
        const std::optional<int> c = f.size() > 1 ? ParseInt(f[1]) : std::nullopt;
        // One bad piece does not discard the others. "4|x|False" logs the line, then gives 4
        // horses, 0 engines and bows off; with fewer than three pieces `bows` keeps its present
        // value.
        if (!h || !c || f.size() < 3) {
            engine::log("sc_game: room property \"i\" \"" + *info + "\" is malformed; defaults are used");
        }
        horses = CheckedCount(h.value_or(0), "horses");
        catapults = CheckedCount(c.value_or(0), "engines");
        if (f.size() > 2) {
            bows = BoolText(f[2], true, "room bows");
        }
    }
    // A positive "a" marks this client for the AdminFalse step in on_update, which writes the
    // property back to 0.
    if (RoomInt(net, "a", 0) > 0) {
        admin_master_client = true;
    }
    game_mod = CheckedMode(RoomInt(net, "gm", static_cast<int>(EnumGameMod::Standard)), "the room");
    bots = CheckedCount(RoomInt(net, "b", 0), "bots");
    for (std::size_t i = 0; i < team_info.size(); ++i) {
        // The keys are "c0", "c1" and so on, one per team slot. A value of 0, which is also what a
        // missing key reads, leaves the slot without a team.
        const int clan = RoomInt(net, "c" + std::to_string(i), 0);
        if (clan > 0) {
            AddTeam(clan, static_cast<int>(i));
        }
    }
}

void sc_game::ReadOffline() {
    const engine::Settings& s = engine().settings();
    // A scene that fixes its own mode keeps it; only Change asks for the mode from the settings.
    if (game_mod == EnumGameMod::Change) {
        game_mod = CheckedMode(s.get_int("game_mod"), "\"game_mod\"");
    }
    bots = CheckedCount(s.get_int("max_bots"), "\"max_bots\"");
    horses = CheckedCount(s.get_int("max_horses"), "\"max_horses\"");
    catapults = CheckedCount(s.get_int("max_catapults"), "\"max_catapults\"");
    // The key is tested first so that a store without it keeps `bows` silently, where BoolText
    // would log an empty text as wrong.
    if (s.has_key("bows")) {
        bows = BoolText(s.get_string("bows"), true, "\"bows\"");
    }
    for (std::size_t i = 0; i < team_info.size(); ++i) {
        const int clan = s.get_int("team_" + std::to_string(i));
        // In mode Battle the first two slots are filled even when their setting is 0, so clan 0
        // can take part there. Other slots and modes need a clan above 0, and AddTeam may still
        // refuse an unknown one.
        if (clan > 0 || (i < 2 && game_mod == EnumGameMod::Battle)) {
            AddTeam(clan, static_cast<int>(i));
        }
    }
}

void sc_game::PrepareModeScene() {
    sc_input* input = script_input.get();
    if (input) {
        if (engine::GameObject* scores = input->input_scores.get()) {
            scores->set_active(true);
        }
    }
    if (sc_net_work* network = script_network.get()) {
        network->AddPlayer();
    } else {
        engine::log("sc_game: no room layer; the local player has no seat");
    }
    if (input) {
        // The HUD may have more or fewer score rows than there are team slots; only rows with a
        // slot are coloured, and each part of a row may be absent.
        const std::size_t n = std::min(input->team_score.size(), team_info.size());
        for (std::size_t i = 0; i < n; ++i) {
            const engine::Color c = team_info[i].all_mod.color;
            ClassTeamScoreUI& row = input->team_score[i];
            for (engine::Text* t : {row.count.get(), row.score.get()}) {
                if (t) {
                    t->color = c;
                }
            }
            for (engine::Image* im : {row.select.get(), row.bar.get()}) {
                if (im) {
                    im->color = c;
                }
            }
        }
    }
    // The index needs no test because StartGame has already checked the mode and padded this table
    // to all 11 modes before calling here.
    const ClassGameModSetting& mod = game_setting.mod[static_cast<std::size_t>(game_mod)];
    for (const auto& o : mod.deactivate_object) {
        Hide(o.get());
    }
    for (const std::string& path : mod.create_object) {
        CreateObjectRes(path, nullptr);
    }
    // Custom modes begin with the gate open and the siege tower obstacles disabled; Battle and
    // Empty do not come through here and leave both as the scene has them.
    if (sc_gate* gate = game_setting.gate.get()) {
        gate->Open();
    }
    for (ClassGSSiegeTower& slot : game_setting.siege_towers) {
        if (engine::NavObstacle* stop = slot.stop_ob.get()) {
            stop->set_enabled(false);
        }
    }
}

void sc_game::StartGame() {
    engine::NetClient& net = *Net();
    // Taken once, so the log line and the choice of source below agree. It is room membership, not
    // the mere connection, that selects the room properties.
    const bool online = net.in_room();
    engine::log("StartGame");
    engine::log(std::string("connected ") + (online ? "True" : "False"));

    // Tables shorter than the modes or the team slots read as defaults from here on.
    if (game_mod_info.size() < static_cast<std::size_t>(kModes)) {
        engine::log("sc_game: the scene has " + std::to_string(game_mod_info.size()) +
                    " mode rules of 11; the others are defaults");
        // Each added record carries its own index as its mode, so a table of 9 gains records for
        // modes 9 and 10. This must precede PrepareModeScene and any timer lookup.
        for (int m = static_cast<int>(game_mod_info.size()); m < kModes; ++m) {
            game_mod_info.emplace_back().game_mod = static_cast<EnumGameMod>(m);
        }
    }
    if (game_setting.mod.size() < static_cast<std::size_t>(kModes)) {
        engine::log("sc_game: the scene has " + std::to_string(game_setting.mod.size()) +
                    " mode object lists of 11; the others are empty");
        for (int m = static_cast<int>(game_setting.mod.size()); m < kModes; ++m) {
            game_setting.mod.emplace_back().game_mod = static_cast<EnumGameMod>(m);
        }
    }
    if (team_controll.size() < team_info.size()) {
        engine::log("sc_game: the scene has " + std::to_string(team_controll.size()) + " team top-up lists for " +
                    std::to_string(team_info.size()) + " team slots; the others are empty");
        team_controll.resize(team_info.size());
    }
    // Change is exempt because it stands for a mode still to be looked up; replacing it here would
    // stop ReadOffline from reading "game_mod".
    if (game_mod != EnumGameMod::Change && (static_cast<int>(game_mod) < 0 || static_cast<int>(game_mod) >= kModes)) {
        game_mod = CheckedMode(static_cast<int>(game_mod), "the scene");
    }

    // Online the room's mode replaces the scene's, even if that was Empty. Offline, Empty reads no
    // settings, so it has no teams or counts from there.
    if (online) {
        ReadOnline();
    } else if (game_mod != EnumGameMod::Empty) {
        ReadOffline();
    }
    if (game_mod == EnumGameMod::Change) {
        game_mod = CheckedMode(static_cast<int>(game_mod), "the scene");
    }
    engine::log("(" + std::to_string(static_cast<int>(game_mod)) + ")" + GameModName(game_mod));

    if (IsCustomMode(game_mod)) {
        PrepareModeScene();
    } else {
        if (game_mod == EnumGameMod::Battle) {
            horses_active = engine().settings().get_int("horses") == 1;
        }
        if (sc_input* input = script_input.get()) {
            Hide(input->input_scores.get());
            HideButton(input->ui_but_chat);
            HideButton(input->ui_but_list);
            HideButton(input->ui_but_voice);
        }
    }

    // Flag bases are plain local objects, so each client makes its own from the scene's flag
    // points; the flags are room objects made in CreateGame. With update_game_settings set, no
    // bases are made at this point.
    if (game_mod == EnumGameMod::CaptureFlag && !game_setting.update_game_settings) {
        for (ClassSpawnArea& area : game_setting.spawn_area) {
            const engine::GameObject* p = area.flag_point.get();
            if (!p) {
                continue;
            }
            engine::GameObject* base = engine().has_template(res_object.flag_base)
                                           ? engine().instantiate(res_object.flag_base, p->transform().position(),
                                                                  p->transform().rotation())
                                           : nullptr;
            // Without the template the handle is stored empty, so readers of flag_base have to
            // allow for null.
            area.flag_base = engine::handle_of(base);
        }
    }
    // Set last: on the next frame on_update passes its first gate and relies on everything
    // prepared above.
    start_game = true;
}

void sc_game::CreateGame() {
    engine::NetClient& net = *Net();
    if (IsCustomMode(game_mod)) {
        // A seat must already exist in player_info, and the player must be in a room; offline the
        // auto_create_game setting has no effect here.
        if (net.in_room() && player_info && engine().settings().get_int("auto_create_game") == 1) {
            Spectator();
        }
        sc_net_work* network = script_network.get();
        for (int i = 0; i < bots; ++i) {
            if (!network) {
                engine::log("sc_game: no room layer; no bots are made");
                break;
            }
            // The number is drawn at random and may repeat, so bot names are not unique; the loop
            // index passed beside it does differ between these bots.
            const std::string name = "Bot " + std::to_string(engine().random().range(0, kBotNames));
            if (sc_player_info* seat = network->AddPlayerInfo(name, std::to_string(i), false)) {
                seat->team = bot_team;
            }
            // bot_team is a member and keeps its place after the loop: three bots get teams 0, 1,
            // 0 and the next one would get 1. It advances even when no seat was made.
            bot_team = bot_team + 1 == kBotTeams ? 0 : bot_team + 1;
        }
        if (network) {
            network->LoadBanList();
        }
        if (game_mod == EnumGameMod::Bomb) {
            const engine::GameObject* base = game_setting.bomb_base_point.get();
            // Made through the network client as a room object, unlike the flag bases, so that one
            // bomb is shared by the room. Without a base point nothing is made and the failure is
            // logged below.
            engine::GameObject* made =
                base ? net.instantiate_room_object(res_object.bomb, base->transform().position()) : nullptr;
            if (sc_bomb* bomb = made ? made->get_component<sc_bomb>() : nullptr) {
                bomb->script_game = engine::handle_of(this);
                game_setting.bomb = engine::handle_of(bomb);
            } else {
                engine::log("sc_game: no bomb was made (base point or template \"" + res_object.bomb + "\")");
            }
        }
        if (game_mod == EnumGameMod::CaptureFlag) {
            for (std::size_t t = 0; t < team.size(); ++t) {
                // A team's flag stands in the spawn area assigned to it, which need not equal the
                // team number, so the index is checked. An area without a flag point gives no flag
                // and no log line.
                const int a = team[t].spawn_area_index;
                if (a < 0 || a >= static_cast<int>(game_setting.spawn_area.size())) {
                    engine::log("sc_game: team " + std::to_string(t) + " has no spawn area " + std::to_string(a) +
                                "; it has no flag");
                    continue;
                }
                const engine::GameObject* p = game_setting.spawn_area[static_cast<std::size_t>(a)].flag_point.get();
                if (!p) {
                    continue;
                }
                engine::GameObject* made =
                    net.instantiate_room_object(res_object.flag, p->transform().position(), p->transform().rotation());
                if (sc_flag* flag = made ? made->get_component<sc_flag>() : nullptr) {
                    flag->script_game = engine::handle_of(this);
                    team[t].script_flag = engine::handle_of(flag);
                    // Called after the flag knows the controller and the team knows its flag, so
                    // both links are already there when the flag takes its team.
                    flag->SetTeam(static_cast<int>(t));
                } else {
                    engine::log("sc_game: the flag template \"" + res_object.flag + "\" makes no flag");
                }
            }
        }
    }
    // Runs for the non-custom modes as well, after any bots, bomb and flags exist. Only then is
    // create_game set, which keeps on_update from calling this again.
    StartMod();
    create_game = true;
}

void sc_game::AdminFalse() {
    // Cleared even when there is no room layer or room, so on_update does not come back here every
    // frame.
    admin_master_client = false;
    if (sc_net_work* network = script_network.get()) {
        network->master_client = true;
    }
    engine::NetClient& net = *Net();
    if (net.in_room()) {
        // ReadOnline raises the admin flag on any client that finds "a" above 0; writing 0 keeps
        // later arrivals from doing so.
        net.set_room_property("a", 0);
    }
}

void sc_game::OpenUnitsWindow() {
    if (!IsCustomMode(game_mod)) {
        return;
    }
    // The mode's units are loaded before the window is activated, so the window opens on the list
    // of the current mode.
    LoadModUnits();
    if (windows* w = script_windows.get()) {
        w->ActivateWindow(EnumWindow::units);
    }
}

void sc_game::OpenShopWindow() {
    if (!IsCustomMode(game_mod)) {
        return;
    }
    if (windows* w = script_windows.get()) {
        w->ActivateWindow(EnumWindow::shop);
    }
}

void sc_game::VoteFalse() {
    vote_player.type = EnumVoteType::none;
    vote_player.vote = false;
    vote_player.timer = 0;
    vote_player.vote_count = 0;
    vote_player.player_info.reset();
    // Votes are counted one per voter, so the names must go together with the count; otherwise
    // someone who voted last time could not vote in the next one.
    vote_player.voters.clear();
}

void sc_game::PlayGame() {
    // Moves the round straight to play with the full Standard timer. Authority also holds for a
    // room's master, whereas PlayGameOffline below demands that there is no room at all.
    if (Authority() && game_mod == EnumGameMod::Standard) {
        round_condition = EnumRoundCondition::play;
        game_timer = ModInfo(EnumGameMod::Standard).game_timer;
    }
}

void sc_game::PlayGameOffline() {
    if (!Net()->in_room() && game_mod == EnumGameMod::Standard) {
        round_condition = EnumRoundCondition::play;
        game_timer = ModInfo(EnumGameMod::Standard).game_timer;
    }
}

// ---- operations other parts of the battle bring ---------------------------------

engine::GameObject* sc_game::CreateObjectRes(const std::string& path, engine::GameObject* parent) {
    // An unknown path is logged and gives null instead of an object, so a wrong entry in a mode's
    // create_object list costs only that object and the rest are still made.
    if (!engine().has_template(path)) {
        engine::log("sc_game: \"" + path + "\" is no object template; nothing is made");
        return nullptr;
    }
    return engine().instantiate(path, parent);
}
