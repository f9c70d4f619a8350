// Online rooms in the game's own main menu over the in-process room server: the
// checks before a battle or a join, the properties a room is created with, joining
// from a listed row, the browser's rows, the lobby's status line and the service's
// refusals of a creation or a join.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/developer.h"
#include "engine/input.h"
#include "engine/log.h"
#include "menu/gui_servers_list.h"
#include "menu/lobby_world.h"
#include "menu/room_properties.h"
#include "menu/sc_menu_online.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"
#include "widgets/gui_mobile_label.h"

namespace {

using W = sc_main_menu::EnumMenuWindow;
using lobby_testing::LoopbackLobby;
using lobby_testing::Player;
using engine::wire::RoomListing;

// A missing property and one of another type both read as "(none)", so a comparison fails with a
// readable text and no null is dereferenced.
std::string Text(const engine::Value* v) {
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : "(none)";
}
int Int(const engine::Value* v) {
    // The same for numbers: -999 matches none of the values expected here and also fails the
    // checks for more than 0.
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : -999;
}

/// A listed room as another client would publish it.
RoomListing Listing(const std::string& name, engine::NetProperties props, int players = 1, int max = 8) {
    RoomListing r;
    r.name = name;
    // The counts are narrowed to 16 and 8 bits, so a max above 255 would wrap round.
    r.player_count = static_cast<std::uint16_t>(players);
    r.max_players = static_cast<std::uint8_t>(max);
    r.properties = std::move(props);
    return r;
}

/// The shipped menu, offline, with a player's name.
struct NamedMenu : MenuContentWorld {
    // The menu's checks turn down a blank name, so without one Join would stop at "Enter your
    // name" before reaching what the tests are after.
    NamedMenu() { menu->script_info_simple->prifile_info.name = "Alda"; }
};

// A complete row as the lobby lists it: the twelve created properties less the password, so
// eleven. Map 2 is "FightCastleNew", mode 5 is capture the flag, and the 0 among the clans stands
// for an empty place that the loading record must skip.
engine::NetProperties FullRow(int map = 2, float version = 1) {
    room_properties::Created c;
    c.map = map;
    c.game_mod = 5;
    c.bots = 12;
    c.horses = 3;
    c.catapults = 1;
    c.bows = false;
    c.clans = {10, 0, 11};
    c.version = version;
    engine::NetProperties p = room_properties::Make(c);
    p.erase(room_properties::kPassword);  // the lobby never lists it
    return p;
}

// ---- validation -------------------------------------------------------------------------------

TEST(RoomValidation, TheChecksRunInOrderAndTheFirstFailureShowsItsTextInRed) {
    struct Case {
        const char* what;
        // Changes one thing in an otherwise valid menu and profile, so the text shown can be put
        // down to that change.
        std::function<void(sc_main_menu&, ClassPrifileInfo&)> set;
        bool create;
        std::string shown;  // empty: passes
    };
    // Makes a clock that stands still at the given minute, which lets the ban's last minute be
    // tested exactly.
    const auto stamp = [](int now) { return [now] { return now; }; };
    const std::vector<Case> cases = {
        {"a ban", [](sc_main_menu&, ClassPrifileInfo& p) { p.ban = true; }, true, "You are banned"},
        {"a permanent ban", [](sc_main_menu&, ClassPrifileInfo& p) { p.ban_forever = true; }, false,
         "You are banned"},
        {"a timed ban still running",
         [&](sc_main_menu& m, ClassPrifileInfo& p) {
             // The last minute still counts: 29400 + 10 = 29410, and at 29410 the ban holds. The
             // next case, at 29411, is the first minute it is over.
             p.ban_min = 10;
             p.ban_time = 29400;
             m.minute_clock = stamp(29410);
         },
         true, "You are banned for 10 minutes"},
        {"a timed ban run out",
         [&](sc_main_menu& m, ClassPrifileInfo& p) {
             p.ban_min = 10;
             p.ban_time = 29400;
             m.minute_clock = stamp(29411);
         },
         true, ""},
        {"negative ban fields", [](sc_main_menu&, ClassPrifileInfo& p) { p.ban_min = -5, p.ban_time = -1; }, true,
         ""},
        {"a name of three spaces", [](sc_main_menu&, ClassPrifileInfo& p) { p.name = "   "; }, true,
         "Enter your name"},
        {"a room name of three spaces", [](sc_main_menu& m, ClassPrifileInfo&) { m.room_name = "   "; }, false,
         "Enter the name of the game"},
        {"a maker's name", [](sc_main_menu&, ClassPrifileInfo& p) { p.name = "Brannoc Forge"; }, true,
         "The name must be different"},
        {"a maker's name with admin",
         [](sc_main_menu& m, ClassPrifileInfo& p) {
             p.name = "BrannocForge";
             m.admin = true;
         },
         true, ""},
        {"a maker's name in lower case", [](sc_main_menu&, ClassPrifileInfo& p) { p.name = "brannoc forge"; }, true,
         ""},
        {"a listed name on create", [](sc_main_menu& m, ClassPrifileInfo&) { m.room_name = "Keep"; }, true,
         "The name of the game must be different"},
        {"a listed name on join", [](sc_main_menu& m, ClassPrifileInfo&) { m.room_name = "Keep"; }, false, ""},
    };
    LoopbackLobby lobby;
    Player& other = lobby.Add("Other");
    Player& me = lobby.Add("Alda");
    lobby.Connect();
    engine::RoomOptions open;
    open.max_players = 8;
    // The listed "Keep" must really be in this client's room list, as the two cases on a listed
    // name depend on it.
    ASSERT_TRUE(other.net().create_room("Keep", open, {}));
    ASSERT_TRUE(lobby.PumpUntil([&] { return me.net().room_list().size() == 1; }));

    sc_main_menu& menu = me.menu();
    // A reference into the menu's own record, with a copy kept in clean. Assigning the copy back
    // resets the record in place, so no case inherits a ban or a name from the one before.
    ClassPrifileInfo& profile = menu.script_info_simple->prifile_info;
    const ClassPrifileInfo clean = profile;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        profile = clean;
        menu.admin = false;
        menu.room_name = "Fresh";
        // An empty function takes away the fixed clock a ban case may have left.
        menu.minute_clock = {};
        // Cleared so that a case that passes can be checked for having written no text at all.
        menu.log.clear();
        c.set(menu, profile);
        const bool passed = menu.Error(c.create);
        EXPECT_EQ(passed, c.shown.empty());
        EXPECT_EQ(menu.log, c.shown);
        if (!passed) {
            EXPECT_EQ(menu.log_label->color, menu.color_log_red);
        }
    }
    // The run-out ban was cleared in the record; negative fields read as none and are kept at 0.
    profile = clean;
    profile.ban_min = 10;
    profile.ban_time = 29400;
    // One minute past the end, as above. CheckBanDate answers false and also writes the record,
    // setting both fields to 0.
    menu.minute_clock = [] { return 29411; };
    EXPECT_FALSE(menu.CheckBanDate());
    EXPECT_EQ(profile.ban_min, 0);
    EXPECT_EQ(profile.ban_time, 0);

