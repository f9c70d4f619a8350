// The engines' computer commanders on a small hand-built field: the catapult's
// stop distances, stop point, aim and lead; the ballista waiting for its bow; the
// castle tower's crewless shots and its copies; the ram's approach, strikes and
// roll back once the gate has fallen.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "siege_field.h"
#include "battle/scene/scene_scripts.h"
#include "battle/siege/sc_balista.h"
#include "battle/siege/sc_catapult.h"
#include "battle/siege/sc_gate.h"
#include "battle/siege/sc_ram.h"
#include "battle/siege/sc_tower.h"
#include "battle/siege/siege_steer.h"
#include "data/functions.h"
#include "engine/navigation.h"
#include "engine/render.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using siege_testing::EngineSpec;
using siege_testing::Field;
using Cond = sc_siege::EnumCondition;
using Type = sc_siege::EnumSiegeType;

// An engine driven by the computer: `crew` bots aboard, searches held off.
template <class Driver>
struct Driven {
    // Owns the world. The raw pointers below refer to things made in it and own nothing, so they
    // are of use only while this field lives.
    Field f;
    sc_siege* s = nullptr;
    Driver* driver = nullptr;
    std::vector<sc_man*> crew;

    /// `setup` readies the field before the driver's first frame.
    explicit Driven(EngineSpec spec = {.places = 2, .body = true}, int crew_count = 2,
                    const std::function<void(Field&)>& setup = {}) {
        s = &f.Engine(spec);
        // Runs while the engine exists but has neither crew nor driver, so whatever it registers,
        // such as the ram's gate, is already there on the driver's first frame.
        if (setup) {
            setup(f);
        }
        s->controlled = true;
        // A wait of 1000 outlasts the tests, so a search can't replace the target or enemy that a
        // test sets by hand. The enemy timer gets the same value once the driver has been added.
        s->find_target_timer = 1000;
        for (int i = 0; i < crew_count; ++i) {
            // The bots stand side by side two metres behind the engine, at x = 0 and x = 1 for a
            // crew of two, and board before the driver is added.
            sc_man& m = f.Man(0, spec.at + Vec3(static_cast<float>(i), 0, -2));
            m.UseSiege(s);
            crew.push_back(&m);
        }
        driver = &s->object().template add_component<Driver>();
        s->find_enemy_timer = 1000;
        // Spends the driver's first frame here, so a test that sets a target and steps once sees
        // an ordinary frame.
        f.Step(1);
    }

    GameObject& Point(Vec3 at) {
        GameObject& o = f.w->create_object("Point");
        o.transform().set_position(at);
        return o;
    }
};

// A one-leaf gate of side 1 at `at`.
sc_gate& Gate(Field& f, Vec3 at, int health) {
    engine::Engine& e = *f.w;
    GameObject& o = e.create_object("Gate");
    // The gate stays inactive while its fields and leaf are put together and is switched on only
    // when complete, so its startup doesn't meet a half-filled gate.
    o.set_active(false);
    o.transform().set_position(at);
    sc_gate& g = o.add_component<sc_gate>();
    g.script_game = engine::handle_of(f.game);
    g.health = g.health_max = health;
    // The drivers' crews are of team 0, so this gate belongs to the other side.
    g.team = 1;
    GameObject& leaf = e.create_object("leaf", &o);
    engine::Rigidbody& rb = leaf.add_component<engine::Rigidbody>();
    rb.set_use_gravity(false);
    engine::HingeJoint& hinge = leaf.add_component<engine::HingeJoint>();
    hinge.axis = {0, 1, 0};
    ClassGate c;
    c.gate = leaf.handle();
    c.rigid_body = engine::handle_of(&rb);
    c.joint = engine::handle_of(&hinge);
    g.gate.push_back(c);
    o.set_active(true);
    // The game's settings hold the gate too, and RamField fetches it from there after its base has
    // been built.
    f.game->game_setting.gate = engine::handle_of(&g);
    f.Step(1);
    return g;
}

// ---- catapult -----------------------------------------------------------------------------

