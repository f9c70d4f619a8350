// The battle horse on one device: the rider's order shaping, the drive and its
// settling speed, turning by speed, the clip grid by speed class, wounds with their
// popups and death, the riderless wander, the team layers, the body model and the
// area check.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle_world.h"
#include "battle/battle_layers.h"
#include "battle/scene/sc_camera2.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/scene/scene_scripts.h"
#include "battle/soldier/damage_share.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "data/sc_info.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/legacy_animation.h"
#include "engine/net.h"
#include "engine/physics.h"
#include "support/world.h"
#include "widgets/gui_battle_hud.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using testing_support::World;

constexpr float kFrame = 1.0f / 60;
// Index of the horse in the catalogue the field builds. Index 0 stays empty, and index 2 is a
// second horse for the rebuild test.
constexpr int kHorseItem = 1;

// Each grid cell names itself: row r + 1 and column k + 1 give clip 1 + 3 (r + 1) + (k + 1).
ClassAnimAnimalArray Grid() {
    // Five rows of speed by three columns of steering give the clips 1 to 15 with no repeats, so a
    // clip number alone names its cell: row 3, column 1 is 1 + 9 + 1 = 11. The playback speeds 1,
    // 1.1 and 1.2 name the column as well.
    ClassAnimAnimalArray g;
    for (int row = 0; row < 5; ++row) {
        ClassAnimAnimal r;
        for (int col = 0; col < 3; ++col) {
            r.anim.push_back(static_cast<EnumAnimAnimal>(1 + 3 * row + col));
            r.speed.push_back(1 + 0.1f * static_cast<float>(col));
        }
        g.anim.push_back(r);
    }
    return g;
}

// A field with a controller, a catalogue holding one horse item and its model (a bone
// chain with the rider's seat place), and a camera rig with its view.
struct Field {
    World w;
    sc_game* game = nullptr;
    sc_info* info = nullptr;
    GameObject* camera = nullptr;

    explicit Field(EnumGameMod mode = EnumGameMod::Battle, std::uint64_t seed = 1) : w(seed) {
        engine::Engine& e = *w;
        // The lambda captures nothing and takes the engine from the object it fills, so it does
        // not depend on this field. The chain has no neck2 on purpose, which lets a test see what
        // a missing bone does.
        e.register_template("test/horse_model", [](GameObject& m) {
            engine::Engine& en = m.engine();
            GameObject& abdomen = en.create_object("abdomen", &m);
            GameObject& thorax = en.create_object("thorax", &abdomen);
            GameObject& spine = en.create_object("spine_2", &thorax);
            spine.transform().set_local_position({0, 1.2f, 0});
            // The seat place is named "bone" and hangs under spine_2, where the horse looks for
            // it.
            en.create_object("bone", &spine).transform().set_local_position({0, 0.3f, 0});
            en.create_object("neck", &en.create_object("spine_3", &spine));
            m.add_component<engine::LegacyAnimation>();
        });
        GameObject& ih = e.create_object("Info");
        info = &ih.add_component<sc_info>();
        info->objects.resize(3);
        info->objects[kHorseItem].res_objects.path = {"test/horse_model"};
        info->objects[2].res_objects.path = {"test/horse_model"};
        GameObject& gh = e.create_object("Game");
        gh.set_active(false);
        game = &gh.add_component<sc_game>();
        game->game_mod = mode;
        // Sides 0, 1 and 2 all appear in the tests, so the list needs three entries before any
        // horse is enrolled.
        game->team_controll.resize(3);
        game->anim_animal = {Grid()};
        game->script_info = engine::handle_of(info);
        // The view hangs under the rig, which keeps itself upright: the view is what looks.
        GameObject& rig = e.create_object("Camera");
        sc_camera2& cam = rig.add_component<sc_camera2>();
        camera = &e.create_object("View", &rig);
        cam.camera_main_transform = camera->handle();
        game->script_camera = engine::handle_of(&cam);
        // Activated only now, with the catalogue, clip grid and camera in place, and then given
        // one frame before a test adds its horse.
        gh.set_active(true);
        w.step(1);
    }

