// The soldier's animation levels and their relays: the level chosen from the body's
// drawn level of detail, the switch between animator, baked player and clock, the
// baked clip chosen by velocity, the level-2 swing clock, the look-at pass, the
// animator's culling, the event relay's debounce, the weapon trigger and the marker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_animation_clip.h"
#include "battle/soldier/sc_animation_man.h"
#include "battle/soldier/sc_animator.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_scuad_soldier.h"
#include "battle/soldier/sc_weapon_controller.h"
#include "battle_world.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "engine/animation.h"
#include "engine/animator.h"
#include "engine/assets.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/mesh.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "save/sc_info_simple.h"
#include "server/room_fixture.h"
#include "support/log_count.h"
#include "support/world.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using testing_support::World;
// One frame at sixty per second. Times in the tests turn into frame counts with it: 1.0 s is 60
// frames, 2.25 s is 135.
constexpr float kFrame = 1.0f / 60;

// A controller, a display preset of three levels and a camera at the origin looking
// along +z; soldiers whose body has a level-of-detail group of three boxes.
struct Levels {
    // Filled only when the constructor gets no engine. It must stay declared before w: members are
    // initialised in declaration order, and w is bound to the engine inside it.
    std::unique_ptr<World> own;
    engine::Engine& w;
    sc_game* game = nullptr;
    sc_info_simple* simple = nullptr;
    GameObject* camera = nullptr;

    // Given an engine, the fixture borrows it and leaves its lifetime to the caller; given none,
    // it makes a world and keeps it as long as the fixture lives.
    explicit Levels(engine::Engine* in = nullptr)
        : own(in ? nullptr : std::make_unique<World>()), w(in ? *in : **own) {
        GameObject& sh = w.create_object("InfoSimple");
        sh.set_active(false);
        simple = &sh.add_component<sc_info_simple>();
        // Both lists are indexed by the level the body was drawn at. lod picks who moves the
        // soldier: 0 the animator, 1 the baked player, 2 the clock. lod_visible is a separate
        // grade, here the same for the two nearer levels.
        simple->current_fight_opt.lod = {0, 1, 2};
        simple->current_fight_opt.lod_visible = {1, 1, 3};
        GameObject& gh = w.create_object("Game");
        gh.set_active(false);
        game = &gh.add_component<sc_game>();
        game->game_mod = EnumGameMod::Battle;
        game->script_info_simple = engine::handle_of(simple);
        camera = &w.create_object("Camera");
        camera->add_component<engine::Camera>();
    }

    // The object stays inactive until its handles to the game, the body and both players are set,
    // so nothing runs on a half-wired soldier. AddLODController comes last because it collects the
    // meshes of the level-of-detail group built here.
    sc_man& Man(Vec3 at) {
        GameObject& o = w.create_object("Man");
        o.set_active(false);
        o.transform().set_position(at);
        sc_man& m = o.add_component<sc_man>();
        m.script_game = engine::handle_of(game);
        GameObject& body = w.create_object("body", &o);
        engine::LodGroup& group = body.add_component<engine::LodGroup>();
        group.size = 1.9f;
        // Falling shares of the screen height, one per level. With a 60-degree view, a 1.9 m body
        // fills about 0.33 at 5 m, 0.055 at 30 m, 0.016 at 100 m and 0.003 at 600 m, which gives
        // levels 0, 1, 2 and none.
        const float heights[] = {0.1f, 0.03f, 0.01f};
        for (int i = 0; i < 3; ++i) {
            GameObject& l = w.create_object("level" + std::to_string(i), &body);
            engine::MeshRenderer& r = l.add_component<engine::MeshRenderer>();
            r.mesh = engine::make_box({0.5f, 1.9f, 0.5f});
            // The cast to the base class makes the handle one of a Renderer, the type the group's
            // list holds.
            group.levels.push_back({heights[i], {engine::handle_of(static_cast<engine::Renderer*>(&r))}});
        }
        m.transform_child = body.handle();
        m.animator = engine::handle_of(&body.add_component<engine::Animator>());
        m.animation_man = engine::handle_of(&body.add_component<sc_animation_man>());
        m.animation_man->script_man = engine::handle_of(&m);
        m.animation_man->script_game = engine::handle_of(game);
        // The soldier keeps this flag beside the animator's own enabled state. The two have to
        // agree, so the flag starts as on together with the new animator.
        m.animator_enabled = true;
        o.set_active(true);
        m.AddLODController();
        return m;
    }
    // Records a frame, then lets the soldier choose its level and switch.
    void Look(sc_man& m) {
        // The frame has to come first: the level is read from what was drawn, so a position set by
        // a test counts only once a frame has been recorded from it. CheckLod then picks the level
        // and the last call carries out the switch.
        w.step_frames(1, kFrame);
        m.CheckLod();
        m.UpdateAnimatorActiavate();
    }
};