    // Online without a connection.
    profile = clean;
    me.net().disconnect();
    lobby.Pump(2);
    me.Do([&] { menu.ActivateWindow(W::menu, 0, false); });  // no reconnection attempts
    EXPECT_FALSE(menu.Error(false));
    EXPECT_EQ(menu.log, "Check your Internet connection");
}

// ---- creation ---------------------------------------------------------------------------------

TEST(RoomCreation, ThePropertiesAndTheLoadingRecordFollowTheSetUp) {
    // The three clan places go into the properties as they are, zeros included, while the loading
    // record keeps the others in order: {5, 0, 7} becomes {5, 7}.
    struct Case {
        int horses, catapults;
        bool bows;
        std::vector<int> clans;
        const char* info;
        std::vector<int> loading_clans;
    };
    // The info text joins horses, catapults and bows with bars, the flag spelt True or False. The
    // two cases cover both spellings and an empty place in the middle and at the ends.
    for (const Case& c : {Case{2, 2, true, {5, 0, 7}, "2|2|True|0|0|0", {5, 7}},
                          Case{0, 0, false, {0, 3, 0}, "0|0|False|0|0|0", {3}}}) {
        SCOPED_TRACE(c.info);
        NamedMenu m;
        sc_main_menu& menu = *m.menu;
        menu.max_horses = c.horses;
        menu.max_catapults = c.catapults;
        menu.bows = c.bows;
        menu.current_clans = c.clans;
        menu.brannoc_forge = 4;
        menu.script_info_simple->current_map = 3;
        menu.script_info_simple->current_game_mod = EnumGameMod::CaptureFlag;
        const engine::NetProperties p = menu.RoomProperties();
        std::vector<std::string> keys;
        for (const auto& [k, v] : p) {
            keys.push_back(k);
        }
        // The keys are compared in the order the container yields them, so a change of order fails
        // as well as a missing or added key.
        EXPECT_EQ(keys, (std::vector<std::string>{"t", "l", "m", "gm", "a", "v", "b", "i", "c0", "c1", "c2", "p"}));
        EXPECT_EQ(Text(p.find("i")), c.info);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Int(p.find("c" + std::to_string(i))), c.clans[static_cast<std::size_t>(i)]);
        }
        EXPECT_EQ(Int(p.find("l")), 3);
        EXPECT_EQ(Int(p.find("gm")), 5);
        EXPECT_EQ(Int(p.find("a")), 4);

        // With no server the start goes straight to the loading window. The record then describes
        // this player alone, hence players 1, and map 3 is resolved to its scene name.
        menu.StartGame();  // offline
        EXPECT_EQ(menu.window_num, W::loading);
        EXPECT_EQ(menu.loading_info.clan, c.loading_clans);
        EXPECT_EQ(menu.loading_info.players, 1);
        EXPECT_EQ(menu.loading_info.horses, c.horses);
        EXPECT_EQ(menu.loading_info.bows, c.bows);
        EXPECT_EQ(menu.current_map, "Fight_port");
    }
}

