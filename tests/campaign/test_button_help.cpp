// Button hints remembered across restarts per version, their blinking, and the
// generic button menu's captions and targets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "campaign/windows/sc_button_help.h"
#include "engine/canvas.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "politics_windows_world.h"
#include "support/world.h"
#include "widgets/gui_button2.h"

namespace {

// Runs a hint component on a small simulated HUD and checks which hints are left after presses,
// clicks and restarts, then checks a button menu that takes its captions and targets from tables.
// A test changes state directly, by setting a press flag or invoking a click, and lets a frame run
// before it reads the result of a touch press. The settings folder outlives a world, which is how
// a restart is played.
constexpr int kTouch = 5, kCanvas = 2;
const engine::Color kNormal{0.2f, 0.3f, 0.4f, 1};
const engine::Color kSelect{1, 0, 0, 1};

// A HUD with five touch buttons (button 3 has a copy) and two canvas buttons.
struct HintHud {
    std::unique_ptr<testing_support::World> world;
    sc_button_help* help = nullptr;
    std::vector<gui_button2*> touch;
    gui_button2* copy3 = nullptr;
    std::vector<engine::Button*> canvas;

    explicit HintHud(const std::filesystem::path& data = {}, const std::string& version = "1.8") {
        world = std::make_unique<testing_support::World>(1, data);
        engine::GameObject& o = (*world)->create_object("Hud");
        help = &o.add_component<sc_button_help>();
        help->version = version;
        help->color_select = kSelect;
        help->texture.path = "hint.png";
        for (int i = 0; i < kTouch; ++i) {
            touch.push_back(&(*world)->create_object("B" + std::to_string(i)).add_component<gui_button2>());
            help->button.push_back(engine::handle_of(touch.back()));
            // An empty handle for every touch button keeps this list parallel to button, so that
            // index 3 below can be filled for the one button with a copy.
            help->button_copy1.emplace_back();
        }
        copy3 = &(*world)->create_object("B3copy").add_component<gui_button2>();
        help->button_copy1[3] = engine::handle_of(copy3);
        for (int i = 0; i < kCanvas; ++i) {
            canvas.push_back(&(*world)->create_object("C" + std::to_string(i)).add_component<engine::Button>());
            canvas.back()->colors.normal_color = kNormal;
            help->button_ui.push_back(engine::handle_of(canvas.back()));
        }
        world->step();
    }
    engine::Settings& settings() { return (*world)->settings(); }
    // The flag is set before the frame because the hint is ended while the frame runs; reading the
    // lists without the step would show the old state.
    void Press(gui_button2* b) {
        b->down_pressed = true;
        world->step();
    }
};

}  // namespace