// One soldier goes through all the rows in order, so each row also tests the switch away from the
// state the row before left behind. Both the soldier's flags and the components themselves are
// compared, since either could lag behind the other.
TEST(SoldierLevels, TheFirstDrawnLevelChoosesAndNoneDrawnMeansTheClock) {
    Levels f;
    sc_man& m = f.Man({0, 0, 5});
    ASSERT_TRUE(m.check_lod);
    ASSERT_EQ(m.lod_mesh.size(), 3u);
    EXPECT_FALSE(m.animation_man->enabled());  // the template's player waits for its level
    // When nothing is drawn, the last entry of each list applies: 600 m and behind the camera give
    // 2 and 3, the same as 100 m.
    struct Case {
        Vec3 at;
        int lod;
        int lod_visible;
        bool animator;
        bool baked;
    } cases[] = {
        {{0, 0, 5}, 0, 1, true, false},     // near: the animator
        {{0, 0, 30}, 1, 1, false, true},    // middle: the baked player
        {{0, 0, 100}, 2, 3, false, false},  // far: the clock
        {{0, 0, 600}, 2, 3, false, false},  // beyond the last level
        {{0, 0, -30}, 2, 3, false, false},  // behind the camera
        {{0, 0, 5}, 0, 1, true, false},     // and back
    };
    for (const Case& c : cases) {
        m.transform().set_position(c.at);
        f.Look(m);
        EXPECT_EQ(m.lod, c.lod) << c.at.z;
        EXPECT_EQ(m.lod_visible, c.lod_visible) << c.at.z;
        EXPECT_EQ(m.animator->enabled(), c.animator) << c.at.z;
        EXPECT_EQ(m.animator_enabled, c.animator) << c.at.z;
        EXPECT_EQ(m.animation_man->enabled(), c.baked) << c.at.z;
        EXPECT_EQ(m.anim_component_enabled, c.baked) << c.at.z;
    }

    // A preset shorter than the body's levels lends its last entry, with one line.
    f.simple->current_fight_opt.lod = {0, 2};
    // At 30 m the body is drawn at level 1. lod still has an entry 1, which is 2, but lod_visible
    // ends at entry 0, so its last value, 1, is taken. Two looks follow, yet one log line is
    // expected: the notice is not repeated at each check.
    f.simple->current_fight_opt.lod_visible = {1};
    engine::clear_log();
    m.transform().set_position({0, 0, 30});
    f.Look(m);
    f.Look(m);
    EXPECT_EQ(m.lod, 2);
    EXPECT_EQ(m.lod_visible, 1);
    EXPECT_EQ(testing_support::LogCount("the last entries serve the rest"), 1);
}

// A group may list a level drawn by a renderer kept elsewhere: a soldier of which nothing
// of his own was drawn still takes that level when it is seen.
TEST(SoldierLevels, ALevelDrawnOutsideTheSoldierStillChooses) {
    Levels f;
    sc_man& m = f.Man({0, 0, -30});  // behind the camera: nothing of his own is drawn
    GameObject& apart = f.w.create_object("apart");
    apart.transform().set_position({0, 0, 30});
    engine::MeshRenderer& r = apart.add_component<engine::MeshRenderer>();
    r.mesh = engine::make_box({0.5f, 1.9f, 0.5f});
    engine::LodGroup* group = m.transform_child->get_component<engine::LodGroup>();
    // Level 1 now lists a renderer that is no child of the soldier. AddLODController has to run
    // again after this, as the soldier gathered its meshes when Man built it.
    group->levels[1].renderers = {engine::handle_of(static_cast<engine::Renderer*>(&r))};
    m.AddLODController();
    f.Look(m);
    // Guards the setup: if the box were not in view, the level expected next would prove nothing
    // about renderers kept elsewhere.
    ASSERT_TRUE(r.is_visible());
    EXPECT_EQ(m.lod, 1);
    EXPECT_EQ(m.lod_visible, 1);
    apart.transform().set_position({0, 0, -30});  // now nothing at all is seen
    f.Look(m);
    EXPECT_EQ(m.lod, 2);
    EXPECT_EQ(m.lod_visible, 3);
}

// Man has already called AddLODController once for each soldier, so the second call must also undo
// what the first set up: the list of meshes for the player, the checking itself for the body that
// lost its group.
TEST(SoldierLevels, ThePlayersSoldierAndABodyWithoutLevelsStayAtFullDetail) {
    Levels f;
    sc_man& m = f.Man({0, 0, 100});
    m.player = true;
    m.AddLODController();
    EXPECT_FALSE(m.lod_mesh.size());
    sc_man& plain = f.Man({0, 0, 100});
    f.w.destroy(plain.transform_child->get_component<engine::LodGroup>());
    f.w.step_frames(1, kFrame);  // its first check found nothing drawn yet: level 2
    plain.AddLODController();
    EXPECT_FALSE(plain.check_lod);
    // The soldier stood at level 2 before, so these frames must bring it back to level 0 with the
    // animator on. At 100 m a soldier still being checked would stay at 2.
    f.w.step_frames(20, kFrame);
    EXPECT_EQ(plain.lod, 0);
    EXPECT_TRUE(plain.animator_enabled);
}

// Switches a soldier's animator on from the update pass, after the soldier's own update
// ran: as a body rebuilt by another part of the battle does.
struct AnimatorLater : engine::Component {
    engine::Handle<sc_man> man;
    // Works once: the update clears it after switching the animator on, so the call falls in a
    // single known frame.
    bool on = false;
    void on_update() override {
        if (on && man) {
            man->ActivateAnimator(true);
            on = false;
        }
    }
};
ENGINE_COMPONENT(AnimatorLater);