TEST(RoomCreation, OfflineTheMapLoadsAfterThreeSecondsAndNoServerIsTouched) {
    LoopbackLobby lobby;
    Player& me = lobby.Add("Alda");
    sc_main_menu& menu = me.menu();
    menu.multiplayer = false;
    me.Do([&] { menu.StartGame(); });
    // Stops just short of the three seconds. The wait after it may add 40 frames, 380 in all, or a
    // little over 3 s at 120 a second, so the load is pinned between the two.
    lobby.Pump(2 * 120 + 100);  // 2.85 s
    EXPECT_EQ(me.loaded, "");
    EXPECT_TRUE(lobby.PumpUntil([&] { return me.loaded == "Fight_forest"; }, 40));
    // The offline start must leave the connection alone, seen from both ends: the client's state
    // and the server's count.
    EXPECT_EQ(me.net().state(), engine::NetState::Disconnected);
    EXPECT_EQ(lobby.server.client_count(), 0);
}

TEST(RoomCreation, AListedRoomCarriesNoPasswordAndTheCreatorLoadsOnceInTheRoom) {
    LoopbackLobby lobby;
    Player& host = lobby.Add("Alda");
    Player& other = lobby.Add("Brand");
    lobby.Connect();
    host.menu().room_name = "Keep";
    host.menu().password = "oak";
    host.Do([&] { host.menu().StartGame(); });
    ASSERT_TRUE(lobby.PumpUntil([&] { return other.net().room_list().size() == 1; }));
    const RoomListing& row = other.net().room_list()[0];
    // The row tells that there is a password without carrying it. Of the twelve properties
    // created, "p" is held back, which leaves the 11 counted below.
    EXPECT_TRUE(row.has_password);
    EXPECT_EQ(row.properties.size(), 11u);
    EXPECT_EQ(row.properties.find("p"), nullptr);
    EXPECT_TRUE(host.net().in_room());
    EXPECT_EQ(host.net().room_property("p"), nullptr) << "the password stays on the server";
    EXPECT_EQ(host.loaded, "") << "not before the 3 s";
    EXPECT_TRUE(lobby.PumpUntil([&] { return host.loaded == "Fight_forest"; }, 400));
}

// ---- joining ------------------------------------------------------------------------------------

