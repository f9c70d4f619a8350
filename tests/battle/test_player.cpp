// The player's battle control on a small hand-built field: the swing direction
// and its memory, movement, blocking, zoom, the developer keys, horses and
// engines, the target lock and its assist, the HUD pictures and markers, death
// and the spectator view.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bare_soldier.h"
#include "battle/scene/in_joystick.h"
#include "battle/scene/sc_camera2.h"
#include "battle/scene/sc_flag.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/siege/sc_siege.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_player.h"
#include "data/dynamic_functions.h"
#include "data/sc_info.h"
#include "engine/assets.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/developer.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/platform_services.h"
#include "engine/settings.h"
#include "menu/sc_player_info.h"
#include "support/log_count.h"
#include "support/world.h"
#include "widgets/gui_attack_area.h"
#include "widgets/gui_canvas_event_buttons.h"

namespace {

using engine::GameObject;
using engine::Key;
using engine::Vec2;
using engine::Vec3;
using testing_support::LogCount;
using testing_support::World;

// Indices 0 to 36: picture 0 is full health and picture 36 is nothing left.
constexpr int kBars = 37;
// Foe puts its soldiers on this layer and the cover test puts its wall on `kScenery`. Both are
// bits of the game's `layer_mask_kick` set in Field.
constexpr int kEnemyLayer = 12;
constexpr int kScenery = 8;

sc_camera2::ClassCameraType Preset(float distance, float zoom) {
    sc_camera2::ClassCameraType p;
    p.type = sc_camera2::EnumCameraType::TPS;
    p.target_type = sc_camera2::EnumCameraTargetType::man;
    p.distance = distance;
    p.zoom = zoom;
    p.height = 1.8f;
    return p;
}

template <class T>
T& Widget(engine::Engine& e, GameObject& parent, const char* name) {
    // Gives the component a child object of its own, so one widget can be shown or hidden without
    // touching its neighbours.
    return e.create_object(name, &parent).add_component<T>();
}

// The controller (asleep: only its lists are read), a HUD with the widgets the
// control drives, the camera rig with presets 0 (third person), 1 (zoom) and 2,
// the control itself and the player's soldier at the origin facing +z (asleep, so
// only the control moves him). Settings are written before the first frame.
struct Field {
    // Owns the objects behind the pointers below, which are valid only as long as this Field
    // lives.
    World w;
    sc_info* info = nullptr;
    sc_game* game = nullptr;
    sc_input* hud = nullptr;
    gui_attack_area* area = nullptr;
    in_joystick* joystick = nullptr;
    gui_convas_button* use = nullptr;
    sc_camera2* cam = nullptr;
    GameObject* rig = nullptr;
    sc_player* player = nullptr;
    sc_man* man = nullptr;

