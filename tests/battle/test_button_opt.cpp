// The control layout editor over the forest's own HUD: the first battle stores the
// scene places, moved controls persist only through Save, Reset restores the scene
// places, the attack and joystick options act at once, and controls do not act
// while they are being placed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "battle/scene/battle_scene.h"
#include "battle/scene/in_joystick.h"
#include "battle/scene/sc_camera2.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/scene/windows.h"
#include "widgets/gui_attack_area.h"
#include "battle/windows/win_button_opt.h"
#include "data/catalogue.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/settings.h"
#include "support/world.h"
#include "widgets/gui_box.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_button_fire.h"
#include "widgets/gui_canvas_event_buttons.h"
#include "widgets/gui_touch_widgets.h"
#include "widgets/gui_tumbler.h"
#include "widgets/ui_info.h"

namespace {

using engine::GameObject;
using engine::Vec2;

// "Fight_forest" from the game's content over the data folder `data`, 40 frames in:
// past the 0.5 s after which the first battle ever opens the editor.
struct Forest {
    // The engine owns the scene, and the three raw pointers below only look into it. They are
    // valid while this Forest lives and stay null when loading fails, so each test asserts one of
    // them before using the rest.
    std::unique_ptr<engine::Engine> e;
    windows* m = nullptr;
    sc_input* hud = nullptr;
    win_button_opt* editor = nullptr;