TEST(RoomJoin, ARowFillsTheLoadingRecordAndBadRowsAreRefused) {
    NamedMenu m;
    sc_main_menu& menu = *m.menu;
    // The menu's own clans differ from the row's on purpose. Reading {10} afterwards shows that
    // the record was filled from the row and not from the local set-up.
    menu.current_clans = {1, 2, 0};
    engine::NetProperties props = FullRow();
    // Replaces the row's 11, so the clans read 10, 0 and 999, and 10 is the one that stays.
    props.set("c2", 999);  // no such clan
    menu.Join(Listing("Keep", props, 3, 8));
    const auto& info = menu.loading_info;
    EXPECT_EQ(menu.window_num, W::loading);
    EXPECT_EQ(menu.current_room, "Keep");
    EXPECT_EQ(menu.current_map, "FightCastleNew");
    EXPECT_EQ(info.map, 2);
    EXPECT_EQ(info.game_mod, 5);
    EXPECT_EQ(info.players, 3);
    EXPECT_EQ(info.players_max, 8);
    EXPECT_EQ(info.bots, 12);
    EXPECT_EQ(info.horses, 3);
    EXPECT_EQ(info.catapults, 1);
    EXPECT_FALSE(info.bows);
    EXPECT_EQ(info.clan, (std::vector<int>{10})) << "0 and clans outside the catalogue are left out";

    struct Bad {
        const char* what;
        RoomListing room;
        std::string shown;
        const char* logged = "";
    };
    engine::NetProperties no_map = FullRow(99);
    engine::NetProperties bad_info = FullRow();
    // The first field would read as 3 horses, yet the join below shows 0. A malformed text is
    // dropped as a whole and the defaults apply, bows allowed among them.
    bad_info.set("i", std::string("3|x"));
    for (const Bad& b : {Bad{"8 of 8", Listing("Full", FullRow(), 8, 8), "The server is full"},
                         Bad{"a maximum of 0", Listing("Zero", FullRow(), 0, 0), "The server is full"},
                         Bad{"a map outside the list", Listing("Far", no_map), "", "plays map 99"},
                         Bad{"a room name of spaces", Listing("   ", FullRow()), "Enter the name of the game"}}) {
        SCOPED_TRACE(b.what);
        // A new menu and an empty log for each row, so neither a window nor a message from the
        // previous refusal can satisfy the checks.
        NamedMenu fresh;
        engine::clear_log();
        fresh.menu->Join(b.room);
        EXPECT_EQ(fresh.menu->window_num, W::menu);
        EXPECT_EQ(fresh.menu->current_room, "");
        EXPECT_EQ(fresh.menu->log, b.shown);
        // Looks at the first character; the default empty text means there is no log line to
        // check.
        if (*b.logged) {
            EXPECT_TRUE(engine::log_contains(b.logged));
        }
    }
    NamedMenu odd;
    odd.menu->Join(Listing("Odd", bad_info));
    EXPECT_EQ(odd.menu->loading_info.horses, 0);
    EXPECT_EQ(odd.menu->loading_info.catapults, 0);
    EXPECT_TRUE(odd.menu->loading_info.bows);
}

TEST(RoomJoin, TheServiceRefusalsCloseTheLoadingWindowWithTheirText) {
    LoopbackLobby lobby;
    Player& host = lobby.Add("Alda");
    Player& late = lobby.Add("Brand");
    Player& third = lobby.Add("Cyne");
    lobby.Connect();
    engine::RoomOptions one;
    // One place, which the creator takes himself, so the room is full from the start.
    one.max_players = 1;
    // Names the properties the lobby lists with the room. The row that Join reads below depends on
    // them for its map.
    one.listed = room_properties::ListedKeys();
    ASSERT_TRUE(host.net().create_room("Small", one, FullRow(0)));
    ASSERT_TRUE(lobby.PumpUntil([&] { return late.net().room_list().size() == 1; }));
    // A copy, because the list behind it changes as frames run, and an outdated row is wanted
    // further down.
    const RoomListing seen = late.net().room_list()[0];
    EXPECT_EQ(seen.player_count, 1);
    // The list said 1 of 1: refused at once. A row from before the room filled: the server refuses.
    late.Do([&] { late.menu().Join(seen); });
    EXPECT_EQ(late.menu().log, "The server is full");
    RoomListing stale = seen;
    // With 0 of 1 the local check finds a free place and the loading window opens. The refusal can
    // then come from the server alone, and it has to close that window again.
    stale.player_count = 0;
    late.Do([&] { late.menu().Join(stale); });
    EXPECT_EQ(late.menu().window_num, W::loading);
    ASSERT_TRUE(lobby.PumpUntil([&] { return late.menu().window_num == W::online; }, 600));
    EXPECT_EQ(late.menu().log, "The server is full");
    EXPECT_EQ(late.loaded, "");

    // A name taken before this client's list knew of it.
    host.net().leave_room();
    lobby.Pump(10);
    engine::RoomOptions open;
    open.max_players = 8;
    third.menu().room_name = "Race";
    ASSERT_TRUE(host.net().create_room("Race", open, {}));
    third.Do([&] { third.menu().StartGame(); });  // before a frame: the list has no "Race" yet
    // The loading window shows that the local check of names let the start through, so the text
    // that follows is the server's answer.
    EXPECT_EQ(third.menu().window_num, W::loading);
    ASSERT_TRUE(lobby.PumpUntil([&] { return third.menu().window_num == W::online; }, 600));
    // The same wording as the local check gives, so the player reads one message whichever side
    // refuses.
    EXPECT_EQ(third.menu().log, "The name of the game must be different");
    EXPECT_FALSE(third.net().in_room());
}

