// The campaign's pause menu, its back-button size window and the localiser of
// immediate-mode windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/windows/gwn_language_elements.h"
#include "campaign/windows/gwn_menu.h"
#include "engine/engine.h"
#include "engine/settings.h"
#include "save/sc_info_simple.h"
#include "test_encounter_world.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"
#include "widgets/gui_new_button.h"

// Presses buttons by setting their `down_pressed` flag and stepping the world, then reads the open
// window, the settings and the scene objects. GameMenu puts the pause menu on window 0 and checks
// what its buttons do, including when the save slot is written. ControlLayout puts the size window
// on window 76 and follows one step value from the taps to the label, the button's scale and the
// stored setting. The last fixture runs the localiser by hand and checks which language source
// wins.
class GameMenu : public EncounterWorld {
protected:
    gwn_menu& menu = Win(0).add_component<gwn_menu>();
    std::vector<gui_button2*> buttons;

    GameMenu() {
        info.script_global_game = engine::handle_of(&game);
        // Buttons are pushed in order, so a position in `menu.button` is the number that Press and
        // the gwn_menu constants use.
        for (int i = 0; i < 5; ++i) {
            gui_button2& b = world->create_object("Button" + std::to_string(i)).add_component<gui_button2>();
            menu.button.push_back(engine::handle_of(&b));
            buttons.push_back(&b);
        }
        menu.script_windows = engine::handle_of(&windows);
        world.step();  // the map's first frame opens its own windows
        windows.Close();
        windows.script_info = engine::handle_of(&info);
        // While this flag is set, a save is refused, and the save cases would fail.
        info.load = false;
    }
    engine::GameObject& Win(int n) { return *windows.window[static_cast<std::size_t>(n)].window.get(); }
    // The flag is set after the menu opens and is handled within the single frame that follows, so
    // checks right after Press see the state of the press's own frame.
    void Press(int i) {
        windows.OpenWindow(EnumGWN::menu, true);
        buttons[static_cast<std::size_t>(i)]->down_pressed = true;
        world.step();
    }
};