TEST(CatapultDriver, AHumanDriverIsLeftAloneAndADeadBotDriverLeavesTheEngineStanding) {
    // Built by hand instead of with Driven, whose crew are bots: here the man aboard is made with
    // false as his last argument and counts as human.
    Field f;
    sc_siege& s = f.Engine({.places = 2, .body = true});
    s.controlled = true;
    s.object().add_component<sc_catapult>();
    sc_man& human = f.Man(0, {0, 0, -2}, false);
    human.UseSiege(&s);
    // A target 50 m ahead makes a bot drive at throttle 1, as the second half shows. The 0.25 can
    // therefore survive only if the driver writes nothing for a human.
    GameObject& far = f.w->create_object("Far");
    far.transform().set_position({0, 0, 50});
    s.target = far.handle();
    s.throttle = 0.25f;  // the player's own
    f.Step(2);
    EXPECT_EQ(s.throttle, 0.25f);

    // A crew of one, so that his death leaves nobody to take the controls. The frame after it must
    // empty the driver's handle and also clear the throttle of 1 left from the frame before.
    Driven<sc_catapult> d({.places = 2, .body = true}, 1);
    d.s->target = d.Point({0, 0, 50}).handle();
    d.f.Step(1);
    EXPECT_EQ(d.s->throttle, 1);
    d.crew[0]->death = true;
    d.f.Step(1);
    EXPECT_FALSE(d.s->controll_man);
    EXPECT_EQ(d.s->throttle, 0);
    EXPECT_EQ(d.s->steer, 0);
}

// The stop distance is 4 m × crew ÷ places. One man on two places gives 2 m, so the engine stands
// at 1.9 m and drives at 2.2 m; a full crew gives 4 m, bracketed by 3.9 m and 4.2 m.
TEST(CatapultDriver, StopsFourMetresTimesItsCrewShareShortOfItsTarget) {
    struct Case {
        int crew;
        float distance;
        float throttle;
    };
    for (const Case c : {Case{1, 1.9f, 0}, Case{1, 2.2f, 1}, Case{2, 3.9f, 0}, Case{2, 4.2f, 1}}) {
        SCOPED_TRACE(std::to_string(c.crew) + " aboard, " + std::to_string(c.distance) + " m");
        Driven<sc_catapult> d({.places = 2, .body = true}, c.crew);
        d.s->target = d.Point({0, 0, c.distance}).handle();
        d.f.Step(1);
        EXPECT_EQ(d.s->throttle, c.throttle);
    }
}

TEST(CatapultDriver, NeverThrottlesInsideTheCatapultStopPoint) {
    struct Case {
        float z;  // the engine's place; the stop point's edge is at z = 10
        float throttle;
    };
    // The zone's centre is at z = 20. From 9.5 the engine is 10.5 m away and drives; from 10.5 it
    // is 9.5 m away and stands; at 25 it is past the centre but still inside. The target at z = 60
    // lies far ahead in each case, so only the zone can hold it.
    for (const Case c : {Case{9.5f, 1}, Case{10.5f, 0}, Case{25, 0}}) {
        SCOPED_TRACE(c.z);
        Driven<sc_catapult> d({.places = 2, .body = true, .at = {0, 0, c.z}});
        sc_point_radius& stop = d.Point({0, 0, 20}).add_component<sc_point_radius>();
        stop.radius = 10;
        d.f.game->game_setting.catapult_stop_point = engine::handle_of(&stop);
        d.s->target = d.Point({0, 0, 60}).handle();
        d.f.Step(1);
        EXPECT_EQ(d.s->throttle, c.throttle);
    }
}

TEST(CatapultDriver, ThrowsOnlyWithinTwoDegreesOfItsAimAndInsideItsPitchLimits) {
    struct Case {
        float yaw;  // where the enemy stands, degrees off the engine's heading
        engine::Vec2 limits;
        bool throws;
    };
    // The first three cases vary the angle under wide pitch limits. The last two keep a good angle
    // of 1 degree and shut out the nearly level aim at a man 60 m away, once from below and once
    // from above, so only the pitch can refuse the shot.
    for (const Case c : {Case{1, {-10, 10}, true}, Case{-1.5f, {-10, 10}, true}, Case{3, {-10, 10}, false},
                         Case{1, {5, 90}, false}, Case{1, {-90, -5}, false}}) {
        SCOPED_TRACE(c.yaw);
        Driven<sc_catapult> d;
        d.s->mobility = 0;  // it would turn onto him otherwise
        d.s->angle_max = c.limits;
        const float r = c.yaw * engine::kDeg2Rad;
        // The engine heads along +z, so the sine goes to x and the cosine to z: 3 degrees at 60 m
        // puts the enemy at about x = 3.1, z = 59.9.
        sc_man& enemy = d.f.Man(1, {60 * std::sin(r), 0, 60 * std::cos(r)});
        // The enemy is held in two handles, one to the man and one to his object. With the
        // searches held off, the test has to fill both itself.
        d.s->enemy_man = engine::handle_of(&enemy);
        d.s->enemy = enemy.object().handle();
        d.f.Step(1);
        EXPECT_EQ(d.s->condition == Cond::fire, c.throws);
        EXPECT_EQ(d.s->throttle, 0);
        if (std::fabs(c.yaw) > 0.5f) {
            EXPECT_EQ(d.s->steer > 0, c.yaw > 0);  // turns toward him
        }
    }
}

