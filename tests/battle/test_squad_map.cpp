// The tactical squad map on a small field: its input areas, the zoom and what a held zoom
// button blocks, the pan pad and the dragged go-to point of target mode, the strips and
// the badges a chosen slot gets, opening over the player's side, and bad scene data.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/scene/sc_camera2.h"
#include "battle/scene/sc_fight.h"
#include "battle/soldier/sc_player.h"
#include "battle/squad/gui_list_squad_type.h"
#include "battle/squad/sc_squad_controll.h"
#include "battle/squad/sc_squad_list.h"
#include "engine/camera.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/platform_services.h"
#include "squad_field.h"
#include "widgets/gui_button2.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using squad_testing::SquadField;

constexpr float kW = 1280, kH = 720;

// The squad field with the map: a camera 50 up looking down over a 60 × 60 ground
// (orthographic, half a view 40 high), the strip of five slots (all, foot melee, foot
// ranged, riders, engines), the three icon strips, the buttons, pan pad and arrows.
// Screen areas at 1280 × 720: the map between x 128 and 1024 and 72 and 648 from the
// top, the pan pad in its bottom-right corner (x 896..1024, 72..648 − 216 from the top).
struct MapField : SquadField {
    sc_squad_controll* map = nullptr;
    sc_squad_list* strip = nullptr;
    gui_list_squad_type* formations = nullptr;
    gui_list_squad_type* commands = nullptr;
    gui_list_squad_type* targets = nullptr;
    gui_button2* zoom_in = nullptr;
    gui_button2* zoom_out = nullptr;
    gui_button2* close = nullptr;
    gui_button2* back = nullptr;
    engine::Camera* camera = nullptr;
    GameObject* arrow = nullptr;
    GameObject* pad = nullptr;

    explicit MapField(bool enemy = true, std::vector<int> filters = {0, 3, 6, 7, 12}) : SquadField(3, enemy) {
        engine::Engine& e = *w;
        e.service<engine::Platform>().set_screen_size(static_cast<int>(kW), static_cast<int>(kH));
        GameObject& ground = e.create_object("Ground");
        ground.transform().set_position({0, -0.5f, 0});
        ground.add_component<engine::BoxCollider>().set_size({60, 1, 60});
        GameObject& o = builder->object();
        o.set_active(false);
        map = &o.add_component<sc_squad_controll>();
        map->script_game = engine::handle_of(game);
        map->script_squad = engine::handle_of(builder);
        map->orthographic = true;
        map->zoom_max = {10, 100};
        map->size_max_x = map->size_max_y = {-25, 25};
        map->limits_x = {0.1f, 0.2f};
        map->limits_y = {0.9f, 0.05f};  // 72 from the top is 0.05 of the width
        map->limits_target_x = {0.7f, 0.2f};
        map->limits_target_y = {0.9f, 0.35f};
        map->texture = {{"badge/on"}, {"badge/off"}};
        GameObject& cam = e.create_object("MapCamera", &o);
        cam.transform().set_position({0, 50, 0});
        cam.transform().set_euler_angles({90, 0, 0});
        camera = &cam.add_component<engine::Camera>();
        camera->orthographic = true;
        camera->orthographic_size = 40;
        map->main_camera = engine::handle_of(camera);
        GameObject& s = e.create_object("Strip", &o);
        s.transform().set_local_position({0.01f, 0.9f, 0});
        strip = &s.add_component<sc_squad_list>();
        strip->slot_size = {0.05f, 0.05f};
        strip->scale = 5;
        for (int f : filters) {
            strip->objects.push_back({});
            strip->objects.back().index = f;
        }
        map->list_squad = engine::handle_of(strip);
        const auto icons = [&](const char* name, int n) {
            GameObject& i = e.create_object(name, &o);
            gui_list_squad_type* t = &i.add_component<gui_list_squad_type>();
            t->element.resize(static_cast<std::size_t>(n));
            return t;
        };
        formations = icons("Formations", 5);
        commands = icons("Commands", 5);
        targets = icons("Targets", 4);
        map->list_squad_type = engine::handle_of(formations);
        map->list_squad_command = engine::handle_of(commands);
        map->list_catapult_command = engine::handle_of(targets);
        // Buttons of a few pixels in the top-left corner, off the map and the pad.
        const auto button = [&](const char* name, GameObject* parent) {
            GameObject& b = e.create_object(name, parent);
            b.transform().set_local_scale({0.01f, 0.01f, 1});
            return &b.add_component<gui_button2>();
        };
        zoom_in = button("ZoomIn", &o);
        zoom_out = button("ZoomOut", &o);
        back = button("Back", &o);
        pad = &e.create_object("Pad", &o);
        close = button("Close", pad);
        arrow = &e.create_object("Arrow", &o);
        arrow->set_active(false);
        map->button_zoom_plus = engine::handle_of(zoom_in);
        map->button_zoom_minus = engine::handle_of(zoom_out);
        map->but_back = engine::handle_of(back);
        map->but_target_close = engine::handle_of(close);
        map->joystick = pad->handle();
        map->target_arrow = arrow->handle();
        o.set_active(true);
        Step();
    }

