// The campaign window manager: history and Back, pause per entry, the activation
// chain, bad window numbers, confirmations, the HUD buttons and the help panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/soldier/sc_body_screen.h"
#include "campaign/sc_global_build.h"
#include "campaign/sc_global_input.h"
#include "campaign/sc_global_move.h"
#include "campaign/sc_global_player.h"
#include "campaign/windows/gwn_help.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "test_encounter_world.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"
#include "window_table.h"

namespace {

// Older window scripts with their place in the activation chain.
class fake_script_a : public gwn_activate {
public:
    int runs = 0;
    // The lower rank is tried first, so this script loses to the one with rank 3 when both sit on
    // the same object.
    int rank() const override { return 7; }
    void Activate() override { ++runs; }
};
class fake_script_b : public gwn_activate {
public:
    int runs = 0;
    int rank() const override { return 3; }
    void Activate() override { ++runs; }
};

// Collects the names of a field list in order.
struct FieldNames {
    std::vector<std::string>& out;
    // Accepts a field of whatever type, keeps only its name and returns itself, so that calls can
    // be chained.
    template <class T>
    FieldNames& operator()(const char* n, T&) {
        out.push_back(n);
        return *this;
    }
};

}  // namespace

// Gives short access to the table's window objects. Opened reads the activation counter and
// dereferences the component, so it may be used only for windows that carry a counted_window.
class GlobalWindows : public EncounterWorld {
protected:
    engine::GameObject& Win(int n) { return *windows.window[static_cast<std::size_t>(n)].window.get(); }
    int Opened(int n) { return Win(n).get_component<counted_window>()->opened; }
};

TEST_F(GlobalWindows, HistoryAndBack) {
    struct Case {
        const char* what;
        std::vector<int> open;  // -1 Back, -2 Close
        std::vector<int> history;
        int shown;  // -1 none
    };
    // A window appears in the history once, at its latest place: 5, 13, 5 leaves {13, 5}, and Back
    // then drops 5 and shows 13. Window 0 is the exception: it empties the history and is not
    // entered itself, so Back from it finds nothing to return to.
    const std::vector<Case> cases = {
        {"one each", {5, 13}, {5, 13}, 13},
        {"reopening moves to the end", {5, 13, 5}, {13, 5}, 5},
        {"Back returns to the one before", {5, 13, 5, -1}, {13}, 13},
        {"the menu clears the history", {5, 13, 0}, {}, 0},
        {"Back from the menu closes all", {5, 13, 0, -1}, {}, -1},
        {"Back on the last closes all", {5, -1}, {}, -1},
        {"Close empties the history", {5, 13, -2}, {}, -1},
    };
    for (const Case& c : cases) {
        // The cases share one manager, so history and open window are cleared before the next
        // sequence.
        windows.history.clear();
        windows.Close();
        for (int n : c.open) {
            if (n == -1) {
                windows.Back();
            } else if (n == -2) {
                windows.Close();
            } else {
                windows.OpenWindow(n);
            }
        }
        EXPECT_EQ(windows.history, c.history) << c.what;
        // Goes through the whole table, so a window left open beside the expected one is caught
        // too.
        for (int i = 0; i < kGwnCount; ++i) {
            EXPECT_EQ(Win(i).active_self(), i == c.shown) << c.what << ": window " << i;
        }
        EXPECT_EQ(game.pause, c.shown >= 0) << c.what;
    }
    // The armour preview opens without history over the rewards; Back reopens the rewards.
    windows.Close();
    windows.OpenWindow(81);
    const int before = Opened(81);
    // Without a history entry for the preview, the last entry is still 81. Back must therefore
    // reopen that entry instead of dropping it, which raises the window's counter by one.
    windows.OpenWindow(EnumGWN::armor_preview, false);
    EXPECT_EQ(windows.history, std::vector<int>{81});
    windows.Back();
    EXPECT_EQ(windows.history, std::vector<int>{81});
    EXPECT_TRUE(Win(81).active_self());
    EXPECT_EQ(Opened(81), before + 1) << "activated again";
    windows.Close();
    // 0 is also the number of the menu, so `window_num` alone does not tell an open menu from no
    // window; `active_self` does.
    EXPECT_EQ(windows.window_num, 0);
}