// What the room made before a player's map scene came up is made in that scene: for
// the creator, a seat of someone who joined within his 3 s; for a joiner from the
// list, everything already in the field.
TEST(RoomJoin, TheCreatorAndAJoinerFindInTheMapsSceneWhatTheRoomMadeBeforeThem) {
    LoopbackLobby lobby;
    Player& host = lobby.Add("Alda");
    Player& quick = lobby.Add("Brand");
    Player& late = lobby.Add("Cyne");
    for (auto& p : lobby.players) {
        // Every client gets the template, because each has to build its own copy of an object made
        // by another.
        p->m->e.register_template("Token", [](engine::GameObject& g) { g.add_component<engine::NetView>(); });
    }
    lobby.Connect();
    host.menu().room_name = "Keep";
    host.Do([&] { host.menu().StartGame(); });
    ASSERT_TRUE(lobby.PumpUntil([&] { return host.net().in_room(); }));
    // Joins through the net client, past the menu and its 3 s, so Brand is in the room well before
    // the creator's map loads.
    ASSERT_TRUE(quick.net().join_room("Keep"));
    ASSERT_TRUE(lobby.PumpUntil([&] { return quick.net().in_room(); }));
    // 0 stands for an object that was not made; the checks against 0 stop the test before such an
    // id is searched for.
    const auto id_of = [](engine::GameObject* o) { return o ? o->get_component<engine::NetView>()->id() : 0; };
    const int early = id_of(quick.net().instantiate("Token", {1, 0, 0}));
    ASSERT_NE(early, 0);
    lobby.Pump(10);
    EXPECT_EQ(host.loaded, "") << "still in the menu";
    ASSERT_TRUE(lobby.PumpUntil([&] { return host.loaded == "Fight_forest"; }, 400));
    // The scene name is known first; two more frames let the held messages be worked off in the
    // new scene.
    lobby.Pump(2);
    ASSERT_NE(host.net().find_view(early), nullptr) << "the early seat came into the map's scene";

    // Belongs to the room instead of a player, the second kind of object a late joiner must find.
    const int field = id_of(host.net().instantiate_room_object("Token", {2, 0, 0}));
    ASSERT_NE(field, 0);
    // Cyne opens the lobby only now, so she takes no part in the room while the tokens are made.
    late.OpenLobby();
    ASSERT_TRUE(lobby.PumpUntil([&] { return late.net().room_list().size() == 1; }));
    const RoomListing row = late.net().room_list()[0];
    late.Do([&] { late.menu().Join(row); });
    ASSERT_TRUE(lobby.PumpUntil([&] { return late.loaded == "Fight_forest"; }, 600));
    lobby.Pump(2);
    for (const int id : {early, field}) {
        const engine::NetView* v = late.net().find_view(id);
        ASSERT_NE(v, nullptr) << id;
        // A view found by its id could still hang on an object about to go with the old scene, so
        // being found is not enough.
        EXPECT_FALSE(v->object().pending_destroy());
    }
    // The hold must have ended with the scene, or later messages would go on waiting.
    EXPECT_FALSE(late.net().holding_room());
}

// ---- the browser and the lobby ----------------------------------------------------------------