    explicit Forest(const std::filesystem::path& data) {
        engine::EngineOptions o;
        o.data_dir = data;
        o.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
        e = std::make_unique<engine::Engine>(o);
        auto catalogue = std::make_shared<Catalogue>();
        engine::FieldReport report;
        // Steps run in order and stop at the first failure: read the data, register the scenes,
        // load the battle. The comma drops the result of the registration, so the condition after
        // it rests on load_scene alone.
        if (!LoadBattleSceneData(o.content_dir, *catalogue, report) ||
            (RegisterBattleScenes(*e, catalogue), !e->load_scene("Fight_forest"))) {
            return;
        }
        // 40 frames of 1/60 s make about 0.67 s of game time. With fewer than 30 frames the editor
        // would not have opened yet, and the first-battle checks would fail.
        Step(40);
        m = e->find("Windows")->get_component<windows>();
        hud = m->script_input.get();
        GameObject* window = e->find("Windows")->find_child("ButtonOptWindow");
        // A missing window gives a null editor, which ASSERT_TRUE reports as a failed test rather
        // than a crash.
        editor = window ? window->get_component<win_button_opt>() : nullptr;
    }
    // Writes the settings while the engine is still alive, since e is destroyed only after this
    // body. A later Forest over the same folder can then find what this one stored. Control
    // anchors are not settings, so a move made without the Save button is not kept by this.
    ~Forest() {
        if (e) {
            e->settings().save();
        }
    }
    void Step(int frames) { e->step_frames(frames, 1.0f / 60); }
    GameObject& Control(const std::string& name) {
        for (const auto& h : hud->opt_button) {
            if (h && h->name() == name) {
                return *h;
            }
        }
        // Throwing lets the caller take a reference without a null check, and a mistyped name
        // fails the test with that name in the message.
        throw std::runtime_error("no control " + name);
    }
    static Vec2 Anchor(GameObject& o) { return o.get_component<engine::RectTransform>()->anchor_min; }
    static void MoveTo(GameObject& o, Vec2 p) {
        auto* rt = o.get_component<engine::RectTransform>();
        // Both anchors get the same point, so the control is pinned there instead of stretching
        // between two. Anchor() can therefore read anchor_min alone.
        rt->anchor_min = rt->anchor_max = p;
    }
    // Raises the button's flag as a touch would, then runs one frame so that the window can react
    // before the caller checks the result.
    void Press(const engine::Handle<gui_button2>& b) {
        b->down_pressed = true;
        Step(1);
    }
    // The new state is set before the flag and the frame, so whoever sees the flag reads the
    // flipped value. Calling it twice brings the option back.
    void Flip(const engine::Handle<gui_tumbler>& t) {
        t->pressed = !t->pressed;
        t->down_pressed = true;
        Step(1);
    }
};

TEST(ButtonOptions, TheFirstBattleStoresEveryScenePlaceAndMakesTheControlsMovable) {
    // An empty data folder is what makes this battle count as the first one.
    const auto data = testing_support::fresh_temp_dir("layout-first");
    Forest f(data);
    ASSERT_TRUE(f.editor);
    EXPECT_EQ(f.m->current_window, EnumWindow::button_opt);
    EXPECT_TRUE(f.editor->object().active_self());
    EXPECT_FALSE(f.m->script_game->pause) << "the first battle runs on under the editor";
    EXPECT_FALSE(f.m->script_game->script_camera->controll) << "a finger placing a control turns no camera";
    engine::Settings& s = f.e->settings();
    // Checked before the loop, because an empty list would let every check inside it pass unseen.
    ASSERT_EQ(f.hud->opt_button.size(), 11u);
    for (const auto& h : f.hud->opt_button) {
        const std::string n = h->name();
        // Keys are built from the control's name: "Zoom" gives "0button_Zoom", "0Zoompos_x" and
        // "0Zoompos_y".
        EXPECT_EQ(s.get_int("0button_" + n), 1) << n;
        const auto* rt = h->get_component<engine::RectTransform>();
        // A control with a RectTransform is placed by its anchor, one without it by its local
        // position.
        const Vec2 place = rt ? rt->anchor_min : Vec2(h->transform().local_position());
        EXPECT_FLOAT_EQ(s.get_float("0" + n + "pos_x"), place.x) << n;
        EXPECT_FLOAT_EQ(s.get_float("0" + n + "pos_y"), place.y) << n;
        EXPECT_TRUE(h->get_component<gui_move_button>()->enabled()) << n << " moves under the finger";
    }
    // Editing swaps two components on a control: gui_move_button goes on and gui_convas_button
    // off. Back must swap them again, as checked below.
    EXPECT_FALSE(f.Control("Zoom").get_component<gui_convas_button>()->enabled()) << "and does not act";
    EXPECT_FALSE(f.hud->joystick->enabled());
    EXPECT_TRUE(f.hud->input_horse->active_self()) << "the riding panel is shown to be placed";
    EXPECT_TRUE(f.hud->ui_but_dismount->object().active_self());
    EXPECT_FALSE(f.hud->list_info->object().active_self()) << "the info list is hidden while editing";
    EXPECT_EQ(f.editor->info->text, "Move the buttons to adjust the controls for you.");

    f.Press(f.editor->but_back);
    EXPECT_EQ(f.m->current_window, EnumWindow::none);
    EXPECT_TRUE(f.m->script_game->script_camera->controll);
    EXPECT_TRUE(f.Control("Zoom").get_component<gui_convas_button>()->enabled());
    EXPECT_FALSE(f.Control("Zoom").get_component<gui_move_button>()->enabled());
    EXPECT_TRUE(f.hud->joystick->enabled());
    EXPECT_FALSE(f.hud->input_horse->active_self()) << "the panels as they were";
    EXPECT_FALSE(f.hud->ui_but_dismount->object().active_self());
    EXPECT_TRUE(f.hud->list_info->object().active_self());
}

TEST(ButtonOptions, AMoveKeptWithoutSaveLastsOnlyForThisSceneAndResetThenSaveStoresTheScenePlaces) {
    const auto data = testing_support::fresh_temp_dir("layout-move");
    // Lives outside both blocks so that the second battle can be compared with the place seen in
    // the first. The blocks also end the first Forest, and so save its settings, before the second
    // one starts.
    Vec2 scene_place;
    {
        Forest f(data);
        ASSERT_TRUE(f.editor);
        GameObject& zoom = f.Control("Zoom");
        // Must be read before the move, or the later comparisons would use 0.3, 0.4 as the scene
        // place.
        scene_place = Forest::Anchor(zoom);
        Forest::MoveTo(zoom, {0.3f, 0.4f});
        f.Press(f.editor->but_back);
        EXPECT_EQ(Forest::Anchor(zoom), Vec2(0.3f, 0.4f)) << "kept for this scene";
    }
    {
        Forest f(data);
        ASSERT_TRUE(f.hud);
        EXPECT_EQ(f.m->current_window, EnumWindow::none) << "only the first battle opens the editor";
        GameObject& zoom = f.Control("Zoom");
        EXPECT_EQ(Forest::Anchor(zoom), scene_place) << "the last saved place";
        // The editor no longer opens by itself here, so it is opened by hand.
        f.m->ActivateWindow(EnumWindow::button_opt);
        Forest::MoveTo(zoom, {0.6f, 0.7f});
        f.Press(f.editor->but_save);
        EXPECT_EQ(f.m->current_window, EnumWindow::button_opt) << "Save leaves the editor open";
        EXPECT_FLOAT_EQ(f.e->settings().get_float("0Zoompos_x"), 0.6f);
        // Here screen and settings differ: the control is back at scene_place while 0.6 is still
        // stored. Only the next Save brings them together.
        f.Press(f.editor->but_default);
        EXPECT_EQ(Forest::Anchor(zoom), scene_place) << "Reset puts it back";
        EXPECT_FLOAT_EQ(f.e->settings().get_float("0Zoompos_x"), 0.6f) << "Reset alone stores nothing";
        f.Press(f.editor->but_save);
        EXPECT_FLOAT_EQ(f.e->settings().get_float("0Zoompos_x"), scene_place.x);
        EXPECT_FLOAT_EQ(f.e->settings().get_float("0Zoompos_y"), scene_place.y);
    }
}

TEST(ButtonOptions, TheAttackAndJoystickOptionsActAtOnceAndSaveStoresAllThree) {
    const auto data = testing_support::fresh_temp_dir("layout-options");
    Forest f(data);
    ASSERT_TRUE(f.editor);
    EXPECT_TRUE(f.editor->tumbler_attack->pressed) << "the fire button is the default";
    EXPECT_TRUE(f.editor->tumbler_joystick->pressed) << "and a static joystick";
    // Flips from pressed to released, which trades the fire button for the swipe area without
    // waiting for Save or Back.
    f.Flip(f.editor->tumbler_attack);
    EXPECT_FALSE(f.hud->but_fire->object().active_self());
    EXPECT_TRUE(f.hud->attack_area->object().active_self());
    f.Flip(f.editor->tumbler_joystick);
    EXPECT_FALSE(f.hud->joystick->statical);
    f.Flip(f.editor->tumbler_fire);
    engine::Settings& s = f.e->settings();
    EXPECT_EQ(s.get_int("fire_static"), 0) << "stored only by Save";
    f.Press(f.editor->but_save);
    EXPECT_EQ(s.get_int("fire_static"), 1);
    EXPECT_EQ(s.get_int("joystick_static"), 0);
    EXPECT_EQ(s.get_int("but_attack"), 0);
    f.Press(f.editor->but_back);
    EXPECT_TRUE(f.hud->attack_area->draw_help) << "the swipe area's help while \"fire_help\" is 0";

    // The first Back left draw_help on, so the editor is opened and closed once more to show that
    // Back turns it off when "fire_help" is 1.
    s.set_int("fire_help", 1);
    f.m->ActivateWindow(EnumWindow::button_opt);
    f.Press(f.editor->but_back);
    EXPECT_FALSE(f.hud->attack_area->draw_help);
}

}  // namespace