TEST(CatapultDriver, LeadsAMovingEnemyByTheStonesFlightAndNotAtAllWithoutAMass) {
    Driven<sc_catapult> d;
    d.s->mobility = 0;
    sc_gate& gate = Gate(d.f, {0, 0, 80}, 1000);  // it keeps the velocity it is given
    d.s->enemy_siege = engine::handle_of<sc_unit>(&gate);
    d.s->enemy = gate.object().handle();
    // The flight time worked out below has this mass written into it, so another value must stop
    // the test here instead of failing later as a wrong lead.
    ASSERT_EQ(d.s->projectile_mass, 60);
    // The velocity is square to the line of fire, so the whole lead shows up in the aim's x and a
    // still enemy would give 0.
    gate.velocity = {2, 0, 0};
    d.f.Step(1);
    // (5 × 80² + 5000 × √80) ÷ (60000 ÷ 60 × 50) s of flight.
    const float lead = (5 * 80 * 80 + 5000 * std::sqrt(80.0f)) / 50000;
    EXPECT_NEAR(d.s->target_point->transform().position().x, 2 * lead, 0.05f);

    // The mass is a divisor in the flight time, so zero has to give no lead at all instead of an
    // endless one. Two frames are run so that a line logged on each frame would be counted twice.
    d.s->projectile_mass = 0;
    d.f.Step(2);
    EXPECT_NEAR(d.s->target_point->transform().position().x, 0, 1e-3f);
    EXPECT_EQ(siege_testing::LogCount("no stone mass or force"), 1);  // one line, however often
}

TEST(CatapultDriver, TheSquadsMoveOrderWinsOverAnEnemyWhileTheTargetIsFar) {
    Driven<sc_catapult> d;
    sc_man& enemy = d.f.Man(1, {0, 0, 60});
    d.s->enemy_man = engine::handle_of(&enemy);
    d.s->enemy = enemy.object().handle();
    // The order's target is 30 m off, far beyond the 4 m at which a full crew stops. One frame
    // drops both enemy handles, and the next steers for the target.
    d.s->target = d.Point({30, 0, 0}).handle();
    d.s->other_doing = true;
    d.f.Step(1);
    EXPECT_FALSE(d.s->enemy);
    EXPECT_FALSE(d.s->enemy_man);
    d.f.Step(1);
    EXPECT_EQ(d.s->throttle, 0);  // |yaw| 90 ≥ 20: it turns first
    EXPECT_GT(d.s->steer, 0);
}

// ---- ballista ----------------------------------------------------------------------------

TEST(BalistaDriver, ShootsABehindEnemyOnlyOnceTheBowHasTurnedWithinTwoDegrees) {
    Driven<sc_balista> d({.places = 1, .type = Type::balista}, 1);
    sc_siege& s = *d.s;
    // The bow on a turret: the shot point turns with it.
    GameObject& turret = d.f.w->create_object("turret", &s.object());
    // The turret sits between the engine and its shot point, so the bow can swing round while the
    // engine's own heading stays at 0, which the last check relies on.
    s.shot_point->set_parent(&turret, false);
    s.turret_horizontal = turret.handle();
    s.mobility = 90;
    sc_man& enemy = d.f.Man(1, {0, 0, -40});
    s.enemy_man = engine::handle_of(&enemy);
    s.enemy = enemy.object().handle();
    int frames = 0;
    // The cap of 600 frames, ten seconds, lets a bow that never lines up end in the failed
    // assertion below instead of an endless loop.
    while (s.condition != Cond::fire && frames < 600) {
        d.f.Step(1);
        frames += 1;
    }
    ASSERT_EQ(s.condition, Cond::fire);
    EXPECT_GT(frames, 60);  // 180° at 90° a second
    const Vec3 aim = enemy.transform().position() + Vec3(0, 1.5f, 0);
    const float want = siege_steer::LookAngles(s.transform().position(), aim).y;
    // The difference is folded into -180..180 because the bow ends near the wrap: headings of 179
    // and -179 are 2 degrees apart, not 358. The bound leaves half a degree over the two-degree
    // window.
    EXPECT_LT(std::fabs(Functions::AngleSingle180(s.shot_point->transform().euler_angles().y - want)), 2.5f);
    EXPECT_NEAR(Functions::AngleSingle180(s.transform().euler_angles().y), 0, 1e-3f);  // the stand never turned
}

