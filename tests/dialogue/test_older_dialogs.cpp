// The older town dialogue window: pages and their buttons, the Back rules, page
// functions and the hiring outcomes for the townsperson spoken to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/scene/sc_game.h"
#include "battle/scene/windows.h"
#include "battle/soldier/sc_bot_town.h"
#include "battle/soldier/sc_man.h"
#include "dialogue/older/win_dialog.h"
#include "save/slot_world.h"
#include "widgets/gui_box.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"

namespace {

using Page = gwn_dialog::ClassDialog;

ClassDialogButton Press(int dialog, int function = 0, int name = 0) {
    ClassDialogButton b;
    b.dialog = dialog;
    b.function = function;
    b.name = name;
    return b;
}

// `text` is a line index like a button's `name`. The defaults give a dead-end page: no buttons, no
// function, no amount, and a Back that returns to page 0 because `back` is false.
Page MakePage(int text, std::vector<ClassDialogButton> buttons = {}, bool back = false, int function = 0,
              int money = 0) {
    Page p;
    p.text = text;
    p.button = std::move(buttons);
    p.back = back;
    p.function = function;
    p.money = money;
    return p;
}

// The player's army in slot 0, so a hire can join it.
const char* const kUnits =
    "<root><cl_0><ut_0><u_0 cl=\"0\" ki=\"0\" co=\"1\" re=\"0\" sq=\"-1\" ga=\"1\" gw=\"0\" sl=\"-1\">"
    "<s_0 cl=\"0\" ty=\"0\" co=\"1\" al=\"1\" ex=\"0\" l=\"1\" /></u_0></ut_0></cl_0></root>";

// Fixture holding one open-able dialogue window, the townsperson spoken to and the player's purse.
// The raw pointers refer to objects the world owns, so they serve for the length of one test.
// Tests alter `man`, `info` or `window->dialog` first, then call Open() and Tap(), since a page
// reads these values while it loads.
class TownDialog : public SlotWorld {
protected:
    sc_info* info = nullptr;
    windows* manager = nullptr;
    win_dialog* window = nullptr;
    sc_bot_town* man = nullptr;
    sc_man* soldier = nullptr;

