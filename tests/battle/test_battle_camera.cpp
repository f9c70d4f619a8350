// The battle camera rig: preset cycling, first person and back, targets, the glide
// and the lock, the wall cast, the swipe that ignores fingers on HUD controls, the
// dialogue turn, the explosion shake, its settings and the developer keys.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/scene/in_joystick.h"
#include "battle/scene/sc_camera2.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/soldier/sc_man.h"
#include "data/sc_info.h"
#include "engine/developer.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/platform_services.h"
#include "engine/settings.h"
#include "support/log_count.h"
#include "support/world.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using testing_support::LogCount;
using testing_support::World;
using Type = sc_camera2::EnumCameraType;
using Target = sc_camera2::EnumCameraTargetType;

// Builds a preset in which only type, distance and zoom vary. The tests give the presets different
// zooms, so reading the zoom back tells which preset is in use.
sc_camera2::ClassCameraType Preset(Type type, float distance, float zoom = 60) {
    sc_camera2::ClassCameraType p;
    p.type = type;
    p.target_type = Target::man;
    p.distance = distance;
    p.zoom = zoom;
    p.height = 1.8f;
    p.flang = 0.5f;
    p.rotate_speed = 6;
    return p;
}

// A rig with third person, aiming and first person presets over a controller whose
// catalogue names the four hand models, a HUD with its joystick, and one soldier
// with a head, arm bones and gauntlets.
struct Rig {
    // The raw pointers below are filled by the constructor with objects created in this world, so
    // they are good only while it lives.
    World w;
    sc_game* game = nullptr;
    sc_input* hud = nullptr;
    in_joystick* joystick = nullptr;
    sc_camera2* cam = nullptr;
    GameObject* boom = nullptr;
    GameObject* eye = nullptr;
    sc_man* man = nullptr;
    GameObject* head = nullptr;

    // With hands_exist false the catalogue gets a path that no template is registered for, so
    // loading the hand models fails while the rest of the rig is the same.
    explicit Rig(bool hands_exist = true) {
        engine::Engine& e = *w;
        // The touch test computes its pixels from this size, so changing it here means changing
        // 1280 and 720 there.
        e.service<engine::Platform>().set_screen_size(1280, 720);
        e.register_template("test/hand", [](GameObject&) {});
        sc_info& info = e.create_object("Info").add_component<sc_info>();
        // Entry 1440 holds the hand models, so the catalogue needs 1441 entries; the four paths
        // are one per model.
        info.objects.resize(1441);
        info.objects[1440].res_objects.path.assign(4, hands_exist ? "test/hand" : "test/no_such_hand");

        GameObject& hud_object = e.create_object("Hud");
        hud = &hud_object.add_component<sc_input>();
        GameObject& stick = e.create_object("Joystick", &hud_object);
        // The position is a fraction of the screen with y from the top: 0.14 * 1280 = 179.2 px
        // across and 0.72 * 720 = 518.4 px down.
        stick.transform().set_local_position({0.14f, 0.72f, 0});
        joystick = &stick.add_component<in_joystick>();
        hud->joystick = engine::handle_of(joystick);

        GameObject& gh = e.create_object("Game");
        // The game object stays inactive while its links are filled in, and is activated only at
        // the end of the constructor.
        gh.set_active(false);
        game = &gh.add_component<sc_game>();
        game->script_info = engine::handle_of(&info);
        game->script_input = engine::handle_of(hud);

        GameObject& rig = e.create_object("Camera");
        // The camera is also wired while inactive. Its chain is Camera, Root, Children, Boom, Eye:
        // the rig's own transform follows the target, the boom sits at the preset's distance, and
        // the eye carries the shake and the wall correction.
        rig.set_active(false);
        GameObject& root = e.create_object("Root", &rig);
        GameObject& children = e.create_object("Children", &root);
        boom = &e.create_object("Boom", &children);
        eye = &e.create_object("Eye", boom);
        e.create_object("ray_point", &rig);
        cam = &rig.add_component<sc_camera2>();
        cam->script_game = engine::handle_of(game);
        game->script_camera = engine::handle_of(cam);
        cam->camera_root = root.handle();
        cam->camera_children = children.handle();
        cam->camera_transform = boom->handle();
        cam->camera_main_transform = eye->handle();
        cam->main_camera = engine::handle_of(&eye->add_component<engine::Camera>());
        // The order matters, because tests ask for these by index: 0 is third person, 1 is aiming
        // and 2 is first person. A negative distance puts the boom behind the target.
        cam->camera_type_man = {Preset(Type::TPS, -4), Preset(Type::TPS, -2, 30), Preset(Type::FPS, 0, 70)};
        cam->camera_type = cam->camera_type_man[0];

        GameObject& body = e.create_object("Man");
        body.set_active(false);  // a bare soldier: only what the camera reads of him
        man = &body.add_component<sc_man>();
        // Far more than the 1000 points each blast in the shake test deals, so the soldier
        // outlives both.
        man->health = man->health_max = 100000;
        man->script_game = engine::handle_of(game);
        head = &e.create_object("head", &body);
        head->transform().set_local_position({0, 1.7f, 0});
        man->head = head->handle();
        man->hand_l = e.create_object("hand_l", &body).handle();
        man->hand_r = e.create_object("hand_r", &body).handle();
        man->fofearm_l = e.create_object("fofearm_l", &body).handle();
        man->fofearm_r = e.create_object("fofearm_r", &body).handle();
        man->gauntle_l = e.create_object("gauntle_l", &body).handle();
        man->gauntle_r = e.create_object("gauntle_r", &body).handle();

        // Activation comes last, when every link is set, with the game before the camera that
        // refers to it. One step then gives both a first frame before a test touches them.
        gh.set_active(true);
        rig.set_active(true);
        w.step(1);
    }