TEST(BalistaDriver, AnEngineOrGateEnemyIsNotShotAt) {
    Driven<sc_balista> d({.places = 1, .type = Type::balista}, 1);
    // The gate stands dead ahead, so the bow is already in line with it and the angle can't be
    // what holds the shot back.
    sc_gate& gate = Gate(d.f, {0, 0, 30}, 1000);
    d.s->enemy_siege = engine::handle_of<sc_unit>(&gate);
    d.s->enemy = gate.object().handle();
    d.f.Step(3);
    EXPECT_EQ(d.s->condition, Cond::idle);
}

// ---- castle tower ------------------------------------------------------------------------

sc_siege& CastleTower(Field& f) {
    // No places means no crew could ever board, and the tower stands 10 m up. It is of team 1, so
    // the men of team 0 below are its enemies.
    sc_siege& s = f.Engine({.places = 0, .type = Type::tower, .at = {0, 10, 0}});
    s.takeover = false;
    s.team = 1;
    s.target_type = {sc_siege::EnumTarget::man};
    s.range_min = 3;
    s.object().add_component<sc_tower>();
    return s;
}

TEST(CastleTowerDriver, ShootsWithoutCrewAndWithoutTurningAfterItsFirstSearch) {
    Field f;
    sc_siege& s = CastleTower(f);
    sc_man& enemy = f.Man(0, {20, 0, 20});
    f.Step(1);
    // One frame has already been taken off the wait when it is read, so the lower bound sits a
    // little under 1.
    EXPECT_GE(s.find_enemy_timer, 0.9f);  // the first search waits 1..3 s
    EXPECT_LE(s.find_enemy_timer, 3.0f);
    bool fired = false;
    // Four seconds cover the longest first wait of 3 s with a second to spare. The state is looked
    // at after each frame so that the moment of the shot isn't missed.
    for (int i = 0; i < 4 * 60 && !fired; ++i) {
        f.Step(1);
        fired = s.condition == Cond::fire;
    }
    EXPECT_TRUE(fired);
    EXPECT_EQ(s.enemy_man.get(), &enemy);
    // The enemy stands at 45 degrees to the tower's heading, so a tower that turned to shoot would
    // show it here.
    EXPECT_NEAR(s.transform().euler_angles().y, 0, 1e-3f);
}

TEST(CastleTowerDriver, ACopyNeitherSearchesNorShootsAndPlaysEachShotItIsSentOnce) {
    Field f;
    sc_siege& s = CastleTower(f);
    s.sound_fire.sound = {f.Sound("tower_shot")};
    // The enemy is handed over ready-made and four seconds outlast the longest first wait, so only
    // this flag keeps the tower from firing.
    s.TEMP_ISMINE = false;  // a copy of another device's tower
    sc_man& enemy = f.Man(0, {20, 0, 20});
    s.enemy_man = engine::handle_of(&enemy);
    s.enemy = enemy.object().handle();
    f.Seconds(4);
    EXPECT_EQ(s.condition, Cond::idle);
    EXPECT_EQ(f.Played("tower_shot"), 0);
    // Two shots arrive before the next frame and both must be heard, so they have to be counted; a
    // plain yes-or-no mark would merge them into one. Playing them leaves the state idle.
    s.FireNet();
    s.FireNet();
    f.Step(1);
    EXPECT_EQ(f.Played("tower_shot"), 2);
    EXPECT_EQ(s.condition, Cond::idle);
}

TEST(CastleTowerDriver, TakesTheCastlesMaterialsAndHidesItsRoofInACastleWithoutRoofs) {
    for (const int roofed : {0, 1}) {
        Field f;
        sc_siege& s = CastleTower(f);
        sc_tower& t = *s.get_component<sc_tower>();
        t.body = engine::handle_of(&f.w->create_object("body", &s.object()).add_component<engine::MeshRenderer>());
        t.roof = engine::handle_of(&f.w->create_object("roof", &s.object()).add_component<engine::MeshRenderer>());
        auto stone = std::make_shared<engine::Material>();
        auto slate = std::make_shared<engine::Material>();
        // The first argument decides about the roof: 1 shows it in slate, 0 switches its renderer
        // off and leaves slate unassigned. The walls and the death material take the stone either
        // way.
        t.SetTowerMaterial(roofed, stone, slate);
        EXPECT_EQ(t.body->shared_material(), stone);
        EXPECT_EQ(s.death_material, stone);
        EXPECT_EQ(t.roof->enabled(), roofed == 1);
        EXPECT_EQ(t.roof->shared_material() == slate, roofed == 1);
    }
}