    // The horse is assembled inactive and then run for one frame, in which it builds its body if
    // the catalogue is filled. So a test gets it with the hit box and seat already moved onto the
    // model.
    sc_horse& Horse(Vec3 at = Vec3(0), float yaw = 0) {
        engine::Engine& e = *w;
        GameObject& o = e.create_object("Horse");
        o.set_active(false);
        o.transform().set_position(at);
        o.transform().set_euler_angles({0, yaw, 0});
        // The field has no floor, so with gravity the horse would fall and spoil every velocity
        // check.
        o.add_component<engine::Rigidbody>().set_use_gravity(false);
        // Two colliders with different jobs: this one stays on the root for movement, while the
        // one on the child is the hit box, which changes layer with the side and moves under the
        // body model.
        engine::BoxCollider& move = o.add_component<engine::BoxCollider>();
        GameObject& hit = e.create_object("collision", &o);
        engine::BoxCollider& box = hit.add_component<engine::BoxCollider>();
        GameObject& hooves = e.create_object("hooves", &o);
        GameObject& seat = e.create_object("saddle", &o);
        seat.transform().set_local_position({0, 1.5f, 0});
        sc_horse& h = o.add_component<sc_horse>();
        h.horse = kHorseItem;
        h.collision = engine::handle_of(static_cast<engine::Collider*>(&box));
        h.collision_move = engine::handle_of(static_cast<engine::Collider*>(&move));
        h.bone = seat.handle();
        h.audio_source = engine::handle_of(&hooves.add_component<engine::AudioSource>());
        o.set_active(true);
        w.step(1);
        return h;
    }

    // The next frame of the horse runs its every-sixth-frame work.
    void Tick(sc_horse& h) {
        // Marks the work as due, so the frame that follows does it whatever the counter stood at.
        h.update_timer_01 = 1;
        w.step(1, kFrame);
    }
};

float Forward(const sc_horse& h) {
    // Measured along the horse's own axis, so the result does not depend on which way it faces and
    // is negative when it backs.
    return h.transform().inverse_transform_direction(h.rigid_body->velocity()).z;
}

TEST(Horse, TheRidersOrderIsShapedBeforeTheHorseFollowsIt) {
    struct Case {
        float throttle, steer, want_throttle, want_steer;
        const char* why;
    } cases[] = {
        {1, 0, 1, 0, "straight on: as given"},
        {1, 0.5f, 1, 0.5f, "a gentle turn keeps the pace"},
        {1, 0.8f, 0.8f, 0.8f, "a sharp turn slows the horse to 1.6 - |steer|"},
        {1, -1, 0.6f, -1, "the same to the left"},
        {0.4f, 0.9f, 0.4f, 0.9f, "below the cap the throttle stands"},
        {-1, 0.5f, -0.3f, -0.3f, "backing: slow, and the steering reversed and damped"},
        {NAN, 0.5f, 0, 0, "a broken order stops the horse"},
    };
    Field f;
    sc_horse& h = f.Horse();
    for (const Case& c : cases) {
        // The shaped order lands in throttle_temp and steer_temp within the call, so no frame is
        // needed. The cap on a sharp turn works as a minimum: for steering 0.9 it is 0.7, which
        // leaves a throttle of 0.4 alone.
        h.SetThrottle(c.throttle, c.steer);
        EXPECT_NEAR(h.throttle_temp, c.want_throttle, 1e-5f) << c.why;
        EXPECT_NEAR(h.steer_temp, c.want_steer, 1e-5f) << c.why;
    }
}