// The shield copies the pitch of the left hand while the animator runs. The test follows one
// soldier through three states: running, stopped, and switched on again in the middle of a frame.
TEST(SoldierLevels, TheShieldTakesTheArmsPitchAfterTheFrameOnlyWhileTheAnimatorRuns) {
    Levels f;
    sc_man& m = f.Man({0, 0, 5});
    GameObject& hand = f.w.create_object("hand", m.transform_child.get());
    GameObject& shield = f.w.create_object("shield", m.transform_child.get());
    m.hand_l = hand.handle();
    m.shield = shield.handle();
    const auto pitch = [](const GameObject& o) { return Functions::AngleSingle180(o.transform().local_euler_angles().x); };
    hand.transform().set_local_euler_angles({30, 0, 0});
    f.Look(m);
    EXPECT_NEAR(pitch(shield), 30, 0.01f);

    m.transform().set_position({0, 0, 100});  // far: the animator stops, and so does the pose
    f.Look(m);
    f.w.step_frames(2, kFrame);
    ASSERT_FALSE(m.animator_enabled);
    // The hand turns while the animator is stopped. The shield must keep its 30 degrees, which
    // shows that the copying stopped and was not merely repeating an unchanged pose.
    hand.transform().set_local_euler_angles({40, 0, 0});
    f.w.step_frames(2, kFrame);
    EXPECT_NEAR(pitch(shield), 30, 0.01f);

    // Switched on within a frame after his own update: that frame's pose already follows.
    AnimatorLater& later = f.w.create_object("later").add_component<AnimatorLater>();
    later.man = engine::handle_of(&m);
    f.w.step_frames(1, kFrame);  // the helper starts
    m.check_lod = false;         // the level checks would switch it off again
    later.on = true;
    // The hand has stood at 40 since the animator stopped, and the shield at 30. Reading 40 after
    // this single frame means the pose was taken after the helper's call and not during the
    // soldier's own earlier update.
    f.w.step_frames(1, kFrame);
    EXPECT_TRUE(m.animator_enabled);
    EXPECT_NEAR(pitch(shield), 40, 0.01f);
}

// The end of a draw reaches the soldier as an animator event, as the relay test shows with
// SelectWeaponFalse. A stopped animator sends none, so the switch itself has to lower these flags
// or the soldier would stay stuck in the draw or the stagger.
TEST(SoldierLevels, SwitchingTheAnimatorOffEndsTheDrawAndTheStaggerAtOnce) {
    Levels f;
    sc_man& m = f.Man({0, 0, 5});
    f.Look(m);
    m.weapon_selecting = true;
    m.hit = true;
    m.transform().set_position({0, 0, 30});
    f.Look(m);
    EXPECT_FALSE(m.weapon_selecting);
    EXPECT_FALSE(m.hit);
}

TEST(SoldierLevels, TheBakedClipFollowsTheSwingTheGuardTheSaddleAndTheGrid) {
    Levels f;
    sc_man& m = f.Man({0, 0, 30});
    // One weapon grid whose cell numbers read (forward + 2) * 10 + (sideways + 2).
    ClassAnimLegasyArray grid;
    for (int row = 0; row < 5; ++row) {
        ClassAnimLegasy& r = grid.anim.emplace_back();
        for (int col = 0; col < 5; ++col) {
            r.anim.push_back(static_cast<EnumAnimLegasy>(row * 10 + col));
        }
    }
    f.game->anim_legasy = {grid};
    // Clip numbers from 0 to 77 are then in range; 77, the guarded walk below, is the highest one
    // expected.
    f.game->animation_man_clip.resize(78);
    // Each velocity component is divided by half the full speed, held within -2 to 2 and rounded.
    // The last row shows it: -2 and -2 become -1 and -1, so row 1, column 1, cell 11.
    m.speed_max = 4;  // half the full speed is 2
    // A kick_index of 0 means no swing, so the directions in use start at 1 and a single one
    // already needs two slots.
    m.current_weapon.kick_type.direction.resize(2);
    m.current_weapon.kick_type.direction[1].animation_legasy = EnumAnimLegasy::sword_up;
    struct Case {
        Vec3 velocity;  // the soldier faces +z
        int clip;
    } cases[] = {
        {{0, 0, 0}, 22},      // standing: the middle cell
        {{3, 0, 0}, 24},      // 1.5 half-speeds sideways: to the even 2
        {{1, 0, 0}, 22},      // 0.5: to the even 0
        {{-5, 0, 0}, 20},     // -2.5 is first held at -2
        {{0, 0, 3}, 42},      // forward 1.5: row 4
        {{-2, 0, -2}, 11},    // back-left, walking
    };
    for (const Case& c : cases) {
        m.velocity = c.velocity;
        m.update_timer_01 = 0;  // the grid cell is chosen on a sixth frame
        m.AnimationManUpdate();
        EXPECT_EQ(m.animation_man->current_anim_index, c.clip) << c.velocity.x << "," << c.velocity.z;
    }
    m.update_timer_01 = 3;  // between sixth frames the cell holds
    m.velocity = {0, 0, 0};
    m.AnimationManUpdate();
    // 11 is the cell left by the last row. Choosing anew for a standing soldier would have given
    // 22, so the old cell really was held.
    EXPECT_EQ(m.animation_man->current_anim_index, 11);
    m.update_timer_01 = 0;

    // From here on the flags pile up and none is taken back, so each result shows which state
    // wins: the spear over the standing guard, and the swing over both.
    m.script_horse = {};
    m.have_shield = m.shielding = true;
    m.velocity = {0, 0, 1};
    m.AnimationManUpdate();
    EXPECT_EQ(m.animation_man->current_anim_index, 77);
    // Slow enough to count as standing: the guard changes from its walking clip 77 to clip 18,
    // although the velocity is not zero.
    m.velocity = {0, 0, 0.1f};
    m.AnimationManUpdate();
    EXPECT_EQ(m.animation_man->current_anim_index, 18);
    m.knight_spear = true;
    m.AnimationManUpdate();
    EXPECT_EQ(m.animation_man->current_anim_index, 74);
    // The swing's number picks its entry in the direction list, whose clip was set to sword_up
    // above.
    m.kick_index = 1;
    m.AnimationManUpdate();
    EXPECT_EQ(m.animation_man->current_anim_index, static_cast<int>(EnumAnimLegasy::sword_up));
}