TEST_F(GlobalWindows, TimeScaleAndPanelsFollowTheEntry) {
    engine::GameObject& hud = world->create_object("Hud");
    engine::GameObject& cam = world->create_object("Cam");
    engine::GameObject& empty = world->create_object("Empty");
    windows.input = hud.handle();
    windows.camera_transform = cam.handle();
    windows.empty_camera = empty.handle();
    // The table entry decides what happens around the window: `time` becomes the time scale,
    // `input` and `_camera` say whether the HUD and the map camera stay on, and `empty_camera`
    // switches the other camera on.
    ClassGWSit& still = windows.window[5];
    still.time = 0;
    still.input = still._camera = false;
    still.empty_camera = true;
    windows.OpenWindow(5);
    EXPECT_EQ(world->time().time_scale, 0.0f);
    EXPECT_TRUE(game.pause);
    EXPECT_FALSE(hud.active_self());
    EXPECT_FALSE(cam.active_self());
    EXPECT_TRUE(empty.active_self());
    windows.OpenWindow(13);  // time 1: paused, animations go on
    EXPECT_EQ(world->time().time_scale, 1.0f);
    // The game's pause flag and the engine's time scale are separate: with an entry time of 1 the
    // map is paused although the scale stays 1.
    EXPECT_TRUE(game.pause);
    EXPECT_TRUE(hud.active_self());
    windows.Close();
    EXPECT_FALSE(game.pause);
    EXPECT_EQ(world->time().time_scale, 1.0f);
    EXPECT_TRUE(cam.active_self());
    EXPECT_FALSE(empty.active_self());

    // A background window neither pauses the map nor closes the popup.
    windows.window_fon.resize(kGwnFonCount);
    engine::GameObject& camp = world->create_object("Camp");
    engine::GameObject& siege = world->create_object("Siege");
    windows.window_fon[1].window = camp.handle();
    windows.window_fon[6].window = siege.handle();
    windows.OpenWindow(13);
    windows.OpenWindowFon(EnumGWindowFon::camp);
    EXPECT_TRUE(Win(13).active_self());
    EXPECT_TRUE(camp.active_self());
    EXPECT_FALSE(siege.active_self());
    windows.OpenWindowFon(EnumGWindowFon::none);
    EXPECT_FALSE(camp.active_self());
    EXPECT_EQ(windows.current_window_fon, EnumGWindowFon::none);
}

TEST_F(GlobalWindows, ActivationTriesTheWindowBaseFirstThenTheRank) {
    engine::GameObject& both = world->create_object("Both");
    both.set_active(false);
    fake_script_a& a = both.add_component<fake_script_a>();
    fake_script_b& b = both.add_component<fake_script_b>();
    windows.window[30].window = both.handle();
    // A null result does not mean that nothing opened: the older script has run, but there is no
    // sc_window to return.
    EXPECT_EQ(windows.OpenWindow(30), nullptr) << "older scripts give no sc_window";
    EXPECT_EQ(b.runs, 1) << "rank 3 before rank 7";
    EXPECT_EQ(a.runs, 0);
    // Added to the same object after the first opening. From now on the sc_window is chosen before
    // the ranks are looked at, so neither older script runs again.
    counted_window& w = both.add_component<counted_window>();
    EXPECT_EQ(windows.OpenWindow(30), &w);
    EXPECT_EQ(w.opened, 1);
    EXPECT_EQ(b.runs, 1) << "sc_window wins";
    // Opening also hands the manager to the window, which it needs to reach back.
    EXPECT_EQ(w.script_global_windows.get(), &windows);
}