    // `mobile` picks the touch scheme, `aim` goes into the settings, and `bind` false leaves the
    // control without a soldier, for tests that bind one themselves or watch the spectator.
    explicit Field(bool mobile = false, int aim = 1, bool bind = true) : w(3) {
        engine::Engine& e = *w;
        e.service<engine::Platform>().set_screen_size(1280, 720);
        e.settings().set_int("aim", aim);
        info = &e.create_object("Info").add_component<sc_info>();
        engine::Assets& assets = e.service<engine::Assets>();
        auto tex = std::make_unique<engine::TextureAsset>();
        tex->width = kBars;
        tex->height = 1;
        engine::Handle<engine::TextureAsset> strip = assets.add("t/bars", std::move(tex));
        for (int i = 0; i < kBars; ++i) {
            // Sprite i is cut at x = i, so the picture on show can be read back as a number by
            // Sprite().
            info->sprite_bar.push_back(assets.create_sprite(strip, {static_cast<float>(i), 0, 1, 1}, {0, 0}));
        }

        GameObject& h = e.create_object("Hud");
        hud = &h.add_component<sc_input>();
        GameObject& panel = e.create_object("ManPanel", &h);
        hud->input_man = panel.handle();
        hud->input_spectator = e.create_object("Spectator", &h).handle();
        hud->input_horse = e.create_object("HorsePanel", &h).handle();
        area = &Widget<gui_attack_area>(e, panel, "Area");
        area->set_enabled(false);  // the tests give it its swipe
        hud->attack_area = engine::handle_of(area);
        joystick = &Widget<in_joystick>(e, panel, "Stick");
        // Disabled so that a direction written by a test is not overwritten by the widget's own
        // update.
        joystick->set_enabled(false);
        hud->joystick = engine::handle_of(joystick);
        hud->cross_dir = engine::handle_of(&Widget<engine::Image>(e, panel, "CrossDir"));
        hud->img_health = engine::handle_of(&Widget<engine::Image>(e, panel, "Health"));
        GameObject& dismount = e.create_object("Use", &panel);
        dismount.add_component<engine::Image>();
        use = &dismount.add_component<gui_convas_button>();
        hud->ui_but_dismount = engine::handle_of(use);
        for (int i = 0; i < 2; ++i) {
            hud->flag.push_back(engine::handle_of(&Widget<engine::RectTransform>(e, h, "Flag")));
        }

        GameObject& gh = e.create_object("Game");
        gh.set_active(false);
        game = &gh.add_component<sc_game>();
        game->team.resize(2);
        game->team_info.resize(2);
        game->script_info = engine::handle_of(info);
        game->script_input = engine::handle_of(hud);
        game->layer_mask_kick = (1 << kEnemyLayer) | (1 << kScenery) | (1 << 11);
        // One entry for each of the five direction indices. The fifth, (0.5, 0.5), is unlike the
        // other four, so a test can tell that index 4 was used.
        game->defence_direction = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}, {0.5f, 0.5f}};
        game->dynamic_functions = engine::handle_of(&e.create_object("Dyn").add_component<DynamicFunctions>());

        rig = &e.create_object("Camera");
        // The rig sleeps until the player and the soldier exist, and is woken just before the
        // first step.
        rig->set_active(false);
        GameObject& root = e.create_object("Root", rig);
        GameObject& children = e.create_object("Children", &root);
        GameObject& boom = e.create_object("Boom", &children);
        GameObject& eye = e.create_object("Eye", &boom);
        eye.set_tag("MainCamera");
        e.create_object("ray_point", rig);
        cam = &rig->add_component<sc_camera2>();
        cam->script_game = engine::handle_of(game);
        cam->mobile = mobile;
        cam->camera_root = root.handle();
        cam->camera_children = children.handle();
        cam->camera_transform = boom.handle();
        cam->camera_main_transform = eye.handle();
        cam->main_camera = engine::handle_of(&eye.add_component<engine::Camera>());
        // The presets differ in distance and zoom; their position in this list is the number the
        // tests read from `cam->index`.
        cam->camera_type_man = {Preset(-4, 60), Preset(-2, 30), Preset(-6, 70)};
        cam->camera_type = cam->camera_type_man[0];
        game->script_camera = engine::handle_of(cam);

        GameObject& ph = e.create_object("Player");
        player = &ph.add_component<sc_player>();
        player->_camera = rig->handle();
        player->camera_child = children.handle();
        player->script_game = engine::handle_of(game);
        player->script_input = engine::handle_of(hud);
        player->script_info = engine::handle_of(info);
        // Positions in the preset list that key V steps through. Preset 1 is left out, so it is
        // reached by zooming and not by V. `cam_index` counts within this list: `cam_index` 1
        // means preset 2.
        player->cameras = {0, 2};
        game->script_player = engine::handle_of(player);

