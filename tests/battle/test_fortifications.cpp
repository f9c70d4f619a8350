// The fortifications on a small hand-built field: the siege tower's push, ground
// ray, arrival and standing points; the landing ship's landing and readying; the
// simple destructible's hits, debris and bar; the oil cauldron's crowd test,
// falloff, shelter and scald clock.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "siege_field.h"
#include "battle/scene/sc_fight.h"
#include "battle/siege/sc_katel.h"
#include "battle/siege/sc_ship.h"
#include "battle/siege/sc_siege_old.h"
#include "battle/siege/sc_siege_tower.h"
#include "campaign/sc_fight_info.h"
#include "data/functions.h"
#include "engine/camera.h"
#include "engine/gui.h"
#include "engine/navigation.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using siege_testing::Field;

// A field with a campaign-battle manager whose standing point lists the towers and
// ships fill.
struct FortField : Field {
    // Null until the constructor adds the component. The world owns the manager, so the pointer is
    // valid only while the field lives.
    sc_fight* fight = nullptr;

    FortField() {
        GameObject& fo = w->create_object("FightManager");
        fo.set_active(false);  // its own frame stays out of these tests
        fight = &fo.add_component<sc_fight>();
        // One entry for each of the sides 0 and 1. Archers() and Swordsmen() index these lists
        // unchecked, so the resize has to come before any count is taken.
        fight->archer_point.resize(2);
        fight->sworder_point.resize(2);
        game->scrip_fight = engine::handle_of(fight);
    }

    // The position is set in world space after the parent is attached, so `at` means the same with
    // or without a parent.
    GameObject& Point(Vec3 at, GameObject* parent = nullptr) {
        GameObject& o = w->create_object("Point", parent);
        o.transform().set_position(at);
        return o;
    }
    /// A group of two standing points under `parent`.
    GameObject& Group(GameObject& parent) {
        // The two children stay at the group's own origin, because the tests count the points and
        // never look at where they stand. A registered group therefore adds exactly 2 to its
        // side's list.
        GameObject& g = w->create_object("points", &parent);
        w->create_object("p0", &g);
        w->create_object("p1", &g);
        return g;
    }
    // The waypoints get no parent, so they stay put while the tower or ship moves. Hung under the
    // mover they would travel with it and never be reached.
    std::vector<engine::Handle<GameObject>> Path(const std::vector<Vec3>& at) {
        std::vector<engine::Handle<GameObject>> path;
        for (const Vec3 p : at) {
            path.push_back(Point(p).handle());
        }
        return path;
    }
    // `team` must be 0 or 1, the size the constructor gave the lists. The result counts single
    // standing points, not groups, so one registered group reads as 2.
    std::size_t Archers(int team) const { return fight->archer_point[static_cast<std::size_t>(team)]._transform.size(); }
    std::size_t Swordsmen(int team) const {
        return fight->sworder_point[static_cast<std::size_t>(team)]._transform.size();
    }
};

// The signed reading lets a test compare the bridge with -60 or -10 directly, where a plain Euler
// angle could come back as 300 or 350.
float Pitch(const GameObject& o) { return Functions::AngleSingle180(o.transform().local_euler_angles().x); }

// ---- siege tower ---------------------------------------------------------------------------

struct TowerField : FortField {
    sc_siege* s = nullptr;
    sc_siege_tower* tower = nullptr;
    std::vector<sc_man*> crew;

    // Every field and handle is set before Restart, and the crew climbs on after it. A test that
    // changes the bridge angle or clears handles afterwards calls Restart again. The engine has
    // two places, so crew_count should stay at 2 or below.
    TowerField(const std::vector<Vec3>& path, int crew_count, Vec3 at = {0, 0, 0}) {
        s = &Engine({.places = 2, .type = sc_siege::EnumSiegeType::siege_tower, .at = at});
        s->takeover = false;
        s->team = 0;
        s->speed = 5;
        s->mobility = 100;  // the throttle eases by one a second
        tower = &s->object().add_component<sc_siege_tower>();
        tower->platform = w->create_object("bridge", &s->object()).handle();
        tower->archer_points = Group(s->object()).handle();
        tower->swordsman_points = Group(s->object()).handle();
        tower->target_point = Path(path);
        tower->Restart();
        for (int i = 0; i < crew_count; ++i) {
            // The men belong to side 0 like the tower, and start two units behind it, one unit
            // apart: at x = 0 and x = 1 for a crew of two.
            sc_man& m = Man(0, at + Vec3(static_cast<float>(i), 0, -2));
            m.UseSiege(s);
            crew.push_back(&m);
        }
    }
};