TEST(RoomBrowser, RowsShowTheVersionTheLockThePrivilegeAndCleanNames) {
    MenuContentWorld m;
    m.menu->ActivateWindow(W::online, 0, true);
    m.Step();
    auto* list = m.Get<gui_servers_list>("Online/Servers");
    ASSERT_NE(list, nullptr);
    using B = gui_servers_list::EnumRowButton;
    // r is the row's place counted from 0. The printed index starts at 1, so r = 1 shows "2)" and
    // takes the odd colour.
    struct Case {
        const char* what;
        int r;
        RoomListing room;
        B button;
        bool lock, privileged, old_properties;
    };
    RoomListing locked = Listing("Keep", FullRow());
    locked.has_password = true;
    engine::NetProperties privileged = FullRow();
    // On row 1 the privileged colour has to win over the odd one, which is what the colour check
    // in the loop looks for.
    privileged.set("a", 2);
    engine::NetProperties ten = FullRow();
    // Eleven properties less one makes ten, which marks the row as old without taking its join
    // button away.
    ten.erase("t");
    // The room's version is set against the menu's 1: 2 asks the player to update, 0.5 marks the
    // room as old, and an equal one may be joined.
    for (const Case& c : {Case{"same version", 0, Listing("A", FullRow(2, 1)), B::join, false, false, false},
                          Case{"newer room", 0, Listing("B", FullRow(2, 2)), B::update, false, false, false},
                          Case{"older room", 0, Listing("C", FullRow(2, 0.5f)), B::old_version, false, false, false},
                          Case{"a password", 2, locked, B::join, true, false, false},
                          Case{"privileged on an odd row", 1, Listing("D", privileged), B::join, false, true, false},
                          Case{"ten properties", 0, Listing("E", ten), B::join, false, false, true}}) {
        SCOPED_TRACE(c.what);
        const gui_servers_list::ClassRow row = list->Row(c.r, c.room);
        EXPECT_EQ(row.button, c.button);
        EXPECT_EQ(row.lock, c.lock);
        EXPECT_EQ(row.privileged, c.privileged);
        EXPECT_EQ(row.old_properties, c.old_properties);
        if (c.privileged) {
            EXPECT_EQ(row.color, list->color_privileged);
        }
    }
    const gui_servers_list::ClassRow odd = list->Row(1, Listing("F", FullRow()));
    EXPECT_EQ(odd.color, list->color_odd);
    EXPECT_EQ(odd.index, "2)");
    EXPECT_EQ(odd.map, "Castle");
    EXPECT_EQ(odd.game_mod, "Capture the flag");
    EXPECT_EQ(odd.players, "1/8");
    EXPECT_EQ(odd.bots, "12");

    // Rows from other clients: missing or mistyped properties, names with tags and control characters.
    engine::NetProperties odd_props;
    // The right digits in the wrong type: as a text, "2" must not be taken for map 2.
    odd_props.set("l", std::string("2"));
    // A mode and a mod of the right type but outside the known range; they must read "unknown" and
    // not index past a list.
    odd_props.set("gm", 77);
    odd_props.set("m", 40);
    const gui_servers_list::ClassRow bad =
        list->Row(0, Listing("<color=red>Evil</color>\n\x07" + std::string(60, 'x'), odd_props));
    EXPECT_EQ(bad.map, "unknown");
    EXPECT_EQ(bad.game_mod, "unknown");
    EXPECT_EQ(bad.mod, "unknown");
    EXPECT_EQ(bad.bots, "0");
    EXPECT_EQ(bad.button, B::old_version) << "no version: older than ours";
    EXPECT_EQ(bad.name.find('\n'), std::string::npos);
    EXPECT_EQ(bad.name.find('\x07'), std::string::npos);
    // A zero-width space after the bracket keeps the label from reading a tag while the name looks
    // as typed. rfind from position 0 tests the beginning of the text.
    EXPECT_EQ(bad.name.rfind("<\u200Bcolor=red>", 0), 0u) << "tags show as typed";
    // The two bytes are U+0085, a control character in UTF-8, at the end of a name that is cut to
    // 32.
    EXPECT_EQ(gui_servers_list::CleanName(std::string(60, 'x') + "\xC2\x85", 32), std::string(32, 'x'));
    // U+009F goes but "ë" stays, although both take two bytes, so the cleaning must work on whole
    // characters and not on single bytes.
    EXPECT_EQ(gui_servers_list::CleanName("Zoë\xC2\x9F!", 32), "Zoë!");
}