TEST(Horse, FullThrottleSettlesAtATenthOfItsSpeedRating) {
    Field f;
    // Turned by 90 degrees its forward is the world's x axis, so the check on x below would catch
    // a drive that pushed along world z.
    sc_horse& h = f.Horse({0, 0, 0}, 90);
    ASSERT_EQ(h.speed, 50);
    h.SetThrottle(1, 0);
    // Ten seconds, long enough for both the throttle and the speed to settle.
    f.w.step(600, kFrame);
    EXPECT_NEAR(Forward(h), 5, 0.1f);
    EXPECT_NEAR(h.rigid_body->velocity().x, 5, 0.1f) << "along the horse's own forward";
    EXPECT_NEAR(h.throttle, 1, 1e-5f);

    h.speed = 30;
    h.SetThrottle(0.5f, 0);
    f.w.step(600, kFrame);
    // The rating and the throttle multiply: 30 / 10 x 0.5 = 1.5.
    EXPECT_NEAR(Forward(h), 1.5f, 0.1f);
}

TEST(Horse, TurningIsFullUpToSpeedFiveThenFallsAsFiveOverSpeed) {
    Field f;
    for (float speed : {2.5f, 10.0f}) {
        // The horses stand at x = 25 and x = 100, so the second does not run into the first, which
        // is still on the field.
        sc_horse& h = f.Horse({speed * 10, 0, 0});
        // The order and the eased value are set together, so the turn is at full strength in the
        // very next frame.
        h.steer = h.steer_temp = 1;
        h.rigid_body->set_velocity({0, 0, speed});
        const float before = h.transform().euler_angles().y;
        f.Tick(h);
        const float want = speed > 5 ? 0.5f : 1.0f;
        EXPECT_FLOAT_EQ(h.speed_steer, want) << speed;
        // The turn of one frame, at full steering: quckly times the speed factor times 5 times the
        // frame time. The horse starts at yaw 0 and turns to positive angles, so the difference
        // does not wrap.
        EXPECT_NEAR(h.transform().euler_angles().y - before, 1 * h.quckly * want * 5 * kFrame, 1e-3f) << speed;
    }
}

TEST(Horse, TheClipComesFromTheGridRowOfItsSpeedClass) {
    struct Case {
        float forward;
        int row;
    } cases[] = {{4.9f, 3}, {5.0f, 3}, {7.0f, 4}, {-1.0f, 1}, {-2.0f, 0}, {3.0f, 3}, {1.0f, 1}, {2.2f, 2}};
    Field f;
    sc_horse& h = f.Horse();
    for (const Case& c : cases) {
        h.rigid_body->set_velocity({0, 0, c.forward});
        h.steer = h.steer_temp = 0;
        f.Tick(h);
        // With no steering the middle column is used, so forward 7.0 in row 4 gives 1 + 12 + 1 =
        // 14, and the playback speed is that column's 1.1.
        EXPECT_EQ(static_cast<int>(h.anim), 1 + 3 * c.row + 1) << "forward " << c.forward;
        EXPECT_EQ(h.anim_network, h.anim);
        EXPECT_FLOAT_EQ(h.anim_speed, 1.1f);
    }
    h.rigid_body->set_velocity(Vec3(0));
    // Steering of -0.7 selects the first column. With the standing row 1 that is clip 4 at speed
    // 1.0, which is also the clip of a turn on the spot.
    h.steer = h.steer_temp = -0.7f;
    f.Tick(h);
    EXPECT_EQ(static_cast<int>(h.anim), 1 + 3 + 0) << "standing, turning left";
    EXPECT_FLOAT_EQ(h.anim_speed, 1.0f);
}