// ---- ram ---------------------------------------------------------------------------------

struct RamField : Driven<sc_ram> {
    sc_gate* gate = nullptr;
    explicit RamField(Vec3 gate_at, int gate_health = 100000)
        : Driven<sc_ram>({.places = 2, .body = true, .type = Type::ram}, 2,
                         [&](Field& field) { Gate(field, gate_at, gate_health); }) {
        gate = f.game->game_setting.gate.get();
        // As the templates' engines: only steering turns it, whoever bumps into it.
        s->rigid_body->set_constraints(engine::kFreezeRotation);
        s->enemy_siege = engine::handle_of<sc_unit>(gate);
        s->stop_distance = 5;
        s->reload_timer_max = 1;
        s->speed = 3;
        s->mobility = 100;
    }
};

TEST(RamDriver, NineMetresFromTheGateItTurnsAtTheGateInsteadOfItsWaypoints) {
    // The gate lies along +x and the waypoints along +z, straight ahead. A ram that followed its
    // waypoints would drive at once without steering, so a positive steer with no throttle shows
    // that the gate won.
    RamField r({9, 0, 0});
    r.driver->point = {r.Point({0, 0, 20}).handle(), r.Point({0, 0, 40}).handle()};
    r.f.Step(1);
    EXPECT_GT(r.s->steer, 0);     // toward +x, the gate
    EXPECT_EQ(r.s->throttle, 0);  // 90° off: it turns before it drives
    EXPECT_EQ(r.driver->current_point, 0);
    // At 100 degrees a second the ram needs 0.7 s to come from 90 degrees to under 20. In the
    // remaining 0.8 s it covers at most 2.4 m at speed 3, so it is still outside its stop distance
    // of 5 and driving.
    r.f.Seconds(1.5f);
    EXPECT_LT(std::fabs(siege_steer::YawDifference(r.s->transform(), r.gate->transform().position())), 20);
    EXPECT_EQ(r.s->throttle, 1);
}

TEST(RamDriver, InsideTheStopDistanceItStandsAndStrikesAtEveryReload) {
    RamField r({0, 0, 4});
    int strikes = 0;
    int last = r.gate->health;
    for (int i = 0; i < static_cast<int>(3.5f * 60); ++i) {
        r.f.Step(1);
        EXPECT_EQ(r.s->throttle, 0);
        // Adds one for each frame in which the gate lost health, so a strike counts once whatever
        // damage it does. The gate's 100000 health keeps it standing throughout.
        strikes += r.gate->health < last;
        last = r.gate->health;
    }
    EXPECT_GE(strikes, 3);  // at 0 s, then after each 1 s reload
    EXPECT_LE(strikes, 4);
}

TEST(RamDriver, WhenTheGateFallsItsCrewLeavesWithinFiveSecondsAndItRollsBackTwentyMetres) {
    RamField r({0, 0, 4}, 1000);
    r.driver->point = {r.Point({0, 0, -10}).handle(), r.Point({0, 0, 0}).handle()};
    // The blow far exceeds the gate's 1000 health and has no attacker, so the gate falls at once
    // without waiting for the ram.
    r.gate->Damage(100000, Vec3(0, 0, 0), 0, nullptr);
    ASSERT_TRUE(r.gate->death);
    r.f.Step(1);
    EXPECT_FALSE(r.s->activate);
    r.f.Seconds(5);
    EXPECT_FALSE(r.s->controll_man);
    // Leaving has to clear both sides of the link: the engine's driver handle above and each man's
    // own handle to the engine.
    for (sc_man* m : r.crew) {
        EXPECT_FALSE(m->script_siege);
    }
    r.f.Seconds(25);
    const float back = engine::distance(r.s->transform().position(), Vec3(0, 0, 0));
    EXPECT_GE(back, 19.5f);
    // The upper bound leaves room for coasting after the throttle is cut, while a ram that kept
    // rolling for the whole wait would pass it.
    EXPECT_LT(back, 24.0f);
    EXPECT_EQ(r.s->throttle, 0);
    EXPECT_LT(r.s->transform().position().z, 0);  // backwards, away from the gate
}

}  // namespace