        man = &battle_testing::BareSoldier(e, game, info, {0, 0, 0}, 0);
        man->player = true;
        man->team = 0;
        man->team_enemy = 1;
        rig->set_active(true);
        w.step(1);
        cam->mobile = mobile;  // the rig starts in the touch scheme; key M switches
        // Binding comes after the first frame, so the times in the tests count from here.
        if (bind) {
            player->SetPlayer(man);
        }
    }

    engine::Input& in() { return w->service<engine::Input>(); }
    // A whole keystroke spread over two frames, so the control meets the press and the release in
    // separate updates.
    void Release(Key k) {
        in().feed_key_down(k);
        w.step(1);
        in().feed_key_up(k);
        w.step(1);
    }
    // A still soldier of team 1 at `at`, in the physics world but left asleep.
    sc_man& Foe(Vec3 at) {
        // Turned by 180 degrees, so a foe placed ahead of the player faces him.
        sc_man& f = battle_testing::BareSoldier(*w, game, info, at, 180);
        f.team = 1;
        f.set_enabled(false);
        // The layer must be in `layer_mask_kick`, as the wall's is, for the sight check to tell a
        // foe from cover.
        f.object().set_layer(kEnemyLayer);
        f.object().set_active(true);
        game->team[1].man.push_back(engine::handle_of(&f));
        return f;
    }
    // A point on the ground seen from the origin: 0 degrees is +z and positive angles turn towards
    // +x. Bearing(25, 5) is about (2.11, 0, 4.53).
    static Vec3 Bearing(float degrees, float distance) {
        const float r = degrees * engine::kDeg2Rad;
        return {distance * std::sin(r), 0, distance * std::cos(r)};
    }
    // Turns the health picture back into its index, relying on the one-pixel sprites cut in the
    // constructor.
    int Sprite() const { return static_cast<int>(hud->img_health->sprite.rect.x); }
};

// ---- the rules -------------------------------------------------------------------------------

TEST(PlayerRules, SwipeHeadingsPickOneOfFiveDirections) {
    struct Case {
        float heading;
        int index;
    };
    // Halves go to the even index: 45 gives 0 and 135 gives 2; 315 and above give 4, not 0.
    for (const Case c : {Case{0, 0}, Case{44, 0}, Case{45, 0}, Case{46, 1}, Case{135, 2}, Case{224, 2},
                         Case{314, 3}, Case{315, 4}, Case{359, 4}}) {
        // Makes a unit vector with 0 along +z and 90 along +x. The expected indices match heading
        // / 90 rounded to the nearest whole number: 46 / 90 = 0.51 gives 1, 224 / 90 = 2.49 gives
        // 2, and 359 / 90 = 3.99 gives 4 without wrapping to 0.
        const float r = c.heading * engine::kDeg2Rad;
        EXPECT_EQ(sc_player::DirectionIndex({std::sin(r), 0, std::cos(r)}), c.index) << c.heading;
    }
}

TEST(PlayerRules, BowLeadBarsAndRatios) {
    EXPECT_NEAR(sc_player::BowLift(100, 0), 13.0f, 0.01f) << "100 squared / 870 + 1.5";
    // The second argument is the target's height above the shooter. A rise of 20 scales the drop
    // up: 11.49 x 1.049 + 1.5 = 13.56.
    EXPECT_NEAR(sc_player::BowLift(100, 20), 100 * 100 / 870.0f * (20 / 410.0f + 1) + 1.5f, 1e-3f);
    // A fall of 10 divides the drop instead: 11.49 / 1.022 + 1.5 = 12.74. The rule is not
    // symmetric, as the next check shows that a rise of 10 has no effect.
    EXPECT_NEAR(sc_player::BowLift(100, -10), 100 * 100 / 870.0f / (10 / 450.0f + 1) + 1.5f, 1e-3f);
    EXPECT_NEAR(sc_player::BowLift(100, 10), 13.0f, 0.01f) << "a small rise changes nothing";

    EXPECT_EQ(sc_player::BarSprite(sc_player::LossPercent(100, 100), kBars), 0);
    // 99 per cent is lost, and 99 x 36 / 100 = 35.64 is cut down to 35. The last picture is thus
    // kept for a total loss.
    EXPECT_EQ(sc_player::BarSprite(sc_player::LossPercent(1, 100), kBars), 35);
    EXPECT_EQ(sc_player::BarSprite(sc_player::LossPercent(0, 200), kBars), 36) << "a broken shield";
    EXPECT_EQ(sc_player::BarSprite(sc_player::LossPercent(5, 0), kBars), 36) << "no maximum: empty, not a crash";
    // Emptied first, so the count below belongs to this one call.
    engine::clear_log();
    // Full loss wants the last of 37 pictures, but the table ends at index 9, so the index is held
    // there and a message is logged.
    EXPECT_EQ(sc_player::BarSprite(100, 10), 9) << "a short table gives its last picture";
    EXPECT_EQ(LogCount("bar table has 10"), 1);
    for (const float max : {0.0f, -3.0f}) {
        EXPECT_EQ(sc_player::Ratio(0, max), 0) << "zero experience or stamina: a zero bar";
    }
    // The input is a screen point with its depth, here 5. The bar is centred on it: 640 - 66 / 2 =
    // 607, and the height is a fifth of the width.
    const engine::Rect bar = sc_player::TargetBarRect({640, 360, 5}, 1280, 720);
    EXPECT_FLOAT_EQ(bar.width, 66);
    EXPECT_FLOAT_EQ(bar.height, 13.2f);
    EXPECT_FLOAT_EQ(bar.x, 607);
}