TEST(Horse, HoovesSoundOnceASecondTurningOnTheSpotAndEveryFourTenthsAtSpeedTen) {
    struct Case {
        float forward, steer;
        int plays_in_4s;
        const char* pace;
    } cases[] = {{0, 1, 4, "s/walk"}, {10, 0, 10, "s/gallop"}, {0, 0, 0, "s/walk"}};
    for (const Case& c : cases) {
        Field f;
        engine::Engine& e = *f.w;
        ClassAudioClip2 paces;
        for (const char* name : {"s/walk", "s/trot", "s/gallop"}) {
            ClassAudioClip set;
            set.sound.push_back(e.service<engine::Assets>().add(name, std::make_unique<engine::SoundAsset>()));
            paces.sound.push_back(set);
        }
        f.game->sound_animal_step = {paces};
        sc_horse& h = f.Horse();
        // A rating of 100 settles at 10. Throttle and velocity are also set directly below, so the
        // horse does not have to work up to it.
        h.speed = 100;  // full throttle holds forward speed 10
        if (c.forward > 0) {
            h.SetThrottle(1, 0);
            h.throttle = 1;
            h.rigid_body->set_velocity({0, 0, c.forward});
        }
        h.steer = h.steer_temp = c.steer;
        f.w.step(60, kFrame);  // settled, and the first sound is out of the way
        const int before = e.service<engine::Audio>().count(engine::SoundEvent::Kind::Play, c.pace);
        f.w.step(240, kFrame);
        const int plays = e.service<engine::Audio>().count(engine::SoundEvent::Kind::Play, c.pace) - before;
        // One more or less is allowed, because a sound may fall just inside or just outside either
        // end of the window.
        EXPECT_NEAR(plays, c.plays_in_4s, 1) << c.forward << " " << c.steer;
    }
}

TEST(Horse, PopupsShowTheNominalBlowsShareRoundedUp) {
    struct Case {
        float damage;
        const char* shown;
    } cases[] = {{40, "8%"}, {45, "9%"}, {7, "2%"}, {500, "100%"}, {0, "0%"}, {NAN, "0%"}};
    // 7 of 500 is 1.4% and shows as 2%, since a fraction is rounded up. A blow that is not a
    // number shows 0% instead of spreading into the text.
    for (const Case& c : cases) {
        EXPECT_EQ(battle::DamageShare(500, c.damage), c.shown) << c.damage;
    }
    EXPECT_EQ(battle::DamageShare(0, 10), "0%") << "no strength to share";

    // The rider is the local player: his horse's wounds go on his own list.
    Field f;
    engine::Engine& e = *f.w;
    GameObject& hud = e.create_object("Hud");
    sc_input& input = hud.add_component<sc_input>();
    gui_damage& mine = e.create_object("mine", &hud).add_component<gui_damage>();
    gui_damage& theirs = e.create_object("theirs", &hud).add_component<gui_damage>();
    input.damage_player = engine::handle_of(&mine);
    input.damage_enemy = engine::handle_of(&theirs);
    f.game->script_input = engine::handle_of(&input);
    sc_horse& h = f.Horse();
    GameObject& ro = e.create_object("Rider");
    // The rider is inactive and never runs a frame. The horse only reads his player flag to choose
    // the list.
    ro.set_active(false);
    sc_man& rider = ro.add_component<sc_man>();
    rider.player = true;
    h.script_man = engine::handle_of(&rider);
    h.Damage(45, 1, nullptr);
    ASSERT_EQ(mine.element.size(), 1u);
    // 45 of 500 is 9%, the share of the blow before the roll, whereas the gate's popup shows the
    // share after it.
    EXPECT_EQ(mine.element[0].text, "9%");
    EXPECT_TRUE(theirs.element.empty());
    // The roll takes 45 up to 67.5 at most, so no more than 67 whole points are lost.
    EXPECT_GE(h.health, 500 - 67);
    EXPECT_LE(h.health, 500 - 45);
}