TEST(SiegeTower, WithoutCrewItStandsButItsBridgeStillEases) {
    TowerField t({{0, 0, 0}, {0, 0, 10}}, 0);
    // Set after the constructor has already restarted the tower, hence the second Restart below.
    // Ten units of path lie ahead, so an unmoved position shows that the missing crew holds it
    // back and not an early arrival.
    t.tower->platform_angle = -60;
    t.tower->Restart();
    // The bridge turns over several frames, so the angle is read after two seconds and with a
    // degree of tolerance.
    t.Seconds(2);
    EXPECT_NEAR(engine::distance(t.s->transform().position(), Vec3(0, 0, 0)), 0, 1e-3f);
    EXPECT_NEAR(Pitch(*t.tower->platform), -60, 1);
    EXPECT_FALSE(t.tower->open_platform);
}

TEST(SiegeTower, WithoutItsBridgeAndPointsItStillRollsAndOpensAndSaysSoOnce) {
    // The log is reached through free functions and is not part of the field, so a message left by
    // an earlier test could satisfy the check at the end.
    engine::clear_log();
    TowerField t({{0, 0, 0}, {0, 0, 4}}, 2);
    // The constructor has filled these three handles. They are emptied here and Restart is run
    // again, so that the tower begins its push without them.
    t.tower->platform = {};
    t.tower->archer_points = {};
    t.tower->swordsman_points = {};
    t.tower->Restart();
    t.Seconds(8);
    EXPECT_TRUE(t.tower->open_platform);
    EXPECT_TRUE(engine::log_contains("has no bridge, archer points, swordsman points; skipped"));
}

TEST(SiegeTower, APathOfOnePointOrNoneOpensAtOnce) {
    for (const std::size_t points : {0u, 1u}) {
        SCOPED_TRACE(points);
        TowerField t(points == 0 ? std::vector<Vec3>{} : std::vector<Vec3>{{0, 0, 0}}, 0);
        // A single frame must be enough. There is no crew either, so the opening cannot come from
        // a push that happened to finish.
        t.Step(1);
        EXPECT_TRUE(t.tower->open_platform);
        EXPECT_TRUE(t.fight->can_attack);
    }
}

TEST(SiegeTower, ClimbsOntoTheGroundAndKeepsTheLastHeightWhereThereIsNone) {
    {
        // The waypoint at z = 30 lies well past the ground's edge and is not the last one, so the
        // tower is still rolling when the heights are compared at z = 20.
        TowerField t({{0, 0, 0}, {0, 0, 30}, {0, 0, 40}}, 2);
        t.game->layer_mask_static = static_cast<int>(engine::layer_bit(battle_layers::kScenery));
        // The box is centred at height 0.5 and is 1 high, so its top is at 1. Along z it is
        // centred at 5 and 14 long, from -2 to 12, which puts it under the starting point too.
        t.Wall({0, 0.5f, 5}, {20, 1, 14});  // ground 1 high up to z = 12
        t.Seconds(2);
        EXPECT_NEAR(t.s->transform().position().y, 1, 0.05f);
        // The loop has no frame limit and relies on the tower moving. The open_platform test ends
        // it if the tower arrives early, and z = 20 leaves 8 units without ground behind it.
        while (t.s->transform().position().z < 20 && !t.tower->open_platform) {
            t.Step(1);
        }
        EXPECT_NEAR(t.s->transform().position().y, 1, 0.05f);  // past the ground's edge
        EXPECT_NEAR(t.tower->raycast_position.y, 1, 0.05f);
    }
    {
        // Start and path are at height 3 and no ground is built. A fallback to height 0 would show
        // at once, which a field laid out at height 0 could not reveal.
        TowerField t({{0, 3, 0}, {0, 3, 30}, {0, 3, 40}}, 2, {0, 3, 0});
        t.Seconds(3);
        EXPECT_GT(t.s->transform().position().z, 1);
        EXPECT_NEAR(t.s->transform().position().y, 3, 1e-3f);  // never any ground: it keeps its own
    }
}