    /// The slot `n` chosen as the strip reports it.
    void Choose(int n) {
        strip->select_num = n;
        strip->select = true;
        Step();
    }
    void Pick(gui_list_squad_type* s, int i) {
        s->select_index = i;
        s->select = true;
        Step();
    }
    sc_squad_soldiers* Squad(int n) const { return strip->objects[static_cast<std::size_t>(n)].squad.get(); }
    /// Holds the zoom buttons through one frame.
    void Hold(bool in, bool out) {
        zoom_in->pressed = in;
        zoom_out->pressed = out;
        Step();
    }
    engine::Input& In() { return w->service<engine::Input>(); }
    /// The ground under a screen point (pixels from the bottom).
    Vec3 Ground(Vec2 at) const {
        const engine::Ray r = camera->screen_point_to_ray(at);
        return r.point(-r.origin.y / r.direction.y);
    }
};

TEST(SquadMap, InputAreasCountTheTopBoundInWidthsAndTouchesFromTheBottom) {
    // x: 0.1 .. 0.2 in from each side of 1000; y: 0.8 of 500 from the top at most, and
    // 0.05 of the width (50 px, not 25) from the top at least.
    const Vec2 x{0.1f, 0.2f}, y{0.8f, 0.05f};
    struct Case {
        Vec2 at;  // pixels from the bottom-left
        bool inside;
        const char* what;
    };
    const Case cases[] = {
        {{500, 250}, true, "the middle"},
        {{100, 250}, false, "on the left bound"},
        {{101, 250}, true, "just right of it"},
        {{799, 250}, true, "just left of the right bound (1000 - 200)"},
        {{800, 250}, false, "on the right bound"},
        {{500, 449}, true, "51 from the top"},
        {{500, 460}, false, "40 from the top: above 0.05 of the width"},
        {{500, 101}, true, "399 from the top"},
        {{500, 100}, false, "400 from the top: 0.8 of the height"},
        {{500, 20}, false, "near the bottom"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sc_squad_controll::InArea(c.at, x, y, 1000, 500), c.inside) << c.what;
    }
}

TEST(SquadMap, BothZoomButtonsAtTheSmallestZoomZoomOutAndAHeldButtonBlocksPanCloseAndClamp) {
    MapField f;
    f.map->Activate(true);
    f.Step();
    f.camera->orthographic_size = 10;
    f.Hold(true, true);
    EXPECT_NEAR(f.camera->orthographic_size, 10 + 50.0f / 60, 1e-4f)
        << "zoom-in cannot go lower: zoom-out acts";
    f.Hold(true, false);
    EXPECT_NEAR(f.camera->orthographic_size, 10, 1e-4f) << "zoom-in at 50 a second";

    // Target mode, the camera outside its clamp, a finger moving on the map: while a
    // zoom button is held none of it is processed.
    f.map->TargetPos(true);
    f.camera->transform().set_position({40, 50, 0});
    f.In().feed_touch_down(1, {400, 300});
    f.Hold(false, true);
    f.In().feed_touch_move(1, {500, 320});
    f.Hold(false, true);
    f.close->down_pressed = true;
    f.Hold(false, true);
    EXPECT_EQ(f.camera->transform().position(), Vec3(40, 50, 0)) << "no pan and no clamp";
    EXPECT_TRUE(f.map->target_pos) << "the close button waits";
    // Let go of the zoom: the clamp and the close button act again.
    f.close->down_pressed = true;
    f.Hold(false, false);
    EXPECT_FLOAT_EQ(f.camera->transform().position().x, 25);
    EXPECT_FALSE(f.map->target_pos);
}