TEST(Horse, AKillingBlowSinksTheHorseAndClearsItFromTheBattleAMinuteLater) {
    Field f;
    sc_horse& h = f.Horse();
    h.team_spawn = 1;
    // This enrols the horse in its side's own list, in addition to the game's list of all horses,
    // so that death has two places to clear.
    h.SetTeamSpawn(1);
    ASSERT_EQ(f.game->horse.size(), 1u);
    ASSERT_EQ(f.game->team_controll[1].horse.size(), 1u);
    const engine::Handle<GameObject> body = h.object().handle();
    h.Damage(-5, 1, nullptr);
    EXPECT_EQ(h.health, 500) << "a negative blow heals nothing";
    h.Damage(1000, 1, nullptr);
    EXPECT_TRUE(h.death);
    EXPECT_EQ(h.health, 0);
    EXPECT_EQ(h.anim, EnumAnimAnimal::death_0) << "it stood still";
    EXPECT_TRUE(f.game->horse.empty());
    EXPECT_TRUE(f.game->team_controll[1].horse.empty());
    // The lists are cleared within the blow itself, but the physics and the hit box go only with
    // the next frame.
    f.w.step(1, kFrame);
    EXPECT_FALSE(h.rigid_body) << "no more physics";
    EXPECT_FALSE(h.collision) << "nothing left to strike";
    const float y = h.transform().position().y;
    f.w.step(60, kFrame);
    // It sinks 0.015 in a second, so it is still close to the ground when the body goes.
    EXPECT_NEAR(h.transform().position().y, y - 0.015f, 1e-4f) << "it sinks";
    h.Damage(100, 1, nullptr);
    // The blow struck here and the one that comes over the network both have to stop at a dead
    // horse.
    h.DamageNet(100);
    EXPECT_EQ(h.health, 0) << "the dead take no more";
    // With the second already stepped this makes 61 s since death, just past the minute.
    f.w.step(60 * 60, kFrame);
    EXPECT_FALSE(body);
}

TEST(Horse, ARiderlessHorseHasNoSideAndAlternatelyGallopsAndStands) {
    Field f;
    sc_horse& h = f.Horse();
    for (int team : {0, 1, 2}) {
        h.SetTeam(team);
        EXPECT_EQ(h.collision->object().layer(), battle_layers::kSoldier[static_cast<std::size_t>(team)]) << team;
    }
    EXPECT_TRUE(battle_layers::IsEnemy(h.team, 0)) << "a third side's horse is the others' enemy";
    // Losing the rider sets the side to -1, and the hit box moves to the layer that belongs to no
    // side, so that nobody counts the horse as an enemy.
    h.ManDeath();
    EXPECT_EQ(h.team, -1);
    EXPECT_EQ(h.collision->object().layer(), battle_layers::kNoSide);
    EXPECT_FALSE(battle_layers::IsEnemy(h.team, 0));
    EXPECT_FALSE(battle_layers::IsEnemy(h.team, 2));
    EXPECT_FLOAT_EQ(h.throttle_temp, 0) << "nothing before the first 10 s";
    int gallops = 0;  // seconds of each
    int stands = 0;
    for (int s = 0; s < 600; ++s) {
        // One reading a second over ten minutes. The throttle order must be exactly 0 or 1 at each
        // reading, which the sum of 600 checks.
        f.w.step(60, kFrame);
        gallops += h.throttle_temp == 1;
        stands += h.throttle_temp == 0;
    }
    EXPECT_EQ(gallops + stands, 600);
    // About 200 of the 600 readings are expected to be stands. The bound is far lower, so an
    // uneven run of choices does not fail the test.
    EXPECT_GT(stands, 30);
    EXPECT_GT(gallops, stands) << "two chances in three to gallop";

    // Mounted again, the wander stops at its next turn.
    GameObject& ro = f.w->create_object("Rider");
    ro.set_active(false);
    h.script_man = engine::handle_of(&ro.add_component<sc_man>());
    // An order the wander never gives, so if it is still there after half a minute, no turn of the
    // wander has overwritten it.
    h.SetThrottle(0.25f, 0);
    f.w.step(60 * 30, kFrame);
    EXPECT_FLOAT_EQ(h.throttle_temp, 0.25f);
}