TEST_F(GameMenu, ButtonEffects) {
    struct Case {
        const char* what;
        int button;
        int shown;             // the popup left open, -1 none
        bool fight_kept;       // "FightInfo" still there
        int load_level;        // the setting "LoadLevel", 99 untouched
        bool saved_at_once;    // the slot written on the press's frame
        bool saved_later;      // the slot written 0.1 s later
    };
    // Saving from the menu is delayed: the slot is missing right after the press and present eight
    // frames later. Leaving for the main menu removes the battle record and sets "LoadLevel" to
    // -1.
    const std::vector<Case> cases = {
        {"continue", gwn_menu::kContinue, -1, true, 99, false, false},
        {"save", gwn_menu::kSave, -1, true, 99, false, true},
        {"main menu", gwn_menu::kMainMenu, 0, false, -1, false, false},
        {"controls", gwn_menu::kControls, 76, true, 99, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 99 is a value none of these buttons stores, so reading it back means the setting was
        // left alone; the slot is deleted for the same reason.
        world->settings().set_int("LoadLevel", 99);
        world->settings().delete_key("gi_r");
        // Starts from a scale other than 1, so the main menu case does not begin at the value it
        // has to end with.
        world->set_time_scale(0.5f);
        Press(c.button);
        // `window_num` is 0 both when the menu is open and when nothing is, so the window's own
        // state decides: "continue" gives 0 with the menu hidden, read as -1, while "main menu"
        // gives 0 with it still showing.
        EXPECT_EQ(windows.window_num == 0 && !Win(0).active_self() ? -1 : windows.window_num, c.shown);
        EXPECT_EQ(world->find("FightInfo").get() != nullptr, c.fight_kept);
        EXPECT_EQ(world->settings().get_int("LoadLevel"), c.load_level);
        EXPECT_EQ(world->settings().has_key("gi_r"), c.saved_at_once);
        world.step(8);
        EXPECT_EQ(world->settings().has_key("gi_r"), c.saved_at_once || c.saved_later);
        if (c.button == gwn_menu::kMainMenu) {
            EXPECT_EQ(world->time().time_scale, 1) << "the next scene runs";
        }
        EXPECT_FALSE(world->quit_requested());
        // The main menu case destroys the record, but the next case expects to find one. The
        // fixture's `record` reference does not follow to this new object.
        if (!world->find("FightInfo")) {
            world->create_object("FightInfo").add_component<sc_fight_info>();
        }
    }
}

TEST_F(GameMenu, SaveAndQuitQuitsOnlyAfterASave) {
    info.load = true;  // a slot still loading refuses to be written
    Press(gwn_menu::kSaveAndQuit);
    EXPECT_FALSE(world->quit_requested()) << "a failed save must not lose the campaign";
    EXPECT_TRUE(windows.help);
    EXPECT_EQ(windows.help_simple_index, gwn_menu::kTextSaveFailed);
    EXPECT_TRUE(Win(0).active_self()) << "the menu stays";

    info.load = false;
    // With the slot removed first, finding it afterwards proves that this press wrote it.
    world->settings().delete_key("gi_r");
    Press(gwn_menu::kSaveAndQuit);
    EXPECT_TRUE(world->settings().has_key("gi_r"));
    EXPECT_TRUE(world->quit_requested());
}

class ControlLayout : public EncounterWorld {
protected:
    gwn_controll_settings& win = Win(76).add_component<gwn_controll_settings>();
    sc_info_simple& simple = world->create_object("InfoSimple").add_component<sc_info_simple>();
    gui_button2& back = world->create_object("Back").add_component<gui_button2>();
    gui_label& scale = world->create_object("Scale").add_component<gui_label>();
    gui_new_button& plus = world->create_object("Plus").add_component<gui_new_button>();
    gui_new_button& minus = world->create_object("Minus").add_component<gui_new_button>();

    ControlLayout() {
        win.script_windows = engine::handle_of(&windows);
        win.button_back = engine::handle_of(&back);
        win.lab_bb_sc = engine::handle_of(&scale);
        win.but_bb_scale_plus = engine::handle_of(&plus);
        win.but_bb_scale_minus = engine::handle_of(&minus);
        windows.language = engine::handle_of(&lang);
        // This step value is global, not part of the world, so a test must start from a known 0.
        run_controll_info.bb_scale = 0;
        world.step();  // the map's first frame opens its own windows
        windows.Close();
        windows.OpenWindow(EnumGWN::menu, true);
        windows.OpenWindow(EnumGWN::menu_controll, true);
        world.step();
    }
    // The global outlives the fixture; resetting it keeps the last step from leaking into the next
    // test.
    ~ControlLayout() override { run_controll_info.bb_scale = 0; }
    engine::GameObject& Win(int n) { return *windows.window[static_cast<std::size_t>(n)].window.get(); }
    // One frame per press, so that `times` taps count as separate presses; the extra frame at the
    // end lets the label and the button settle on the last step.
    void Tap(gui_new_button& b, int times) {
        for (int i = 0; i < times; ++i) {
            b.down_pressed = true;
            world.step();
        }
        world.step();
    }
};

TEST_F(ControlLayout, StepStopsAtBothEndsAndIsWrittenOnlyOnBack) {
    struct Case {
        gui_new_button* button;
        int taps;
        int step;
        const char* shown;
    };
    // The cases run on from one another: 0 + 3 gives 3, 3 + 9 stops at 5, 5 - 20 stops at -5 and
    // one more tap stays there. The label shows 1 plus a tenth per step, so -5 reads 0.5.
    const std::vector<Case> cases = {
        {&plus, 3, 3, " 1.3"}, {&plus, 9, 5, " 1.5"}, {&minus, 20, -5, " 0.5"}, {&minus, 1, -5, " 0.5"}};
    for (const Case& c : cases) {
        Tap(*c.button, c.taps);
        EXPECT_EQ(run_controll_info.bb_scale, c.step);
        EXPECT_TRUE(scale.text.ends_with(c.shown)) << scale.text;
        // Taps take effect on the button at once: step 3 gives a scale of 0.11 and step -5 gives
        // 0.03.
        EXPECT_NEAR(back.transform().local_scale().x, 0.08f + 0.01f * c.step, 1e-5);
        EXPECT_FALSE(world->settings().has_key("bb_sc")) << "nothing stored before Back";
    }
    back.down_pressed = true;
    world.step();
    EXPECT_EQ(world->settings().get_int("bb_sc"), -5);
    EXPECT_FALSE(Win(76).active_self()) << "Back leaves the window";
}

// The arguments are value, change, lowest and highest. 4 + 1 may reach the limit 5, 5 + 1 stays
// there, and the lower end behaves alike.
TEST(ControlValue, ChangeValueClamps) {
    EXPECT_EQ(gwn_controll_settings::ChangeValue(4, 1, -5, 5), 5);
    EXPECT_EQ(gwn_controll_settings::ChangeValue(5, 1, -5, 5), 5);
    EXPECT_EQ(gwn_controll_settings::ChangeValue(-5, -1, -5, 5), -5);
    EXPECT_EQ(gwn_controll_settings::ChangeValue(0, -1, -5, 5), -1);
}

class Localiser : public EncounterWorld {};

TEST_F(Localiser, LanguageComesFromTheCampaignManagerThenTheBattleManagerThenItsOwn) {
    sc_language& own = world->create_object("Own").add_component<sc_language>();
    sc_language& campaign = world->create_object("CampaignLanguage").add_component<sc_language>();
    // Two languages of one table: the index picks the player's.
    for (sc_language* l : {&own, &campaign}) {
        // The outer position is the language, the inner one the text: entry 0 is "Continue" in
        // language 0 and "Weiter" in language 1.
        l->game_menu.language = {ClassString{{"Continue"}}, ClassString{{"Weiter"}}};
    }
    own.language = 0;
    campaign.language = 1;
    windows.language = engine::handle_of(&campaign);
    gui_button2& button = world->create_object("B").add_component<gui_button2>();
    gui_label& label = world->create_object("L").add_component<gui_label>();
    gwn_language_elements& e = world->create_object("Loc").add_component<gwn_language_elements>();
    e.language = engine::handle_of(&own);
    ClassGuiLabel entry;
    entry.button = engine::handle_of(&button);
    entry.label = engine::handle_of(&label);
    entry.language_type = EnumLanguageType::game_menu;
    entry.language_index = 0;  // "Continue"
    ClassGuiLabel empty;  // no widget: nothing to write
    empty.language_type = EnumLanguageType::game_menu;
    ClassGuiLabel outside = entry;  // an index the table lacks keeps the text
    outside.language_index = 999;
    // The order matters: `outside` comes last and points to the same widgets as `entry`, so if it
    // wrote anything, it would replace the right text.
    e.label = {empty, entry, outside};

    e.Activate();
    EXPECT_EQ(button.text, "Continue") << "no manager: its own language";
    // Linking the manager before the second call makes its language, with index 1, win over the
    // component's own, although `e.language` was already set.
    e.script_windows = engine::handle_of(&windows);
    e.Activate();
    EXPECT_EQ(button.text, "Weiter");
    EXPECT_EQ(label.text, "Weiter");
    EXPECT_EQ(e.language.get(), &campaign) << "the manager's language is kept";
}