TEST(SiegeTower, AtTheLastWaypointItOpensReleasesItsCrewAndCannotBeDestroyed) {
    TowerField t({{0, 0, 0}, {0, 0, 3}}, 2);
    t.tower->platform_angle_open = -10;
    // The obstacle sits on an object of its own, so its enabled flag can change only through the
    // tower's stop_ob handle and not because the tower itself was switched off.
    engine::NavObstacle& wall = t.Point({0, 0, 5}).add_component<engine::NavObstacle>();
    t.tower->stop_ob = engine::handle_of(&wall);
    // Its standing points join its side's lists a tenth of a second after Restart.
    EXPECT_EQ(t.Archers(0), 0u);
    // Half again the tenth of a second, so a frame more or less does not matter.
    t.Seconds(0.15f);
    EXPECT_EQ(t.Archers(0), 2u);
    EXPECT_EQ(t.Swordsmen(0), 2u);

    // At most ten seconds at 60 frames a second. A tower that never arrives leaves the loop and
    // fails the ASSERT below instead of hanging the run.
    for (int i = 0; i < 10 * 60 && !t.tower->open_platform; ++i) {
        t.Step(1);
    }
    ASSERT_TRUE(t.tower->open_platform);
    EXPECT_NEAR(engine::distance(t.s->transform().position(), Vec3(0, 0, 3)), 0, 1e-3f);
    EXPECT_TRUE(t.fight->can_attack);
    EXPECT_FALSE(wall.enabled());
    EXPECT_FALSE(t.s->collision->enabled());
    EXPECT_FALSE(t.tower->archer_points->active_self());
    EXPECT_FALSE(t.tower->swordsman_points->active_self());
    // Health is compared with the value read here, since this field never sets it to a known
    // number.
    const int health = t.s->health;
    t.s->Damage(100000, Vec3(0, 0, 0), 0, nullptr);
    EXPECT_EQ(t.s->health, health);
    EXPECT_FALSE(t.s->death);
    // Arrival only starts these two: the men climb off and the bridge turns to its open angle over
    // the next seconds, so neither is checked on the arrival frame.
    t.Seconds(5);
    for (const sc_man* m : t.crew) {
        EXPECT_FALSE(m->script_siege);
    }
    EXPECT_NEAR(Pitch(*t.tower->platform), -10, 1);
}

// ---- landing ship ---------------------------------------------------------------------------

struct ShipField : FortField {
    sc_siege_old* hull = nullptr;
    sc_ship* ship = nullptr;
    engine::NavObstacle* shore = nullptr;

    // The object stays inactive until every field and handle is filled, so the first frame already
    // finds a complete ship. The single step at the end is the first frame from which the landing
    // test counts.
    explicit ShipField(const std::vector<Vec3>& path, bool ship_flag = false) {
        GameObject& o = w->create_object("Ship");
        o.set_active(false);
        hull = &o.add_component<sc_siege_old>();
        hull->script_game = engine::handle_of(game);
        hull->team = 1;
        // Health and maximum both start at 1000, so a hit that is ignored and a repair at Restart
        // can both be checked as an exact number.
        hull->health = hull->health_max = 1000;
        ship = &o.add_component<sc_ship>();
        ship->ship = ship_flag;
        ship->speed = 5;
        ship->script_siege = engine::handle_of(hull);
        ship->platform = w->create_object("ramp", &o).handle();
        ship->archer_points = Group(o).handle();
        ship->swordsman_points = Group(o).handle();
        // The cast makes handle_of work with the base type Collider instead of BoxCollider.
        ship->_collider = engine::handle_of(static_cast<engine::Collider*>(&o.add_component<engine::BoxCollider>()));
        GameObject& so = Point({0, 0, 50});
        shore = &so.add_component<engine::NavObstacle>();
        // The ship is given the handle of the shore's object, whereas the tower's stop_ob is given
        // the handle of the obstacle component itself.
        ship->stop_ob = so.handle();
        ship->target_point = Path(path);
        o.set_active(true);
        Step(1);
    }
};

