// The main menu's start: defaults on an empty store, the stored options read back
// and repaired, the message left by the last scene, and the ban state.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "data/settings_keys.h"
#include "engine/audio.h"
#include "engine/render.h"
#include "menu/menu_world.h"
#include "menu/sc_menu_options.h"
#include "save/save_file.h"
#include "widgets/gui_drop_down.h"
#include "widgets/gui_label.h"

namespace {

namespace k = settings_keys;

// One settings key and the value it must hold after the first start. The alternative held by the
// variant picks the getter in the checking loop: an int is compared through get_int, a string
// through get_string. An entry therefore has to use the type the key is stored with.
struct Expected {
    std::string key;
    std::variant<int, std::string> value;
};

TEST(MainMenuStart, FirstStartOnAnEmptyStoreWritesTheDefaults) {
    MenuWorld m;
    ASSERT_NE(m.menu, nullptr);
    EXPECT_EQ(m.world->time().target_frame_rate, 120);
    std::vector<Expected> expected;
    // Slots 0 to 9 get three keys each, so 30 entries join the 24 of the list below and 54 keys
    // are checked.
    for (int n = 0; n < 10; ++n) {
        expected.push_back({SlotKey(n, "player_name"), std::string("Player")});
        expected.push_back({SlotKey(n, "clan_name"), std::string("Player State")});
        expected.push_back({SlotKey(n, "difficulty"), 2});
    }
    // Preset 9 of the fixture: camera 550, water 1, rain and snow 3, every switch on.
    for (const Expected& e : std::vector<Expected>{{"graphics", 9},
                                                   {"camera_distance", 550},
                                                   {"rain_particles", 3},
                                                   {"water_quality", 1},
                                                   {"trees", 1},
                                                   {"shadow", 1},
                                                   {"fog", 1},
                                                   {"storm", 1},
                                                   {"fight_scale", 30},
                                                   {"sensitivity", 50},
                                                   {"volume", 50},
                                                   {"music_volume", 50},
                                                   {"storm_blizzard", 30},
                                                   {"fight_opt", 2},
                                                   {"horses", 1},
                                                   {"team_points", 1},
                                                   {"postprocessing", 0},
                                                   {"shadows", 1},
                                                   {"catapults_active", 1},
                                                   {"rams_active", 1},
                                                   {"towers_active", 1},
                                                   {"fire_stone_active", 1},
                                                   {"aim", 1},
                                                   {"ub3", 1}}) {
        expected.push_back(e);
    }
    engine::Settings& s = m.settings();
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.key);
        // Presence is asserted before the value, because an expected 0, as for "postprocessing",
        // has to be a stored 0 and not merely what a getter gives back. The assertion ends the
        // test at the first missing key.
        ASSERT_TRUE(s.has_key(e.key));
        if (const int* i = std::get_if<int>(&e.value)) {
            EXPECT_EQ(s.get_int(e.key), *i);
        } else {
            EXPECT_EQ(s.get_string(e.key), std::get<std::string>(e.value));
        }
    }
    // The start leaves these keys unwritten. "0save_name" is among them although "0player_name" is
    // written: a default player name does not turn an empty slot into a named one.
    for (const char* missing : {"fps", "fight_dis", "fight_time", "in_tower_active", "language", "weather",
                                "max_bots", "bows", "0save_name", "0save"}) {
        EXPECT_FALSE(s.has_key(missing)) << missing;
    }
    // The chosen preset must also reach the renderer, not just the store: preset 9 gives quality
    // level 4. The stored volumes are percentages, so 50 becomes 0.5 on both the master volume and
    // the menu's music source.
    EXPECT_EQ(m.world->service<engine::RenderSystem>().settings.quality_level, 4);
    EXPECT_FLOAT_EQ(m.world->service<engine::Audio>().master_volume(), 0.5f);
    EXPECT_FLOAT_EQ(m.Find("MainMenu")->get_component<engine::AudioSource>()->volume, 0.5f);
    EXPECT_TRUE(m.Shown("Menu"));
    EXPECT_TRUE(m.menu->windows_history.empty());
}