// ---- direction, movement, blocks -------------------------------------------------------------

TEST(PlayerControl, ASwipeLastsHalfASecondAndShortOrMidSwingStrokesChangeNothing) {
    Field f(true);
    // Screen y grows downwards, so -100 is up. The heading is taken against the stroke: up is
    // heading 0, index 0, and the soldier gets index + 2, here 2. The value 1 means no direction.
    f.area->kick_direction = {0, -100};  // an upward stroke
    f.w.step(1);
    EXPECT_EQ(f.man->attack_direction, 2);
    EXPECT_TRUE(f.hud->cross_dir->object().active_self());
    // Too short to count as a stroke, so it neither sets a direction nor renews the half second of
    // the first one.
    f.area->kick_direction = {0.15f, 0};
    f.w.step(18);  // 0.3 s after the stroke
    EXPECT_EQ(f.man->attack_direction, 2) << "held still, the direction stays";
    // 18 + 14 = 32 frames at 60 a second are 0.53 s, just past the time a stroke is remembered.
    f.w.step(14);
    EXPECT_EQ(f.man->attack_direction, 1) << "then there is none";
    EXPECT_FALSE(f.hud->cross_dir->object().active_self());

    // Against the stroke this is heading 270, index 3, so the soldier gets 5.
    f.area->kick_direction = {100, 0};  // a stroke to the right
    f.w.step(1);
    EXPECT_EQ(f.man->attack_direction, 5);
    f.man->kick_index = 1;  // a swing runs
    f.area->kick_direction = {-100, 0};
    f.w.step(1);
    EXPECT_EQ(f.man->attack_direction, 5) << "a new stroke does not turn a running swing";

    f.man->kick_index = 0;
    // With the guard up, a stroke sets the block direction instead of the swing.
    f.man->shielding = true;
    const float r = 330 * engine::kDeg2Rad;
    // Both parts are negated because the heading is read against the stroke, so this one comes out
    // as 330 again.
    f.area->kick_direction = {-std::sin(r) * 100, -std::cos(r) * 100};
    f.w.step(1);
    EXPECT_EQ(f.man->direction_defend, Vec2(0.5f, 0.5f)) << "330 degrees is the fifth block entry";

    engine::clear_log();
    // Three entries leave nothing at index 4, which the stroke still asks for. The control logs
    // the short table, once for the single frame stepped.
    f.game->defence_direction.resize(3);
    f.w.step(1);
    EXPECT_EQ(LogCount("fewer than five"), 1);
}

TEST(PlayerControl, DiagonalKeysGiveRootTwoAndTheJoystickWins) {
    Field f;
    f.in().feed_key_down(Key::D);
    f.in().feed_key_down(Key::W);
    f.w.step(1);
    // The two keys add up without being normalised, so a diagonal is longer than a straight step.
    EXPECT_EQ(f.man->direction_temp_simple, Vec3(1, 0, 1));
    EXPECT_NEAR(engine::magnitude(f.man->direction_temp_simple), std::sqrt(2.0f), 1e-5f);
    // D and W are still held, so the result shows that the stick replaces the keys and is not
    // added to them. Its y is flipped: 0.25 down becomes -0.25 along z, a step back.
    f.joystick->direction = {-0.5f, 0.25f};  // y down on the screen
    f.w.step(1);
    EXPECT_EQ(f.man->direction_temp_simple, Vec3(-0.5f, 0, -0.25f));
}