    GameObject& Body() { return man->object(); }
    // Takes i from 0 to 3, in the order left hand, right hand, left forearm, right forearm. The
    // handles are read anew on each call, since the models appear only with first person; the
    // result is null when a model did not load.
    GameObject* Hand(int i) {
        const engine::Handle<GameObject>* h[] = {&cam->hand_l, &cam->hand_r, &cam->fofearm_l, &cam->fofearm_r};
        return h[i]->get();
    }
};

TEST(BattleCamera, NextCameraCyclesAndKeepsThePresetWhenTheListHasNoSuchEntry) {
    Rig r;
    // An index of -1 means the next preset. Starting at 2, the last of three, it wraps to 0, and
    // the following call goes on to 1; index_old keeps the one just left.
    r.cam->NextCamera(2, nullptr);
    r.cam->NextCamera(-1, nullptr);
    EXPECT_EQ(r.cam->index, 0) << "past the last preset the cycle starts again";
    EXPECT_EQ(r.cam->index_old, 2);
    r.cam->NextCamera(-1, nullptr);
    EXPECT_EQ(r.cam->index, 1);
    EXPECT_FLOAT_EQ(r.cam->camera_type.zoom, 30);

    engine::clear_log();
    // A refused request leaves both the index and the active preset as they were, so index 1 and
    // zoom 30 survive.
    r.cam->NextCamera(7, nullptr);  // the scene has no preset 7
    EXPECT_EQ(r.cam->index, 1);
    EXPECT_FLOAT_EQ(r.cam->camera_type.zoom, 30);
    // With an empty list even index 1 is refused. The three refused calls give two log lines, one
    // for 7 and one for the repeated 1.
    r.cam->camera_type_man.clear();
    r.cam->NextCamera(1, nullptr);
    r.cam->NextCamera(1, nullptr);
    EXPECT_EQ(r.cam->index, 1);
    EXPECT_EQ(LogCount("sc_camera2: no camera preset"), 2) << "one line per distinct request";
}