TEST(SquadMap, TargetModePansInThePadAndADragSetsThePointWithItsHeading) {
    MapField f;
    f.Men(3);
    f.map->Activate(true);
    f.Choose(1);  // foot melee
    sc_squad_soldiers* squad = f.Squad(1);
    ASSERT_NE(squad, nullptr);
    f.Pick(f.commands, 4);
    ASSERT_TRUE(f.map->target_pos);
    ASSERT_TRUE(f.pad->active_self()) << "the pan pad shows in target mode";
    GameObject* marker = squad->target_point.get();
    ASSERT_NE(marker, nullptr);
    const Vec3 before = marker->transform().position();

    // A finger moving in the pad (x 900..1000, 200 from the bottom) pans and places nothing.
    const float start = f.camera->transform().position().x;
    f.In().feed_touch_down(1, {950, 200});
    f.Step();
    f.In().feed_touch_move(1, {1000, 200});
    f.Step(2);
    const float moved = f.camera->transform().position().x - start;
    EXPECT_LT(moved, 0) << "dragging right moves the view left";
    EXPECT_NEAR(moved, -(50.0f / 5) * 40 / 20 * (1.0f / 60) * 15, 1e-3f) << "(dx / 5) × size / 20 × dt × 15";
    f.In().feed_touch_up(1, {1000, 200});
    f.Step(2);
    EXPECT_EQ(marker->transform().position(), before) << "the pad never places a point";
    EXPECT_FALSE(f.arrow->active_self());

    // A drag on the map: the start, the turn toward the finger, the release.
    const Vec2 a{500, 400}, b{500, 500};  // straight up the screen: north
    const Vec3 ga = f.Ground(a);
    f.In().feed_touch_down(2, a);
    f.Step(2);
    EXPECT_NEAR(f.map->start_mouse_pos.x, ga.x, 1e-3f);
    EXPECT_NEAR(f.map->start_mouse_pos.z, ga.z, 1e-3f);
    f.In().feed_touch_move(2, {600, 400});  // east
    f.Step(2);
    EXPECT_TRUE(f.arrow->active_self());
    EXPECT_NEAR(f.arrow->transform().euler_angles().y, 90, 0.5f);
    EXPECT_NEAR(f.arrow->transform().position().x, ga.x, 1e-3f);
    f.In().feed_touch_move(2, b);
    f.Step();
    f.In().feed_touch_up(2, b);
    f.Step(2);
    EXPECT_NEAR(marker->transform().position().x, ga.x, 1e-3f);
    EXPECT_NEAR(marker->transform().position().z, ga.z, 1e-3f);
    const float heading = std::fmod(marker->transform().euler_angles().y + 360, 360);
    EXPECT_TRUE(heading < 0.5f || heading > 359.5f) << heading;
    EXPECT_FALSE(f.arrow->active_self()) << "a set point hides the arrow";

    // A release off the ground (no hit) keeps the arrow and sets nothing.
    const Vec3 set = marker->transform().position();
    f.In().feed_touch_down(3, {600, 400});
    f.Step(2);
    f.In().feed_touch_move(3, {1010, 600});  // past the ground's edge, still on the map
    f.Step(2);
    f.In().feed_touch_up(3, {1010, 600});
    f.Step(2);
    EXPECT_EQ(marker->transform().position(), set);
    EXPECT_TRUE(f.arrow->active_self());
}

TEST(SquadMap, WithTheMouseSchemeTheLeftButtonPansAndDragsThePoint) {
    MapField f;
    f.Men(3);
    GameObject& rig = f.w->create_object("Rig");
    rig.set_active(false);  // its own frame stays out: only its scheme is read
    sc_camera2& battle_camera = rig.add_component<sc_camera2>();
    battle_camera.mobile = false;
    f.map->script_camera = engine::handle_of(&battle_camera);
    f.In().set_mouse_as_touch(false);
    f.map->Activate(true);
    f.Choose(1);
    const float start = f.camera->transform().position().x;
    // Held and moved 30 px right on the map: the view goes left by Mouse X × size / 20 × dt × 120.
    f.In().feed_mouse_move({400, 300});
    f.Step();
    f.In().feed_mouse_button(engine::kMouseLeft, true);
    f.Step();
    f.In().feed_mouse_move({430, 300});
    f.Step();
    EXPECT_NEAR(f.camera->transform().position().x - start,
                -(30 * engine::kMouseAxisPerPixel) * 40 / 20 * (1.0f / 60) * 120, 1e-3f);
    f.In().feed_mouse_button(engine::kMouseLeft, false);
    f.Step();
    // In target mode the press, the drag and the release mark the point.
    f.Pick(f.commands, 4);
    GameObject* marker = f.Squad(1)->target_point.get();
    const Vec2 a{500, 400};
    const Vec3 ga = f.Ground(a);
    f.In().feed_mouse_move(a);
    f.Step();
    f.In().feed_mouse_button(engine::kMouseLeft, true);
    f.Step();
    f.In().feed_mouse_move({500, 300});  // south
    f.Step();
    f.In().feed_mouse_button(engine::kMouseLeft, false);
    f.Step();
    EXPECT_NEAR(marker->transform().position().x, ga.x, 1e-3f);
    EXPECT_NEAR(marker->transform().position().z, ga.z, 1e-3f);
    EXPECT_NEAR(std::fabs(marker->transform().euler_angles().y), 180, 0.5f);
}