TEST(Horse, TheBodyModelCarriesTheSeatAndTheHitBoxAndARebuildKeepsThem) {
    Field f;
    sc_horse& h = f.Horse();
    ASSERT_TRUE(h.create);
    ASSERT_TRUE(h.body);
    ASSERT_TRUE(h.spine_2 && h.spine_3 && h.neck && h.abdomen && h.thorax);
    EXPECT_FALSE(h.neck2) << "a missing bone stays empty";
    // The seat is hung under the model's own seat place with no offset, so the rider follows the
    // horse's back as it moves.
    EXPECT_EQ(h.bone->parent(), h.spine_2->find_child("bone"));
    EXPECT_EQ(h.bone->transform().local_position(), Vec3(0));
    EXPECT_EQ(h.collision->object().parent(), h.body.get());
    EXPECT_TRUE(h.anim_component);

    const engine::Handle<GameObject> first = h.body;
    // Changing the item is enough to start a rebuild. Seat and hit box hang under the old model,
    // so they have to be moved out before it is destroyed or they would go with it.
    h.horse = 2;
    f.w.step(2, kFrame);
    EXPECT_FALSE(first) << "the old model is gone";
    ASSERT_TRUE(h.body);
    ASSERT_TRUE(h.collision) << "the hit box came home before the old model went";
    EXPECT_EQ(h.collision->object().parent(), h.body.get());
    EXPECT_EQ(h.bone->parent(), h.spine_2->find_child("bone"));

    // The catalogue has three entries, so 99 is out of range. The seat then returns to the horse
    // itself, since there is no model to carry it.
    h.horse = 99;
    f.w.step(2, kFrame);
    EXPECT_FALSE(h.body) << "an item outside the catalogue shows no model";
    EXPECT_TRUE(h.collision && h.bone) << "and keeps its hit box and seat";
    EXPECT_EQ(h.bone->parent(), &h.object());
}

TEST(Horse, AHorseWaitsForALoadingCatalogueBeforeItBuildsItsBody) {
    Field f;
    std::vector<ClassObject> catalogue = std::move(f.info->objects);
    // A vector that has been moved from may hold anything, so it is cleared to be certain that the
    // horse finds an empty catalogue.
    f.info->objects.clear();
    sc_horse& h = f.Horse();
    f.w.step(3, kFrame);
    EXPECT_FALSE(h.create);
    EXPECT_FALSE(h.body);
    f.info->objects = std::move(catalogue);
    // The horse tries again on its own, so one frame after the catalogue is back the body must be
    // there.
    f.w.step(1, kFrame);
    EXPECT_TRUE(h.create);
    EXPECT_TRUE(h.body);
}

TEST(Horse, TheAreaCheckRemovesRiderlessHorsesOnlyOutOfSightInABattle) {
    struct Case {
        Vec3 at;
        Vec3 camera_angles;
        bool stays;
        const char* why;
    } cases[] = {
        {{0, 0, 10}, {0, 180, 0}, true, "beside the camera, even behind it"},
        {{0, 0, 100}, {0, 0, 0}, true, "far, but in sight"},
        {{0, 0, 100}, {0, 180, 0}, false, "far and behind the camera"},
        {{0, 0, 100}, {0, 50, 0}, true, "far, 50 degrees aside"},
        {{0, 0, 100}, {0, 70, 0}, false, "far, 70 degrees aside"},
        {{0, 0, 100}, {-40, 0, 0}, false, "far, below the camera's look"},
    };
    for (const Case& c : cases) {
        Field f;
        f.camera->transform().set_euler_angles(c.camera_angles);
        sc_horse& h = f.Horse(c.at);
        const engine::Handle<GameObject> o = h.object().handle();
        // Sixteen seconds, because the check runs only now and then. The horse may be destroyed on
        // the way, so it is followed by handle.
        f.w.step(16 * 60, kFrame);
        EXPECT_EQ(static_cast<bool>(o), c.stays) << c.why;
    }
    // Ridden, never.
    Field f;
    f.camera->transform().set_euler_angles({0, 180, 0});
    sc_horse& h = f.Horse({0, 0, 100});
    GameObject& ro = f.w->create_object("Rider");
    ro.set_active(false);
    h.script_man = engine::handle_of(&ro.add_component<sc_man>());
    const engine::Handle<GameObject> o = h.object().handle();
    // The same place and view that removed the riderless horse, for more than twice as long, so
    // the rider alone makes the difference.
    f.w.step(40 * 60, kFrame);
    EXPECT_TRUE(o);
}

