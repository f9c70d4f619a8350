// The quick-battle set-up in the game's own "MenuNew": the map and mode grids, the
// create-game screen, the loading information, the profile window in the menu and
// on the campaign map, the what's-new list and the backdrop's movers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "battle/scene/battle_scene.h"
#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_man.h"
#include "campaign/practice_armies.h"
#include "campaign/sc_fight_info.h"
#include "campaign/sc_global_input.h"
#include "campaign/windows/global_windows.h"
#include "data/catalogue.h"
#include "data/sc_info.h"
#include "engine/log.h"
#include "menu/menu_content_world.h"
#include "menu/sc_menu_backdrop.h"
#include "menu/sc_menu_controll.h"
#include "menu/sc_menu_create_game.h"
#include "menu/sc_menu_window.h"
#include "menu/wn_profile.h"
#include "save/sc_info_simple.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_box.h"
#include "widgets/gui_drop_down.h"
#include "widgets/gui_label.h"
#include "widgets/gui_list.h"
#include "widgets/gui_list_watsnew.h"
#include "widgets/gui_mobile_label.h"
#include "widgets/gui_maps.h"
#include "widgets/ui_canvas_kit.h"

namespace {

using W = sc_main_menu::EnumMenuWindow;

// The profile the menu itself uses, so what a test changes here is what the screens read. The
// handle is followed without a check: the menu must already have its profile.
sc_info_simple& Profile(MenuContentWorld& m) {
    return *m.menu->script_info_simple.get();
}

// The extra frame lets the window's components run once after activation; tests read grids, labels
// and sliders only after it.
void Open(MenuContentWorld& m, W window) {
    m.menu->ActivateWindow(window, 0, true);
    m.Step();
}

// ---- map and mode grids -------------------------------------------------------------------

TEST(ChoiceGrids, AHiddenEntryShiftsThePositionsWhileEachEntryKeepsItsOwnNameAndIndex) {
    MenuContentWorld m;
    Profile(m).map[1].hide = true;  // "Town"
    Open(m, W::maps);
    auto* grid = m.Get<gui_maps>("Maps/Grid");
    ASSERT_NE(grid, nullptr);
    // With one map hidden the grid closes the gap: position 0 is map 0, and position 1 is map 2,
    // because map 1 is left out.
    ASSERT_EQ(grid->Count(), 4);
    const ChoiceCell castle = grid->Cell(1);
    EXPECT_EQ(castle.name, "Castle");
    ASSERT_NE(castle.picture, nullptr);
    EXPECT_EQ(castle.picture->path, "textures/menu/maps/map_2");
    // Select only changes the grid. The choice reaches the profile during the next frame, so the
    // step has to come before the check. Writing the position itself would store 1, the hidden
    // map.
    grid->Select(1);
    m.Step();
    EXPECT_EQ(Profile(m).current_map, 2) << "the catalogue index, not the grid position";

    m.Press("Maps/Next");
    ASSERT_EQ(m.menu->window_num, W::game_mods);
    m.Step();
    auto* modes = m.Get<gui_mods>("GameMods/Grid");
    ASSERT_NE(modes, nullptr);
    std::vector<std::string> names;
    for (int k = 0; k < modes->Count(); ++k) {
        names.push_back(modes->Cell(k).name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Battle", "Standard", "Battle of the Nations", "Capture the flag"}))
        << "the castle's modes in the castle's order";
    // Position 3 in this map's own list, which has its own order, so the mode must be looked up
    // through the list and not taken from the position.
    modes->Select(3);
    m.Step();
    EXPECT_EQ(Profile(m).current_game_mod, EnumGameMod::CaptureFlag);
}

TEST(ChoiceGrids, AnEmptyGridOrAnEntryInDevelopmentKeepsNextOff) {
    struct Case {
        const char* what;
        bool hide_all;
        bool develop_first;
        bool next_allowed;
    };
    for (const Case& c : {Case{"playable", false, false, true}, Case{"empty", true, false, false},
                          Case{"in development", false, true, false}}) {
        SCOPED_TRACE(c.what);
        MenuContentWorld m;
        for (ClassGameMap& map : Profile(m).map) {
            map.hide = c.hide_all;
        }
        Profile(m).map[0].in_develop = c.develop_first;
        // A value that no case would choose by itself: opening the page moves it to 0 when there
        // is a first entry to select, so a 3 left over shows that nothing was written.
        Profile(m).current_map = 3;
        Open(m, W::maps);
        auto* page = m.Get<sc_menu_window>("Maps");
        // The case in development still selects entry 0 and writes it to the profile; only the
        // step to the next window is blocked. Selecting and being allowed to go on are separate
        // things.
        EXPECT_EQ(page->can_next_window, c.next_allowed);
        EXPECT_EQ(Profile(m).current_map, c.hide_all ? 3 : 0) << "an empty grid writes nothing";
        // Pressing the button tests the refusal itself and not just the flag: the window number
        // has to stay on the maps.
        m.Press("Maps/Next");
        EXPECT_EQ(m.menu->window_num, c.next_allowed ? W::game_mods : W::maps);
        if (!c.next_allowed) {
            m.Press("Maps/Back");
            EXPECT_EQ(m.menu->window_num, W::menu) << "Back still works";
        }
    }
}

TEST(ChoiceGrids, AModeWithoutATextGoesByItsMemberName) {
    MenuContentWorld m;
    Profile(m).game_mod[9].hide = false;
    // The mode is appended to the first map's list, so it takes the last cell, position 9 of 10.
    // No display text goes with it, and the name shown must come from the enumerator.
    Profile(m).map[0].mod.push_back(EnumGameMod::Arena);
    Open(m, W::game_mods);
    auto* modes = m.Get<gui_mods>("GameMods/Grid");
    ASSERT_EQ(modes->Count(), 10);
    EXPECT_EQ(modes->Cell(9).name, "Arena");
    modes->Select(9);
    m.Step();
    EXPECT_EQ(Profile(m).current_game_mod, EnumGameMod::Arena);
}

// ---- create-game screen -------------------------------------------------------------------

struct CreateGame {
    // The world and the opened screen in one object. The world is declared first and so is
    // complete before the constructor opens anything in it.
    MenuContentWorld m;
    sc_menu_create_game* screen = nullptr;

    explicit CreateGame(const std::function<void(MenuContentWorld&)>& before = {}) {
        if (before) {
            // Runs before the window is opened because the screen takes its limits, teams and
            // stored choices from the menu and profile when it is activated. The same changes made
            // afterwards would not be in what it shows.
            before(m);
        }
        Open(m, W::create_game);
        screen = m.Get<sc_menu_create_game>("CreateGame");
    }
    // Gives a reference without checking the lookup, so i has to be one of the three team lists, 0
    // to 2.
    gui_drop_down& Team(int i) { return *m.Get<gui_drop_down>("CreateGame/Team" + std::to_string(i)); }
    gui_slider& Slider(const char* name) { return *m.Get<gui_slider>(std::string("CreateGame/") + name); }
};

TEST(CreateGameScreen, ActivationFollowsTheMapsTeamsAndTheBotLimitOfThePlay) {
    struct Case {
        bool multiplayer;
        int stored_bots;
        int teams;
        int bots_max;
        int bots_shown;
    };
    // The bot limit is 100 in single play and 50 in multiplayer. A stored 80 passes unchanged in
    // the first and is cut to 50 in the second; 12 is below either limit and stays; 130 is cut to
    // 100.
    for (const Case& c : {Case{false, 80, 2, 100, 80}, Case{true, 80, 2, 50, 50}, Case{true, 12, 3, 50, 12},
                          Case{false, 130, 1, 100, 100}}) {
        SCOPED_TRACE(std::to_string(c.multiplayer) + " " + std::to_string(c.stored_bots));
        CreateGame g([&](MenuContentWorld& m) {
            m.menu->multiplayer = c.multiplayer;
            m.menu->max_bots = c.stored_bots;
            Profile(m).map[0].teams = c.teams;
            Profile(m).current_map = 0;
        });
        ASSERT_NE(g.screen, nullptr);
        EXPECT_EQ(g.Slider("Bots").max, c.bots_max);
        EXPECT_EQ(g.Slider("Bots").value, c.bots_shown);
        for (int i = 0; i < 3; ++i) {
            gui_drop_down& team = g.Team(i);
            const bool playing = i < c.teams;
            EXPECT_EQ(team.enabled(), playing) << "team " << i;
            // Index -1 stands for no clan. It is expected for teams the map doesn't have, and also
            // for a playing team whose list has none set.
            EXPECT_EQ(team.select_index, playing && !team.none ? 0 : -1) << "team " << i;
            // Checked for switched-off teams too: their lists are filled all the same, only not
            // selectable.
            EXPECT_EQ(team.names.size(), 6u) << "the clans of the setting's mode";
        }
        EXPECT_EQ(g.Team(0).names[0], "FRANCE");
    }
}

TEST(CreateGameScreen, PlayCopiesEveryChoiceThenStartsAndStoresThem) {
    engine::clear_log();
    CreateGame g([](MenuContentWorld& m) {
        Profile(m).map[0].teams = 3;
        Profile(m).current_map = 0;
        Profile(m).current_game_mod = EnumGameMod::Standard;
    });
    // The widgets are set directly and no frame runs before Play, so Play itself must read each of
    // them when pressed.
    g.Slider("Players").value = 12;
    g.Slider("Bots").value = 30;
    g.Slider("Horses").value = 4;
    g.Slider("Catapults").value = 1;
    g.m.Get<gui_drop_down>("CreateGame/Landscape")->select_index = 4;
    g.m.Get<gui_drop_down>("CreateGame/Weather")->select_index = 2;
    g.Team(0).select_index = 2;  // clan 12
    // The list has six clans, so 9 points at nothing. Play has to turn it into clan 0 instead of
    // reading past the end; the third team's -1 takes the same way.
    g.Team(1).select_index = 9;  // past the offered clans
    ASSERT_EQ(g.Team(2).select_index, -1) << "the third team opens on no clan";
    g.m.Press("CreateGame/Play");

    sc_main_menu& menu = *g.m.menu;
    EXPECT_EQ(menu.max_players, 12);
    EXPECT_EQ(menu.max_bots, 30);
    EXPECT_EQ(menu.max_horses, 4);
    EXPECT_EQ(menu.max_catapults, 1);
    EXPECT_EQ(menu.landscape, 4);
    EXPECT_EQ(menu.weather, 2);
    // There is one number for each team, and these are clan numbers, not list positions: position
    // 2 became 12, while the positions outside the list became 0.
    EXPECT_EQ(menu.current_clans, (std::vector<int>{12, 0, 0}));
    EXPECT_EQ(menu.current_map, "Fight_forest") << "the battle started";
    // The same choices must also be in the settings, where the next opening of the menu or the
    // battle can find them, and not only in the menu's fields.
    engine::Settings& s = g.m.settings();
    EXPECT_EQ(s.get_int("max_bots"), 30);
    EXPECT_EQ(s.get_int("landscape"), 4);
    EXPECT_EQ(s.get_int("game_mod"), 1);
    EXPECT_EQ(menu.window_num, W::loading) << "the loading information until the battle loads";
}

TEST(CreateGameScreen, StoredChoicesOpenOnTheirEntriesAndOnesOutsideThemOnRandom) {
    struct Case {
        int landscape, weather;
        int landscape_shown, weather_shown;
    };
    // Weather has three entries, 0 to 2, so 3 is the first value past the end; 42 lies far outside
    // the landscapes. Both fall back to entry 0, the random choice.
    for (const Case& c : {Case{5, 2, 5, 2}, Case{42, 3, 0, 0}}) {
        SCOPED_TRACE(c.landscape);
        CreateGame g([&](MenuContentWorld& m) {
            m.menu->landscape = c.landscape;
            m.menu->weather = c.weather;
        });
        auto* landscape = g.m.Get<gui_drop_down>("CreateGame/Landscape");
        auto* weather = g.m.Get<gui_drop_down>("CreateGame/Weather");
        EXPECT_EQ(landscape->select_index, c.landscape_shown);
        EXPECT_EQ(weather->select_index, c.weather_shown);
        EXPECT_EQ(landscape->names[0], "Random landscape");
        EXPECT_EQ(landscape->names[5], "Snowy hills") << "entry k is landscape k - 1";
        EXPECT_EQ(weather->names, (std::vector<std::string>{"Random weather", "Sunny", "Precipitation"}));
    }
}

TEST(CreateGameScreen, ClansOutsideTheCatalogueAreSkipped) {
    CreateGame g([](MenuContentWorld& m) {
        // A reference into the profile: assigning to it changes the clans the screen will offer
        // for this mode.
        auto& offered = Profile(m).mod[0].clan_mod[0].value;
        offered = {999, 11, -3, 12};
        Profile(m).current_game_mod = EnumGameMod::Battle;
    });
    EXPECT_EQ(g.Team(0).names.size(), 2u);
    // The drop-down and OfferedClans leave out the same entries and keep the order. That keeps a
    // list position valid as an index into OfferedClans, which the battle test below uses to
    // predict the clans.
    EXPECT_EQ(g.screen->OfferedClans(), (std::vector<int>{11, 12}));
}

// ---- the quick battle itself --------------------------------------------------------------

int Soldiers(const std::vector<ClassGlobalMapUnit>& side, bool skip_player) {
    int n = 0;
    for (std::size_t a = 0; a < side.size(); ++a) {
        for (std::size_t g = 0; g < side[a].unit.size(); ++g) {
            // Counts the living over all armies of a side. The player stands alone in the first
            // unit of side 0's first army, so skip_player makes sense for that side only; used on
            // side 1 it would drop ordinary soldiers.
            n += skip_player && a == 0 && g == 0 ? 0 : side[a].unit[g].count_alive;
        }
    }
    return n;
}

// The Battle mode is fought by the campaign-battle manager from "FightInfo": a quick
// battle of that mode gets the scene's practice armies in the chosen clans and numbers;
// the other modes fill their sides from bot seats and get none.
TEST(QuickBattle, TheBattleModeFromTheMenuFieldsTwoArmiesOfTheChosenClansThatFight) {
    struct Case {
        int map;
        EnumGameMod mode;
        const char* scene;
        bool armies;
    };
    for (const Case& c : {Case{0, EnumGameMod::Battle, "Fight_forest", true},
                          Case{2, EnumGameMod::Battle, "FightCastleNew", true},
                          Case{0, EnumGameMod::Standard, "Fight_forest", false}}) {
        SCOPED_TRACE(c.scene + std::string(c.armies ? " battle" : " standard"));
        CreateGame g([&](MenuContentWorld& m) {
            // The battle scenes must be known to the engine before Play, since the scene is loaded
            // by name during the frames that follow.
            RegisterBattleScenes(m.e);
            m.menu->multiplayer = false;
            Profile(m).current_map = c.map;
            Profile(m).current_game_mod = c.mode;
        });
        g.Slider("Bots").value = 12;
        g.Team(0).select_index = 1;
        g.Team(1).select_index = 2;
        const std::vector<int> offered = g.screen->OfferedClans();
        // Stops the case here because offered[1] and offered[2] are read further down.
        ASSERT_GE(offered.size(), 3u);
        g.m.Press("CreateGame/Play");
        ASSERT_EQ(g.m.menu->current_map, c.scene);
        engine::Engine& e = g.m.e;
        // 240 frames, or 4 s of game time, in which the loading window has to give way to the
        // battle scene.
        e.step_frames(4 * 60, 1.0f / 60);  // the loading information, then the map's scene
        engine::GameObject* holder = e.find("FightInfo").get();
        // The record exists exactly in the cases that expect armies. The check has to stop the
        // case on a mismatch, since the record is followed without another test below.
        ASSERT_EQ(holder != nullptr, c.armies);
        engine::GameObject* game_object = e.find("Game").get();
        ASSERT_NE(game_object, nullptr) << "the battle scene loaded";
        sc_game& game = *game_object->get_component<sc_game>();
        EXPECT_EQ(game.game_mod, c.mode);
        if (!c.armies) {
            continue;
        }
        const sc_fight_info& info = *holder->get_component<sc_fight_info>();
        ASSERT_FALSE(info.FU_0.empty());
        ASSERT_FALSE(info.FU_1.empty());
        EXPECT_EQ(info.FU_0[0].unit[0].count, 1) << "the player leads his side";
        EXPECT_EQ(info.FU_0[0].unit[0].clan, offered[1]);
        EXPECT_EQ(info.FU_1[0].unit[0].clan, offered[2]);
        // The player is left out on his own side because he is not one of the bots: 12 bots make
        // 12 soldiers over both sides, and 13 fighters with him.
        const int start_0 = Soldiers(info.FU_0, true);
        const int start_1 = Soldiers(info.FU_1, false);
        EXPECT_EQ(start_0 + start_1, 12) << "the bots of the create-game screen";
        EXPECT_GE(start_0, 1);
        EXPECT_GE(start_1, 1);

        int on_field[2] = {0, 0};
        // Runs one second at a time, for at most 120, and ends at the first loss. The 1 added to
        // the two starting numbers is the player, whom start_0 leaves out but the count here
        // includes.
        for (int s = 0; s < 120 && Soldiers(info.FU_0, false) + Soldiers(info.FU_1, false) == start_0 + start_1 + 1;
             ++s) {
            e.step_frames(60, 1.0f / 60);
            for (const auto& h : game.man) {
                // A soldier's object may be gone by now, so the handle is resolved anew and tested
                // for null. The team is checked against 0 and 1 because it becomes an index into
                // on_field.
                if (const sc_man* m = h.get(); m && m->team >= 0 && m->team < 2) {
                    // A mark that the side was seen at least once, not a number of soldiers.
                    on_field[m->team] = std::max(on_field[m->team], 1);
                }
            }
        }
        EXPECT_EQ(on_field[0], 1) << "side 0 came onto the field";
        EXPECT_EQ(on_field[1], 1) << "side 1 came onto the field";
        EXPECT_LT(Soldiers(info.FU_0, false) + Soldiers(info.FU_1, false), start_0 + start_1 + 1)
            << "nobody fell in two minutes";
    }
}

TEST(QuickBattle, PracticeArmiesKeepEachSidesShareOfTheBotsAndComeOnlyToABattleModeFightScene) {
    struct Case {
        const char* scene;
        int game_mod;
        bool record_before;
        int bots;
        int side_0, side_1;  // -1: no record made
    };
    // Without a bot number the sides have 4 and 6 soldiers. Other numbers are split in that ratio,
    // 100 into 40 and 60, but no side gets fewer than one: a single bot still gives 1 and 1. The
    // last three cases each break one condition: the mode, the scene, or that no record exists
    // yet.
    for (const Case& c : {Case{"Fight_forest", 0, false, 0, 4, 6}, Case{"Fight_forest", 0, false, 1, 1, 1},
                          Case{"Fight_forest", 0, false, 100, 40, 60}, Case{"Fight_forest", 1, false, 8, -1, -1},
                          Case{"NewArena", 0, false, 8, -1, -1}, Case{"Fight_forest", 0, true, 8, -1, -1}}) {
        SCOPED_TRACE(std::string(c.scene) + " mode " + std::to_string(c.game_mod) + " bots " + std::to_string(c.bots));
        // A new engine for each case; a record left from the case before would by itself keep the
        // next one from being made.
        engine::Engine e(MenuContentWorld::Options());
        // The mode is not an argument of GivePracticeArmies, so it has to be in the settings
        // before the call.
        e.settings().set_int("game_mod", c.game_mod);
        if (c.record_before) {
            e.create_object("FightInfo").add_component<sc_fight_info>();
        }
        // The two zeros say that no clan was chosen for either side, which makes the practice
        // armies keep their own.
        const sc_fight_info* made = GivePracticeArmies(e, c.scene, PracticeChoice{0, 0, c.bots});
        ASSERT_EQ(made != nullptr, c.side_0 >= 0);
        if (made) {
            EXPECT_EQ(Soldiers(made->FU_0, true), c.side_0);
            EXPECT_EQ(Soldiers(made->FU_1, false), c.side_1);
            EXPECT_EQ(made->FU_0[0].unit[0].count_alive, 1) << "the player alone, whatever the bots";
            EXPECT_EQ(made->FU_0[0].unit[0].clan, 1) << "the practice clans when none was chosen";
        }
    }
}

// ---- loading information --------------------------------------------------------------------

TEST(LoadingInfo, TheScreenShowsTheRecord) {
    struct Case {
        bool bows;
        int game_mod;
        std::vector<int> clans;
        const char* mode_name;
        std::vector<std::string> lines;
    };
    for (const Case& c : {Case{true, 5, {10, 11}, "Capture the flag", {"FRANCE", "ENGLAND"}},
                          Case{false, 10, {12, 500}, "Empty", {"GERMANY"}}}) {
        SCOPED_TRACE(c.mode_name);
        MenuContentWorld m;
        auto& info = m.menu->loading_info;
        // Clears what the menu had in the record, so that the screen shows only the values set
        // below.
        info = {};
        info.map = 2;
        info.game_mod = c.game_mod;
        info.players = 1;
        info.players_max = 16;
        info.bots = 24;
        info.horses = 3;
        info.catapults = 1;
        info.bows = c.bows;
        // In the second case 500 is no clan of the catalogue. It must produce no line at all,
        // neither an empty one nor a failure, so only the name for 12 is left.
        info.clan = c.clans;
        Open(m, W::loading);
        EXPECT_EQ(m.Get<gui_label>("LoadingInfo/Map")->text, "Castle");
        EXPECT_EQ(m.Get<gui_label>("LoadingInfo/Map")->res_texture.path, "textures/menu/maps/map_2");
        EXPECT_EQ(m.Get<gui_label>("LoadingInfo/Mode")->text, c.mode_name);
        // Both weapon labels follow the one flag together: on when bows is false, off when it is
        // true.
        EXPECT_EQ(m.Get<gui_label>("LoadingInfo/Bows")->enabled(), !c.bows);
        EXPECT_EQ(m.Get<gui_label>("LoadingInfo/Crossbows")->enabled(), !c.bows);
        EXPECT_EQ(m.Get<gui_box>("LoadingInfo/Players")->text, "Players - 1/16");
        EXPECT_EQ(m.Get<gui_box>("LoadingInfo/Bots")->text, "Bots - 24");
        EXPECT_EQ(m.Get<gui_box>("LoadingInfo/Horses")->text, "Horses - 3");
        EXPECT_EQ(m.Get<gui_box>("LoadingInfo/Catapults")->text, "catapults - 1");
        std::vector<std::string> lines;
        for (const ClassGLS& l : m.Get<gui_list_simple>("LoadingInfo/Clans")->element) {
            lines.push_back(l.text);
        }
        EXPECT_EQ(lines, c.lines);
    }
}

// ---- profile window ------------------------------------------------------------------------

int Cells(MenuContentWorld& m) {
    int n = 0;
    for (int p = 0; p < 4; ++p) {
        // Counts the objects actually hanging under the four packs, not the window's own list, so
        // cells built a second time and left in the scene would show up.
        n += static_cast<int>(m.Find("Profile/Packs/Pack" + std::to_string(p) + "/Cells")->children().size());
    }
    return n;
}

bool Marked(wn_profile& w, int i) {
    // Whether a cell is marked is read from its apply object being switched on. The index is not
    // checked, so i must be a cell that exists.
    return w.element[static_cast<std::size_t>(i)]->apply->object().active_self();
}

TEST(ProfileWindow, TheGridIsBuiltOnceAndTheChosenCellStaysMarked) {
    MenuContentWorld m;
    Open(m, W::profile);
    auto* w = m.Get<wn_profile>("Profile");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Cells(m), 5);
    EXPECT_TRUE(Marked(*w, 0));
    EXPECT_EQ(m.Find("Profile/Packs/Pack0/Title")->get_component<engine::Text>()->text, "Free avatars");
    EXPECT_FALSE(m.Find("Profile/Kills")->active_self()) << "no campaign figures in the menu";

    // Goes through the cell's own button, so the whole way is tested: the profile gets the new
    // number, the new cell gets the mark and the old one loses it.
    w->element[3]->PressButton();
    EXPECT_EQ(Profile(m).prifile_info.avatar, 3);
    EXPECT_TRUE(Marked(*w, 3));
    EXPECT_FALSE(Marked(*w, 0));
    w->SelectAvatar(3);
    EXPECT_TRUE(Marked(*w, 3)) << "choosing it again keeps it";

    m.Press("Profile/Back");
    EXPECT_EQ(m.menu->window_num, W::menu);
    // The window was only hidden by Back, so w still points at the same object and the checks
    // below can go on using it.
    Open(m, W::profile);
    EXPECT_EQ(Cells(m), 5) << "no second set of cells";
    EXPECT_TRUE(Marked(*w, 3));
}

TEST(ProfileWindow, TheMenuPanelsCornerOpensIt) {
    MenuContentWorld m;
    auto* corner = m.Find("MainPanel/Profile")->get_component<engine::Button>();
    ASSERT_NE(corner, nullptr);
    // Calls the button's listeners directly, which shows that the panel's corner is connected to
    // the window without depending on where it lies on the screen.
    corner->on_click.invoke();
    EXPECT_EQ(m.menu->window_num, W::profile);
    EXPECT_NE(m.Get<wn_profile>("Profile"), nullptr);
}

TEST(ProfileWindow, AStoredAvatarOutsideTheListShowsAvatarZero) {
    MenuContentWorld m;
    Profile(m).prifile_info.avatar = 42;
    // Empties the log first, so the message found below must come from this opening.
    engine::clear_log();
    Open(m, W::profile);
    auto* w = m.Get<wn_profile>("Profile");
    EXPECT_EQ(w->current_avatar_index, 0);
    EXPECT_TRUE(Marked(*w, 0));
    EXPECT_TRUE(engine::log_contains("avatar 42"));
}

TEST(ProfileWindow, BackWritesTheProfileAndTheNameEditsIt) {
    MenuContentWorld m;
    const std::filesystem::path file = std::filesystem::path(Profile(m).save_path) / "SP.xml";
    Open(m, W::profile);
    m.Get<gui_mobile_label>("Profile/Name")->text = "Sigrun";
    // Changing the field's text calls nothing by itself; the window picks up the new name during
    // its next frame.
    m.Step();
    EXPECT_EQ(Profile(m).prifile_info.name, "Sigrun");
    // The name change alone must already have saved the profile, since Back has not been pressed
    // yet.
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    {
        std::ofstream stale(file);
        stale << "stale";
    }
    m.Press("Profile/Back");  // nothing changed since the name
    std::ifstream written(file);
    const std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    // The marker being gone proves that Back saves even when nothing has changed since the last
    // save.
    EXPECT_NE(text, "stale");
    // The file holds the profile in encoded form, so it has to be decoded before searching. If
    // decoding fails, the empty string makes the search fail and the test reports it without an
    // exception.
    EXPECT_NE(sc_info_simple::Decode(text).value_or("").find("Sigrun"), std::string::npos);
}

TEST(ProfileWindow, OnTheCampaignMapItShowsTheSaveAndGoesBackThroughTheMapsManager) {
    engine::EngineOptions o = MenuContentWorld::Options();
    engine::Engine e(o);
    // Builds by hand the part of the campaign map that the window uses: the save, the profile with
    // its catalogue, the canvas, the input panel and the window manager, all connected through
    // handles.
    auto& lang = e.create_object("Language").add_component<sc_language>();
    auto& info = e.create_object("Info").add_component<sc_info>();
    info.difficulty = 3;
    info.save_info.kills = 17;
    info.save_info.deaths = 4;
    info.player_name = "Ragnvald";
    auto& simple = e.create_object("InfoSimple").add_component<sc_info_simple>();
    MenuCatalogue catalogue;
    engine::FieldReport report;
    ASSERT_TRUE(LoadMenuCatalogue(e.content_dir() / "catalogue", catalogue, report));
    simple.TakeCatalogue(catalogue);
    engine::GameObject& canvas = e.create_object("Canvas");
    canvas.add_component<engine::Canvas>();
    engine::GameObject& panel = e.create_object("Input");
    auto& input = panel.add_component<sc_global_input>();
    engine::GameObject& avatar = e.create_object("Avatar", &panel);
    input.image_avatar = engine::handle_of(&avatar.add_component<engine::Image>());
    auto& windows = e.create_object("GlobalWindows").add_component<global_windows>();
    windows.language = engine::handle_of(&lang);
    windows.script_info = engine::handle_of(&info);
    windows.script_info_simple = engine::handle_of(&simple);
    windows.canvas = canvas.handle();
    windows.global_input = engine::handle_of(&input);
    input.global_windows = engine::handle_of(&windows);
    // The table needs its full length before entry 77 can be filled. That entry gets only a
    // template path, so the manager has to make the window the first time it is opened.
    windows.window.resize(static_cast<std::size_t>(kGwnCount));
    windows.window[77].window_ui.path = "templates/wn_profile";
    e.step_frames(1, 1.0f / 60);

    auto* w = dynamic_cast<wn_profile*>(windows.OpenWindow(77));
    ASSERT_NE(w, nullptr);
    e.step_frames(1, 1.0f / 60);
    EXPECT_EQ(w->input_name->text, "Ragnvald");
    EXPECT_TRUE(w->text_kills->object().active_self());
    EXPECT_EQ(w->text_difficulty->text, "Difficulty - High");
    EXPECT_EQ(w->text_kills->text, "Kills - 17");
    EXPECT_EQ(w->text_deaths->text, "Deaths - 4");

    w->input_name->text = "Ragnhild";
    e.step_frames(1, 1.0f / 60);
    EXPECT_EQ(info.player_name, "Ragnhild");
    EXPECT_EQ(e.settings().get_string("0player_name"), "Ragnhild") << "the slot's key at once";
    // On the map the name belongs to the save: it goes into sc_info and the slot's setting, and
    // must not replace the name the menu profile has.
    EXPECT_NE(simple.prifile_info.name, "Ragnhild") << "the profile's own name stays";

    w->SelectAvatar(4);
    // The avatar is treated differently from the name: even on the map it is stored in the
    // profile, and the panel's picture is updated in the same call, with no frame in between.
    EXPECT_EQ(simple.prifile_info.avatar, 4);
    EXPECT_FALSE(input.image_avatar->sprite.empty()) << "the map's panel shows the new avatar";
    const std::filesystem::path file = std::filesystem::path(simple.save_path) / "SP.xml";
    {
        std::ofstream stale(file);
        stale << "stale";
    }
    // This time Back goes through the map's window manager. It still has to write the profile
    // file, then hide the window and take it off the manager's history.
    w->Back();
    std::ifstream written(file);
    const std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_NE(text, "stale");
    EXPECT_FALSE(w->object().active_self()) << "the map's history had only this window";
    EXPECT_TRUE(windows.history.empty());
}

// ---- what's new ----------------------------------------------------------------------------

TEST(WhatsNewList, BlocksAndPictureRowsFallIntoPlace) {
    testing_support::World world;
    auto& list = world->create_object("List").add_component<gui_list_watsnew>();
    list.text.language = {ClassString{{"zero", "one", "two"}}};
    ClassWhatsNewElement release;
    release.armor.resize(7);
    // Each entry is its own text, a type and an offset in lines. Type -1 uses the own text,
    // another type picks the string of that index from the table of three, so 2 gives "two" and 7
    // finds nothing.
    release.text = {{"own", -1, 1}, {"", 2, 1}, {"", 1, 0}, {"", 7, 1}};
    list.element = {release};
    // Three pictures to a row.
    list.scale = 3;

    const gui_list_watsnew::Layout l = list.Arrange(10, 30);
    ASSERT_EQ(l.lines.size(), 4u);
    EXPECT_EQ(l.lines[0].text, "own");
    EXPECT_EQ(l.lines[1].text, "two");
    EXPECT_EQ(l.lines[2].text, "one");
    EXPECT_EQ(l.lines[2].y, l.lines[1].y) << "offset 0 overprints";
    EXPECT_EQ(l.lines[3].text, "") << "a type past the table: an empty line";
    // A margin of 5, plus the entry's offset of one line of 10, less the line's own height: the
    // first line starts at 5.
    EXPECT_EQ(l.lines[0].y, 5 + 10 - 10);
    ASSERT_EQ(l.cells.size(), 9u) << "seven pictures: three rows of three";
    // Rows are filled up to their end, so seven pictures give cells 0 to 8. The last two carry
    // numbers that have no picture in the release, which whoever draws the cells has to allow for.
    EXPECT_EQ(l.cells[8].picture, 8);
    EXPECT_EQ(l.cells[8].frame.y, l.cells[0].frame.y + 60);
    // The margin, three lines of 10 and three picture rows of 30 make 125. Four entries count as
    // three lines because the one with offset 0 adds no height.
    EXPECT_EQ(l.height, 5 + 30 + 90);
}

TEST(WhatsNewList, TheNewestReleaseComesFirst) {
    testing_support::World world;
    auto& list = world->create_object("List").add_component<gui_list_watsnew>();
    // Releases are stored oldest first, so Arrange has to go through them from the end.
    list.element.resize(2);
    list.element[0].text = {{"old", -1, 1}};
    list.element[1].text = {{"new", -1, 1}};
    const auto l = list.Arrange(10, 30);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(l.lines[0].text, "new");
    EXPECT_GT(l.lines[1].y, l.lines[0].y);
}

// ---- backdrop ------------------------------------------------------------------------------

TEST(MenuBackdrop, TheCameraWrapsAndPiecesRecycleOncePastTheLine) {
    testing_support::World world;
    auto& camera = world->create_object("Camera").add_component<sc_menu_camera>();
    camera.speed = 2;
    camera.transform().set_position({1, 2, 199.9f});
    world.step(1, 0.1f);
    // The camera moves 2 * 0.1 to 200.1 and comes back at 0.1: the wrap takes 200 off and keeps
    // the rest. Setting it to 0 would lose that distance and show as a small jump.
    EXPECT_NEAR(camera.transform().position().z, 0.1f, 1e-3f);
    EXPECT_FLOAT_EQ(camera.transform().position().x, 1);

    struct Case {
        float block_z;
        float dt;
        bool recycled;
    };
    // The line is at -50. The third piece starts just short of it at -49.6, moves 10 * 0.5 to
    // -54.6 and must be recycled within the same frame, so moving comes before testing.
    for (const Case& c : {Case{-50.4f, 0, true}, Case{-49.6f, 0, false}, Case{-49.6f, 0.5f, true}}) {
        SCOPED_TRACE(std::to_string(c.block_z) + " " + std::to_string(c.dt));
        testing_support::World w;
        engine::GameObject& strip = w->create_object("Strip");
        auto& location = strip.add_component<sc_menu_location>();
        engine::GameObject& block = w->create_object("Block", &strip);
        engine::GameObject& ground = w->create_object("Ground", &strip);
        location.block = {block.handle()};
        location.ground = ground.handle();
        block.transform().set_position({3, 0, c.block_z});
        ground.transform().set_position({0, 0, c.block_z});
        w.step(1, c.dt);
        const engine::Vec3 b = block.transform().position();
        // A recycled block is put at exactly 150, however far it had passed the line, which is why
        // an exact comparison works here.
        EXPECT_EQ(b.z == 150, c.recycled) << b.z;
        if (c.recycled) {
            EXPECT_FLOAT_EQ(b.x, 0);
            // The ground is moved on by 50 from where it was, unlike the block: -49.6 becomes
            // -54.6 and then -4.6. Keeping the overshoot lets the ground continue without a gap.
            EXPECT_NEAR(ground.transform().position().z, c.block_z - 10 * c.dt + 50, 1e-3f);
        }
    }
}

TEST(MenuBackdrop, TheFireLightClosesTenTimesTheFrameTimeOfTheGapToItsAim) {
    testing_support::World world;
    engine::GameObject& fire = world->create_object("FireLight");
    auto& light = fire.add_component<engine::Light>();
    auto& backdrop = world->create_object("Backdrop").add_component<sc_menu_controll>();
    backdrop.fire_light = engine::handle_of(&light);
    light.intensity = 1;
    backdrop.target_light_intensity = 3;
    world.step(1, 0.05f);
    // The share of the gap closed is 10 * 0.05, or half, so the light goes from 1 to 2 on its way
    // to 3.
    EXPECT_NEAR(light.intensity, 2, 1e-4f);
    backdrop.timer_light_intensity = 0.19f;
    world.step(1, 0.05f);  // past 0.2 s: a new aim within 0..3
    EXPECT_GE(backdrop.target_light_intensity, 0);
    EXPECT_LE(backdrop.target_light_intensity, 3);
    // 0.19 + 0.05 passes the limit, and the timer starts again from 0; the 0.04 beyond the limit
    // is not carried over. The new aim is only checked for its range, as its value can't be
    // foreseen.
    EXPECT_EQ(backdrop.timer_light_intensity, 0);
}

TEST(MenuBackdrop, TheSwayFollowsGameTimeUnlessFrozen) {
    testing_support::World world;
    engine::GameObject& o = world->create_object("Camera2");
    o.transform().set_local_euler_angles({4, 10, 0});
    auto& sway = o.add_component<sc_menu_camera2>();
    // The first frame takes the angle the object was placed with as the middle of the sway, so the
    // angle has to be set before this step.
    world.step(1, 1.0f / 60);
    EXPECT_NEAR(sway.start_angle, 10, 1e-3f);
    for (int i = 0; i < 60 * 8; ++i) {
        world.step(1, 1.0f / 60);
    }
    const float t = static_cast<float>(world->time().time);
    // After about 8 s the sine of 1.6 is close to 1, so the camera stands near 25 degrees, the far
    // end of its 15 degree swing around 10.
    EXPECT_NEAR(o.transform().local_euler_angles().y, 10 + std::sin(t * 0.2f) * 15, 0.05f);
    sway.animate = false;
    const float held = o.transform().local_euler_angles().y;
    // A whole second of game time passes. An unfrozen sway would turn by some tenths of a degree
    // in it, far more than the tolerance below.
    world.step(1, 1.0f);
    EXPECT_NEAR(o.transform().local_euler_angles().y, held, 1e-4f);
}

}  // namespace