TEST(Ship, SailsItsWaypointsInOrderAndAtTheLastOneLandsOpensTheShoreAndCannotBeHit) {
    struct Case {
        std::vector<Vec3> path;
        // The longer route is 10 units ahead and 5 to the side. At speed 5 that takes 3 s, or 180
        // frames, plus 10 frames of slack. A route of one point has landed within the
        // constructor's own step, hence 0.
        int frames;  // frames after the first by which it has landed
    };
    for (const Case& c : {Case{{{0, 0, 0}}, 0}, Case{{{0, 0, 0}, {0, 0, 10}, {5, 0, 10}}, 3 * 60 + 10}}) {
        SCOPED_TRACE(c.path.size());
        ShipField f(c.path);
        // Only the longer route has a time before landing, so only there can the ramp be seen
        // closed first.
        if (c.frames > 0) {
            EXPECT_FALSE(f.ship->open_platform);
            f.Step(c.frames);
        }
        ASSERT_TRUE(f.ship->open_platform);
        EXPECT_NEAR(engine::distance(f.ship->transform().position(), c.path.back()), 0, 0.1f);
        EXPECT_FALSE(f.shore->enabled());
        EXPECT_FALSE(f.hull->enabled());
        EXPECT_FALSE(f.ship->_collider->enabled());
        EXPECT_FALSE(f.ship->archer_points->active_self());
        EXPECT_TRUE(f.fight->can_attack);
        f.hull->Damage(100000);
        EXPECT_EQ(f.hull->health, 1000);
        EXPECT_FALSE(f.hull->death);
    }
}

TEST(Ship, RestartOfAnActiveShipOnlyRegistersItsPointsAgainAndOnlyWithTheShipFlag) {
    ShipField f({{0, 0, 0}, {0, 0, 40}});
    f.Seconds(1);
    // After a second at speed 5 the ship is some 5 units along its 40, far from both ends, so a
    // jump back to the start would show.
    const Vec3 at = f.ship->transform().position();
    f.ship->Restart();
    f.Seconds(0.2f);
    // 1 means it is still heading for the second waypoint. A full readying would have set the
    // index back to 0.
    EXPECT_EQ(f.ship->point_index, 1);
    EXPECT_GT(f.ship->transform().position().z, at.z);  // sails on from where it was
    // The 0.2 s that have passed are longer than the delay after which points can join, so an
    // empty list means that they were not registered at all, rather than not yet.
    EXPECT_EQ(f.Archers(1), 0u);

    f.ship->ship = true;
    f.ship->Restart();
    // No frame runs between Restart and this check, so the registration has to happen inside the
    // call itself.
    EXPECT_EQ(f.Archers(1), 2u);  // at once
    EXPECT_EQ(f.Swordsmen(1), 2u);
}

TEST(Ship, AShipWaitingInactiveIsShownAndReadiedAtRestart) {
    ShipField f({{0, 0, 0}, {0, 0, 40}});
    f.ship->object().set_active(false);
    // Lowered so that the return to 1000 proves a repair. Without it, untouched health would pass
    // too.
    f.hull->health = 10;
    f.ship->Restart();
    EXPECT_TRUE(f.ship->object().active_self());
    EXPECT_EQ(f.hull->health, 1000);
    EXPECT_EQ(f.ship->point_index, 0);
    f.Seconds(0.15f);
    // The ship flag is still false here. A ship that was inactive registers its points without it,
    // after the short delay, unlike an active one.
    EXPECT_EQ(f.Archers(1), 2u);
}

// ---- simple destructible --------------------------------------------------------------------