TEST(Lobby, TheStatusLineCountsThePlayersAndTheCreateCaptionTheCounter) {
    LoopbackLobby lobby;
    Player& a = lobby.Add("Alda");
    Player& b = lobby.Add("Brand");
    Player& c = lobby.Add("Cyne");
    Player& me = lobby.Add("Dunn");
    lobby.Connect();
    engine::RoomOptions open;
    open.max_players = 8;
    ASSERT_TRUE(a.net().create_room("One", open, {}));
    ASSERT_TRUE(b.net().create_room("Two", open, {}));
    lobby.Pump(10);
    ASSERT_TRUE(c.net().join_room("Two"));
    ASSERT_TRUE(lobby.PumpUntil([&] {
        const auto& rooms = me.net().room_list();
        // One player in "One" and two in "Two". The sum is compared because the order of the rows
        // is not fixed, and Dunn, who is in no room, is not part of the 3.
        return rooms.size() == 2 && rooms[0].player_count + rooms[1].player_count == 3;
    }));
    // The list is up to date at this point; the extra frames let the label follow it.
    lobby.Pump(2);
    MenuContentWorld& m = *me.m;
    auto* status = m.Get<gui_label>("Online/Status");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text, "Connected 3");
    auto* lobby_screen = m.Get<sc_menu_online>("Online");
    EXPECT_EQ(status->color, lobby_screen->color_online);
    EXPECT_EQ(m.Caption("Online/CreateGame"), "Create game");
    // A counter of 10 is written in front of the caption, which a moment ago was the plain text.
    me.menu().brannoc_forge = 10;
    lobby.Pump();
    EXPECT_EQ(m.Caption("Online/CreateGame"), "BF(10)Create game");

    // The name typed in the lobby is the profile's.
    m.Get<gui_mobile_label>("Online/PlayerName")->text = "Eadric";
    lobby.Pump();
    EXPECT_EQ(me.menu().PlayerName(), "Eadric");

    me.net().disconnect();
    me.Do([&] {
        me.menu().ActivateWindow(W::menu, 0, false);
        me.menu().ActivateWindow(W::online, 0, true);
    });
    // Hands out no transport, so a new attempt to connect cannot succeed and the status has to
    // stay offline.
    me.net().set_transport_factory([] { return std::unique_ptr<engine::ClientTransport>(); });
    lobby.Pump(3);
    EXPECT_EQ(status->text, "Disconnected 0");
    EXPECT_EQ(status->color, lobby_screen->color_offline);
}

TEST(Lobby, ALockedRoomAsksForThePasswordAndAWrongOneKeepsThePlayerInTheLobby) {
    LoopbackLobby lobby;
    Player& host = lobby.Add("Alda");
    Player& guest = lobby.Add("Brand");
    lobby.Connect();
    host.menu().room_name = "Keep";
    host.menu().password = "oak";
    host.Do([&] { host.menu().StartGame(); });
    ASSERT_TRUE(lobby.PumpUntil([&] { return guest.net().room_list().size() == 1; }));

    MenuContentWorld& m = *guest.m;
    auto* online = m.Get<sc_menu_online>("Online");
    auto* password = m.Get<gui_mobile_label>("Online/PasswordWindow/Password");
    ASSERT_NE(password, nullptr);
    const auto join = [&](const std::string& typed) {
        // The password window joins the room stored here, so it must be set before the window
        // opens. It is read from the list anew at each call.
        guest.menu().password_room = guest.net().room_list()[0];
        guest.Do([&] { online->OpenPassword(true); });
        // While the window is open the list behind it is off, so a press cannot reach a row
        // underneath.
        EXPECT_FALSE(m.Get<gui_servers_list>("Online/Servers")->enabled());
        password->text = typed;
        // Stands in for a press, which the next frame handles. The field must be empty afterwards,
        // so the typed password does not wait there for the next opening.
        m.Get<gui_button2>("Online/PasswordWindow/Join")->down_pressed = true;
        lobby.Pump();
        EXPECT_EQ(password->text, "");
    };
    // The count before the first attempt; the failed join is expected to add to it.
    const std::size_t sounds = m.e.service<engine::Audio>().events().size();
    join("pine");
    EXPECT_EQ(guest.menu().window_num, W::loading);
    // The password must not travel as a property of the player, where the others in the room could
    // read it. Without a local player the count is taken as 0.
    EXPECT_EQ(guest.net().local_player() ? guest.net().local_player()->properties.size() : 0u, 0u);
    // The password is judged by the server, so the loading window opens first and closes on the
    // refusal.
    ASSERT_TRUE(lobby.PumpUntil([&] { return guest.menu().window_num == W::online; }, 600));
    EXPECT_EQ(guest.menu().log, "Invalid password");
    EXPECT_GT(m.e.service<engine::Audio>().events().size(), sounds) << "the password window's sound";
    EXPECT_TRUE(m.Find("Online/PasswordWindow")->active_self()) << "asked again";
    EXPECT_FALSE(guest.net().in_room());

    join("oak");
    ASSERT_TRUE(lobby.PumpUntil([&] { return guest.loaded == "Fight_forest"; }, 600));
    // The creator's own 3 s have run out during the waits above, so both are now on the same map.
    EXPECT_EQ(host.loaded, "Fight_forest");
    EXPECT_EQ(guest.net().room_name(), "Keep");
    EXPECT_EQ(host.net().players().size(), 2u);
    for (const engine::NetPlayer* p : host.net().players()) {
        EXPECT_EQ(p->properties.find("p"), nullptr) << p->nickname;
    }
}

