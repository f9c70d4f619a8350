// The strategic map: panning with its factor and bounds, held zoom, and taps that
// set the travel target only with the toggle on and away from the button strip.
#include <gtest/gtest.h>

#include "campaign/sc_global_move.h"
#include "campaign/sc_global_player.h"
#include "campaign/sc_icon_player.h"
#include "campaign/windows/gwn_map.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/platform_services.h"
#include "test_encounter_world.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_button_variants.h"

using engine::Vec2;
using engine::Vec3;

// Builds the strategic map scene in code and feeds it raw touch and mouse input. A tap starts as a
// world point, is projected to a pixel by the map camera and goes in as a mouse click; the window
// must turn it back into a ground point and hand it to the army's sc_global_move. A drag goes in
// as touch events and shows up as a change of the camera's position. Input is read frame by frame,
// so the helpers step the world between press, move and release. Tests call Open first, because
// the window object starts inactive.
class StrategicMap : public EncounterWorld {
protected:
    engine::Input& input = world->service<engine::Input>();
    gwn_map* win = nullptr;
    engine::Camera* camera = nullptr;
    gui_button2 *ok = nullptr, *zoom_in = nullptr, *zoom_out = nullptr;
    gui_button_active* toggle = nullptr;
    engine::GameObject* icon = nullptr;
    engine::GameObject* travel = nullptr;  // the map's own target marker
    sc_global_move* move = nullptr;
    float w = 0, h = 0;

    StrategicMap() {
        engine::GameObject& ground = world->create_object("Ground");
        // Centred at -0.5 with a height of 1, the ground has its top face at y = 0, the plane in
        // which the tapped world points lie.
        ground.transform().set_position({0, -0.5f, 0});
        ground.add_component<engine::BoxCollider>().set_size({4000, 1, 4000});
        sc_global_unit& me = AddPlayer({0, 0, 0});
        move = &me.object().add_component<sc_global_move>();
        auto& control = world->create_object("PlayerControl").add_component<sc_global_player>();
        control.player = me.object().handle();
        travel = &world->create_object("TravelMarker");
        control.target = travel->handle();
        windows.script_player = engine::handle_of(&control);
        windows.script_info = engine::handle_of(&info);

        engine::GameObject& o = world->create_object("StrategicMap");
        // Kept inactive while it is put together, so the window has its camera, buttons and icons
        // by the time OpenWindow activates it.
        o.set_active(false);
        windows.window[static_cast<std::size_t>(Gwn(EnumGWN::map))].window = o.handle();
        win = &o.add_component<gwn_map>();
        win->script_windows = engine::handle_of(&windows);
        // The bounds are stored upper limit first: x from 50 down to -50, z from 40 down to -40.
        win->size_x_max = {50, -50};
        win->size_y_max = {40, -40};
        // Closest and farthest orthographic size. The closest one also divides the current size to
        // give the panning factor.
        win->distance = {20, 400};
        engine::GameObject& eye = world->create_object("MapCamera", &o);
        eye.transform().set_position({0, 500, 0});
        // Pitched 90 degrees to look straight down, so horizontal screen movement maps to world x
        // and vertical movement to world z.
        eye.transform().set_euler_angles({90, 0, 0});
        camera = &eye.add_component<engine::Camera>();
        camera->orthographic = true;
        // With the closest zoom of 20 this gives a panning factor of 200 / 20 = 10, which the
        // panning test counts on.
        camera->orthographic_size = 200;
        camera->far_clip_plane = 2000;
        win->_camera = engine::handle_of(camera);
        ok = &world->create_object("Ok", &o).add_component<gui_button2>();
        zoom_in = &world->create_object("ZoomIn", &o).add_component<gui_button2>();
        zoom_out = &world->create_object("ZoomOut", &o).add_component<gui_button2>();
        toggle = &world->create_object("Target", &o).add_component<gui_button_active>();
        // The buttons in the strip along the right edge, as the layout has them.
        float y = 0.15f;
        for (engine::Component* b : {static_cast<engine::Component*>(ok), static_cast<engine::Component*>(zoom_in),
                                     static_cast<engine::Component*>(zoom_out),
                                     static_cast<engine::Component*>(toggle)}) {
            // Positions and sizes are fractions of the screen. Centred at 0.95 and 0.08 wide, a
            // button covers 0.91 to 0.99 across; the rows are centred at 0.15, 0.35, 0.55 and
            // 0.75.
            b->transform().set_local_position({0.95f, y, 0});
            b->transform().set_local_scale({0.08f, 0.1f, 1});
            y += 0.2f;
        }
        ok->center = zoom_in->center = zoom_out->center = toggle->center = true;
        win->button_ok = engine::handle_of(ok);
        win->button_zoom_plus = engine::handle_of(zoom_in);
        win->button_zoom_minus = engine::handle_of(zoom_out);
        win->button_target = engine::handle_of(toggle);
        icon = &world->create_object("TargetIcon", &o);
        win->icon_target = icon->handle();
        auto& mine = world->create_object("PlayerIcon", &o).add_component<sc_icon_player>();
        win->script_icon_player = engine::handle_of(&mine);
        w = static_cast<float>(engine::screen_width());
        h = static_cast<float>(engine::screen_height());
    }

