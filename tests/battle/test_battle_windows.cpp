// The battle window manager: its table and pause state, the HUD buttons, the help
// box and the stored control layout; the loss windows over a "FightInfo" record and
// the winner window's ranking and rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/scene/in_joystick.h"
#include "battle/scene/sc_fight.h"
#include "widgets/gui_attack_area.h"
#include "battle/windows/win_button_opt.h"
#include "battle/windows/win_fight_loss.h"
#include "battle/windows/win_help_aply.h"
#include "battle/windows/win_winner.h"
#include "battle_world.h"
#include "campaign/sc_fight_info.h"
#include "engine/audio.h"
#include "engine/canvas.h"
#include "engine/settings.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_button_fire.h"
#include "widgets/gui_label.h"
#include "widgets/gui_list_loss.h"
#include "widgets/gui_text.h"
#include "widgets/gui_units_info.h"

namespace {

using battle_testing::BattleScene;

// The enum value doubles as the row index, which holds because the tables below keep each row at
// the position of its own window value.
constexpr std::size_t Row(EnumWindow w) {
    return static_cast<std::size_t>(w);
}

// A battle scene whose manager holds a full table: row 0 resumes play, every other
// row pauses with the time stopped and the HUD hidden, and has an object of its own.
struct Table {
    // The world is declared first because the scene is built from it, and members are constructed
    // in order and destroyed in reverse.
    testing_support::World w;
    BattleScene scene{*w};
    windows* m = nullptr;

    // The whole table is filled before the scene starts, so the manager starts with complete rows.
    // The manager itself belongs to the world, and `m` merely points at it.
    Table() {
        m = w->find("Windows")->get_component<windows>();
        m->window.resize(kBattleWindowCount);
        for (std::size_t i = 0; i < m->window.size(); ++i) {
            ClassWindow& row = m->window[i];
            row.name = static_cast<EnumWindow>(i);
            // Row 0 is the closed state. It gets no object, so its handle stays empty and code
            // that walks the table has to test the handle before using it.
            if (i == 0) {
                row.pause = false;
                row.time = 1;
                row._camera = row.camera_controll = row.input = true;
                continue;
            }
            row.pause = true;
            row.time = 0;
            row._camera = true;
            row.camera_controll = row.input = false;
            engine::GameObject& o = w->create_object("Row" + std::to_string(i));
            // The object starts hidden, so whatever Shown() counts later was made visible by the
            // manager.
            o.set_active(false);
            row.window = o.handle();
        }
        scene.input->ui_but_menu =
            engine::handle_of(&w->create_object("Menu", &scene.input->object()).add_component<gui_convas_button>());
        // The stored key has to be there before Start: this table gives the button_opt row an
        // object, and without the key the first-run check could open the editor in the middle of a
        // test.
        w->settings().set_int("open_button_opt", 1);  // no editor opening by itself
        scene.Start(w);
    }