struct OldField : Field {
    sc_siege_old* old = nullptr;

    explicit OldField(bool de_activate = false) {
        // The template captures this field, so the field must outlive each use of it and must not
        // be copied or moved. The silent audio source helps a test to pick the debris out among
        // the world's root objects.
        w->register_template("test/planks", [this](GameObject& o) {
            o.add_component<engine::AudioSource>().play_on_awake = false;
            for (const float x : {-1.0f, 1.0f}) {
                GameObject& piece = w->create_object("plank", &o);
                piece.transform().set_local_position({x, 1, 0});
                // Without gravity a plank's velocity comes from the burst alone, so its vertical
                // part can be checked against 0.
                piece.add_component<engine::Rigidbody>().set_use_gravity(false);
            }
        });
        GameObject& o = w->create_object("Wreck");
        o.set_active(false);
        old = &o.add_component<sc_siege_old>();
        old->script_game = engine::handle_of(game);
        old->health_max = 1000;
        old->de_activate = de_activate;
        old->death_ob = "test/planks";
        o.set_active(true);
        Step(1);
    }
};

TEST(SimpleDestructible, HitsRollUpToHalfAgainAHitBelowOneLeavesItAndAtZeroItGoesOrHides) {
    for (const bool hide : {false, true}) {
        SCOPED_TRACE(hide);
        OldField f(hide);
        // The roll gives 0.6 to 0.9, which comes to no whole point of health, so the full 1000
        // must remain.
        f.old->Damage(0.6f);  // at most 0.9 after the roll
        EXPECT_EQ(f.old->health, 1000);
        f.old->Damage(100);
        // A hit of 100 rolls to between 100 and 150, which leaves 850 to 900.
        EXPECT_LE(f.old->health, 900);
        EXPECT_GE(f.old->health, 850);
        // In the destroying case `old` dangles after the last hit. The handle turns false instead,
        // so it is what decides below whether the object may still be read.
        const engine::Handle<GameObject> wreck = f.old->object().handle();
        f.old->Damage(100000);
        f.Step(1);
        ASSERT_EQ(static_cast<bool>(wreck), hide);
        if (hide) {
            EXPECT_TRUE(f.old->death);
            EXPECT_EQ(f.old->health, 0);
            EXPECT_FALSE(wreck->active_self());
        }
    }
}

TEST(SimpleDestructible, DebrisFliesApartUnlessItPlaysItsOwnAnimation) {
    for (const bool own_animation : {false, true}) {
        SCOPED_TRACE(own_animation);
        // Hiding instead of destroying keeps `old` valid after Death(), and the search for the
        // debris below still compares against it.
        OldField f(true);
        f.old->death_anim = own_animation;
        f.old->Death();
        std::vector<engine::Handle<GameObject>> planks;
        engine::Handle<GameObject> debris;
        for (GameObject* o : f.w->roots()) {
            // The debris is told apart from the other roots by the template's shape: two children
            // and an audio source.
            if (o != &f.old->object() && o->children().size() == 2 && o->get_component<engine::AudioSource>()) {
                debris = o->handle();
            }
        }
        ASSERT_TRUE(debris);
        for (GameObject* p : debris->children()) {
            // The handles are gathered while the debris still exists. Later they can say whether a
            // plank is gone without going through its parent.
            planks.push_back(p->handle());
        }
        f.Seconds(0.2f);
        for (const engine::Handle<GameObject>& p : planks) {
            const Vec3 out = p->transform().position() - debris->transform().position();
            const Vec3 v = p->get_component<engine::Rigidbody>()->velocity();
            if (own_animation) {
                EXPECT_NEAR(engine::magnitude(v), 0, 1e-4f);
            } else {
                // The product is positive when both have the same sign: the plank at x = -1 must
                // move towards negative x and the one at x = 1 towards positive x.
                EXPECT_GT(v.x * out.x, 0);  // away from the wreck's axis
                EXPECT_NEAR(v.y, 0, 1e-3f);
            }
        }
        f.Seconds(2.7f);  // 2.9 s: every plank is still there
        for (const engine::Handle<GameObject>& p : planks) {
            EXPECT_TRUE(p);
        }
        f.Seconds(2.2f);  // 5.1 s: the debris is gone, planks and all
        EXPECT_FALSE(debris);
        for (const engine::Handle<GameObject>& p : planks) {
            EXPECT_FALSE(p);
        }
    }
}