    void Open() {
        windows.OpenWindow(EnumGWN::map, true);
        world.step();
    }
    Vec3 Eye() const { return camera->transform().position(); }
    void Place(Vec3 p) { camera->transform().set_position(p); }
    /// A finger drag by `by` pixels: down, then moved, then one frame for the pan.
    void Drag(Vec2 by) {
        const Vec2 from{w / 2, h / 2};
        input.feed_touch_down(0, from);
        world.step();
        input.feed_touch_move(0, from + by);
        world.step();
        world.step();
        input.feed_touch_up(0, from + by);
        world.step();
    }
    /// A mouse click where the world point `p` shows on the map camera.
    void Tap(Vec3 p) { TapScreen(camera->world_to_screen_point(p)); }
    // The button is held for one frame and released in the next, so the window sees both the press
    // and the release. The depth in s.z plays no part.
    void TapScreen(Vec3 s) {
        input.feed_mouse_move({s.x, s.y});
        input.feed_mouse_button(engine::kMouseLeft, true);
        world.step();
        input.feed_mouse_button(engine::kMouseLeft, false);
        world.step();
    }
};

TEST_F(StrategicMap, OpeningCentresOnTheArmyAndPanningFollowsTheFingerWithinTheBounds) {
    player->transform().set_position({30, 0, -20});
    Open();
    EXPECT_FLOAT_EQ(Eye().x, 30);
    EXPECT_FLOAT_EQ(Eye().y, 500) << "the height stays";
    EXPECT_FLOAT_EQ(Eye().z, -20);
    EXPECT_EQ(win->script_icon_player->target.get(), &player->object()) << "the player's marker follows his army";

    // x: 2 px × 400 / width, y: 3.6 px × 100 / height, each times size / distance.x = 10.
    Place({0, 500, 0});
    // Scaled by the screen size so the result is the same at any resolution: 2 / 1280 × 400 =
    // 0.625 and 3.6 / 720 × 100 = 0.5, both under the limit of 2 a frame. Times 10, the camera
    // should end at x = -6.25 and z = -5, moving against the finger.
    const Vec2 by{2 * w / 1280, 3.6f * h / 720};
    Drag(by);
    EXPECT_NEAR(Eye().x, -by.x * 400 / w * 10, 1e-3);
    EXPECT_NEAR(Eye().z, -by.y * 100 / h * 10, 1e-3);

    // A long drag is held to 2 a frame and the camera stays within the bounds.
    Place({-45, 500, 35});
    // A whole screen would be 400 across, but it is held to 2 × 10 = 20 units. That would take the
    // camera to x = -65 and z = 55, and the bounds bring it back to -50 and 40.
    Drag({w, -h});
    EXPECT_FLOAT_EQ(Eye().x, -50);
    EXPECT_FLOAT_EQ(Eye().z, 40);
}

TEST_F(StrategicMap, HeldZoomStopsAtItsLimitsAndDoesNotClampThePosition) {
    Open();
    Place({500, 500, -300});  // far outside the bounds
    for (int i = 0; i < 3; ++i) {
        // Set again for each frame, because a step leaves the button unpressed; the clamp at the
        // end of this test relies on that too.
        zoom_in->pressed = true;
        world.step();
    }
    EXPECT_LT(camera->orthographic_size, 200);
    EXPECT_FLOAT_EQ(Eye().x, 500) << "zooming in leaves the camera where it is";
    // Put exactly on the limit, so one more frame of zooming would show any overshoot.
    camera->orthographic_size = 20;
    zoom_in->pressed = true;
    world.step();
    EXPECT_FLOAT_EQ(camera->orthographic_size, 20) << "not past the closest zoom";
    camera->orthographic_size = 400;
    zoom_out->pressed = true;
    world.step();
    EXPECT_FLOAT_EQ(camera->orthographic_size, 400) << "not past the farthest zoom";
    EXPECT_FLOAT_EQ(Eye().x, 500) << "nor does zooming out clamp";
    world.step();
    EXPECT_FLOAT_EQ(Eye().x, 50) << "the next frame without a zoom button clamps";
    EXPECT_FLOAT_EQ(Eye().z, -40);
}