TEST(SoldierLevels, BakedEventsDriveTheSwingNearAndFar) {
    Levels f;
    sc_man& m = f.Man({0, 0, 30});
    f.game->animation_man_clip.resize(78);
    m.current_weapon.kick_type.direction.resize(2);
    m.stamina = 100;
    m.current_weapon.info.info = {0, 0, 10};  // a swing that turns dangerous costs 10 stamina
    engine::BoxCollider& blade = f.w.create_object("blade", &m.object()).add_component<engine::BoxCollider>();
    blade.set_trigger(true);
    // The blade starts switched off, so finding it on after event 1 shows that the event opened
    // the window.
    blade.set_enabled(false);
    m.current_weapon.weapon_collider = engine::handle_of(static_cast<engine::Collider*>(&blade));
    // Slot i stands for event i. The test writes 1 for an event that has fired, and the soldier
    // changes it to 2 once it has acted, so the same event is not handled twice. It is a
    // reference: writes here go straight into the baked player.
    std::vector<int>& ev = m.animation_man->anim_event;

    // Near and on foot: events 1 and 2 open and close the contact window, 3 ends the swing.
    m.lod_visible = 1;
    m.kick_index = 1;
    ev[1] = 1;
    m.AnimationManUpdate();
    EXPECT_TRUE(blade.enabled());
    EXPECT_EQ(ev[1], 2);
    ev[4] = 1;  // the far blow means nothing near by
    ev[2] = 1;
    m.AnimationManUpdate();
    EXPECT_FALSE(blade.enabled());
    // Still 1 and not 2: near by, the soldier leaves the far blow untaken instead of marking it as
    // done.
    EXPECT_EQ(ev[4], 1);
    ev[3] = 1;
    m.AnimationManUpdate();
    EXPECT_EQ(m.kick_index, 0);
    EXPECT_EQ(ev[3], 2);

    // Far: event 4 lands the blow on the enemy in reach, without contact tests.
    sc_man& enemy = f.Man({0, 0, 30.8f});
    // The enemy stands 0.8 m ahead of a soldier facing +z, within reach, and without armour, so a
    // blow that lands must show in its health.
    enemy.health = enemy.health_max = 100;
    enemy.armor = 0;
    m.script_enemy = engine::handle_of(&enemy);
    m.current_weapon.info.info = {40, 1, 0};
    m.power = m.weapon_skill = 50;
    // No frame is stepped in this test, so this value stays as written. It alone moves the soldier
    // from contact windows to the far blow; lod is left as it was.
    m.lod_visible = 2;
    m.kick_index = 1;
    // Clears the 2s of the first swing and the untaken event 4, so that the next call sees event 4
    // and nothing else.
    ev.assign(10, 0);
    ev[4] = 1;
    m.AnimationManUpdate();
    EXPECT_EQ(ev[4], 2);
    EXPECT_LT(enemy.health, 100);
}

// At level 2 there is neither an animator nor a baked player to send events, so a timer stands in
// for them. The blow falls at time_kick_full times time_kick_start, 2.5 * 0.4 = 1.0 s, and the
// swing ends at nine tenths of the full time, 2.25 s.
TEST(SoldierLevels, TheClockOfFarSwingsLandsTheBlowAndEndsTheSwingOnTime) {
    Levels f;
    sc_man& m = f.Man({0, 0, 100});
    f.Look(m);
    ASSERT_EQ(m.lod, 2);
    m.current_weapon.kick_type.direction.resize(2);
    ClassKickDirection& d = m.current_weapon.kick_type.direction[1];
    d.time_kick_full = 2.5f;
    d.time_kick_start = 0.4f;
    m.lod_kick_timer = 0;
    m.kick_index = 1;
    int landed = -1;
    int ended = -1;
    // The limit of 200 frames, 3.3 s, stops the loop if the swing does not end; ended then stays
    // -1 and the check below fails.
    for (int frame = 1; frame <= 200 && ended < 0; ++frame) {
        m.LodKickClock(kFrame);
        if (landed < 0 && m.lod_kicked) {
            landed = frame;
        }
        if (m.kick_index == 0) {
            ended = frame;
        }
    }
    // Sixty frames bring the clock to 1.0 s, and the blow lands on the next one, once that time
    // has been passed. The end follows the same rule, one frame after the 135th.
    EXPECT_EQ(landed, 61);  // past 1.0 s
    EXPECT_EQ(ended, 136);  // past 2.25 s
    // The end of the swing has to lower this flag, or the next swing would begin as if its blow
    // had already landed.
    EXPECT_FALSE(m.lod_kicked);
}