TEST_F(GlobalWindows, BadNumbersAndEmptyEntriesChangeNothing) {
    windows.window[40] = ClassGWSit();
    windows.OpenWindow(5);
    // One number below the table, two past its end and one entry without a window. All of them
    // must fail before window 5 is closed or the history touched.
    for (int n : {-1, 83, 1000, 40}) {
        engine::clear_log();
        EXPECT_EQ(windows.ActivateWindow(true, n, true), nullptr);
        EXPECT_EQ(windows.window_num, 5) << n;
        EXPECT_EQ(windows.history, std::vector<int>{5}) << n;
        EXPECT_TRUE(Win(5).active_self()) << n;
        // Exactly one line per attempt; the log is cleared at the top of the loop so that the
        // count covers this number only.
        EXPECT_EQ(engine::log_lines().size(), 1u) << n;
    }
    windows.Close();
    windows.ActivateWindow(true, 40, true);
    EXPECT_FALSE(game.pause) << "an empty entry never pauses the map with nothing shown";
    // A short table is padded; a background number outside its table shows nothing.
    windows.window.resize(10);
    windows.OpenWindow(9);
    EXPECT_EQ(windows.window.size(), static_cast<std::size_t>(kGwnCount));
    windows.OpenWindowFon(static_cast<EnumGWindowFon>(9));
    EXPECT_EQ(windows.current_window_fon, EnumGWindowFon::none);
    // A template that does not load is logged once.
    windows.window[41].window = {};
    windows.window[41].window_ui.path = "templates/no_such_window.json";
    // Counts only lines that mention the template, so other messages do not disturb the
    // comparison.
    const auto lines = [] {
        int n = 0;
        for (const std::string& l : engine::log_lines()) {
            n += l.find("no_such_window") != std::string::npos ? 1 : 0;
        }
        return n;
    };
    engine::clear_log();
    windows.OpenWindow(41);
    // The first failure may log more than one line, so the second attempt is compared with this
    // count and not with 1.
    const int first = lines();
    EXPECT_GE(first, 1);
    windows.OpenWindow(41);
    EXPECT_EQ(lines(), first) << "a second try says nothing new";
    EXPECT_NE(windows.window_num, 41);
}

TEST_F(GlobalWindows, FieldsKeepTheirDeclaredDefaults) {
    // A component that nothing has set up, so that the values read here are the declared defaults.
    global_windows& fresh = world->create_object("Fresh").add_component<global_windows>();
    EXPECT_EQ(fresh.level, 3);
    EXPECT_EQ(fresh.back_level, -1);
    EXPECT_EQ(fresh.current_icon_difficulty, -1);
    EXPECT_EQ(fresh.rate_key, "rate1");
    std::vector<std::string> names;
    FieldNames visit{names};
    fresh.fields(visit);
    // The first twelve names visited are left out, and the list checked starts at "window".
    // Adding, removing or moving a field shifts the count and the positions below, and these
    // numbers then have to change with it.
    const std::vector<std::string> own(names.begin() + 12, names.end());
    ASSERT_EQ(own.size(), 77u);
    EXPECT_EQ(own.front(), "window");
    EXPECT_EQ(own[21], "back_level");
    EXPECT_EQ(own[45], "level");
    EXPECT_EQ(own.back(), "rate_key");
}

class Confirmations : public GlobalWindows {
protected:
    sc_global_player& control = world->create_object("Control").add_component<sc_global_player>();
    sc_global_unit& me = AddPlayer();
    // Built on the object of `me`, which must therefore be declared first: members are initialised
    // in the order of their declaration.
    sc_global_move& move = me.object().add_component<sc_global_move>();

    Confirmations() {
        windows.script_info = engine::handle_of(&info);
        windows.script_player = engine::handle_of(&control);
        control.player = me.object().handle();
        game.script_unit_move = engine::handle_of(&move);
        // Despite its name, this handle takes the player's map unit, while `windows.script_player`
        // takes the sc_global_player component.
        info.script_global_player = engine::handle_of(&me);
        info.current_mod.all_clans = {0, 1, 2, 3};
        info.global_unit[0].clan = 0;
        info.clan[0].unit = {0};
    }
    // Stands for the player's OK: the action number and the flag are set, and one frame lets the
    // manager act. For the actions it handles itself, it then clears both.
    void Confirm(int action) {
        windows.apply_index = action;
        windows.apply = true;
        world.step();
    }
};