TEST(SquadMap, ChosenSlotsSwitchTheStripsAndSetTheirIconsFromTheSquad) {
    MapField f;
    f.Men(2);
    f.Engine({5, 0, -5});
    f.map->Activate(true);
    EXPECT_FALSE(f.formations->enabled() || f.commands->enabled() || f.targets->enabled())
        << "strips wait for a slot";
    f.targets->select_index = 2;

    struct Case {
        int slot;
        bool engines;
        const char* what;
    };
    // Engines alone take target kinds; the all-slot's squad mixes soldiers and the engine.
    const Case cases[] = {
        {4, true, "engines alone"}, {0, false, "soldiers and engines"}, {1, false, "soldiers"}};
    for (const Case& c : cases) {
        f.Choose(c.slot);
        sc_squad_soldiers* s = f.Squad(c.slot);
        ASSERT_NE(s, nullptr) << c.what;
        EXPECT_EQ(f.strip->objects[static_cast<std::size_t>(c.slot)].image_active.path, "badge/on") << c.what;
        EXPECT_TRUE(f.formations->enabled() && f.commands->enabled()) << c.what;
        EXPECT_EQ(f.targets->enabled(), c.engines) << c.what;
    }
    // Another formation and command for the foot squad, then back to it from another slot.
    f.Pick(f.formations, static_cast<int>(EnumSquadType::line));
    f.Pick(f.commands, 2);
    EXPECT_EQ(f.Squad(1)->squad_type, EnumSquadType::line);
    EXPECT_EQ(f.Squad(1)->squad_command, 2);
    f.Choose(4);
    f.Choose(1);
    EXPECT_EQ(f.formations->select_index, static_cast<int>(EnumSquadType::line));
    EXPECT_EQ(f.commands->select_index, 2);
    EXPECT_EQ(f.targets->select_index, 2) << "the engine strip keeps its own choice";

    // The riders' slot: nobody rides; no squad, the empty badge, every strip off.
    f.Choose(3);
    EXPECT_EQ(f.Squad(3), nullptr);
    EXPECT_EQ(f.strip->objects[3].image_active.path, "badge/off");
    EXPECT_FALSE(f.formations->enabled() || f.commands->enabled() || f.targets->enabled());
    // The selected squad's marker turns magenta, the others' green.
    f.Choose(1);
    const auto colour = [&](int slot) {
        const GameObject* mark = f.Squad(slot)->target_point->children().front();
        return mark->get_component<engine::Renderer>()->material()->color;
    };
    EXPECT_EQ(colour(1), engine::Color(1, 0, 1, 1));
    EXPECT_EQ(colour(0), engine::Color(0, 1, 0, 1));
}

TEST(SquadMap, ChoosingASlotDropsMembersGoneToCrewAnEngineWithTheirSlots) {
    MapField f;
    const std::vector<sc_man*> men = f.Men(3);
    f.map->Activate(true);
    f.Choose(1);
    sc_squad_soldiers* s = f.Squad(1);
    ASSERT_NE(s, nullptr);
    s->CreateSquad(EnumSquadType::box);
    ASSERT_EQ(s->point.size(), 3u);
    men[1]->script_bot->can_command = false;  // bound for an engine seat
    f.Choose(0);
    f.Choose(1);
    ASSERT_EQ(s->man.size(), 2u);
    EXPECT_EQ(s->man[0].get(), men[0]);
    EXPECT_EQ(s->man[1].get(), men[2]);
    EXPECT_EQ(s->point.size(), 2u) << "slot k stays member k's";
}