// ---- developer aids ---------------------------------------------------------------------------

TEST(DeveloperAids, TheMenuKeysActOnlyWithTheSwitchAndNeverInARoom) {
    // The same keys with the switch off and on. The off round shows that the switch, and not the
    // key alone, makes the difference.
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        LoopbackLobby lobby;
        Player& me = lobby.Add("Alda");
        me.m->e.service<engine::DeveloperSwitch>().set_on(on);
        // 10 is the top of the range, so one press of V shows the wrap to 1.
        me.menu().brannoc_forge = 10;
        engine::Input& in = me.m->e.service<engine::Input>();
        in.feed_key_down(engine::Key::V);
        in.feed_key_down(engine::Key::A);
        lobby.Pump(2);
        EXPECT_EQ(me.menu().brannoc_forge, on ? 1 : 10) << "V wraps from 10 to 1";
        EXPECT_EQ(me.menu().auto_create_game, on);
        EXPECT_EQ(me.m->settings().get_int("auto_create_game"), on ? 1 : 0);
        // Both keys are let go before the round ends, so they do not stay held in this engine's
        // input.
        in.feed_key_up(engine::Key::V);
        in.feed_key_up(engine::Key::A);
        lobby.Pump(1);
    }
    LoopbackLobby lobby;
    Player& me = lobby.Add("Alda");
    me.m->e.service<engine::DeveloperSwitch>().set_on(true);
    // Here the switch is on and a room is entered, which must turn the aids off again.
    lobby.Connect();
    engine::RoomOptions open;
    open.max_players = 4;
    ASSERT_TRUE(me.net().create_room("Mine", open, {}));
    ASSERT_TRUE(lobby.PumpUntil([&] { return me.net().in_room(); }));
    EXPECT_FALSE(engine::developer_aids(me.m->e));
    // 3 lies inside the range, so a single step of the counter would show.
    me.menu().brannoc_forge = 3;
    me.m->e.service<engine::Input>().feed_key_down(engine::Key::V);
    lobby.Pump(2);
    EXPECT_EQ(me.menu().brannoc_forge, 3);
}

TEST(DeveloperAids, TheAutoCreateLoopWalksToARoomOnlyWithTheSwitch) {
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        LoopbackLobby lobby;
        Player& me = lobby.Add("Alda");
        me.m->e.service<engine::DeveloperSwitch>().set_on(on);
        // Set directly, not by the key. With the switch off the flag alone must not start the
        // loop.
        me.menu().auto_create_game = true;
        // One map to choose from makes the outcome certain: 2 gives "FightCastleNew".
        me.menu().ac_map = {2};
        me.menu().ac_mod = {1};
        // No clan is chosen, so the two numbers above 0 checked in the room must have been filled
        // in by the loop.
        me.menu().current_clans = {0, 0, 0};
        // Connect is not called, so the loop has to reach the server itself. The result is left
        // unused because in the off round the full 4800 frames, 40 s, are meant to pass without a
        // load.
        lobby.PumpUntil([&] { return !me.loaded.empty(); }, 120 * 40);
        EXPECT_EQ(me.loaded, on ? "FightCastleNew" : "");
        if (on) {
            EXPECT_TRUE(me.net().in_room());
            EXPECT_EQ(Int(me.net().room_property("l")), 2);
            EXPECT_GT(Int(me.net().room_property("c0")), 0);
            EXPECT_GT(Int(me.net().room_property("c1")), 0);
        }
    }
}

}  // namespace