TEST(PlayerControl, BlockingTogglesWithAShieldAndIsHeldWithoutOne) {
    for (const bool shield : {false, true}) {
        SCOPED_TRACE(shield);
        Field f;
        f.man->current_weapon.kick_type.defence = true;
        f.man->have_shield = shield;
        f.in().feed_mouse_button(engine::kMouseRight, true);
        f.w.step(2);
        EXPECT_TRUE(f.man->shielding);
        f.in().feed_mouse_button(engine::kMouseRight, false);
        f.w.step(2);
        EXPECT_EQ(f.man->shielding, shield) << "toggle keeps the guard up; hold lowers it";
        // The second click ends with the guard down either way: with a shield the press toggles it
        // off, without one the press raises it again and the release lowers it.
        f.in().feed_mouse_button(engine::kMouseRight, true);
        f.w.step(1);
        f.in().feed_mouse_button(engine::kMouseRight, false);
        f.w.step(1);
        EXPECT_FALSE(f.man->shielding);
    }
}

TEST(PlayerControl, ZoomReturnsToTheChosenPresetOnlyFromPresetOne) {
    Field f;
    f.in().feed_key_down(Key::LeftShift);
    f.w.step(1);
    EXPECT_EQ(f.cam->index, 1);
    f.in().feed_key_up(Key::LeftShift);
    f.w.step(1);
    EXPECT_EQ(f.cam->index, 0);
    // Moves from the first to the second entry of `player->cameras`, so from preset 0 straight to
    // preset 2.
    f.Release(Key::V);
    EXPECT_EQ(f.cam->index, 2);
    EXPECT_EQ(f.player->cam_index, 1);
    f.in().feed_key_down(Key::LeftShift);
    f.w.step(1);
    f.in().feed_key_up(Key::LeftShift);
    // Called before the step that handles the release. The control then finds preset 0 and not the
    // zoom, so it must not restore preset 2, the one chosen with V.
    f.cam->NextCamera(0, nullptr);  // another preset chosen while zoomed
    f.w.step(1);
    EXPECT_EQ(f.cam->index, 0) << "the release leaves a preset other than the zoom";
}

TEST(PlayerControl, DeveloperKeysActOnlyWithTheSwitch) {
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        // Built anew for each pass, so the health raised in one case cannot leak into the other.
        Field f;
        f.w->service<engine::DeveloperSwitch>().set_on(on);
        f.Release(Key::H);
        // The soldier starts with 100 of 100, so with the switch off the key must leave both
        // numbers alone.
        EXPECT_EQ(f.man->health, on ? 10000 : 100);
        EXPECT_EQ(f.man->health_max, on ? 10000 : 100);
    }
}

TEST(PlayerControl, TheCursorLockChangesOnlyWithTheWish) {
    Field f;
    f.Release(Key::L);
    // The lock has to hold over several frames without another key press, so a lock that flickered
    // or was dropped would show here.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.in().cursor_lock(), engine::CursorLock::Locked) << "frame " << i;
        f.w.step(1);
    }
    f.Release(Key::L);
    EXPECT_EQ(f.in().cursor_lock(), engine::CursorLock::None);
}

// ---- horses and engines ----------------------------------------------------------------------

