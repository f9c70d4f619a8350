// The developer scripts of test scenes: the launcher's ruler, aim and shot, the font
// preview's steps, the camera drag, the event reporter and the byte view of an integer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/platform_services.h"
#include "engine/render.h"
#include "support/world.h"
#include "tools/dev_scripts.h"
#include "widgets/gui_label.h"

namespace {

using testing_support::World;

// Drives the developer scripts in a small World: a test builds the objects, feeds keys or mouse
// events, steps frames so that the scripts react, and reads back transforms, bodies, labels or log
// lines. Input takes effect only in a later step, so the order of feeding and stepping is part of
// what is tested. Messages are checked by counting the log lines that contain a text, which is
// exact only if the log was cleared first, as QuietLog does.
int CountLines(const std::string& part) {
    const auto lines = engine::log_lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

// Clears the log and silences its echo for one scope. The destructor switches the echo on without
// regard to its earlier state, so an inner instance would end the silence of an outer one. The log
// lines themselves are kept at the end.
struct QuietLog {
    QuietLog() {
        engine::set_log_echo(false);
        engine::clear_log();
    }
    ~QuietLog() { engine::set_log_echo(true); }
};

// Ticks go on until one reaches or passes the distance, so 45 still gets a tick at 50. The tick at
// 0 is there even for a zero or negative distance.
TEST(DevLauncher, RulerTicksEveryTenUnitsUpToTheDistance) {
    World w;
    sc_test& t = w->create_object("Launcher").add_component<sc_test>();
    const struct {
        float distance;
        std::vector<float> ticks;
    } cases[] = {
        {50, {0, 10, 20, 30, 40, 50}},
        {45, {0, 10, 20, 30, 40, 50}},
        {0, {0}},
        {-5, {0}},
    };
    for (const auto& c : cases) {
        t.distance = c.distance;
        EXPECT_EQ(t.RulerTicks(), c.ticks) << c.distance;
    }
}

TEST(DevLauncher, AimRaisesOnlyBeyondTheHeightBand) {
    World w;
    sc_test& t = w->create_object("Launcher").add_component<sc_test>();  // delta 5
    const engine::Vec3 from{0, 0, 0};
    const struct {
        float dy;
        const char* change;  // "same", "more" or "less" than the flat rise
    } cases[] = {{15, "same"}, {-5, "same"}, {0, "same"}, {16, "more"}, {-6, "less"}};
    for (const auto& c : cases) {
        const engine::Vec3 to{0, c.dy, 100};
        // The full distance including the height difference, so the flat rise itself grows
        // slightly with dy.
        const float d = engine::distance(from, to);
        const float flat = d * d / (5 * 870);
        const float h = t.CalcArrow(from, to, false).y - c.dy;
        const std::string change = c.change;
        if (change == "same") {
            EXPECT_FLOAT_EQ(h, flat) << c.dy;
        } else if (change == "more") {
            // Above the band the rise is scaled up by the height: for 16 the factor is 16 / 2050 +
            // 1, about 1.008. Below it the rise is divided instead, for -6 by 6 / 2250 + 1, about
            // 1.003.
            EXPECT_FLOAT_EQ(h, flat * (16.0f / (5 * 410) + 1)) << c.dy;
        } else {
            EXPECT_FLOAT_EQ(h, flat / (6.0f / (5 * 450) + 1)) << c.dy;
        }
    }
    // As angles: looking up along +z, pitch folded into [0, 360).
    const engine::Vec3 e = t.CalcArrow(from, {0, 0, 100}, true);
    const float rise = 100.0f * 100 / (5 * 870);
    // The rise is 10000 / 4350, about 2.3 over 100 units, or 1.32 degrees. Looking up is a
    // negative pitch, so x reads about 358.68.
    EXPECT_NEAR(e.x, 360 - std::atan2(rise, 100.0f) * engine::kRad2Deg, 1e-3f);
    EXPECT_NEAR(e.y, 0, 1e-3f);
    QuietLog quiet;
    t.delta = 0;  // no division by zero: aims straight at the target
    EXPECT_EQ(t.CalcArrow(from, {0, 3, 100}, false), engine::Vec3(0, 3, 100));
}

TEST(DevLauncher, ClickFiresTheTemplateAndDistanceZeroStaysFinite) {
    World w;
    QuietLog quiet;
    engine::GameObject& shell = w->create_object("Shell");
    shell.add_component<engine::SphereCollider>();
    // Without gravity the shots keep the straight line they were pushed along, so their path can
    // be compared with their forward axis.
    shell.add_component<engine::Rigidbody>().set_use_gravity(false);
    shell.transform().set_position({0, -50, 0});
    engine::GameObject& cube = w->create_object("Cube");
    engine::GameObject& launcher = w->create_object("Launcher");
    launcher.transform().set_position({0, 4, 0});
    sc_test& t = launcher.add_component<sc_test>();
    t.target = engine::handle_of(&shell);
    w.step();
    // Without the marker the frame ends before the button is looked at.
    engine::Input& in = w->service<engine::Input>();
    in.feed_mouse_button(0, true);
    w.step();
    in.feed_mouse_button(0, false);
    EXPECT_EQ(w->find_objects_of_type<engine::Rigidbody>().size(), 1u);  // the template alone

    t.cube = engine::handle_of(&cube);
    // Each round fires one shot, so the template and two copies make the three bodies counted
    // below. The zero round covers aiming at no distance.
    for (float distance : {50.0f, 0.0f}) {
        t.distance = distance;
        w.step();
        in.feed_mouse_button(0, true);
        w.step();
        in.feed_mouse_button(0, false);
        EXPECT_EQ(cube.transform().local_scale(), engine::Vec3(1, 1, distance));
        const engine::Vec3 angles = launcher.transform().euler_angles();
        EXPECT_TRUE(std::isfinite(angles.x) && std::isfinite(angles.y)) << distance;
    }
    const auto bodies = w->find_objects_of_type<engine::Rigidbody>();
    ASSERT_EQ(bodies.size(), 3u);
    // The shots need some frames to travel, because the direction is taken from how far they have
    // moved from the launcher.
    w.step(10);
    for (engine::Rigidbody* b : bodies) {
        if (&b->object() != &shell) {
            // Pushed along its own forward axis from where the launcher stands.
            const engine::Vec3 moved = engine::normalized(b->transform().position() - engine::Vec3(0, 4, 0));
            EXPECT_GT(glm::dot(moved, b->transform().forward()), 0.99f);
            EXPECT_TRUE(std::isfinite(b->transform().position().y));
        }
    }
    EXPECT_TRUE(engine::log_contains("no height term"));
}

TEST(DevFontView, ArrowReleasesStepAndClamp) {
    World w;
    QuietLog quiet;
    engine::GameObject& o = w->create_object("Fonts");
    gui_label& label = o.add_component<gui_label>();
    sc_font_view& view = o.add_component<sc_font_view>();
    view.fonts = {"fonts/a.ttf", "fonts/b.ttf", "fonts/c.ttf"};
    engine::Input& in = w->service<engine::Input>();
    // Holds the keys for one frame and lets them go together in the next, since the script steps
    // on the release.
    const auto release = [&](std::vector<engine::Key> keys) {
        for (engine::Key k : keys) {
            in.feed_key_down(k);
        }
        w.step();
        for (engine::Key k : keys) {
            in.feed_key_up(k);
        }
        w.step();
    };
    w.step();
    EXPECT_FALSE(label.gui_style);  // nothing changes before a key
    // Both releases fall in one frame and are applied right first, then left, with the limits kept
    // after each. From index 0 that gives 1 and then 0; from index 2 the right arrow has no effect
    // and the left one gives 1.
    release({engine::Key::RightArrow, engine::Key::LeftArrow});  // from the first: stays there
    EXPECT_EQ(view.Index(), 0);
    EXPECT_EQ(label.gui_style->font, "fonts/a.ttf");
    release({engine::Key::RightArrow});
    release({engine::Key::RightArrow});
    release({engine::Key::RightArrow});  // on the last: stays
    EXPECT_EQ(view.Index(), 2);
    EXPECT_EQ(label.gui_style->font, "fonts/c.ttf");
    release({engine::Key::RightArrow, engine::Key::LeftArrow});  // from the last: one before it
    EXPECT_EQ(view.Index(), 1);
    EXPECT_EQ(label.gui_style->font, "fonts/b.ttf");

    view.fonts.clear();  // nothing to show: no crash, no change
    release({engine::Key::LeftArrow});
    EXPECT_EQ(label.gui_style->font, "fonts/b.ttf");
    EXPECT_TRUE(engine::log_contains("no fonts"));
}

// The world owns the objects; camera and controls are plain pointers into it and are valid only as
// long as this scene lives.
struct DragScene {
    World w;
    engine::GameObject* camera;
    AppControls* controls;
    engine::Vec2 screen;
    DragScene() {
        camera = &w->create_object("Cam");
        engine::GameObject& holder = w->create_object("Controls");
        controls = &holder.add_component<AppControls>();
        controls->camera = engine::handle_of(camera);
        controls->cameraControl = true;
        screen = w->service<engine::Platform>().screen_size();
    }
    // Press, move and release each get their own frame, so the script records the starting point
    // before it sees the pointer somewhere else.
    void Drag(engine::Vec2 from, engine::Vec2 to) {
        engine::Input& in = w->service<engine::Input>();
        in.feed_mouse_move(from);
        in.feed_mouse_button(0, true);
        w.step();
        in.feed_mouse_move(to);
        w.step();
        in.feed_mouse_button(0, false);
        w.step();
    }
};

TEST(DevAppControls, AFullWidthDragTurnsOneDegree) {
    DragScene s;
    s.Drag({s.screen.x, 100}, {0, 100});
    EXPECT_NEAR(s.camera->transform().euler_angles().y, 1, 1e-3f);
    EXPECT_NEAR(s.camera->transform().euler_angles().x, 0, 1e-3f);
    // The stored position is back at zero after the release. Zero means that no drag is running,
    // which is also why a press at exactly (0, 0) below starts none.
    EXPECT_EQ(s.controls->LastPosition(), engine::Vec3(0, 0, 0));
    s.Drag({10, 0}, {10, s.screen.y});  // a full-height drag tips it about its right axis
    EXPECT_NEAR(s.camera->transform().euler_angles().x, 1, 1e-3f);

    DragScene corner;
    corner.Drag({0, 0}, {corner.screen.x, corner.screen.y});  // the bottom-left pixel starts none
    EXPECT_EQ(corner.camera->transform().rotation(), engine::kIdentity);
}

TEST(DevAppControls, UnknownScenesLogOnceAndLoadNothing) {
    DragScene s;
    QuietLog quiet;
    s.w.step();
    s.controls->sceneName = "NoSuchScene";
    s.controls->LoadNextScene();
    s.w.step();
    EXPECT_EQ(CountLines("NoSuchScene"), 1);
    EXPECT_NE(s.w->find("Controls").get(), nullptr);  // the scene stayed
}

TEST(DevTutoreal, ReportsEnablingClicksAndVisibilityChanges) {
    World w;
    QuietLog quiet;
    engine::GameObject& cam = w->create_object("Cam");
    // The clicks below are aimed through the main camera, so the camera needs this tag for the box
    // in front of it to be hit.
    cam.set_tag(engine::kMainCameraTag);
    cam.add_component<engine::Camera>();
    engine::GameObject& box = w->create_object("Box");
    box.transform().set_position({0, 0, 10});
    box.add_component<engine::BoxCollider>().set_size({4, 4, 1});
    Tutoreal& t = box.add_component<Tutoreal>();
    w.step();
    EXPECT_EQ(CountLines("script was enabled"), 1);

    engine::Input& in = w->service<engine::Input>();
    const engine::Vec2 centre = w->service<engine::Platform>().screen_size() * 0.5f;
    in.feed_mouse_move(centre);
    in.feed_mouse_button(0, true);
    w.step();
    EXPECT_EQ(CountLines("no scene named \"SomeLevel\""), 1);  // the test level is not in this build
    in.feed_mouse_button(0, false);
    w.step();
    EXPECT_EQ(CountLines("Drag ended!"), 1);
    EXPECT_EQ(CountLines("no scene named \"SomeLevel\""), 2);  // released over the same box

    in.feed_mouse_move({1, 1});  // pressed beside it: nothing
    in.feed_mouse_button(0, true);
    w.step();
    in.feed_mouse_button(0, false);
    w.step();
    EXPECT_EQ(CountLines("Drag ended!"), 1);

    t.set_enabled(false);
    EXPECT_EQ(CountLines("script was removed"), 1);

    // Seen by the camera: it switches itself off.
    engine::GameObject& seen = w->create_object("Seen");
    seen.transform().set_position({0, 0, 20});
    seen.add_component<engine::MeshRenderer>().mesh = engine::make_box();
    Tutoreal& watcher = seen.add_component<Tutoreal>();
    // Some frames have to pass before the script learns that the camera sees it and disables
    // itself, which raises the count from 1 to 2.
    w.step(3);
    EXPECT_FALSE(watcher.enabled());
    EXPECT_EQ(CountLines("script was removed"), 2);
}

TEST(DevInt32Converter, BytesOverlayTheValueLowestFirst) {
    Int32Converter c = 0x11223344;
    EXPECT_EQ(c.Byte1(), 0x44);
    EXPECT_EQ(c.Byte4(), 0x11);
    c.Byte1() = 0xFF;
    EXPECT_EQ(static_cast<std::int32_t>(c), 0x112233FF);
    c = -1;
    // All bits of -1 are set, so replacing the highest byte with 0x7F clears just the sign bit and
    // leaves the largest positive value.
    c.Byte4() = 0x7F;
    EXPECT_EQ(c.Value, 0x7FFFFFFF);
    EXPECT_EQ(sc_utils::Functions::Angle180Single(270), 0);
}

}  // namespace