TEST(Horse, OutsideABattleTheDeactivationAreaDecides) {
    Field f(EnumGameMod::Standard);
    GameObject& ao = f.w->create_object("Area");
    sc_area& area = ao.add_component<sc_area>();
    // Width and height reach out from the centre to each side: x = 15 lies inside a width of 20,
    // while z = 12 lies outside a height of 10.
    area.width = 20;
    area.height = 10;
    f.game->game_setting.deactivate_area = engine::handle_of(&area);
    sc_horse& inside = f.Horse({15, 0, 5});
    // Close to the camera and in its view, so the rule for battles would have kept this horse. Its
    // removal shows that the area decides here.
    sc_horse& outside = f.Horse({0, 0, 12});
    const engine::Handle<GameObject> in = inside.object().handle();
    const engine::Handle<GameObject> out = outside.object().handle();
    f.w.step(16 * 60, kFrame);
    EXPECT_TRUE(in);
    EXPECT_FALSE(out);
}

}  // namespace

namespace {

TEST(HorseForest, TheForestsHorseWearsItsModelHeadForwardWithTheSaddleOnItsBack) {
    battle_testing::ForestField field("horse-forest");
    ASSERT_TRUE(field.game && field.info);
    int item = -1;
    // Takes the first catalogue entry of type 6 that has a model, so the test does not depend on a
    // fixed index. With none found, item stays -1 and the ASSERT stops the test.
    for (std::size_t i = 0; i < field.info->objects.size() && item < 0; ++i) {
        const ClassObject& o = field.info->objects[i];
        if (o.type == 6 && !o.res_objects.path.empty()) {
            item = static_cast<int>(i);
        }
    }
    ASSERT_GE(item, 0) << "the catalogue sells horses";
    engine::Engine& e = *field.e;
    GameObject* made = e.instantiate(field.game->horse_object, {0, 0.1f, 0}, engine::kIdentity);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->get_component<engine::NetView>(), nullptr) << "offline: no view";
    sc_horse& h = *made->get_component<sc_horse>();
    // Set before the first frame after instantiation, so the body is built from this item straight
    // away.
    h.horse = item;
    e.step_frames(3, kFrame);
    ASSERT_TRUE(h.body && h.neck2 && h.spine_2);
    // The horse is placed unturned and faces along z, so a model mounted backwards would put the
    // neck behind the root and fail.
    EXPECT_GT(h.neck2->transform().position().z, made->transform().position().z + 0.5f) << "the head leads";
    ASSERT_TRUE(h.bone);
    EXPECT_EQ(h.bone->parent(), h.spine_2->find_child("bone")) << "the rider sits the model's seat";
    EXPECT_GT(h.bone->transform().position().y, 0.5f) << "the rider's root, his feet hanging from the saddle";
    EXPECT_TRUE(h.anim_component && h.anim_component->has_clip("forward_2"));
    EXPECT_FALSE(field.game->anim_animal.empty()) << "the scene's clip grid";

    h.SetThrottle(1, 0);
    // Two seconds from a standstill, so the speed need only be above 1, not settled.
    e.step_frames(120, kFrame);
    EXPECT_NE(h.anim, EnumAnimAnimal::None);
    EXPECT_GT(h.current_speed, 1) << "it gallops off on the forest floor";
}

}  // namespace