TEST(PlayerControl, OnlyAStillRiderlessLivingHorseCanBeMounted) {
    struct Case {
        const char* what;
        float speed;
        bool ridden, dead, mountable;
    };
    for (const Case c : {Case{"still", 0, false, false, true}, Case{"moving", 0.5f, false, false, false},
                         Case{"ridden", 0, true, false, false}, Case{"dead", 0, false, true, false}}) {
        SCOPED_TRACE(c.what);
        Field f;
        auto icon = std::make_unique<engine::TextureAsset>();
        engine::Handle<engine::TextureAsset> t = f.w->service<engine::Assets>().add("t/use", std::move(icon));
        f.player->texture_use = {f.w->service<engine::Assets>().create_sprite(t, {0, 0, 8, 8}, {0, 0})};
        GameObject& ho = f.w->create_object("Horse");
        ho.set_active(false);
        ho.transform().set_position({1, 0, 0});
        engine::Rigidbody& body = ho.add_component<engine::Rigidbody>();
        // Without gravity the body keeps just the velocity the loop gives it, so a still horse is
        // truly still.
        body.set_use_gravity(false);
        sc_horse& h = ho.add_component<sc_horse>();
        h.set_enabled(false);
        h.rigid_body = engine::handle_of(&body);
        h.death = c.dead;
        if (c.ridden) {
            // The rider is another soldier, not the player's, so the horse counts as taken.
            h.script_man = engine::handle_of(&battle_testing::BareSoldier(*f.w, f.game, f.info, {1, 0, 0}, 0));
        }
        ho.set_active(true);
        f.game->horse = {engine::handle_of(&h)};
        for (int i = 0; i < 70; ++i) {  // the search runs once a second
            // Set again before each step, so the speed is right in whichever frame the search
            // happens. In 70 frames at 0.5 the horse drifts only from x = 1 to about 1.6, so it
            // stays close by.
            body.set_velocity({c.speed, 0, 0});
            f.w.step(1);
        }
        EXPECT_EQ(f.player->script_near_horse.get() == &h, c.mountable);
        EXPECT_EQ(f.use->object().active_self(), c.mountable);
        // F is pressed in the refused cases too: without a horse found nearby, the key must mount
        // nothing.
        f.Release(Key::F);
        EXPECT_EQ(f.man->script_horse.get() == &h, c.mountable);
    }
}

TEST(PlayerControl, AFullEngineCannotBeMannedAndOnlyTheDriversSeatFires) {
    Field f;
    GameObject& so = f.w->create_object("Engine");
    so.set_active(false);
    so.transform().set_position({0, 0, 3});
    sc_siege& s = so.add_component<sc_siege>();
    s.set_enabled(false);
    GameObject& point = f.w->create_object("FindPoint", &so);
    // Places the point at z = 3 - 2 = 1 in the world. The soldier at the origin is 1 away, inside
    // the radius of 2, so `full` alone decides the first half of the test.
    point.transform().set_local_position({0, 0, -2});
    s.find_point = point.handle();
    s.find_radius = 2;
    s.full = true;
    so.set_active(true);
    f.game->siege = {engine::handle_of(&s)};
    // The search runs once a second, so 70 frames are sure to contain one.
    f.w.step(70);
    EXPECT_FALSE(f.player->script_near_siege) << "every seat taken";
    EXPECT_FALSE(f.use->object().active_self());
    s.full = false;
    f.w.step(70);
    EXPECT_EQ(f.player->script_near_siege.get(), &s);
    EXPECT_TRUE(f.use->object().active_self());

    s.controlled = true;
    // The seat that drives and fires is number 0; a soldier in another seat must not trigger a
    // shot.
    s.controll_place = 0;
    s.projectile_count = 1;  // loaded and idle: a shot would start at once
    f.man->script_siege = engine::handle_of(&s);
    // Seat 0 comes last, because its shot changes the engine's condition and would spoil the check
    // for seat 1.
    for (const int seat : {1, 0}) {
        SCOPED_TRACE(seat);
        f.man->siege_place = seat;
        f.in().feed_mouse_button(engine::kMouseLeft, true);
        f.w.step(1);
        f.in().feed_mouse_button(engine::kMouseLeft, false);
        f.w.step(1);
        EXPECT_EQ(s.condition == sc_siege::EnumCondition::fire, seat == 0);
        EXPECT_EQ(f.man->kick_index, 0) << "on an engine the attack never swings";
    }
}

// ---- the target lock -------------------------------------------------------------------------

TEST(PlayerLock, TheNearestEnemyInTheConeAndInSightIsLockedAndKept) {
    Field f;
    // Inside the cone but farther off than `near`, so it loses the first choice and is taken only
    // after `near` falls.
    sc_man& far = f.Foe(Field::Bearing(-10, 8));
    sc_man& near = f.Foe(Field::Bearing(25, 5));  // inside the 30 of a melee weapon
    sc_man& wide = f.Foe(Field::Bearing(35, 3));  // nearest, but outside
    f.w.step(70);
    EXPECT_EQ(f.player->script_man_enemy.get(), &near);
    EXPECT_EQ(f.man->script_enemy.get(), &near);
    (void)far;
    (void)wide;
    f.w.step(60);
    EXPECT_EQ(f.player->script_man_enemy.get(), &near) << "kept by the following searches";
    near.death = true;
    // One frame is enough to drop a dead target; finding the next one waits for a later search.
    f.w.step(1);
    EXPECT_EQ(f.player->script_man_enemy.get(), nullptr) << "a fallen target is let go";
    f.w.step(40);
    EXPECT_EQ(f.player->script_man_enemy.get(), &far);
}