TEST(ButtonHelp, PressedHintsStayQuietAfterARestartAndANewVersionStartsAfresh) {
    std::filesystem::path data;
    {
        HintHud hud;
        // Kept beyond the block so that the next HUD loads the settings this one saves.
        data = hud.world->data_dir;
        EXPECT_EQ(hud.help->help_button, (std::vector<int>{0, 1, 2, 3, 4}));
        hud.Press(hud.touch[2]);
        hud.canvas[1]->on_click.invoke();
        // A key is the version, a fixed middle part and the button's index, with a separate series
        // for canvas buttons.
        EXPECT_EQ(hud.settings().get_int("1.8help_button_2"), 1);
        EXPECT_EQ(hud.settings().get_int("1.8help_button_ui_1"), 1);
        hud.settings().save();
    }
    {
        HintHud again(data);
        EXPECT_EQ(again.help->help_button, (std::vector<int>{0, 1, 3, 4}));
        EXPECT_EQ(again.help->help_button_ui, (std::vector<int>{0}));
        // The finished button's handle is cleared in place, so the list keeps its length and its
        // indexes still fit the keys.
        EXPECT_FALSE(again.help->button_ui[1]);
        // Clicking the finished canvas button again adds no second listener's effect.
        EXPECT_EQ(again.canvas[1]->on_click.listener_count(), 0);
    }
    // The same folder is read, but keys under 1.9 do not exist yet, so the 1.8 entries hide
    // nothing.
    HintHud fresh(data, "1.9");
    EXPECT_EQ(fresh.help->help_button, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(fresh.help->help_button_ui, (std::vector<int>{0, 1}));
}

TEST(ButtonHelp, TheCopyEndsTheHintForBothAndOneHintEndsPerFrame) {
    HintHud hud;
    hud.copy3->down_pressed = true;
    // Both presses fall in one frame; only hint 0 ends, and hint 3 waits for the repeated press
    // below.
    hud.touch[0]->down_pressed = true;
    hud.world->step();
    EXPECT_EQ(hud.help->help_button, (std::vector<int>{1, 2, 3, 4}));
    hud.copy3->down_pressed = true;
    hud.world->step();
    EXPECT_EQ(hud.help->help_button, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(hud.settings().get_int("1.8help_button_3"), 1);
}

TEST(ButtonHelp, CanvasHintsBlinkAtTimeScaleZeroAndRestoreTheirColourAtOnce) {
    HintHud hud;
    (*hud.world)->set_time_scale(0);
    // Timer and phase are set by hand so that the frames counted below start from zero.
    hud.help->timer = 0;
    hud.help->draw = false;
    // 0.016 s per still frame: a phase lasts 32 frames.
    hud.world->step(31, 0);
    EXPECT_FALSE(hud.help->draw);
    hud.world->step(1, 0);
    EXPECT_TRUE(hud.help->draw);
    EXPECT_FLOAT_EQ(hud.canvas[0]->colors.normal_color.r, kNormal.r) << "the texture phase leaves canvas buttons";
    hud.world->step(32, 0);
    EXPECT_FALSE(hud.help->draw);
    EXPECT_FLOAT_EQ(hud.canvas[0]->colors.normal_color.r, kSelect.r);
    EXPECT_FLOAT_EQ(hud.canvas[1]->colors.normal_color.r, kSelect.r);
    hud.canvas[0]->on_click.invoke();
    EXPECT_FLOAT_EQ(hud.canvas[0]->colors.normal_color.r, kNormal.r);
    EXPECT_FLOAT_EQ(hud.canvas[0]->colors.normal_color.b, kNormal.b);
    // 40 frames pass the next switch of phase at 32, so a hint still blinking would show in this
    // phase or at the switch.
    hud.world->step(40, 0);
    EXPECT_FLOAT_EQ(hud.canvas[0]->colors.normal_color.r, kNormal.r) << "a finished hint stays still";
}

TEST(ButtonHelp, SwitchesItselfOffWhenNoHintIsLeft) {
    HintHud hud;
    // One press per frame, as only one touch hint ends in each.
    for (int i = 0; i < kTouch; ++i) {
        hud.Press(hud.touch[static_cast<std::size_t>(i)]);
    }
    for (engine::Button* c : hud.canvas) {
        c->on_click.invoke();
    }
    hud.world->step();
    EXPECT_FALSE(hud.help->enabled());
}

// ---- button menu --------------------------------------------------------------------

class SimpleWindows : public PoliticsWindowsWorld {
protected:
    gwn_simple_windows& menu = world->create_object("Menu").add_component<gwn_simple_windows>();
    std::vector<engine::Handle<gui_button2>> buttons;

    SimpleWindows() {
        Put(lang.gwn_open_windows[1], {{0, "Level"}, {1, "Info"}, {2, "Flags"}, {3, "Squad"}, {4, "Character"}});
        menu.script_windows = engine::handle_of(&windows);
        menu.index = 1;
        for (int i = 0; i < 5; ++i) {
            buttons.push_back(Widget<gui_button2>(menu, "Button" + std::to_string(i)));
        }
        menu.button = buttons;
        menu.button_back = Widget<gui_button2>(menu, "Back");
        world.step();
    }
};

TEST_F(SimpleWindows, CaptionsComeFromTheChosenTable) {
    const std::vector<std::string> want{"Level", "Info", "Flags", "Squad", "Character"};
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(buttons[i]->text, want[i]);
    }
    EXPECT_EQ(menu.button_back->text, "Back");
}

TEST_F(SimpleWindows, AButtonOpensItsTargetAndBadTargetsDoNothingLoggingOnce) {
    // Three targets for five buttons: one valid, one below zero, one past the window count, and
    // nothing for buttons 3 and 4.
    menu.window = {Gwn(EnumGWN::menu_diplomacy), -4, kGwnCount + 3};
    Press(buttons[0]);
    EXPECT_EQ(Shown(), Gwn(EnumGWN::menu_diplomacy));
    EXPECT_EQ(Opened(EnumGWN::menu_diplomacy), 1);
    engine::clear_log();
    const int before = WindowOpenings(windows);
    // Each bad button is pressed twice, yet the log gains three lines, one per button rather than
    // one per press.
    for (int i : {1, 2, 3, 1, 2, 3}) {
        Press(buttons[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(WindowOpenings(windows), before);
    EXPECT_EQ(Shown(), Gwn(EnumGWN::menu_diplomacy));
    EXPECT_EQ(engine::log_lines().size(), 3u);
}

TEST_F(SimpleWindows, ATableOutsideTheListLeavesCaptionsAndLogsOnce) {
    menu.index = 9;
    // A marker text: had the captions been overwritten or blanked, it would be gone.
    buttons[0]->text = "kept";
    engine::clear_log();
    // Five frames with the same bad index still give a single log line.
    world.step(5);
    EXPECT_EQ(buttons[0]->text, "kept");
    EXPECT_EQ(engine::log_lines().size(), 1u);
}