    void SetUp() override {
        SetSaved();
        // The units file is put in place before Start(), so the army is already there when the
        // world comes up.
        PutXml("SUNITS0.xml", kUnits);
        info = &Start();
        info->money = 1000;
        // Each line spells its own index, which lets a test tell from the shown string which index
        // was used. Thirty lines cover the highest index the pages use, 20 on page 10.
        lang.gwn_dialog.language.resize(1);
        for (int i = 0; i < 30; ++i) {
            lang.gwn_dialog.language[0].text.push_back("line " + std::to_string(i));
        }
        world->create_object("Game").add_component<sc_game>().script_info = engine::handle_of(info);
        manager = &world->create_object("Windows").add_component<windows>();
        engine::GameObject& o = world->create_object("TownDialog");
        window = &o.add_component<win_dialog>();
        engine::GameObject& templ = world->create_object("ButtonTemplate", &o);
        templ.add_component<gui_button2>();
        // The template stays inactive and is not one of the page's buttons: page 0 must count
        // exactly four in `window->button`.
        templ.set_active(false);
        window->button_ui = engine::handle_of(&templ);
        window->gui_text = engine::handle_of(&world->create_object("Text", &o).add_component<gui_box>());
        window->lab_money = engine::handle_of(&world->create_object("Money", &o).add_component<gui_label>());
        window->button_back = engine::handle_of(&world->create_object("Back", &o).add_component<gui_button2>());
        // The list must be sized before the next line, which writes to the slot numbered by
        // EnumWindow::dialog. The other slots stay empty.
        manager->window.resize(kBattleWindowCount);
        manager->window[static_cast<std::size_t>(EnumWindow::dialog)].window = engine::handle_of(&o);

        engine::GameObject& person = world->create_object("Townsman");
        soldier = &person.add_component<sc_man>();
        soldier->clan = 1;
        soldier->type = 0;
        soldier->unit.price_index = 3;
        soldier->unit.level = 5;  // 3 × 5 × 2.5 = 37.5: the price is 37
        man = &person.add_component<sc_bot_town>();
        man->script_man = engine::handle_of(soldier);
        man->dialog_want_talk = 1;
        man->dialog_type_man = 1;
        manager->script_man_talk = engine::handle_of(man);
        // The components get their first step before the pages are written. The clear() that
        // follows drops whatever pages the window holds by then, so index 0 is sure to be the page
        // made here.
        world.step();
        // Pages 0 to 10 as the hiring outcomes need them; page 6 has the debt's button.
        window->dialog.clear();
        // Tests tap these buttons by position, so their order matters: 0 runs function 2 (fame), 1
        // runs function 4 (hire), 2 has a negative page and no function, 3 leads plainly to page
        // 4.
        window->dialog.push_back(MakePage(2, {Press(0, 2, 7), Press(0, 4, 8), Press(-3, 0, 9), Press(4)}));
        for (int i = 1; i <= 10; ++i) {
            window->dialog.push_back(MakePage(10 + i));
        }
        window->dialog[5].back = true;
        // Function 5 pays the debt and hires in one go. It is this page's only button, hence
        // button[0] in the debt cases.
        window->dialog[6].button = {Press(0, 5, 18)};
        window->dialog[9].money = 4;
    }
    // Opening starts again from page 0 even if the window is already the current one. The hire
    // cases rely on this, as they reopen without closing. The step gives the window time to load
    // the page before a test looks at it.
    void Open() {
        manager->ActivateWindow(EnumWindow::dialog);
        world.step();
    }
    // The press is only a flag, which the step turns into an action. `b` refers into
    // `window->button`, and that list is replaced when another page loads, so it must not be used
    // after the step. A failed ASSERT here leaves Tap() but not the calling test.
    void Tap(const engine::Handle<gui_button2>& b) {
        ASSERT_TRUE(b);
        b->down_pressed = true;
        world.step();
    }
    std::string Text() { return window->gui_text->text; }
    bool MoneyShown() { return window->lab_money->object().active_self(); }
};

TEST_F(TownDialog, PagesLoadWithTheirButtonsAndBackFollowsThePage) {
    Open();
    EXPECT_EQ(window->index, 0);
    ASSERT_EQ(window->button.size(), 4u);
    EXPECT_EQ(window->button[1]->text, "line 8");
    // Buttons are laid out by index: button 1 sits one step from `button_pos`.
    EXPECT_EQ(window->button[1]->object().transform().local_position().y,
              window->button_pos.y + window->button_step);
    EXPECT_EQ(Text(), "line 2");
    EXPECT_FALSE(MoneyShown());

    Tap(window->button[2]);  // a negative page and no function: nothing
    EXPECT_EQ(window->index, 0);
    EXPECT_EQ(window->button.size(), 4u);
    Tap(window->button[3]);
    EXPECT_EQ(window->index, 4);
    // Page 4 has no buttons, so the four from page 0 must be gone and not linger under the new
    // text.
    EXPECT_TRUE(window->button.empty());
    EXPECT_EQ(Text(), "line 14");
    Tap(window->button_back);  // a page without `back`: to page 0
    EXPECT_EQ(window->index, 0);
    EXPECT_EQ(manager->current_window, EnumWindow::dialog);
    Tap(window->button_back);  // page 0: the window closes
    EXPECT_EQ(manager->current_window, EnumWindow::none);
    EXPECT_FALSE(window->object().active_self());

    Open();
    window->LoadDialog(5);  // `back` set: closes
    Tap(window->button_back);
    EXPECT_EQ(manager->current_window, EnumWindow::none);

    // The echo is switched off because the message is expected. The log still records it, which
    // log_contains() relies on. Pages run from 0 to 10, so 40 lies well outside.
    engine::set_log_echo(false);
    window->LoadDialog(40);  // outside the pages: page 0
    engine::set_log_echo(true);
    EXPECT_EQ(window->index, 0);
    EXPECT_TRUE(engine::log_contains("win_dialog: no page 40"));
}

// Each row sets every input afresh, because the man and the purse are shared and a hire changes
// both. In the joining row 37 - 37 leaves 0 and `dialog_want_recruit` becomes 10, the same value
// that makes the "hired already" row refuse.
TEST_F(TownDialog, HireOutcomes) {
    const struct Case {
        const char* what;
        int type_man, want_recruit, dept, money;
        bool has_soldier;
        int page, money_after, recruit_after;
    } cases[] = {
        {"not a soldier", 0, 2, 0, 1000, true, 10, 1000, 2},
        {"does not want to", 1, 0, 0, 1000, true, 3, 1000, 0},
        {"hired already", 1, 10, 0, 1000, true, 7, 1000, 10},
        {"debt first", 1, 1, 55, 1000, true, 6, 1000, 1},
        {"no money", 1, 2, 0, 36, true, 8, 36, 2},
        {"no soldier type", 1, 2, 0, 1000, false, 9, 1000, 2},
        {"joins", 1, 2, 0, 37, true, 5, 0, 10},
    };
    engine::set_log_echo(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        man->dialog_type_man = c.type_man;
        man->dialog_want_recruit = c.want_recruit;
        man->dialog_dept = c.dept;
        man->script_man = c.has_soldier ? engine::handle_of(soldier) : engine::Handle<sc_man>();
        info->money = c.money;
        Open();
        Tap(window->button[1]);
        EXPECT_EQ(window->index, c.page);
        EXPECT_EQ(info->money, c.money_after);
        EXPECT_EQ(man->dialog_want_recruit, c.recruit_after);
        // Page 6 has no amount of its own, so the 55 on the label comes from the man's debt.
        if (c.page == 6) {
            EXPECT_TRUE(MoneyShown());
            EXPECT_EQ(window->lab_money->text, "55");
        }
    }
    engine::set_log_echo(true);
    man->script_man = engine::handle_of(soldier);
    EXPECT_EQ(window->HirePrice(), 37);

    // Paying the debt takes it with the price.
    const struct {
        // Debt and price fall due together: 55 + 37 = 92. With 91 nothing is taken and page 8
        // opens; with 92 the man joins and 0 is left.
        int money, page, money_after;
    } debt[] = {{91, 8, 91}, {92, 5, 0}};
    for (const auto& d : debt) {
        // The wish must go back to 1 each round. The table's last row left 10 there, which would
        // lead to page 7 instead of the debt page.
        man->dialog_want_recruit = 1;
        man->dialog_dept = 55;
        info->money = d.money;
        Open();
        Tap(window->button[1]);
        ASSERT_EQ(window->index, 6);
        Tap(window->button[0]);
        EXPECT_EQ(window->index, d.page) << d.money;
        EXPECT_EQ(info->money, d.money_after) << d.money;
    }
}

TEST_F(TownDialog, PageFunctionsTalkAndFame) {
    // Page 0 runs function 1: one who does not want to talk shows page 1 at once, with
    // page 1's amount, not page 0's.
    window->dialog[0].function = 1;
    // The two amounts differ on purpose: a label still visible on page 1 would show that page 0's
    // 9 had leaked through.
    window->dialog[0].money = 9;
    window->dialog[1].money = 0;
    man->dialog_want_talk = 0;
    Open();
    EXPECT_EQ(window->index, 1);
    EXPECT_EQ(Text(), "line 11");
    EXPECT_FALSE(MoneyShown());
    man->dialog_want_talk = 1;
    Open();
    EXPECT_EQ(window->index, 0);
    EXPECT_TRUE(MoneyShown());
    EXPECT_EQ(window->lab_money->text, "9");

    // A page that loads itself through its function stops.
    window->dialog[1].function = 1;
    // For a man unwilling to talk, function 1 answers page 1, so page 1 now asks for itself again
    // and again. LoadDialog() has to break off and log it.
    man->dialog_want_talk = 0;
    engine::set_log_echo(false);
    window->LoadDialog(1);
    engine::set_log_echo(true);
    EXPECT_TRUE(engine::log_contains("loads pages without end"));

    // Function 2: fame once for one who wants to give it.
    const int fame = info->fame;
    man->dialog_want_fame = 0;
    // The answer is the page to show: 3 for an unwilling man, 2 when fame is given, 4 once
    // `dialog_fame` is set. Only the middle call adds the 3 points.
    EXPECT_EQ(window->DialogFunction(2), 3);
    man->dialog_want_fame = 1;
    EXPECT_EQ(window->DialogFunction(2), 2);
    EXPECT_EQ(info->fame, fame + 3);
    EXPECT_TRUE(man->dialog_fame);
    EXPECT_EQ(window->DialogFunction(2), 4);
    EXPECT_EQ(info->fame, fame + 3);
    // `dialog_want_talk` is still 0 from the looping page above, and function 3 needs that for its
    // bonus. With the 3 from function 2 the total is 6.
    EXPECT_EQ(window->DialogFunction(3), 0);  // not wanting to talk: fame +3
    EXPECT_EQ(info->fame, fame + 6);
    EXPECT_EQ(window->DialogFunction(99), 0);

    // With nobody to talk to, the hire function must answer page 0 instead of reaching for a man.
    manager->script_man_talk = {};
    engine::set_log_echo(false);
    EXPECT_EQ(window->DialogFunction(4), 0);
    engine::set_log_echo(true);
}

}  // namespace