TEST_F(Confirmations, ActionsOnOk) {
    struct Case {
        int action;
        int king_before, king_after;
        int help_after;  // -1 no notice
    };
    // Actions 4 and 6 raise the army's `king` from 0 to 1 or 2 and show a notice in window 12; 5
    // and 7 take it back to 0 without one.
    for (const Case& c : std::vector<Case>{{4, 0, 1, 11}, {6, 0, 2, 20}, {5, 1, 0, -1}, {7, 2, 0, -1}}) {
        info.global_unit[0].king = c.king_before;
        // Cleared before the action, so that a notice from the previous case cannot pass for this
        // one.
        windows.help_index = -1;
        windows.window_num = -1;
        // Filled again for every case, because action 5 sets both tributes to 0.
        info.clan[2].tribute = 5;
        info.clan[2].tribute_my = 6;
        Confirm(c.action);
        EXPECT_EQ(info.global_unit[0].king, c.king_after) << c.action;
        EXPECT_FALSE(windows.apply) << c.action;
        EXPECT_EQ(windows.apply_index, 0) << c.action;
        if (c.help_after >= 0) {
            EXPECT_EQ(windows.help_index, c.help_after) << c.action;
            EXPECT_EQ(windows.window_num, 12) << c.action;
        }
        if (c.action == 5) {
            EXPECT_EQ(info.clan[2].tribute, 0) << "tributes reset on abdication";
            EXPECT_EQ(info.clan[2].tribute_my, 0);
        }
    }
    // Apply indexes other than 4 to 9 belong to the windows that asked.
    Confirm(1);
    EXPECT_TRUE(windows.apply);
    EXPECT_EQ(windows.apply_index, 1);
}

TEST_F(Confirmations, SiegeCampAndWaitingInside) {
    sc_global_unit& castle = Add(1, 1, {10, 0, 0});
    sc_global_build& build = *castle.script_build;
    build.status = EnumBuildStatus::Siege;
    // The castle is already besieged by clan 2, so making camp must join in without replacing the
    // besieger.
    build.siege.clan = 2;
    windows.global_unit_1 = engine::handle_of(&castle);
    // Gives the history an entry, so that finding it empty afterwards shows that the action closed
    // the windows.
    windows.OpenWindow(9);
    Confirm(8);
    EXPECT_EQ(build.siege.clan, 2) << "a running siege stays as it is";
    EXPECT_TRUE(move.camp);
    EXPECT_TRUE(windows.history.empty());
    EXPECT_EQ(windows.current_window_fon, EnumGWindowFon::siege);
    EXPECT_EQ(windows.apply_index, 0);
    windows.SiegeCampFalse();
    EXPECT_FALSE(move.camp);

    Confirm(9);
    // The castle's `friend_` list is where an army inside a building is kept, the same list that
    // Shelter fills.
    EXPECT_EQ(castle.friend_.size(), 1u) << "the player's army waits inside";
}

TEST_F(Confirmations, MessageWindowButtonsResetBackLevel) {
    engine::GameObject& o = Win(9);
    gwn_help& help = o.add_component<gwn_help>();
    gui_button2& ok = world->create_object("Ok").add_component<gui_button2>();
    gui_button2& back = world->create_object("Back").add_component<gui_button2>();
    help.button_ok = engine::handle_of(&ok);
    help.button_back = engine::handle_of(&back);
    help.script_windows = engine::handle_of(&windows);
    help.language = engine::handle_of(&lang);
    // The town menu asks with a back_level, the player says Back: no later OK may reopen it.
    windows.OpenWindow(8);
    // Back must do two things: return to window 8 through the history and set `back_level` to -1,
    // so that the next question starts without it.
    windows.back_level = 8;
    windows.apply_index = 1;
    windows.OpenWindow(9);
    back.down_pressed = true;
    world.step();
    EXPECT_EQ(windows.back_level, -1);
    EXPECT_EQ(windows.window_num, 8);
    // A later question without back_level closes everything on OK.
    windows.apply_index = 2;  // acted on by the window that asked
    windows.help_text_1 = " 5";
    windows.OpenWindow(9);
    // The history still holds window 8 here. With `back_level` at -1, OK must empty it and also
    // clear the text that was passed in.
    ok.down_pressed = true;
    world.step();
    EXPECT_TRUE(windows.history.empty()) << "no stale town menu";
    EXPECT_TRUE(windows.help_text_1.empty());
    // OK with a back_level reopens it once.
    windows.apply = false;
    // Window 15 has not been opened before, so only `back_level` can lead there. It is reset when
    // used, which limits the return to a single OK.
    windows.back_level = 15;
    windows.OpenWindow(9);
    ok.down_pressed = true;
    world.step();
    EXPECT_EQ(windows.window_num, 15);
    EXPECT_EQ(windows.back_level, -1);
}