TEST_F(StrategicMap, WithTheToggleOnATapSendsTheArmyAndADragDoesNotPan) {
    Open();
    Tap({30, 0, 10});
    EXPECT_FALSE(move->move) << "toggle off: a tap is no order";

    toggle->pressed = true;
    Place({0, 500, 0});
    Drag({w / 4, 0});
    EXPECT_FLOAT_EQ(Eye().x, 0) << "toggle on: a drag does not pan";
    move->move = false;  // the finger's touch-down was itself a tap

    // In the right-most tenth, where the buttons are, never.
    Vec3 s = camera->world_to_screen_point({0, 0, 0});
    // Exactly on the border of the strip, yet left of the buttons, which begin at 0.91. The tap is
    // therefore refused by the strip rule and not because it hit a button.
    s.x = 0.9f * w;
    TapScreen(s);
    EXPECT_FALSE(move->move);

    Tap({150, 0, 60});
    ASSERT_TRUE(move->move);
    // The tolerance leaves room for the trip from world to screen and back.
    EXPECT_NEAR(move->target_position.x, 150, 0.5f);
    EXPECT_NEAR(move->target_position.z, 60, 0.5f);
    // A tap on bare ground gives a position and no object to follow.
    EXPECT_EQ(move->target.get(), nullptr);
    EXPECT_NEAR(travel->transform().position().x, 150, 0.5f);
    EXPECT_TRUE(icon->active_self()) << "a far target shows the marker";
    EXPECT_NEAR(icon->transform().position().z, 60, 0.5f);

    // About 42 from the origin where the army was placed (30² + 30² = 1800), so within 50; the tap
    // before was about 160 away.
    Tap({30, 0, 30});
    EXPECT_NEAR(move->target_position.x, 30, 0.5f);
    EXPECT_FALSE(icon->active_self()) << "a target within 50 of the army shows none";
}

TEST_F(StrategicMap, OkSwitchesTheToggleOffAndCloses) {
    Open();
    // Left on before closing, so the check shows that Ok itself resets it and the next opening
    // starts in panning mode.
    toggle->pressed = true;
    ok->down_pressed = true;
    world.step();
    EXPECT_FALSE(toggle->pressed);
    EXPECT_FALSE(windows.window[static_cast<std::size_t>(Gwn(EnumGWN::map))].window->active_self());
}

TEST_F(StrategicMap, ClanNamesSitAtTheirBuildingsCentreAndALegendClanOutsideTheListIsSkipped) {
    // Two buildings of clan 1, so its name belongs at their mean: x = (10 + 30) / 2 = 20 and z =
    // (0 + 20) / 2 = 10.
    Add(1, 1, {10, 0, 0});
    Add(1, 1, {30, 0, 20});
    // Indexed by unit number, in step with info.global_unit, so it needs the same size before the
    // loop writes into it.
    info.global_unit_transform.resize(info.global_unit.size());
    for (const auto& h : game.unit) {
        if (h) {
            info.global_unit_transform[static_cast<std::size_t>(h->index)] = h->object().handle();
        }
    }
    // Clan 99 lies outside info.clan but still takes up an entry in clan_name_pos. Dropping it
    // there would shift the entries after it against this list.
    info.current_mod.all_clans = {0, 1, 2, 99};
    info.clan[1].name_text = "North";
    Open();
    ASSERT_EQ(win->clan_name_pos.size(), 4u) << "aligned with the setting's clans";
    EXPECT_FLOAT_EQ(win->clan_name_pos[1].x, 20);
    EXPECT_FLOAT_EQ(win->clan_name_pos[1].z, 10);
    world.step();  // draws, with clan 99 left out of the legend
    bool north = false;
    // The name is drawn directly rather than held in a widget, so it has to be looked for among
    // the frame's draw commands.
    for (const engine::DrawCommand& d : world->service<engine::Gui>().draws()) {
        north = north || d.text == "North";
    }
    EXPECT_TRUE(north);
}