class SoldierLevelsOnline : public room_testing::RoomsTest {};

// The same soldier at 100 m gets levels 2 and 3 offline. Here both are 0, and 0 does not occur in
// the preset's lod_visible list, so the preset is not applied at all.
TEST_F(SoldierLevelsOnline, OnTheMasterClientEverySoldierStaysAtFullDetail) {
    engine::NetClient& net = host("A", "levels");
    ASSERT_TRUE(net.in_room() && net.is_master());
    // Borrows the engine of the hosted room, so the soldier lives in the world whose client is the
    // master.
    Levels f(&**worlds[0]);
    sc_man& m = f.Man({0, 0, 100});
    f.Look(m);
    EXPECT_EQ(m.lod, 0);
    EXPECT_EQ(m.lod_visible, 0);
}

// The level and the weight are written by hand, and the relay's pass is called directly, so no
// drawing or timing takes part. A weight as small as 0.005 counts as none, and levels 1 and 2 give
// 0 whatever the soldier's own weight is.
TEST(SoldierLevels, TheLookAtPassTurnsTowardTheAimOnlyAtFullDetail) {
    World w;
    GameObject& o = w->create_object("Man");
    sc_man& m = o.add_component<sc_man>();
    GameObject& aim = w->create_object("aim");
    aim.transform().set_position({1, 2, 3});
    m.aim_point = aim.handle();
    GameObject& body = w->create_object("body", &o);
    engine::Animator& a = body.add_component<engine::Animator>();
    sc_animator& relay = body.add_component<sc_animator>();
    relay.script_man = engine::handle_of(&m);
    struct Case {
        int lod;
        float ik;
        float weight;
    } cases[] = {{0, 0.8f, 0.8f}, {0, 0.005f, 0}, {1, 0.8f, 0}, {2, 1, 0}};
    for (const Case& c : cases) {
        // Cleared before each row, so the 0.8 has to be written by this row's call, and the 0
        // expected in the second row cannot be confused with the first row's value.
        a.set_look_at_weight(0, 0, 0);
        m.lod = c.lod;
        m.ik_weight = c.ik;
        relay.on_animator_ik(a, 0);
        EXPECT_FLOAT_EQ(a.look_at().weight, c.weight) << c.lod << " " << c.ik;
        EXPECT_FLOAT_EQ(a.look_at().body, c.weight) << c.lod << " " << c.ik;
        if (c.weight > 0) {
            EXPECT_FLOAT_EQ(a.look_at().head, c.weight);
            EXPECT_EQ(a.look_at().position, Vec3(1, 2, 3));
        }
    }
}

TEST(SoldierLevels, CullUpdateTransformsStopsAnUnseenAnimatorAndASeenOneRuns) {
    World w;
    engine::AnimationClip clip;
    clip.name = "turn";
    clip.length = 1;
    clip.wrap = engine::WrapMode::Loop;
    engine::BoneTrack& t = clip.bones.emplace_back();
    t.bone = "arm";
    // The arm turns 90 degrees in the one second of the looping clip, so an animator that runs
    // soon shows it in the arm's pitch.
    t.rotation = {{0, engine::euler(0, 0, 0)}, {1, engine::euler(90, 0, 0)}};
    engine::AnimationSystem& anims = w->service<engine::AnimationSystem>();
    anims.add_clip("turn.clip.json", clip);
    engine::FieldReport report;
    anims.add_controller("turn.controller.json",
                         engine::Json::parse(R"({"layers": [{"name": "Base", "states": [
                             {"name": "turn", "clip": "turn.clip.json"}]}]})"),
                         report);
    ASSERT_TRUE(report.ok());
    w->create_object("Camera").add_component<engine::Camera>();
    GameObject* arms[2] = {};
    for (int i = 0; i < 2; ++i) {
        GameObject& o = w->create_object("body" + std::to_string(i));
        o.transform().set_position({0, 0, i == 0 ? 10.0f : -10.0f});  // the second behind the camera
        // The renderer sits on the same object as the animator, which gives the culling something
        // whose visibility it can go by.
        o.add_component<engine::MeshRenderer>().mesh = engine::make_box({1, 1, 1});
        arms[i] = &w->create_object("arm", &o);
        engine::Animator& a = o.add_component<engine::Animator>();
        a.set_controller("turn.controller.json");
        a.culling_mode = engine::CullingMode::CullUpdateTransforms;
    }
    w.step(2);  // before the first recorded frame nothing is culled
    // Both arms may have moved in the first two steps, before culling sets in. The later poses are
    // therefore compared with these readings and not with the clip's start.
    const float seen = arms[0]->transform().local_euler_angles().x;
    const float unseen = arms[1]->transform().local_euler_angles().x;
    w.step(20);
    EXPECT_GT(std::abs(arms[0]->transform().local_euler_angles().x - seen), 5);
    EXPECT_FLOAT_EQ(arms[1]->transform().local_euler_angles().x, unseen);
}