TEST(BattleCamera, FirstPersonHidesTheHeadAndShowsHandsAndThirdPersonRestoresAll) {
    Rig r;
    // Passing the body sets target_man, and the later calls with nullptr keep him. First person
    // needs him to find the head, the bones and the gauntlets.
    r.cam->NextCamera(0, &r.Body());
    ASSERT_EQ(r.cam->target_man.get(), r.man);
    r.cam->NextCamera(2, nullptr);
    EXPECT_EQ(r.cam->target.get(), r.head);
    // The head is shrunk to nothing while it serves as the camera's target, so hiding is read from
    // its scale; for the gauntlets it is read from their active flag.
    EXPECT_EQ(r.head->transform().local_scale(), Vec3(0));
    EXPECT_FALSE(r.man->gauntle_l->active_self());
    EXPECT_TRUE(r.cam->create_hands);
    // The order must match that of Hand(i), because the loop pairs each model with the bone at the
    // same index.
    const GameObject* bones[] = {r.man->hand_l.get(), r.man->hand_r.get(), r.man->fofearm_l.get(),
                                 r.man->fofearm_r.get()};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(r.Hand(i), nullptr);
        EXPECT_TRUE(r.Hand(i)->active_self()) << i;
        EXPECT_EQ(r.Hand(i)->parent(), bones[i]) << i;
        EXPECT_EQ(r.Hand(i)->transform().local_position(), Vec3(0));
    }

    r.cam->NextCamera(0, nullptr);
    EXPECT_EQ(r.cam->target.get(), &r.Body()) << "the soldier again, not his head";
    EXPECT_EQ(r.head->transform().local_scale(), Vec3(1));
    EXPECT_TRUE(r.man->gauntle_l->active_self());
    EXPECT_TRUE(r.man->gauntle_r->active_self());
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(r.Hand(i)->active_self()) << i;
        // Leaving first person detaches the models as well as hiding them, yet they still exist:
        // the handles can be followed here.
        EXPECT_EQ(r.Hand(i)->parent(), nullptr) << i;
    }
}

TEST(BattleCamera, HandModelsThatDoNotLoadStayHidden) {
    Rig r(false);
    r.cam->NextCamera(0, &r.Body());
    r.cam->NextCamera(2, nullptr);
    EXPECT_EQ(r.head->transform().local_scale(), Vec3(0)) << "first person still works";
    for (int i = 0; i < 4; ++i) {
        // The handles stay empty, so code that uses the hands has to cope with null.
        EXPECT_EQ(r.Hand(i), nullptr);
    }
}

TEST(BattleCamera, TheRigGlidesToItsTargetThenStaysLockedOnIt) {
    Rig r;
    // Twenty units is too far for one frame of gliding, which lets the test tell a glide from a
    // jump.
    r.Body().transform().set_position({20, 0, 0});
    r.cam->SetTarget(nullptr);
    EXPECT_FALSE(r.cam->target) << "an empty target changes nothing";
    r.cam->SetTarget(&r.Body());
    r.w.step(1);
    const float first = r.cam->transform().position().x;
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 20) << "a glide, not a jump";
    // Two seconds at 60 steps a second is enough to arrive, and arrival sets snap_target. From
    // then on one step covers any move of the target, here 5 units in x and 3 in z.
    r.w.step(120);
    EXPECT_TRUE(r.cam->snap_target);
    r.Body().transform().set_position({25, 0, 3});
    r.w.step(1);
    EXPECT_EQ(r.cam->transform().position(), Vec3(25, 0, 3)) << "locked on once reached";

    r.cam->SetTarget(nullptr);
    EXPECT_EQ(r.cam->target.get(), &r.Body());
    // SetTarget ignores null, so this is the call that really lets go of the target.
    r.cam->SetTargetNull();
    r.w.step(1);
    EXPECT_EQ(r.cam->transform().position(), Vec3(25, 0, 3)) << "without a target the rig stays";
}