TEST(PlayerLock, CoverHidesAnEnemyAndABowHasANarrowerCone) {
    Field f;
    GameObject& wall = f.w->create_object("Wall");
    wall.set_layer(kScenery);
    // Halfway to the foe at z = 5. The box is 4 high around y = 1, so it covers -1 to 3 and hides
    // the whole line of sight.
    wall.transform().set_position({0, 1, 2.5f});
    wall.add_component<engine::BoxCollider>().set_size({10, 4, 0.2f});
    f.Foe(Field::Bearing(0, 5));
    f.w.step(70);
    EXPECT_EQ(f.player->script_man_enemy.get(), nullptr) << "behind the wall";

    Field b;
    b.man->current_weapon.kick_type.type = EnumWeaponType::bow;
    b.man->current_weapon.kick_type.distance = 2;
    b.man->weapon_skill = 50;  // range 2 x 100
    // Nearer than the aimed foe and within the 30 degrees of a melee weapon, so it would win if
    // the bow used the same cone.
    b.Foe(Field::Bearing(25, 10));
    sc_man& aimed = b.Foe(Field::Bearing(15, 40));
    b.w.step(70);
    EXPECT_EQ(b.player->script_man_enemy.get(), &aimed) << "25 is past the 20 of a bow";
    // With the fight on, the assist accepts less than the search did: the foe at 15 degrees passed
    // the 20 of the search but is beyond 10, so the lock is dropped.
    b.man->fight = true;
    b.w.step(1);
    EXPECT_EQ(b.player->script_man_enemy.get(), nullptr) << "the assist lets go past 10";
}

TEST(PlayerLock, TheBowAimsAboveTheTargetByItsDrop) {
    Field f;
    f.man->current_weapon.kick_type.type = EnumWeaponType::bow;
    f.man->current_weapon.kick_type.distance = 2;
    f.man->weapon_skill = 50;
    // On the ground, level with the soldier and 100 away, so the expected lift is that of
    // BowLift(100, 0): 11.49 + 1.5, about 13 above the target's height of 0.
    f.Foe({0, 0, 100});
    f.w.step(70);
    ASSERT_NE(f.player->script_man_enemy.get(), nullptr);
    // The lifted aim point is checked with the fight on; a foe dead ahead stays within the
    // assist's narrower angle.
    f.man->fight = true;
    f.w.step(1);
    EXPECT_NEAR(f.man->target_position.y, 13.0f, 0.05f);
    EXPECT_NEAR(f.man->target_position.z, 100, 0.01f);
}

TEST(PlayerLock, BindingTwiceKeepsOneSearchChain) {
    // Left unbound, so the test sets the time of both bindings.
    Field f(false, 1, false);
    f.Foe(Field::Bearing(0, 5));
    f.player->SetPlayer(f.man);
    f.w.step(36);  // 0.6 s
    f.player->SetPlayer(f.man);
    // 36 + 30 = 66 frames: a search still running from the first binding would have come at frame
    // 60 and found the foe. The second binding's search is due at 36 + 60 = 96, which the next 36
    // frames reach.
    f.w.step(30);  // 1.1 s after the first binding, 0.5 s after the second
    EXPECT_EQ(f.player->script_man_enemy.get(), nullptr) << "the first chain was called off";
    f.w.step(36);
    EXPECT_NE(f.player->script_man_enemy.get(), nullptr);
}