// The flags are raised one after another with no time passing between them, and each is checked to
// be down just before its own event. A flag shared by two events would fail there.
TEST(AnimatorRelay, EachDebouncedEventHoldsItsOwnFlagForATenthOfASecond) {
    World w;
    GameObject& body = w->create_object("Body");
    sc_man& man = body.add_component<sc_man>();
    sc_animator& relay = body.add_component<sc_animator>();
    relay.script_man = engine::handle_of(&man);
    const std::pair<const char*, bool sc_animator::*> flags[] = {
        {"DefenceEnemy", &sc_animator::event_de},  {"KickFalse", &sc_animator::event_kf},
        {"StartKick", &sc_animator::event_sk},     {"EndKick", &sc_animator::event_ek},
        {"Shoot", &sc_animator::event_sh},         {"ActivateArrow", &sc_animator::event_aa},
        {"HitFalse", &sc_animator::event_hf},      {"SelectWeaponSound", &sc_animator::event_sws},
        {"SelectWeaponFalse", &sc_animator::event_swf}};
    for (const auto& [event, flag] : flags) {
        EXPECT_FALSE(relay.*flag) << event;
        relay.call(event);
        EXPECT_TRUE(relay.*flag) << event;
    }
    w.step(5, kFrame);  // 0.083 s
    for (const auto& [event, flag] : flags) {
        EXPECT_TRUE(relay.*flag) << event;
    }
    // Seven frames in all, 0.117 s: past the tenth of a second that five frames, 0.083 s, had not
    // yet reached.
    w.step(2, kFrame);
    for (const auto& [event, flag] : flags) {
        EXPECT_FALSE(relay.*flag) << event;
    }
    // The draw's end reaches the soldier through its own flag.
    man.weapon_selecting = true;
    // The earlier call of this same event raised its flag, which has come down by now, so the
    // debounce lets this one through to the soldier.
    relay.call("SelectWeaponFalse");
    EXPECT_FALSE(man.weapon_selecting);
}

TEST(WeaponTrigger, ListsATouchingObjectOncePerStepAndNothingOnceSwitchedOff) {
    World w;
    GameObject& post = w->create_object("post");
    post.transform().set_position({0, 1, 0.5f});
    post.add_component<engine::BoxCollider>().set_size({0.3f, 2, 0.3f});
    GameObject& blade = w->create_object("blade");
    blade.transform().set_position({0, 1, 0});
    engine::BoxCollider& box = blade.add_component<engine::BoxCollider>();
    box.set_trigger(true);
    // Along z the blade reaches from -0.75 to 0.75 and the post from 0.35 to 0.65, so the two
    // overlap from the first step without any movement.
    box.set_size({0.25f, 0.25f, 1.5f});
    engine::Rigidbody& rb = blade.add_component<engine::Rigidbody>();
    // A kinematic body without gravity stays where it was put, so the contact lasts through all
    // the steps.
    rb.set_kinematic(true);
    rb.set_use_gravity(false);
    sc_weapon_controller& trigger = blade.add_component<sc_weapon_controller>();
    w.step(10);  // many steps resting in the same collider
    ASSERT_EQ(trigger.hit_objects.size(), 1u);
    EXPECT_EQ(trigger.hit_objects[0].get(), &post);
    trigger.hit_objects.clear();  // the soldier acted on it
    w.step(3);
    EXPECT_EQ(trigger.hit_objects.size(), 1u);  // still touching: listed again, once
    // Switched off before the list is emptied: whatever appears in it afterwards could only have
    // come from a collider that is off.
    box.set_enabled(false);
    trigger.hit_objects.clear();
    w.step(5);
    EXPECT_TRUE(trigger.hit_objects.empty());
}