TEST(SquadMap, ExtraSlotButtonsAreEmptyAndThePlusSlotFollowsTheLast) {
    MapField f(true, {0, 3});
    f.strip->scale = 4;
    f.strip->texture_plus = {"plus"};
    f.strip->texture_select = {"frame"};
    f.map->Activate(true);
    f.Step();
    const engine::Gui& gui = f.w->service<engine::Gui>();
    int buttons = 0;
    const engine::DrawCommand* plus = nullptr;
    for (const engine::DrawCommand& d : gui.draws()) {
        buttons += d.widget == "button";
        plus = d.texture.path == "plus" ? &d : plus;
    }
    EXPECT_EQ(buttons, 5) << "four slot buttons and the plus slot's";
    ASSERT_NE(plus, nullptr);
    const engine::Rect third = f.strip->SlotRect(2, kW, kH);
    EXPECT_FLOAT_EQ(plus->rect.x, third.x) << "right after the second and last slot";
    // A tap on the fourth (empty) button chooses nothing.
    const engine::Rect fourth = f.strip->SlotRect(3, kW, kH);
    const Vec2 at{fourth.x + fourth.width / 2, kH - (fourth.y + fourth.height / 2)};
    f.In().feed_touch_down(1, at);
    f.Step();
    f.In().feed_touch_up(1, at);
    f.Step(2);
    EXPECT_EQ(f.strip->select_num, 0);
    EXPECT_FALSE(f.strip->select);
}

TEST(SquadMap, OpeningCentresOnThePlayersSideAndWithoutSoldiersStaysPut) {
    {
        MapField f;
        f.Man(0, {4, 0, 2});
        f.Man(0, {8, 0, 6});
        f.camera->transform().set_position({-20, 50, -20});
        f.map->Activate(true);
        EXPECT_EQ(f.camera->transform().position(), Vec3(6, 50, 4));
        EXPECT_FALSE(f.map->target_pos);
    }
    {
        MapField f(false);
        f.camera->transform().set_position({-20, 50, -20});
        f.map->Activate(true);
        const Vec3 p = f.camera->transform().position();
        EXPECT_EQ(p, Vec3(-20, 50, -20)) << "nobody to centre on: no division by zero";
    }
}

TEST(SquadMap, TheBattlesEndClosesAnOpenMap) {
    MapField f;
    for (sc_man* m : f.Men(2)) {
        f.game->man.push_back(engine::handle_of(m));  // the battle's list of everyone on the field
    }
    GameObject& fh = f.w->create_object("Fight");
    fh.set_active(false);
    sc_fight& fight = fh.add_component<sc_fight>();
    f.game->scrip_fight = engine::handle_of(&fight);
    GameObject& ph = f.w->create_object("Player");
    ph.set_active(false);
    sc_player& player = ph.add_component<sc_player>();
    player.squad_menu = f.map->object().handle();
    f.game->script_player = engine::handle_of(&player);
    f.map->Activate(true);
    fight.update_coldiers_timer = 10;
    for (const auto& h : f.game->team[1].man) {
        h->death = true;  // the enemy's last soldier fell
    }
    fight.UpdateSolders();  // side 1 has nobody on the field and nobody in reserve
    EXPECT_TRUE(fight.restart) << "the battle is over";
    EXPECT_FALSE(f.map->object().active_self()) << "the map closed with it";
}

TEST(SquadMap, BadSceneDataIsClampedOrIgnoredWithALine) {
    engine::clear_log();
    MapField f(true, {13, 3});
    f.Men(2);
    f.formations->element.resize(6);
    f.map->limits_x = {-0.5f, 1.5f};
    f.map->on_start();  // scene data is checked at the start
    EXPECT_EQ(f.map->limits_x, Vec2(0, 1));
    EXPECT_TRUE(engine::log_contains("limits_x"));
    f.map->Activate(true);
    f.Choose(0);
    EXPECT_EQ(f.Squad(0), nullptr) << "filter 13 makes no squad";
    EXPECT_TRUE(engine::log_contains("unit filter 13"));
    f.Choose(1);
    ASSERT_NE(f.Squad(1), nullptr);
    const EnumSquadType was = f.Squad(1)->squad_type;
    f.Pick(f.formations, 5);
    EXPECT_EQ(f.Squad(1)->squad_type, was);
    EXPECT_TRUE(engine::log_contains("formation icon 5"));
}

}  // namespace