TEST(MainMenuStart, AStoredOptionIsKeptAndOnlyMissingDefaultsAreWritten) {
    MenuWorld m([](engine::Engine& e) {
        e.settings().set_int("graphics", 2);
        e.settings().set_int("aim", 0);
        // Slot 3 is marked as saved and has a player name but no slot name, so the start names it
        // after the player. Slot 4 has the mark at 0 and must stay unnamed.
        e.settings().set_int("3save", 1);
        e.settings().set_string("3player_name", "Ragna");
        e.settings().set_int("4save", 0);
    });
    engine::Settings& s = m.settings();
    EXPECT_EQ(s.get_int("aim"), 0);
    EXPECT_EQ(s.get_int("graphics"), 2);
    EXPECT_FALSE(s.has_key("camera_distance")) << "a stored preset is not applied again";
    // The stored preset 2 still sets the quality level at the start. Only the writing of the
    // preset's separate option keys is left out.
    EXPECT_EQ(m.world->service<engine::RenderSystem>().settings.quality_level, 1);
    EXPECT_EQ(s.get_string("3save_name"), "Ragna");
    EXPECT_FALSE(s.has_key("4save_name"));
}

// A row puts `stored` under `key` before the menu starts and expects `read` under `read_key`
// afterwards.
struct StoredValue {
    const char* key;
    int stored;
    const char* read_key;
    int read;
};

TEST(MainMenuStart, OutsideValuesOfTheOptionsAreRepaired) {
    const StoredValue cases[] = {
        {"water_quality", 1, "water_quality", 1},
        {"water_quality", 3, "water_quality", 1},  // preset 9's water
        {"water_quality", -4, "water_quality", 0},
        {"graphics", 42, "graphics", 9},
        {"graphics", -1, "graphics", 0},
    };
    for (const StoredValue& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        MenuWorld m([&](engine::Engine& e) {
            // A valid preset goes in first, so the water rows run with preset 9 already stored.
            // The row's own value must come second: in the graphics rows it replaces this 9, and
            // in the other order 42 and -1 would be lost.
            e.settings().set_int("graphics", 9);
            e.settings().set_int(c.key, c.stored);
        });
        EXPECT_EQ(m.settings().get_int(c.read_key), c.read);
    }
}

TEST(MainMenuStart, VolumesAreClampedToPercent) {
    // Read as percentages, 250 would be a factor of 2.5 and -5 would be negative. They end at the
    // limits 1.0 and 0.0.
    MenuWorld m([](engine::Engine& e) {
        e.settings().set_int("volume", 250);
        e.settings().set_int("music_volume", -5);
    });
    EXPECT_FLOAT_EQ(m.world->service<engine::Audio>().master_volume(), 1.0f);
    EXPECT_FLOAT_EQ(m.Find("MainMenu")->get_component<engine::AudioSource>()->volume, 0.0f);
}

TEST(MainMenuStart, BattleValuesAreReadBackAndBadOnesKeepTheirDefaults) {
    MenuWorld m([](engine::Engine& e) {
        e.settings().set_int("weather", 2);
        // A negative bot count is rejected and the menu keeps 8, while the 12 players beside it
        // are accepted. Each value is judged on its own.
        e.settings().set_int("max_bots", -3);
        e.settings().set_int("max_players", 12);
        e.settings().set_string("bows", "False");
    });
    EXPECT_EQ(m.menu->weather, 2);
    EXPECT_EQ(m.menu->max_bots, 8);
    EXPECT_EQ(m.menu->max_players, 12);
    EXPECT_FALSE(m.menu->bows);
    // rfind with start position 0 can match only at the beginning, so this is a prefix check. What
    // follows the prefix is left open.
    EXPECT_EQ(m.menu->room_name.rfind("Game Name ", 0), 0u);

    // Text that is no readable boolean leaves `bows` at true, where the stored "False" above
    // turned it off.
    MenuWorld odd([](engine::Engine& e) { e.settings().set_string("bows", "maybe"); });
    EXPECT_TRUE(odd.menu->bows);
}