TEST(SquadMarker, TakesItsSidesMaterialsByModeAndShowsTheTeamPointOnlyWhenAsked) {
    Levels f;
    engine::Engine& e = f.w;
    auto material = [&](const char* name) {
        auto m = std::make_unique<engine::MaterialAsset>();
        // The first letter of the name sets the colour: the select materials are red and the team
        // materials blue, so a mix-up of the two kinds shows at once.
        m->color = name[0] == 's' ? engine::Color{1, 0, 0, 1} : engine::Color{0, 0, 1, 1};
        return e.service<engine::Assets>().add(name, std::move(m));
    };
    f.game->team_info.resize(2);
    f.game->team_info[1].mat_select_point = material("select_battle");
    f.game->team_info[1].mat_team_point = material("team_battle");
    f.game->team_info[1].all_mod.mat_select_point = material("select_online");
    f.game->team_info[1].all_mod.mat_team_point = material("team_online");
    GameObject& o = e.create_object("marker");
    sc_scuad_soldier& marker = o.add_component<sc_scuad_soldier>();
    marker.plane = engine::handle_of(&e.create_object("plane", &o).add_component<engine::MeshRenderer>());
    // team_point is still an empty handle here, although the call asks for it to be shown. SetTeam
    // must pass over it and go on to the plane.
    marker.SetTeam(f.game, 1, true);  // no team point: the plane still takes its material
    ASSERT_TRUE(marker.plane->shared_material());
    EXPECT_EQ(marker.plane->shared_material()->color, (engine::Color{1, 0, 0, 1}));

    marker.team_point = engine::handle_of(&e.create_object("point", &o).add_component<engine::MeshRenderer>());
    struct Case {
        EnumGameMod mode;
        bool team_points;
        bool asked;
        bool shown;
    } cases[] = {{EnumGameMod::Battle, true, true, true},
                 {EnumGameMod::Battle, false, true, false},
                 {EnumGameMod::Standard, true, false, false}};
    // The point shows when the game has team points and the caller asks for it; the second and
    // third rows each take one of the two away. The material is set even while the point is
    // hidden, and it is compared by name because both team materials are blue.
    for (const Case& c : cases) {
        f.game->game_mod = c.mode;
        f.game->team_points = c.team_points;
        marker.SetTeam(f.game, 1, c.asked);
        EXPECT_EQ(marker.team_point->object().active_self(), c.shown);
        ASSERT_TRUE(marker.team_point->shared_material());
        EXPECT_EQ(marker.team_point->shared_material()->name,
                  c.mode == EnumGameMod::Battle ? "team_battle" : "team_online");
    }
}

}  // namespace