TEST(BattleCamera, DeveloperKeysActOnlyWithTheDeveloperSwitch) {
    Rig r;
    engine::Input& in = r.w->service<engine::Input>();
    const Vec3 start = r.cam->transform().position();
    // The key is never released, so the same press is ignored in the first half and flies the
    // camera once the switch is on.
    in.feed_key_down(engine::Key::W);
    r.w.step(30);
    EXPECT_EQ(r.cam->transform().position(), start) << "W flies nothing in a player's game";
    r.w->service<engine::DeveloperSwitch>().set_on(true);
    // Thirty steps are half a second, and 10 units a second for that long gives the 5 units
    // expected below.
    r.w.step(30);
    EXPECT_NEAR(engine::distance(r.cam->transform().position(), start), 5, 0.2f) << "10 units a second";
}

TEST(BattleCamera, AFingerNearAHeldControlDoesNotTurnTheCamera) {
    Rig r;
    engine::Input& in = r.w->service<engine::Input>();
    const float h = 720;
    // Finger 1 holds the joystick at its home (0.14, 0.72 of the screen, y from the top).
    const Vec2 home{0.14f * 1280, 0.72f * h};
    // Touches count y from the bottom while the joystick's home counts it from the top, hence h -
    // home.y: 720 - 518.4 = 201.6.
    in.feed_touch_down(1, {home.x, h - home.y});
    r.w.step(2);
    ASSERT_TRUE(r.joystick->pressed);
    // Finger 2 slides 20 px from the held point: within (1280 + 720) / 50 = 40 px.
    in.feed_touch_down(2, {home.x + 20, h - home.y});
    r.w.step(1);
    // The finger ends 30 px from the held point, still inside the 40 px radius, so its 10 px move
    // adds no rotation.
    in.feed_touch_move(2, {home.x + 30, h - home.y});
    r.w.step(1);
    EXPECT_EQ(r.cam->rotation, Vec2(0));
    // A third finger moving elsewhere turns it; a fourth moving later in the list does not count.
    in.feed_touch_down(3, {900, 400});
    in.feed_touch_down(4, {1000, 300});
    // This step separates the presses from the moves, so that the next frame sees the fingers as
    // already down and moving.
    r.w.step(1);
    in.feed_touch_move(3, {912, 400});
    in.feed_touch_move(4, {1000, 350});
    r.w.step(1);
    // Finger 3 moved 912 - 900 = 12 px sideways. Had finger 4 counted, its 50 px upward would show
    // in y.
    EXPECT_EQ(r.cam->rotation, Vec2(12, 0));
    const float yaw = r.cam->transform().euler_angles().y;
    r.w.step(1);  // the captured swipe turns the rig on the next frame
    EXPECT_NE(r.cam->transform().euler_angles().y, yaw);
}

TEST(BattleCamera, LookToTargetAimingUpwardKeepsTheNegativePitch) {
    Rig r;
    GameObject* children = r.cam->camera_children.get();
    const Vec3 from = children->transform().position();
    // A point ahead and slightly above: pitch -10 degrees, read back as 350.
    const Vec3 aim = from + Vec3(0, std::tan(10 * engine::kDeg2Rad) * 10 - 1.5f, 10);
    // The last argument is a height added to the aim. The point lies tan(10°) * 10 - 1.5 = 0.26
    // above the start, and with 1.5 added it rises 1.76 over 10 units, which is 10 degrees.
    r.cam->LookToTarget(aim, 1, 1.5f);
    EXPECT_NEAR(r.cam->rotate_y, 350, 0.1f);
    r.w.step(1);
    // The next frame turns 350 into 350 - 360 = -10. Clamping before folding would leave the
    // camera at 90.
    EXPECT_NEAR(r.cam->rotate_y, -10, 0.1f) << "folded, not clamped to 90";
}