TEST(MainMenuStart, SaveMainOptionsWritesTheBattleValues) {
    MenuWorld m;
    // The values are changed in memory only, on the menu and on the profile. The store and the
    // file checked below get them from the SaveMainOptions call.
    m.menu->max_bots = 20;
    m.menu->bows = false;
    m.menu->multiplayer = true;
    m.Profile()->current_game_mod = EnumGameMod::CaptureFlag;
    m.menu->SaveMainOptions();
    engine::Settings& s = m.settings();
    EXPECT_EQ(s.get_int("max_bots"), 20);
    // The switch is stored as text, in the same spelling that the start reads back, whereas
    // `multiplayer` is stored as the integer 1.
    EXPECT_EQ(s.get_string("bows"), "False");
    EXPECT_EQ(s.get_int("game_mod"), 5);
    EXPECT_EQ(s.get_int("team_0"), 4);
    EXPECT_EQ(s.get_int("team_1"), 7);
    EXPECT_EQ(s.get_int("team_2"), 0);
    EXPECT_EQ(s.get_int("multiplayer"), 1);
    EXPECT_TRUE(std::filesystem::exists(m.world.data_dir / "SP.xml"));
}

TEST(MainMenuMessage, TheLastScenesMessageShowsRedForFiveSecondsAndIsDeleted) {
    MenuWorld m(
        [](engine::Engine& e) { e.settings().set_string("menu_log", "Check your Internet connection"); });
    auto* label = m.Find("MainMenu/MessageLine")->get_component<gui_label>();
    // The key is removed when the message is taken over, so the same text does not come up again
    // at the next start.
    EXPECT_FALSE(m.settings().has_key("menu_log"));
    EXPECT_TRUE(label->enabled());
    EXPECT_EQ(label->text, "Check your Internet connection");
    EXPECT_EQ(label->color, engine::Color::red());
    // The red belongs to the label itself. The style's normal text colour must still be yellow, so
    // a message does not recolour the style.
    EXPECT_EQ(label->gui_style->normal.text_color, engine::Color(1, 1, 0, 1));
    m.world.step(290, 1.0f / 60);  // 4.85 s
    EXPECT_TRUE(m.menu->log_enabled);
    // A second message replaces it and gets its own full five seconds.
    m.menu->Log("Joined", false);
    EXPECT_EQ(label->color, engine::Color::green());
    // By now 580 frames, about 9.7 s, have passed since the first message. If its timer were still
    // running, it would have hidden the second message halfway.
    m.world.step(290, 1.0f / 60);
    EXPECT_TRUE(label->enabled());
    EXPECT_EQ(label->text, "Joined");
    // The second message is now 310 frames old, about 5.2 s, which is past its five seconds.
    m.world.step(20, 1.0f / 60);
    EXPECT_FALSE(label->enabled());
    EXPECT_TRUE(m.menu->log.empty());
}

TEST(MainMenuBans, TemporaryBansAreLiftedOncePerMarkerAndSaved) {
    // Writes a banned profile into the data directory of the engine it is given. That has to
    // happen before the menu's own profile component reads the file, which is why it runs in the
    // callback handed to MenuWorld.
    const auto banned = [](engine::Engine& e) {
        // The profile file the profile component will read: a timed ban running.
        testing_support::World writer(1, e.data().root());
        auto& holder = writer->create_object("InfoSimple");
        auto& info = holder.add_component<sc_info_simple>();
        info.prifile_info.ban = true;
        info.prifile_info.ban_min = 10;
        info.prifile_info.ban_time = 500;
        info.prifile_info.ban_count = 2;
        // A fatal assertion needs a function returning void, which this lambda is. On failure it
        // leaves the lambda only, and the test around it goes on.
        ASSERT_TRUE(info.SaveProfile());
    };
    testing_support::World first_store;
    const auto data = first_store.data_dir;
    {
        MenuWorld m([&](engine::Engine& e) { banned(e); });
        const ClassPrifileInfo& p = m.Profile()->prifile_info;
        EXPECT_FALSE(p.ban);
        EXPECT_EQ(p.ban_min, 0);
        EXPECT_EQ(p.ban_time, 0);
        EXPECT_EQ(p.ban_count, 0);
        // Lifting the ban sets this marker. The last part of the test starts with it already set
        // and expects the opposite result.
        EXPECT_EQ(m.settings().get_int("ub3"), 1);
        EXPECT_TRUE(m.Find("MainMenu")->active_self());
        // The lifted ban is in the file: a fresh profile reads it.
        testing_support::World reader(1, m.world.data_dir);
        auto& info = reader->create_object("InfoSimple").add_component<sc_info_simple>();
        EXPECT_FALSE(info.prifile_info.ban);
        EXPECT_EQ(info.prifile_info.ban_count, 0);
    }
    // With the marker already set a new ban stays.
    MenuWorld again([&](engine::Engine& e) {
        // The same ban as before is written again, so the marker is the only difference between
        // the two starts.
        banned(e);
        e.settings().set_int("ub3", 1);
    });
    EXPECT_TRUE(again.Profile()->prifile_info.ban);
    EXPECT_EQ(again.Profile()->prifile_info.ban_count, 2);
}