TEST_F(Confirmations, KingButton) {
    struct Case {
        const char* what;
        int king, fame, respect, lords, support, owns;
        int window, help;
        std::string number;
    };
    // The first unmet demand is reported, with the number needed: 150 fame, then 100 respect, then
    // support. Support depends on the clan's size: 3 lords need 30, so 29 fails and 30 passes,
    // while 150 lords need 1000. A `king` other than 0 skips these demands and is judged by the
    // buildings owned.
    const std::vector<Case> cases = {
        {"too little fame", 0, 10, 500, 1, 0, 0, 12, 7, " 150"},
        {"too little respect", 0, 500, 10, 1, 0, 0, 12, 8, " 100"},
        {"too little support", 0, 500, 500, 3, 29, 0, 12, 18, " 30"},
        {"a large clan needs 1000", 0, 500, 500, 150, 999, 0, 12, 18, " 1000"},
        {"enough support asks", 0, 500, 500, 3, 30, 0, 9, 19, ""},
        {"a king without buildings", 1, 0, 0, 0, 0, 0, 12, 6, ""},
        {"a warlord with a town", 2, 0, 0, 0, 0, 1, 29, -1, ""},
    };
    for (const Case& c : cases) {
        info.global_unit[0].king = c.king;
        info.fame = c.fame;
        info.respect = c.respect;
        // Only the length of the list matters here, so its entries are filled with the same index.
        info.clan[0].unit.assign(static_cast<std::size_t>(c.lords), 0);
        info.lord_support = c.support;
        info.clan[0].building.assign(static_cast<std::size_t>(c.owns), 1);
        // Texts and numbers of the previous case are cleared, because a row that sets none expects
        // to find -1, an empty text and 0.
        windows.help_index = -1;
        windows.help_text_1.clear();
        windows.apply_index = 0;
        windows.Button(7);
        EXPECT_EQ(windows.window_num, c.window) << c.what;
        EXPECT_EQ(windows.help_index, c.help) << c.what;
        EXPECT_EQ(windows.help_text_1, c.number) << c.what;
        // Window 9 asks for confirmation and carries action 6, the one that sets `king` to 2 on
        // OK. The other outcomes must leave no action waiting.
        EXPECT_EQ(windows.apply_index, c.window == 9 ? 6 : 0) << c.what;
    }
}

TEST_F(Confirmations, HudButtons) {
    // With an empty task text the button shows notice 24; with a text it shows 23 and passes the
    // text on in `help_text_0`.
    windows.Button(8);
    EXPECT_EQ(windows.help_index, 24) << "no tasks";
    EXPECT_EQ(windows.window_num, 12);
    info.save_info.task_info = "Take the mill";
    windows.Button(8);
    EXPECT_EQ(windows.help_index, 23);
    EXPECT_EQ(windows.help_text_0, "Take the mill");
    const std::vector<std::pair<int, int>> opens = {{0, 0}, {1, 1}, {2, 72}, {3, 63}, {4, 75}, {5, 36}, {9, 3}};
    for (auto [button, window] : opens) {
        // Set to true before the press, so that the check shows button 4 as the only one of these
        // that clears it.
        windows.shop_sale = true;
        windows.Button(button);
        EXPECT_EQ(windows.window_num, window) << button;
        EXPECT_EQ(windows.shop_sale, button != 4) << button;
    }
    windows.Button(2);
    EXPECT_EQ(windows.global_unit, 0) << "the squad menu shows the player's army";
    windows.Button(11);
    // 72 is left from button 2 above, so an unknown number neither opens nor closes a window.
    EXPECT_EQ(windows.window_num, 72) << "other numbers do nothing";
}

