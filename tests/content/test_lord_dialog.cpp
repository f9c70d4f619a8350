// The older lord dialogue (window 38 of the shipped map): the lord's name and figure,
// the greeting page, labels and pages chosen by the manager's tests and functions,
// and the Back rules.
#include <gtest/gtest.h>

#include <string>

#include "battle/soldier/sc_body_screen.h"
#include "campaign/sc_global_unit.h"
#include "data/sc_language.h"
#include "dialogue/older/gwn_dialog.h"
#include "engine/log.h"
#include "shipped_map_world.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"

namespace {

constexpr int kLordDialogWindow = 38;

class LordDialog : public ShippedMapWorld {
protected:
    gwn_dialog* dialog = nullptr;
    sc_global_unit* lord = nullptr;
    sc_language* l = nullptr;

    void SetUp() override {
        ShippedMapWorld::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        for (sc_global_unit* u : e->find_objects_of_type<sc_global_unit>()) {
            if (u->global_unit() && !u->global_unit()->player) {
                lord = u;
                break;
            }
        }
        ASSERT_NE(lord, nullptr);
        l = w->language.get();
        ASSERT_NE(l, nullptr);
        w->global_unit_1 = engine::handle_of(lord);
        info->global_unit[0].king = 0;
        info->fame = 0;
        info->info_warlord_fame = 100;
        Open();
    }
    void Open() {
        w->ActivateWindow(true, kLordDialogWindow, true);
        e->step_frames(1, 1.0f / 60);
        engine::GameObject* o = w->window[kLordDialogWindow].window.get();
        dialog = o ? o->get_component<gwn_dialog>() : nullptr;
        ASSERT_NE(dialog, nullptr);
    }
    void Tap(const engine::Handle<gui_button2>& b) {
        ASSERT_TRUE(b);
        b->down_pressed = true;
        e->step_frames(1, 1.0f / 60);
    }
    std::string Line(int i) { return l->GetText(l->gwn_dialog, i); }
};

TEST_F(LordDialog, GreetsWithTheLordsNameAndFigure) {
    EXPECT_EQ(w->window_num, kLordDialogWindow);
    EXPECT_EQ(dialog->gui_name->text, l->GetText(l->unit_name, lord->global_unit()->name_index));
    EXPECT_EQ(dialog->gui_text->text, Line(2));
    ASSERT_EQ(dialog->button.size(), 6u);
    EXPECT_EQ(dialog->button[0]->text, Line(7));
    // The player holds no title: the test of the fifth button holds and gives its other label.
    EXPECT_EQ(dialog->button[4]->text, Line(34));
    EXPECT_EQ(dialog->button_back->text, l->GetText(l->menu_button, 2));
    sc_body_screen* stage = w->body_screen.get();
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->activate);
    EXPECT_TRUE(stage->unit);

    Tap(dialog->button[1]);  // lead the armies, with too little fame
    EXPECT_EQ(dialog->index, 6);
    EXPECT_EQ(dialog->gui_text->text, Line(5));
    EXPECT_TRUE(dialog->button.empty());
    Tap(dialog->button_back);  // to the greeting
    EXPECT_EQ(dialog->index, 0);
    EXPECT_EQ(w->window_num, kLordDialogWindow);
    Tap(dialog->button_back);  // from the greeting: the manager goes back, the stage closes
    EXPECT_NE(w->window_num, kLordDialogWindow);
    EXPECT_FALSE(stage->activate);
}

TEST_F(LordDialog, AHoldingTestOverridesTheButtonsPageAndItsFunctions) {
    ClassDialogButton b;
    b.dialog = 3;
    b.function = 6;  // too little fame: the manager answers page 6
    b.double_function = 1;
    b.double_dialog = 15;
    const struct {
        int king;
        int function;
        int page;
    } cases[] = {
        {0, 6, 15},  // the test holds: its page, over the function's and the button's
        {1, 6, 6},   // a king: the test fails, the function's page
        {1, 0, 3},   // no function: the button's page
    };
    for (const auto& c : cases) {
        info->global_unit[0].king = c.king;
        b.function = c.function;
        dialog->dialog[0].button = {b};
        dialog->LoadDialog(0);
        Tap(dialog->button[0]);
        EXPECT_EQ(dialog->index, c.page) << c.king << " " << c.function;
    }
    // A negative page and no function: nothing happens.
    b = {};
    b.dialog = -4;
    dialog->dialog[0].button = {b};
    dialog->LoadDialog(0);
    Tap(dialog->button[0]);
    EXPECT_EQ(dialog->index, 0);
    EXPECT_EQ(dialog->button.size(), 1u);
}

}  // namespace