TEST(BattleCamera, AnExplosionShakesThePlayersCameraAtMostPointThreeForThreeSeconds) {
    Rig r;
    r.man->player = true;
    r.man->DamageNet(1000, -1, static_cast<int>(sc_man::EnumDamageType::explosion));
    EXPECT_FLOAT_EQ(r.cam->explosion_effect, 0.3f);
    // After 60 steps one second has passed and the shake is still fading. The 125 steps further
    // down bring the total to 185, just over three seconds.
    r.w.step(60);
    EXPECT_GT(r.cam->explosion_effect, 0);
    EXPECT_NE(r.eye->transform().local_position(), Vec3(0)) << "the view shakes";
    r.w.step(125);
    EXPECT_FLOAT_EQ(r.cam->explosion_effect, 0);
    EXPECT_EQ(r.cam->explosion_pos, Vec2(0));

    r.man->player = false;  // another soldier's blast moves nothing
    r.man->DamageNet(1000, -1, static_cast<int>(sc_man::EnumDamageType::explosion));
    EXPECT_FLOAT_EQ(r.cam->explosion_effect, 0);
}

TEST(BattleCamera, AWallBetweenTheTargetAndTheBoomPullsTheViewIn) {
    Rig r;
    r.cam->raycast = true;
    // Bit 8 stands for layer 8, the layer the wall is put on below; the cast sees only layers in
    // this mask.
    r.cam->mask = 1 << 8;
    r.w.step(60);  // the boom settles 4 units behind
    const Vec3 behind = r.boom->transform().position();
    GameObject& wall = r.w->create_object("Wall");
    wall.set_layer(8);
    // The wall stands 2 units behind the rig, halfway to the boom at 4. It is 0.2 thick, so the
    // face towards the target is at 1.9.
    wall.transform().set_position(r.cam->transform().position() + Vec3(0.5f, 1.85f, -2));
    wall.add_component<engine::BoxCollider>().set_size({4, 4, 0.2f});
    r.w.step(2);
    const Vec3 at = r.eye->transform().position();
    EXPECT_GT(at.z, behind.z + 1.5f) << "in front of the wall, not behind it";
    // The view is pulled in but must not pass through the target to its front.
    EXPECT_LT(at.z, r.cam->transform().position().z);
}

TEST(BattleCamera, DistanceAndSensitivitySettingsAreCheckedBeforeUse) {
    struct Case {
        const char* distance;  // nullptr: missing
        int sensitivity;
        float far_clip;
        float speed;
    };
    // An unusable distance (missing, 0 or 6000) falls back to 50, whereas sensitivity is clamped
    // to 1..100: 500 becomes 100 and 0 becomes 1. The last case shows valid values kept.
    for (const Case& c : {Case{nullptr, 50, 50, 50}, Case{"0", 500, 50, 100}, Case{"6000", 0, 50, 1},
                          Case{"300", 30, 300, 30}}) {
        World w;
        engine::Settings& s = w->settings();
        // The missing case must leave the key unset, because the check at the end expects the
        // camera itself to store it.
        if (c.distance) {
            s.set_int("camera_distance", std::stoi(c.distance));
        }
        s.set_int("sensitivity", c.sensitivity);
        GameObject& rig = w->create_object("Camera");
        rig.set_active(false);
        sc_camera2& cam = rig.add_component<sc_camera2>();
        cam.main_camera = engine::handle_of(&rig.add_component<engine::Camera>());
        // The settings are in place before activation, since the camera reads them as it starts.
        rig.set_active(true);
        w.step(1);
        EXPECT_FLOAT_EQ(cam.main_camera->far_clip_plane, c.far_clip) << (c.distance ? c.distance : "missing");
        EXPECT_FLOAT_EQ(cam.rotation_speed, c.speed) << c.sensitivity;
        EXPECT_TRUE(s.has_key("camera_distance"));
        EXPECT_TRUE(cam.mobile);
    }
}

}  // namespace