TEST_F(Confirmations, HelpPanel) {
    engine::GameObject& panel = world->create_object("HelpSimple");
    windows.help_simple = panel.handle();
    panel.set_active(false);
    // Texts and symbols come in pairs: "{0}" is replaced by "5", but the second text is empty, so
    // "{1}" stays in the sentence.
    windows.Help("Pay {0} for {1}", "5", "{0}", "", "{1}");
    EXPECT_EQ(windows.help_simple_text, "Pay 5 for {1}") << "an empty second text leaves its symbol";
    EXPECT_TRUE(windows.help);
    EXPECT_TRUE(panel.active_self());
    // The numbered form clears the text of the previous call, so that the old sentence is not
    // shown with the new number.
    windows.Help(4);
    EXPECT_EQ(windows.help_simple_index, 4);
    EXPECT_TRUE(windows.help_simple_text.empty());
    // Added only now: closing the panel after a while is this component's work, and the checks
    // above need the panel to stay open.
    gwn_help_simple& s = panel.add_component<gwn_help_simple>();
    s.script_windows = engine::handle_of(&windows);
    s.language = engine::handle_of(&lang);
    world.step(200);
    EXPECT_FALSE(windows.help) << "the panel closes by itself";
    EXPECT_FALSE(panel.active_self());
    EXPECT_EQ(windows.help_simple_index, 0);
}

TEST_F(Confirmations, LoadLevelLeavesThroughTheLoadingScreen) {
    bool loading = false;
    // The scene function captures a local variable by reference, so it may run only while this
    // test is running.
    world->register_scene("Loading", [&](engine::Engine&) { loading = true; });
    windows.OpenWindow(5);  // a paused map: the next scene must not start frozen
    world->set_time_scale(0);
    // The wanted level goes into the settings, and the scene that opens is "Loading" rather than
    // the level itself. The time scale must be back at 1, since it would otherwise stay at 0 in
    // the new scene.
    windows.LoadLevel(3);
    world.step();
    EXPECT_TRUE(loading);
    EXPECT_EQ(world->scene_name(), "Loading");
    EXPECT_EQ(world->time().time_scale, 1.0f);
    EXPECT_EQ(world->settings().get_int("LoadLevel"), 3);
    EXPECT_EQ(world->settings().get_int("game_mod"), 0);
}

TEST_F(Confirmations, TheTaskMarkerFollowsTheTaskText) {
    sc_global_input& panel = world->create_object("Input").add_component<sc_global_input>();
    engine::GameObject& marker = world->create_object("Marker");
    panel.rect_transform_task = engine::handle_of(&marker.add_component<engine::RectTransform>());
    windows.global_input = engine::handle_of(&panel);
    windows.CheckTask();
    EXPECT_FALSE(marker.active_self()) << "no task";
    info.save_info.task_info = "Take the mill";
    // LoadTask and ResetTask refresh the marker themselves; only the first check above calls
    // CheckTask by hand.
    game.LoadTask();
    EXPECT_TRUE(marker.active_self()) << "a loaded task shows it";
    game.ResetTask();
    EXPECT_FALSE(marker.active_self()) << "a reset task hides it";
    EXPECT_TRUE(info.save_info.task_info.empty());
    // With the panel's handle empty, CheckTask must leave the marker as it was: hidden, although
    // there is a task text again.
    windows.global_input = {};
    info.save_info.task_info = "Again";
    windows.CheckTask();  // no panel: nothing to show, nothing breaks
    EXPECT_FALSE(marker.active_self());
}

TEST_F(Confirmations, AWindowThatStopsTimeClosesTheUnitPreview) {
    engine::GameObject& stage = world->create_object("BodyScreen");
    sc_body_screen& preview = stage.add_component<sc_body_screen>();
    engine::GameObject& controls = world->create_object("StageButtons");
    // The buttons are a separate object, so closing the preview has to hide them as well.
    preview.buttons = controls.handle();
    windows.body_screen = engine::handle_of(&preview);
    preview.Activate(true, 1, 0, 0, 0);
    windows.window[13].time = 1;
    windows.OpenWindow(13);
    EXPECT_TRUE(preview.activate) << "time 1 keeps the preview running";
    // The entry's time makes the difference: window 13 with 1 leaves the preview open, window 5
    // with 0 closes it.
    windows.window[5].time = 0;
    windows.OpenWindow(5);
    EXPECT_FALSE(preview.activate);
    EXPECT_FALSE(controls.active_self());
    windows.body_screen = {};
    // Window 13 comes first so that window 5 is opened anew and the change to time 0 happens
    // again, now with an empty preview handle.
    windows.OpenWindow(13);
    windows.OpenWindow(5);  // no preview in the scene
    EXPECT_TRUE(game.pause);
}