TEST(PlayerLock, TheAimSettingOtherThanZeroOrOneReadsOff) {
    for (const int aim : {2, -1}) {
        // Must come before the Field, because the message is logged while the Field is being set
        // up.
        engine::clear_log();
        Field f(false, aim);
        EXPECT_FALSE(f.player->find_enemy);
        EXPECT_EQ(LogCount("the setting \"aim\" is " + std::to_string(aim)), 1);
        f.Foe(Field::Bearing(0, 5));
        f.w.step(70);
        EXPECT_EQ(f.player->script_man_enemy.get(), nullptr);
    }
}

// ---- HUD, death and the spectator ------------------------------------------------------------

TEST(PlayerHud, HealthPicturesFromFullToDeath) {
    Field f;
    f.w.step(1);
    EXPECT_EQ(f.Sprite(), 0);
    // 1 of 100 left is a loss of 99 per cent, so the picture is 35 and the empty one is not shown
    // to a living soldier.
    f.man->health = 1;
    f.w.step(1);
    EXPECT_EQ(f.Sprite(), 35);
    // The health is still 1 here, so picture 36 comes from the call itself and not from the
    // health.
    f.player->PlayerDeath();
    EXPECT_EQ(f.Sprite(), 36);
    EXPECT_EQ(f.cam->index, 0);
}

TEST(PlayerHud, AFlagMarkerHidesWithinTwentyOfTheSoldier) {
    Field f;
    f.game->game_mod = EnumGameMod::CaptureFlag;
    sc_player_info& seat = f.w->create_object("Seat").add_component<sc_player_info>();
    seat.team = 0;
    seat.script_man = engine::handle_of(f.man);
    f.game->player_info = engine::handle_of(&seat);
    sc_flag& own = f.w->create_object("OwnFlag").add_component<sc_flag>();
    own.condition = sc_flag::EnumCondition::Base;
    sc_flag& theirs = f.w->create_object("TheirFlag").add_component<sc_flag>();
    theirs.condition = sc_flag::EnumCondition::Base;
    f.game->team[0].script_flag = engine::handle_of(&own);
    f.game->team[1].script_flag = engine::handle_of(&theirs);
    // One distance on either side of the limit of 20, measured from the soldier at the origin. The
    // loop ends with the flag at 20.5, so its marker is on show for the position checks below.
    for (const float d : {19.5f, 20.5f}) {
        theirs.transform().set_position({0, 0, d});
        f.w.step(1);
        EXPECT_EQ(f.hud->flag[1]->object().active_self(), d > 20) << d;
        EXPECT_FALSE(f.hud->flag[0]->object().active_self()) << "the own flag at home needs no marker";
    }
    EXPECT_NEAR(f.hud->flag[1]->anchor_min.x, 0.5f, 0.05f) << "straight ahead";
    EXPECT_GT(f.hud->flag[1]->anchor_min.y, 0.0f);
    EXPECT_LT(f.hud->flag[1]->anchor_min.y, 0.5f) << "on the ground below the eye";
}

TEST(PlayerHud, TheSpectatorFollowsARandomSoldierAfterFiveSeconds) {
    Field f(false, 1, false);
    sc_man& a = battle_testing::BareSoldier(*f.w, f.game, f.info, {5, 0, 0}, 0);
    sc_man& b = battle_testing::BareSoldier(*f.w, f.game, f.info, {-5, 0, 0}, 0);
    // The spectator picks from this list. The soldier made by the Field is not in it, so only `a`
    // and `b` can be watched.
    f.game->man = {engine::handle_of(&a), engine::handle_of(&b)};
    // With the frame stepped by the Field this makes 291, or 4.85 s, so there is no target yet.
    // The 20 frames below bring it to 5.18 s.
    f.w.step(290);
    EXPECT_EQ(f.cam->target.get(), nullptr);
    EXPECT_TRUE(f.hud->input_spectator->active_self());
    EXPECT_FALSE(f.hud->input_man->active_self());
    f.w.step(20);
    const sc_man* watched = f.cam->target_man.get();
    // The choice is random, so either soldier is accepted.
    EXPECT_TRUE(watched == &a || watched == &b);
    f.player->NextCameraTarget();
    // With two soldiers in the list, moving on has to give the other one and not pick the same
    // again.
    EXPECT_NE(f.cam->target_man.get(), watched);
}

}  // namespace