TEST(MainMenuBans, APermanentBanStopsTheMenuAfterTheStartSteps) {
    // Two separate sources of a permanent ban: a settings key, and the profile file with
    // `ban_forever`. The second also carries the temporary flag, so lifting the one can be told
    // from keeping the other.
    const std::vector<std::function<void(engine::Engine&)>> bans = {
        [](engine::Engine& e) { e.settings().set_int("ban", 1); },
        [](engine::Engine& e) {
            testing_support::World writer(1, e.data().root());
            auto& info = writer->create_object("InfoSimple").add_component<sc_info_simple>();
            info.prifile_info.ban_forever = true;
            info.prifile_info.ban = true;
            ASSERT_TRUE(info.SaveProfile());
        },
    };
    for (std::size_t i = 0; i < bans.size(); ++i) {
        SCOPED_TRACE(i);
        MenuWorld m(bans[i]);
        // The menu object is switched off, yet the marker and the graphics default below are
        // present, so the start steps ran before the stop.
        EXPECT_FALSE(m.Find("MainMenu")->active_in_hierarchy());
        EXPECT_EQ(m.settings().get_int("ub3"), 1);
        EXPECT_TRUE(m.settings().has_key("graphics"));
        EXPECT_FALSE(m.Profile()->prifile_info.ban) << "the temporary ban is lifted all the same";
        if (i == 1) {
            EXPECT_TRUE(m.Profile()->prifile_info.ban_forever);
        }
        m.menu->Log("x", true);
        // 400 frames are about 6.7 s, longer than the five seconds a message lasts in a running
        // menu.
        m.world.step(400, 1.0f / 60);
        EXPECT_TRUE(m.menu->log_enabled) << "no message timer runs";
    }
}

TEST(MainMenuLanguage, TheDropDownOffersTheLanguagesWithTablesAndSwitches) {
    MenuWorld m;
    auto* drop = m.Find("MainMenu/LanguageDropDown")->get_component<gui_drop_down>();
    ASSERT_EQ(drop->names.size(), 11u);
    EXPECT_EQ(drop->names[8], "Deutsch");
    EXPECT_EQ(drop->select_index, 0);
    EXPECT_TRUE(m.Find("MainMenu/Canvas/Menu/L0")->active_self());
    // A player's choice is imitated by setting both the index and the pressed flag. The next frame
    // picks them up and switches the language.
    drop->select_index = 8;
    drop->down_pressed = true;
    m.world.step();
    auto* lang = m.Find("Language")->get_component<sc_language>();
    EXPECT_EQ(lang->language, 8);
    EXPECT_EQ(m.settings().get_int("language"), 8);
    EXPECT_TRUE(m.Find("MainMenu/Canvas/Menu/L8")->active_self());
    EXPECT_FALSE(m.Find("MainMenu/Canvas/Menu/L0")->active_self());
    // Thai has a name but no tables: refused, the language stays.
    lang->SetLanguage(11);
    // Both the live value and the stored key have to survive the refusal, or the next start would
    // come up in another language than the one on the screen.
    EXPECT_EQ(lang->language, 8);
    EXPECT_EQ(m.settings().get_int("language"), 8);
}

}  // namespace