TEST(SimpleDestructible, TheBarIsDrawnOnlyWithHealthAndAPositiveMaximum) {
    struct Case {
        int health;
        int health_max;
        std::size_t draws;
    };
    // A drawn bar is two textures, frame and fill, so the count is 2 or 0. A maximum of 0 or less
    // has no usable fraction to fill and draws nothing, even with health left.
    for (const Case c : {Case{500, 1000, 2}, Case{0, 1000, 0}, Case{500, 0, 0}, Case{500, -5, 0}}) {
        SCOPED_TRACE(c.health_max);
        OldField f;
        GameObject& eye = f.w->create_object("Eye");
        eye.set_tag(engine::kMainCameraTag);
        // Twenty units back along z, so that the wreck at the origin is in front of the unturned
        // camera.
        eye.transform().set_position({0, 2, -20});
        eye.add_component<engine::Camera>();
        f.game->textures = {engine::Texture{"frame", 1, 1}, engine::Texture{"fill", 1, 1}};
        f.old->draw_health = true;
        // This frame still has full health and can draw a bar. The cases that expect 0 therefore
        // need draws() to hold the latest frame alone.
        f.Step(1);
        f.old->health = c.health;
        f.old->health_max = c.health_max;
        f.Step(1);
        std::size_t bar = 0;
        for (const engine::DrawCommand& d : f.w->service<engine::Gui>().draws()) {
            // Each match adds 1. Counting by texture name keeps other things drawn on the screen
            // out of the sum.
            bar += d.texture.path == "frame" || d.texture.path == "fill";
        }
        EXPECT_EQ(bar, c.draws);
    }
}

// ---- cauldron -------------------------------------------------------------------------------

struct CauldronField : Field {
    sc_katel* katel = nullptr;

    // The cauldron hangs 8 up and both points sit 8 below it, so the crowd and the pour are
    // measured around the world origin on the ground. An enemy's x is then his distance.
    CauldronField() {
        GameObject& o = w->create_object("Cauldron");
        o.set_active(false);
        o.transform().set_position({0, 8, 0});
        katel = &o.add_component<sc_katel>();
        katel->script_game = engine::handle_of(game);
        katel->hit_point = Child(o, {0, -8, 0});
        katel->fire_point = Child(o, {0, -8, 0});
        katel->layer_mask = static_cast<int>(siege_testing::UnitMask());
        katel->SetTeam(1);
        o.set_active(true);
        Step(1);
    }
    engine::Handle<GameObject> Child(GameObject& parent, Vec3 local) {
        GameObject& c = w->create_object("point", &parent);
        c.transform().set_local_position(local);
        return c.handle();
    }
    sc_man& Enemy(float x) {
        sc_man& m = Man(0, {x, 0, 0});
        // A million points outlast any scald in these tests, where one is 2000 at most, so the men
        // survive and the loss can be read as a difference.
        m.health = m.health_max = 1000000;
        return m;
    }
};

TEST(Cauldron, TipsOnlyWhenMinEnemyEnemiesStandWithinReach) {
    struct Case {
        std::vector<float> enemies;  // distances from the crowd point
        bool tips;
    };
    // Three enemies are needed and the reach of 4 is exclusive: 3.9 counts and 4 does not. In the
    // last case four enemies are on the field, but three of them stand too far off.
    for (const Case& c : {Case{{1, 2}, false}, Case{{1, 2, 3.9f}, true}, Case{{1, 2, 4}, false},
                          Case{{0.5f, 5, 6, 7}, false}}) {
        CauldronField f;
        for (const float x : c.enemies) {
            f.Enemy(x);
        }
        f.Man(1, {0.2f, 0, 0});  // his own side's soldier counts for nothing
        // Set by hand to skip the cooldown. FindEnemy clears it when the cauldron tips, so the
        // check reads it negated.
        f.katel->can_fire = true;
        f.katel->FindEnemy();
        EXPECT_EQ(!f.katel->can_fire, c.tips);
    }
}