namespace {

// ---- the forest ----------------------------------------------------------------------------

// Frames from a swing's start to `opened` first holding and to the swing's end.
struct SwingTiming {
    // Both counts start from 1 at the first frame after the kick; -1 means that the moment did not
    // come within the limit.
    int opened = -1;
    int over = -1;
};

// The caller says what counts as opened, since that differs by level: the clock's blow at level 2,
// the weapon's contact window nearer by. Stamina is filled first so that the swings before it
// cannot leave the soldier too tired to start.
template <class Opened>
SwingTiming Swing(engine::Engine& e, sc_man& m, Opened opened) {
    SwingTiming t;
    m.stamina = static_cast<float>(m.stamina_max);
    m.Kick(1);
    EXPECT_NE(m.kick_index, 0);
    for (int f = 1; f <= 400 && t.over < 0; ++f) {
        e.step_frames(1, kFrame);
        if (t.opened < 0 && opened()) {
            t.opened = f;
        }
        if (m.kick_index == 0) {
            t.over = f;
        }
    }
    // Half a second of rest after the swing, so that its last events and flags have settled before
    // the caller checks the weapon or starts another swing.
    e.step_frames(30, kFrame);
    return t;
}

TEST(SoldierLevels, InTheForestFarSoldiersTakeTheBakedPlayerAndSwingOnTimeAtEveryLevel) {
    battle_testing::ForestField field("levels-forest");
    engine::Engine& e = *field.e;
    ASSERT_TRUE(field.game && field.info);
    ASSERT_EQ(field.game->animation_man_clip.size(), 78u);
    sc_man* found = nullptr;
    for (const ClassClan& clan : field.info->clan) {
        for (const ClassGlobalUnit& u : clan.units) {
            if (found) {
                // Leaves only the inner loop. The outer one goes on, but each further clan stops
                // at its first unit, so no more soldiers are made once one has been found.
                break;
            }
            GameObject* made = e.instantiate(field.game->man_object, {0, 0, 0}, engine::kIdentity);
            sc_man& m = *made->get_component<sc_man>();
            // The unit and the team are set before CreateMan, which builds the soldier and his
            // weapon; the weapon can be examined only after that call.
            m.unit = u;
            m.SetTeam(0);
            m.CreateMan();
            if (m.current_weapon.kick_type.type == EnumWeaponType::sword &&
                m.current_weapon.kick_type.direction.size() > 1 && m.current_weapon.weapon_collider) {
                found = &m;
            } else {
                // A soldier without a suitable sword is removed at once, so the candidates do not
                // pile up at the origin around the one being tested.
                e.destroy(made);
            }
        }
    }
    ASSERT_NE(found, nullptr);
    sc_man& m = *found;
    ASSERT_TRUE(m.check_lod);
    ASSERT_EQ(m.lod_mesh.size(), 3u);
    const sc_info_simple* simple = e.find("InfoSimple")->get_component<sc_info_simple>();
    const ClassFightOpt& preset = simple->current_fight_opt;
    ASSERT_EQ(preset.lod.size(), 3u);
    ASSERT_EQ(preset.lod[1], 1) << "the middle distance runs the baked player";

    // With the scene's own camera off, the new eye alone decides what is drawn and so which level
    // the soldier takes.
    e.find("Camera")->set_active(false);
    GameObject& eye = e.create_object("Eye");
    eye.add_component<engine::Camera>();
    const ClassKickDirection& d = m.current_weapon.kick_type.direction[1];
    // Expected frames at sixty per second. A swing of 2.5 s that turns dangerous at 0.4 of its
    // length would give 60 here and 150 for the whole.
    const int start = static_cast<int>(std::lround(d.time_kick_full * d.time_kick_start * 60));
    const int full = static_cast<int>(std::lround(d.time_kick_full * 60));
    struct Case {
        float distance;
        int level;  // level of detail drawn
    } cases[] = {{4, 0}, {30, 1}, {100, 2}, {30, 1}, {4, 0}};
    for (const Case& c : cases) {
        eye.transform().set_position({0, 1, -c.distance});
        // The soldier does not check his level in every frame, so a quarter of a second passes
        // before the level is read.
        e.step_frames(15, kFrame);
        // The preset turns the drawn level into the soldier's own. The checks below follow this
        // value, so they hold for a preset that maps the levels differently.
        const int lod = preset.lod[static_cast<std::size_t>(c.level)];
        ASSERT_EQ(m.lod, lod) << c.distance;
        EXPECT_EQ(m.animator_enabled, lod == 0) << c.distance;
        EXPECT_EQ(m.anim_component_enabled, lod == 1) << c.distance;
        EXPECT_EQ(m.animation_man->enabled(), lod == 1) << c.distance;
        if (lod == 1) {
            // Standing: the grid's middle cell of the weapon's set, a clip the battle holds.
            const int clip = m.animation_man->current_anim_index;
            ASSERT_GE(clip, 0);
            ASSERT_LT(clip, 78);
            EXPECT_TRUE(m.animation_man->current_animation) << clip;
        }
        SwingTiming t;
        if (lod == 2) {
            t = Swing(e, m, [&] { return m.lod_kicked; });
            EXPECT_NEAR(t.opened, start, 2) << c.distance;
            // The clock ends a swing at nine tenths of its full time: 135 frames for one of 150.
            EXPECT_NEAR(t.over, full * 9 / 10, 2) << c.distance;
        } else {
            t = Swing(e, m, [&] { return m.weapon_controller_enabled; });
            ASSERT_GT(t.opened, 0) << c.distance;
            ASSERT_GT(t.over, 0) << c.distance;
            if (lod == 1) {
                EXPECT_NEAR(t.opened, start, 6) << c.distance;  // within a pose interval
                EXPECT_NEAR(t.over, full, 8) << c.distance;
            } else {
                // Here the animator's own events end the swing, so the weapon's stated times give
                // no more than a generous upper bound.
                EXPECT_LT(t.over, 2 * full) << c.distance;
            }
        }
        EXPECT_FALSE(m.weapon_controller_enabled) << c.distance;
    }
}

TEST(SoldierLevels, InTheForestAFarSoldierDrawsItsFarMeshAloneAndAnIdleBladeTouchesNothing) {
    battle_testing::ForestField field("levels-forest-worn");
    engine::Engine& e = *field.e;
    ASSERT_TRUE(field.game && field.info);
    const std::array<sc_man*, 2> men = field.Swordsmen(1.0f, [](const sc_man& m) { return m.check_lod; });
    ASSERT_TRUE(men[0] && men[1]);
    sc_man& m = *men[0];
    // Idle, face to face within reach: the blade is off and lists nobody.
    engine::Collider* blade = m.current_weapon.weapon_collider.get();
    ASSERT_NE(blade, nullptr);
    e.step_frames(20, kFrame);
    EXPECT_FALSE(blade->enabled());
    EXPECT_TRUE(m.weapon_controller->hit_objects.empty());
    // Called directly, without a swing, to show that these two methods alone put the blade out and
    // take it back.
    m.StartKick();
    EXPECT_TRUE(blade->enabled()) << "a swing has it out";
    m.KickFalse();
    EXPECT_FALSE(blade->enabled());

    // What the body wears and carries against what each distance draws of it.
    std::vector<const engine::Renderer*> worn;
    for (const engine::Renderer* r : m.object().get_components_in_children<engine::Renderer>(true)) {
        // Keeps what hangs on the body but is not one of the level meshes: the worn and carried
        // pieces, which the levels have to show and hide as well.
        if (r->object().is_child_of(*m.transform_child) &&
            std::none_of(m.lod_mesh.begin(), m.lod_mesh.end(), [&](const auto& h) { return h.get() == r; })) {
            worn.push_back(r);
        }
    }
    ASSERT_GE(worn.size(), 3u) << "a helmet, gauntlets and a sword at least";
    e.find("Camera")->set_active(false);
    GameObject& eye = e.create_object("Eye");
    eye.add_component<engine::Camera>();
    for (const float far : {4.0f, 30.0f, 100.0f, 4.0f}) {
        eye.transform().set_position({0, 1, -far});
        // Three frames are enough here because the group itself is asked for its level, not the
        // soldier, who checks his less often.
        e.step_frames(3, kFrame);
        const int level = m.transform_child->get_component<engine::LodGroup>()->current_level();
        ASSERT_GE(level, 0) << far;
        // True for every level but the last: with three meshes, levels 0 and 1 still show the worn
        // pieces, and level 2 replaces them all with the far mesh.
        const bool finest = level + 1 < static_cast<int>(m.lod_mesh.size());
        for (const engine::Renderer* r : worn) {
            // A piece that is switched off is not drawn at any distance, so it says nothing about
            // the levels and is passed over.
            if (r->active_and_enabled()) {
                EXPECT_EQ(r->is_visible(), finest) << r->object().path() << " at " << far << " m";
            }
        }
        EXPECT_EQ(m.lod_mesh.back()->is_visible(), !finest) << far;
    }
}

}  // namespace