    // Not for EnumWindow::none: row 0 has no object here, and this dereferences the handle
    // unchecked.
    engine::GameObject& Object(EnumWindow r) { return *m->window[Row(r)].window; }
    // Counts the rows' own active flags. Rows without an object count as hidden, so the same walk
    // also works on a table that was cut short.
    int Shown() const {
        int n = 0;
        for (const ClassWindow& row : m->window) {
            n += row.window && row.window->active_self() ? 1 : 0;
        }
        return n;
    }
};

// Applying a row is checked in both directions: the menu row pauses the game, sets the time scale
// to 0 and hides the HUD, and row 0 has to undo all three, not just hide the window.
TEST(BattleWindowTable, ClosingHidesEveryRowAndAppliesRowZero) {
    Table t;
    t.m->ActivateWindow(EnumWindow::menu);
    EXPECT_TRUE(t.Object(EnumWindow::menu).active_self());
    EXPECT_EQ(t.Shown(), 1);
    EXPECT_TRUE(t.scene.game->pause);
    EXPECT_EQ(t.w->time().time_scale, 0);
    EXPECT_FALSE(t.scene.input->object().active_self()) << "the HUD follows the row";

    t.m->ActivateWindow(EnumWindow::none);
    EXPECT_EQ(t.Shown(), 0);
    EXPECT_EQ(t.m->current_window, EnumWindow::none);
    EXPECT_FALSE(t.scene.game->pause);
    EXPECT_EQ(t.w->time().time_scale, 1);
    EXPECT_TRUE(t.scene.input->object().active_self());
}

TEST(BattleWindowTable, AValueOutsideTheTableOrAShortTableClosesEverything) {
    const struct {
        int value;
        // The cases are one past the last index (13 rows end at 12), a negative value, which would
        // become a huge index once cast to an unsigned type, and a real window whose row has been
        // cut away.
        std::size_t rows;
    } cases[] = {{13, 13}, {-1, 13}, {static_cast<int>(EnumWindow::menu), 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Table t;
        // A valid window is open and the game paused before the bad value arrives, so the checks
        // below prove that the manager really closes and resumes rather than merely ignoring the
        // call.
        t.m->ActivateWindow(EnumWindow::level);
        t.m->window.resize(c.rows);
        t.m->ActivateWindow(static_cast<EnumWindow>(c.value));
        EXPECT_EQ(t.m->current_window, EnumWindow::none);
        EXPECT_EQ(t.Shown(), 0);
        EXPECT_FALSE(t.scene.game->pause);
        EXPECT_EQ(t.w->time().time_scale, 1);
    }
}

// Several buttons may go down in the same frame, and one window may open. The menu wins over the
// list, and the list wins over the chat.
TEST(BattleWindowTable, MenuListAndChatPressedInOneFrameOpenOnlyTheMenu) {
    Table t;
    for (auto* b : {t.scene.input->ui_but_menu.get(), t.scene.input->ui_but_list.get(),
                    t.scene.input->ui_but_chat.get()}) {
        b->down_pressed = true;
    }
    t.w.step();
    EXPECT_EQ(t.m->current_window, EnumWindow::menu);
    EXPECT_EQ(t.Shown(), 1);

    t.m->ActivateWindow(EnumWindow::none);
    // Chat is set before the list on purpose: the list still wins, so the result depends on the
    // manager's priority and not on which button was pressed first.
    t.scene.input->ui_but_chat->down_pressed = true;
    t.scene.input->ui_but_list->down_pressed = true;
    t.w.step();
    EXPECT_EQ(t.m->current_window, EnumWindow::player_list);
}

TEST(BattleWindowTable, TheLayoutEditorIsLeftBeforeAnyWindowOpensAndReopensWhenCurrent) {
    Table t;
    // The editor component is added to the row's existing object, so the manager has to find it
    // there when it opens or leaves the row.
    auto& editor = t.Object(EnumWindow::button_opt).add_component<win_button_opt>();
    t.m->ActivateWindow(EnumWindow::button_opt);
    EXPECT_TRUE(editor.editing);
    t.m->ActivateWindow(EnumWindow::menu);
    EXPECT_FALSE(editor.editing);
    t.m->ActivateWindow(EnumWindow::button_opt);
    // The second call hits the row that is already current. The editor has to be left first and
    // entered afterwards; in the opposite order `editing` would end up false.
    t.m->ActivateWindow(EnumWindow::button_opt);
    EXPECT_TRUE(editor.editing) << "left and opened again";
}

TEST(BattleHelpBox, StaysThreeSecondsFromASecondCall) {
    Table t;
    engine::GameObject& box = t.w->create_object("HelpBox");
    // The manager is handed the box alone, so it has to reach the text through this child.
    gui_text& info = t.w->create_object("info", &box).add_component<gui_text>();
    box.set_active(false);
    t.m->help_box = box.handle();
    t.m->OpenHelpBox("first");
    t.w.step(120);  // 2 s
    t.m->OpenHelpBox("second");
    // At 60 frames a second this is 4.5 s after the first call, which by itself would have hidden
    // the box at 3 s. The box is still open because the second call started the three seconds
    // again.
    t.w.step(150);  // 2.5 s
    EXPECT_TRUE(box.active_self());
    EXPECT_EQ(info.text, "second");
    // 36 frames are 0.6 s, so 3.1 s have passed since the second call. The timer has to stop at
    // exactly 0, not run on below it.
    t.w.step(36);
    EXPECT_FALSE(box.active_self());
    EXPECT_EQ(t.m->help_box_timer, 0);
}

// The HUD's movable controls: a canvas button with its anchors and a plain one with
// its local position, the fire button, the swipe area and the joystick.
struct Layout : Table {
    engine::RectTransform* canvas = nullptr;
    engine::GameObject* plain = nullptr;
    engine::GameObject* fire = nullptr;
    gui_attack_area* area = nullptr;

    // The base constructor has already started the scene when this body runs, so the controls are
    // attached to a running HUD and each test calls LoadButtonOpt itself to apply stored places.
    Layout() {
        sc_input& hud = *scene.input;
        engine::GameObject& attack = w->create_object("Attack", &hud.object());
        canvas = &attack.add_component<engine::RectTransform>();
        // Both anchors share one point, so the button has a single place on the screen, given as
        // fractions from 0 to 1.
        canvas->anchor_min = canvas->anchor_max = {0.8f, 0.2f};
        plain = &w->create_object("Jump", &hud.object());
        plain->transform().set_local_position({5, 6, 0});
        // The object names matter: "Attack" and "Jump" become part of the settings keys under
        // which their places are stored.
        hud.opt_button = {attack.handle(), plain->handle()};
        fire = &w->create_object("Fire", &hud.object());
        hud.but_fire = engine::handle_of(&fire->add_component<gui_button_fire>());
        area = &w->create_object("Swipe", &hud.object()).add_component<gui_attack_area>();
        hud.attack_area = engine::handle_of(area);
        hud.joystick = engine::handle_of(&w->create_object("Stick", &hud.object()).add_component<in_joystick>());
        // This number is the prefix of the stored keys. It has to match the "2" that Save()
        // writes, or LoadButtonOpt would look under other keys and find nothing.
        m->button_save_version = 2;
    }

    // Writes a place the way the manager reads it. For "Attack" the keys are "2Attackpos_x",
    // "2Attackpos_y" and "2button_Attack"; the last one marks the place as saved, and without it
    // the coordinates are ignored.
    void Save(const std::string& button, float x, float y, bool flag) {
        engine::Settings& s = w->settings();
        s.set_float("2" + button + "pos_x", x);
        s.set_float("2" + button + "pos_y", y);
        if (flag) {
            s.set_int("2button_" + button, 1);
        }
    }
};

// Canvas anchors are limited to the range 0 to 1 on each axis, so a stored (1.5, -2) becomes (1,
// 0). A plain button's local position is not an anchor and is taken as stored: (3, 4) with z left
// at 0.
TEST(BattleControlLayout, SavedPlacesNeedTheirFlagAndCanvasAnchorsStayOnTheScreen) {
    const struct {
        const char* name;
        float x, y;
        bool flag;
        engine::Vec2 anchor;
    } cases[] = {{"flag missing", 0.3f, 0.4f, false, {0.8f, 0.2f}},
                 {"saved place", 0.3f, 0.4f, true, {0.3f, 0.4f}},
                 {"off the screen", 1.5f, -2.0f, true, {1.0f, 0.0f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Layout l;
        l.Save("Attack", c.x, c.y, c.flag);
        l.Save("Jump", 3, 4, c.flag);
        l.m->LoadButtonOpt();
        EXPECT_EQ(l.canvas->anchor_min, c.anchor);
        EXPECT_EQ(l.canvas->anchor_max, c.anchor);
        EXPECT_EQ(l.plain->transform().local_position(), c.flag ? engine::Vec3(3, 4, 0) : engine::Vec3(5, 6, 0));
        // The default has to come back even after a stored place was applied, so the scene places
        // must be kept apart from the current ones.
        l.m->DefaultButtonOpt();
        EXPECT_EQ(l.canvas->anchor_min, engine::Vec2(0.8f, 0.2f)) << "the scene place, captured at start";
        EXPECT_EQ(l.plain->transform().local_position(), engine::Vec3(5, 6, 0));
    }
}

// A `but_attack` of 1 shows the fire button and 0 the swipe area, never both. The swipe help is
// drawn while `fire_help` has not been stored.
TEST(BattleControlLayout, TheAttackControlFollowsItsKeys) {
    const struct {
        const char* name;
        int but_attack;  // -1: missing
        int fire_help;   // -1: missing
        bool fire_shown, area_shown, help;
    } cases[] = {{"first start", -1, -1, true, false, false},
                 {"swipe, help seen", 0, 1, false, true, false},
                 {"swipe, help not seen", 0, -1, false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Layout l;
        engine::Settings& s = l.w->settings();
        // Setup may already have stored these keys, and the -1 cases need them to be truly
        // missing.
        s.delete_key("but_attack");
        s.delete_key("joystick_static");
        if (c.but_attack >= 0) {
            s.set_int("but_attack", c.but_attack);
        }
        if (c.fire_help >= 0) {
            s.set_int("fire_help", c.fire_help);
        }
        l.m->LoadButtonOpt();
        EXPECT_EQ(l.fire->active_self(), c.fire_shown);
        EXPECT_EQ(l.area->object().active_self(), c.area_shown);
        EXPECT_EQ(l.area->draw_help, c.help);
        // The fallback of -1 exposes a key that was never written. A missing `but_attack` has to
        // be stored as 1, while an existing 0 must survive the load.
        EXPECT_EQ(s.get_int("but_attack", -1), c.but_attack >= 0 ? c.but_attack : 1);
        EXPECT_EQ(s.get_int("joystick_static", -1), 1);
        EXPECT_TRUE(l.scene.input->joystick->statical);
    }
}

// Resetting removes both coordinates and the flag of each listed button. A flag left behind would
// make the next load apply a place that no longer has coordinates.
TEST(BattleControlLayout, ResetForgetsTheThreeKeysOfEveryButtonAndYesReturnsTheFireButton) {
    Layout l;
    l.Save("Attack", 0.3f, 0.4f, true);
    l.Save("Jump", 1, 2, true);
    l.m->ResetSaveButton();
    engine::Settings& s = l.w->settings();
    for (const char* key : {"2Attackpos_x", "2Attackpos_y", "2button_Attack", "2Jumppos_x", "2Jumppos_y", "2button_Jump"}) {
        EXPECT_FALSE(s.has_key(key)) << key;
    }
    // Switching to the swipe area first hides the fire button, so the answer below has something
    // to change. HelpFunction(1) must both swap the controls and store the choice.
    s.set_int("but_attack", 0);
    l.m->LoadButtonOpt();
    l.m->HelpFunction(1);
    EXPECT_TRUE(l.fire->active_self());
    EXPECT_FALSE(l.area->object().active_self());
    EXPECT_EQ(s.get_int("but_attack"), 1);
}

// The three scenes run one after another in one world and so share its settings. The first has no
// editor and must leave the key unwritten, the second opens the editor and writes it, and the
// third finds it and stays closed.
TEST(BattleControlLayout, TheEditorOpensByItselfOnlyInTheFirstSceneWithItAfterInstallation) {
    testing_support::World w;
    const struct {
        bool editor;
        EnumWindow expected;
    } scenes[] = {{false, EnumWindow::none}, {true, EnumWindow::button_opt}, {true, EnumWindow::none}};
    for (const auto& scene : scenes) {
        engine::GameObject& o = w->create_object("Windows");
        windows& m = o.add_component<windows>();
        m.window.resize(kBattleWindowCount);
        for (ClassWindow& row : m.window) {
            // A row's time becomes the world's time scale. With 1 in each row the clock keeps
            // running whichever row is applied, so the 40 frames below really pass.
            row.time = 1;
        }
        if (scene.editor) {
            m.window[Row(EnumWindow::button_opt)].window = w->create_object("Editor", &o).handle();
        }
        w.step(40);  // past the 0.5 s of the first-run check
        EXPECT_EQ(m.current_window, scene.expected);
        EXPECT_EQ(w->settings().has_key("open_button_opt"), scene.editor) << "kept for a scene with the editor";
        // The manager has to go before the next scene, or two would share the world. The editor is
        // its child and goes with it.
        w->destroy_immediate(&o);
    }
}

// ---- the loss windows --------------------------------------------------------------

struct LossWindow : Table {
    sc_fight* fight = nullptr;
    sc_fight_info* record = nullptr;
    win_fight_loss* loss = nullptr;

    // Fills the loss window's handles while its row is still hidden, so the first ActivateWindow
    // on it already finds the fight, the labels and both lists.
    LossWindow() {
        fight = &w->create_object("Fight").add_component<sc_fight>();
        // No handle to this record is passed to the window, which has to find it in the world by
        // itself.
        record = &w->create_object("FightInfo").add_component<sc_fight_info>();
        engine::GameObject& o = Object(EnumWindow::fight_loss);
        loss = &o.add_component<win_fight_loss>();
        loss->script_fight = engine::handle_of(fight);
        auto child = [&](const char* name) -> engine::GameObject& { return w->create_object(name, &o); };
        loss->button_exit = engine::handle_of(&child("Exit").add_component<gui_button2>());
        loss->button_fight = engine::handle_of(&child("Back").add_component<gui_button2>());
        loss->lab_loss_0 = engine::handle_of(&child("Loss0").add_component<gui_label>());
        loss->lab_loss_1 = engine::handle_of(&child("Loss1").add_component<gui_label>());
        loss->lab_winer = engine::handle_of(&child("Result").add_component<gui_label>());
        loss->list_loss_0 = engine::handle_of(&child("List0").add_component<gui_list_loss>());
        loss->list_loss_1 = engine::handle_of(&child("List1").add_component<gui_list_loss>());
    }

    // Side `side` lost `killed` and `wounded` soldiers of clan 1, type `type`.
    void Lose(int side, int killed, int wounded, int type = 1) {
        ClassGlobalTypeUnit g;
        g.clan = 1;
        g.type = type;
        auto& k = side == 0 ? fight->unit_loss.unit_0 : fight->unit_loss.unit_1;
        auto& h = side == 0 ? fight->unit_loss.wounded_unit_0 : fight->unit_loss.wounded_unit_1;
        k.insert(k.end(), static_cast<std::size_t>(killed), g);
        h.insert(h.end(), static_cast<std::size_t>(wounded), g);
    }
};

// From the first case to the second the player's killed and wounded grow from 6 + 2 = 8 to 8 + 2 =
// 10, and spirit falls from 4 to -2 while stamina stays at 35. With a zero in either army count
// stamina is 70, so a missing count must not be treated like a shared battle.
TEST(BattleLossWindow, LossesBecomeSpiritAndStaminaInTheFightRecord) {
    const struct {
        const char* name;
        int k0, w0, k1, w1, player, friends, spirit, stamina;
    } cases[] = {{"light losses", 6, 2, 10, 4, 20, 30, 4, 35},
                 {"ten lost", 8, 2, 10, 4, 20, 30, -2, 35},
                 {"alone", 6, 2, 10, 4, 20, 0, 4, 70},
                 {"no own army recorded", 6, 2, 10, 4, 0, 30, 4, 70}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LossWindow l;
        l.record->info.player_count = c.player;
        l.record->info.friend_count = c.friends;
        l.Lose(0, c.k0, c.w0);
        l.Lose(1, c.k1, c.w1);
        // Start counts far above the losses keep both armies standing, so no case here touches the
        // rule for a fallen army.
        l.fight->unit_start_count_0 = l.fight->unit_start_count_1 = 100;
        l.m->ActivateWindow(EnumWindow::fight_loss);
        EXPECT_EQ(l.record->info.spirit, c.spirit);
        EXPECT_EQ(l.record->info.stamina, c.stamina);
        EXPECT_EQ(l.loss->lab_loss_1->text_shadow,
                  " (" + std::to_string(c.k1) + "/" + std::to_string(c.w1) + ")");
        // Entry 0 of a list holds the killed and entry 1 the wounded, the same order as in the
        // caption: " (10/4)" is 10 killed and 4 wounded.
        EXPECT_EQ(l.loss->list_loss_1->units[0].GetCount(), c.k1);
        EXPECT_EQ(l.loss->list_loss_1->units[1].GetCount(), c.w1);
    }
}

TEST(BattleLossWindow, OpeningAgainCountsTheLossesAfreshAndBackReturnsToTheField) {
    LossWindow l;
    // Without start counts above the losses the button back to the field would be closed and the
    // last part of this test could not work.
    l.fight->unit_start_count_0 = l.fight->unit_start_count_1 = 100;
    l.Lose(1, 3, 1);
    l.m->ActivateWindow(EnumWindow::fight_loss);
    l.Lose(1, 1, 0, 2);
    // The second opening sees 3 + 1 = 4 killed of two types and still 1 wounded. If the lists were
    // added to instead of rebuilt, they would show 3 + 4 = 7 and 1 + 1 = 2.
    l.m->ActivateWindow(EnumWindow::fight_loss);
    EXPECT_EQ(l.loss->list_loss_1->units[0].GetCount(), 4);
    EXPECT_EQ(l.loss->list_loss_1->units[0].units.size(), 2u) << "two soldier kinds";
    EXPECT_EQ(l.loss->list_loss_1->units[1].GetCount(), 1);

    l.loss->button_fight->down_pressed = true;
    l.w.step();
    EXPECT_EQ(l.m->current_window, EnumWindow::none);
    EXPECT_FALSE(l.scene.game->pause);
}

// An army has fallen once killed and wounded together reach its start count. The enemy loses 3 + 1
// = 4 of 4 and the player 1 + 1 = 2 of 2, so equality is enough and the wounded count as well: the
// 3 killed alone would leave one enemy standing.
TEST(BattleLossWindow, BackStaysClosedOnceAWholeArmyFell) {
    const struct {
        const char* name;
        int start_0, start_1;
        bool back;
    } cases[] = {{"both armies stand", 10, 10, true}, {"the enemy fell", 10, 4, false}, {"the player's army fell", 2, 10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LossWindow l;
        l.Lose(0, 1, 1);
        l.Lose(1, 3, 1);
        l.fight->unit_start_count_0 = c.start_0;
        l.fight->unit_start_count_1 = c.start_1;
        l.m->ActivateWindow(EnumWindow::fight_loss);
        EXPECT_EQ(l.loss->button_fight->enabled(), c.back);
        EXPECT_EQ(l.loss->BackClosed(), !c.back);
    }
}

TEST(BattleLossWindow, ExitLeavesForTheCampaignMapThroughTheLoadingScreen) {
    LossWindow l;
    l.m->ActivateWindow(EnumWindow::fight_loss);
    // An old value is stored first, so the 0 below must have been written by the exit. The
    // fallback of -5 tells a missing key from a stored 0.
    l.w->settings().set_int("LoadLevel", 4);
    l.loss->button_exit->down_pressed = true;
    l.w.step();
    EXPECT_EQ(l.w->settings().get_int("LoadLevel", -5), 0);
    // The open row had set the time scale to 0. Leaving has to restore it, or the next scene would
    // begin with its time stopped.
    EXPECT_EQ(l.w->time().time_scale, 1);
}

TEST(BattleLossList, AnEmptyGroupShowsItsHeadingWithZeroAndNoTextWithoutLanguage) {
    testing_support::World w;
    gui_list_loss& list = w->create_object("List").add_component<gui_list_loss>();
    list.units.assign(2, ClassGlobalTypeUnitSimpleArray());
    // These are indexes into the language table's texts, which is why the table below is resized
    // to 118: index 117 is then its last entry.
    list.lang_index = {116, 117};
    // The same soldier added twice counts as two, which gives the "(2)" in the second heading.
    list.units[1].Add(1, 2);
    list.units[1].Add(1, 2);
    EXPECT_EQ(list.Heading(0), " (0)") << "counts only: every text comes from the tables";
    sc_language& l = w->create_object("Language").add_component<sc_language>();
    l.language = 0;
    l.gwn_other.language.assign(1, ClassString{});
    l.gwn_other.language[0].text.resize(118);
    l.gwn_other.language[0].text[116] = "Killed";
    l.gwn_other.language[0].text[117] = "Wounded";
    list.language = engine::handle_of(&l);
    EXPECT_EQ(list.Heading(0), "Killed (0)");
    EXPECT_EQ(list.Heading(1), "Wounded (2)");
}

// ---- the winner window -------------------------------------------------------------

struct Winner : Table {
    win_winner* win = nullptr;
    engine::AudioSource* audio = nullptr;

    Winner() {
        engine::GameObject& o = Object(EnumWindow::winner);
        win = &o.add_component<win_winner>();
        audio = &o.add_component<engine::AudioSource>();
        // Without this the source could play by itself when its row is shown, apart from the
        // result sound the window chooses.
        audio->play_on_awake = false;
        win->audio_source = engine::handle_of(audio);
        auto& assets = w->service<engine::Assets>();
        win->sound_win = assets.add("sounds/win", std::make_unique<engine::SoundAsset>());
        win->sound_lose = assets.add("sounds/lose", std::make_unique<engine::SoundAsset>());
        win->lab_team = engine::handle_of(&w->create_object("Team", &o).add_component<gui_label>());
        // The style is optional and starts empty here. It has to exist before the window opens,
        // because the team colour is read back from it below.
        win->lab_team->gui_style.emplace();
        win->icon_admin.path = "admin";
        win->icon_bot.path = "bot";
        // The position is the platform number: 0 is "pc", 1 "android", 2 "ios". Other numbers have
        // no icon.
        win->icon_platform = {{"pc"}, {"android"}, {"ios"}};
        sc_game& g = *scene.game;
        // Team names come from `team` and colours from `team_info`, so both need an entry for each
        // team index used.
        g.team.resize(2);
        g.team[0].team_name = "Green";
        g.team[1].team_name = "Red";
        g.team_info[0].all_mod.color = {0, 1, 0, 1};
        g.team_info[1].all_mod.color = {1, 0, 0, 1};
    }

    // Seats are appended, so the order of the calls is the order that settles ties in the ranking.
    // A negative team marks a spectator.
    sc_player_info& Seat(const std::string& name, int team, int kills, int deaths = 0) {
        sc_player_info& p = w->create_object(name).add_component<sc_player_info>();
        p.profile_name = name;
        p.team = team;
        p.kills = kills;
        p.deaths = deaths;
        p.player = true;
        scene.game->all_player_info.push_back(engine::handle_of(&p));
        return p;
    }

    std::vector<std::string> Rows() const {
        std::vector<std::string> names;
        for (const auto& p : win->player_info) {
            // A row whose seat is gone appears as "-" instead of being skipped, so a comparison
            // also catches empty rows.
            names.push_back(p ? p->profile_name : "-");
        }
        return names;
    }
};

TEST(BattleWinnerWindow, TheFiveBestByKillsTheEarlierSeatFirstAmongEquals) {
    Winner t;
    t.Seat("A", 0, 3);
    t.Seat("B", 1, 7);
    t.Seat("C", 0, 7);
    t.m->ActivateWindow(EnumWindow::winner);
    EXPECT_EQ(t.Rows(), (std::vector<std::string>{"B", "C", "A"})) << "three seats, three rows";

    for (const char* n : {"D", "E", "F"}) {
        t.Seat(n, 1, 1);
    }
    // Seven seats now compete for five rows. G leads with 9 although it has no team, B and C
    // follow with 7, then A with 3, and D is the first of three seats with 1, so E and F drop out.
    t.Seat("G", -1, 9);
    t.m->ActivateWindow(EnumWindow::winner);
    EXPECT_EQ(t.Rows(), (std::vector<std::string>{"G", "B", "C", "A", "D"})) << "opened again: ranked again";

    // Index 1 is B, the second seat added. Its score becomes 7 - 10 = -3, the lowest of all, so C
    // and A move up and E takes the fifth row.
    t.scene.game->all_player_info[1]->deaths = 10;
    t.win->AddTops2();  // kills minus deaths
    EXPECT_EQ(t.Rows(), (std::vector<std::string>{"G", "C", "A", "D", "E"}));
}

// The local player hears the winning sound when his team is the winner's; a spectator hears the
// losing one. Team 5 is outside the list of two, so the caption must stay empty rather than read
// past the end.
TEST(BattleWinnerWindow, TheWinningTeamInItsColourAndTheResultSound) {
    const struct {
        const char* name;
        int local_team, winner;
        const char* caption;
        const char* sound;
    } cases[] = {{"winner", 1, 1, "Red", "sounds/win"},
                 {"loser", 0, 1, "Red", "sounds/lose"},
                 {"spectator", -1, 0, "Green", "sounds/lose"},
                 {"team outside the list", 0, 5, "", "sounds/lose"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Winner t;
        // The game has to know the local player's seat before WinnerNet, since the choice of sound
        // depends on that seat's team.
        t.scene.game->player_info = engine::handle_of(&t.Seat("me", c.local_team, 0));
        t.scene.game->WinnerNet(c.winner);
        EXPECT_EQ(t.m->current_window, EnumWindow::winner);
        EXPECT_EQ(t.win->lab_team->text, c.caption);
        EXPECT_EQ(t.audio->clip, c.sound);
        if (c.winner == 1) {
            EXPECT_EQ(t.win->lab_team->gui_style->normal.text_color, engine::Color(1, 0, 0, 1));
        }
    }
}

// The role comes before the platform: an admin on platform 1 shows "admin", not "android", and a
// seat that is not a player shows "bot". An unknown platform gives a null pointer, which callers
// have to check. Being a spectator changes the colour but not the icon.
TEST(BattleWinnerWindow, RowsShowRoleOrPlatformIconsAndSpectatorsInGrey) {
    Winner t;
    const struct {
        const char* name;
        bool player, admin;
        int platform, team;
        const char* icon;  // nullptr: none
    } cases[] = {{"admin on a phone", true, true, 1, 0, "admin"},
                 {"bot", false, false, 0, 1, "bot"},
                 {"desktop player", true, false, 0, 0, "pc"},
                 {"ios player", true, false, 2, 1, "ios"},
                 {"unknown platform", true, false, 7, 0, nullptr},
                 {"spectator", true, false, 1, -1, "android"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sc_player_info& p = t.Seat(c.name, c.team, 0);
        p.player = c.player;
        p.admin = c.admin;
        p.platform = c.platform;
        const engine::Texture* icon = t.win->RowIcon(p);
        if (c.icon) {
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->path, c.icon);
        } else {
            EXPECT_EQ(icon, nullptr);
        }
        // The sign is tested before the cast, because -1 as an unsigned index would lie far
        // outside the team list.
        const engine::Color expected = c.team < 0 ? engine::Color(0.5f, 0.5f, 0.5f, 1)
                                                  : t.scene.game->team_info[static_cast<std::size_t>(c.team)].all_mod.color;
        EXPECT_EQ(t.win->TeamColor(p), expected);
    }
}

}  // namespace

namespace {

TEST(BattleWindowTable, TheClassicControlOfferWaitsUntilNoWindowIsOpen) {
    Table t;
    win_help_aply& box = t.w->create_object("HelpBoxAply").add_component<win_help_aply>();
    box.object().set_active(false);
    t.m->help_box_aply = engine::handle_of(&box);
    t.m->ActivateWindow(EnumWindow::chat);  // a window that lets the battle run
    t.m->OpenOldControll();
    t.w.step(70);
    EXPECT_FALSE(t.w->settings().has_key("open_old_controll")) << "asked again a second later";
    t.m->ActivateWindow(EnumWindow::none);
    // 70 frames are about 1.17 s, just past the one second between two tries, so the postponed
    // offer comes without another call.
    t.w.step(70);
    EXPECT_EQ(t.w->settings().get_int("open_old_controll"), 1);
    EXPECT_TRUE(box.object().active_self());
    // The box keeps the number of the action its yes stands for; HelpFunction(1) is the one that
    // brings the fire button back.
    EXPECT_EQ(box.function, 1);
    // The box is closed by hand so that a second offer would be visible. The stored key has to
    // prevent it.
    box.object().set_active(false);
    t.m->OpenOldControll();
    EXPECT_FALSE(box.object().active_self()) << "offered once";
}

TEST(BattleSoldiersWindow, ShowsBothArmiesOfTheBattle) {
    Table t;
    engine::GameObject& o = t.Object(EnumWindow::fight_soldiers);
    win_fight_solders& win = o.add_component<win_fight_solders>();
    win.list_info_0 = engine::handle_of(&t.w->create_object("Side0", &o).add_component<gui_units_info2>());
    win.list_info_1 = engine::handle_of(&t.w->create_object("Side1", &o).add_component<gui_units_info2>());
    // Opening must replace the list, not append to it: the result is 1 entry, where appending
    // would give 5 + 1 = 6.
    win.list_info_1->global_unit.resize(5);  // a previous battle's
    t.m->global_unit_0.resize(2);
    t.m->global_unit_1.resize(1);
    t.m->ActivateWindow(EnumWindow::fight_soldiers);
    EXPECT_EQ(win.list_info_0->global_unit.size(), 2u);
    EXPECT_EQ(win.list_info_1->global_unit.size(), 1u);
}

}  // namespace