TEST(Cauldron, WaitsItsCooldownThenLooksEveryFiveSeconds) {
    CauldronField f;
    f.Enemy(1);
    f.Enemy(2);
    f.Enemy(3);
    // Four frames have passed already.
    f.Seconds(9.8f);
    EXPECT_FALSE(f.katel->can_fire);
    // The clock goes from just under 10 s to about 10.2 s, past the cooldown. The next look comes
    // at about 15 s: the 4.6 s below stop short of it and the last 0.4 s pass it.
    f.Seconds(0.3f);
    EXPECT_TRUE(f.katel->can_fire);
    f.Seconds(4.6f);
    EXPECT_TRUE(f.katel->can_fire);
    f.Seconds(0.4f);
    EXPECT_FALSE(f.katel->can_fire);  // tipped
}

TEST(Cauldron, TheScaldIsGreatestAtThePourPointAndNoneAtTheReach) {
    CauldronField f;
    struct Case {
        float d;
        float scald;
    };
    // The fall is a straight line over the reach of 4: at distance 1 it is 2000 x (1 - 1/4) =
    // 1500, and at 3.9 it is 50. Beyond the reach it stays 0 rather than going negative.
    for (const Case c : {Case{0, 2000}, Case{1, 1500}, Case{3.9f, 50}, Case{4, 0}, Case{6, 0}}) {
        EXPECT_NEAR(f.katel->Scald(c.d), c.scald, 0.5f);
    }
    sc_man& centre = f.Enemy(0.3f);
    sc_man& edge = f.Enemy(3.5f);
    // At distance 1 he would be scalded harder than the man at the edge, so his full health is the
    // roof's doing. The roof spans x from -1.75 to -0.25 and leaves the man at 0.3 uncovered.
    sc_man& sheltered = f.Enemy(-1);
    f.Wall({-1, 3, 0}, {1.5f, 0.2f, 1.5f});  // a roof over him
    sc_man& outside = f.Enemy(4.5f);
    // About 0.7 from the pour point, well within reach, so only his side can spare him.
    sc_man& friendly = f.Man(1, {0.5f, 0, 0.5f});
    friendly.health = friendly.health_max = 1000000;
    f.katel->Damage();
    const int full = 1000000;
    EXPECT_GT(full - centre.health, full - edge.health);
    EXPECT_GT(full - edge.health, 0);
    EXPECT_EQ(sheltered.health, full);
    EXPECT_EQ(outside.health, full);
    EXPECT_EQ(friendly.health, full);
}

TEST(Cauldron, TheFirstScaldComesAWholeIntervalAfterThePourStarts) {
    CauldronField f;
    sc_man& m = f.Enemy(1);
    // Were this left standing, a two-second interval would have only half a second to run and the
    // check at 1.9 s would find him scalded.
    f.katel->damage_rate_timer = 1.5f;  // left over from an earlier pour
    f.katel->StartFire();
    f.Seconds(1.9f);
    EXPECT_EQ(m.health, 1000000);
    f.Seconds(0.2f);
    EXPECT_LT(m.health, 1000000);
    const int after = m.health;
    f.katel->FireFalse();
    // Three seconds hold more than one interval, so a pour that went on would show.
    f.Seconds(3);
    EXPECT_EQ(m.health, after);
}

TEST(Cauldron, AGateWeaponOtherThanNoneOrTheCauldronReadsNone) {
    Field f;
    sc_fight_info& record = f.w->create_object("FightInfo").add_component<sc_fight_info>();
    // The pairs are the stored value and what GateWeapon() reads. 1 passes as it is, while 2 above
    // it and -1 below it both read as 0.
    for (const auto& [stored, read] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 0}, {-1, 0}}) {
        record.gate_weapon = stored;
        EXPECT_EQ(record.GateWeapon(), read) << stored;
    }
}

}  // namespace
