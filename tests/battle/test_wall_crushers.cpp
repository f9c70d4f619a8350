// The wall crushers at a code-built castle gate: the wall crusher's strikes (by its
// own clock or by its animation only), their strength, its backing off and restart;
// the wheeled crusher's bursts of sound, its wheels' brakes and its retreat.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/siege/sc_siege_old.h"
#include "battle/siege/sc_wall_crusher2.h"
#include "battle/siege/sc_well_crusher.h"
#include "battle/siege/siege_steer.h"
#include "engine/animator.h"
#include "older_siege_field.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using older_siege_testing::CastleField;
using older_siege_testing::Flat;

// Drives two siege machines against a gate at the origin and judges them by sounds played, gate
// health, body state and public fields. Body makes the common inactive object; Wall and Well add
// the script, fill in its fields, activate the object and run one frame, so a test receives a
// crusher that is already running. Call Gate before Wall, which takes the fixture's gate pointer
// while wiring. Well wires no gate, because that crusher finds its own. After that the tests only
// let time pass or call the strike themselves, then compare before and after.
struct CrusherField : CastleField {
    /// A body without gravity at `at`, facing the gate at the origin.
    GameObject& Body(const char* name, Vec3 at, bool freeze = true) {
        GameObject& o = w->create_object(name);
        // Stays inactive until Wall or Well has filled in the script's fields, so that no script
        // runs its first frame with empty handles.
        o.set_active(false);
        o.set_layer(battle_layers::kEngine);
        o.transform().set_position(at);
        // Only the yaw of the look direction is used, which keeps the body level whatever the
        // height of `at`.
        o.transform().set_euler_angles({0, siege_steer::LookAngles(at, Vec3(0)).y, 0});
        engine::Rigidbody& rb = o.add_component<engine::Rigidbody>();
        rb.set_use_gravity(false);
        // Wall keeps the default and cannot be turned by physics; Well passes false, because its
        // body has to turn as its wheels steer.
        if (freeze) {
            rb.set_constraints(engine::kFreezeRotation);
        }
        o.add_component<engine::BoxCollider>().set_size({2.4f, 2.5f, 4});
        o.add_component<engine::AudioSource>().play_on_awake = false;
        return o;
    }

    sc_wall_crusher2& Wall(Vec3 at, bool with_animator) {
        GameObject& o = Body("WallCrusher", at);
        sc_siege_old& side = o.add_component<sc_siege_old>();
        // `side` holds the crusher's own health, which the restart test lowers and expects to be
        // refilled.
        side.script_game = engine::handle_of(game);
        sc_wall_crusher2& c = o.add_component<sc_wall_crusher2>();
        c.gate_script = engine::handle_of(gate);
        c.script_siege = engine::handle_of(&side);
        c.sound_hit = {Sound("hit")};
        c.speed = 5;
        if (with_animator) {
            c.animator = engine::handle_of(&o.add_component<engine::Animator>());
        }
        // The child relays the animation's strike to the crusher through its Shoot. It is made
        // with or without an animator, and the first test reaches it as children()[0], so it has
        // to stay the first child.
        GameObject& model = w->create_object("model", &o);
        model.add_component<sc_wc_animator>().script = engine::handle_of(&c);
        o.set_active(true);
        Step(1);
        return c;
    }

    // `yaw_off` is added in degrees to the yaw that faces the gate; 0 leaves the crusher aimed
    // straight at it.
    sc_well_crusher& Well(Vec3 at, float yaw_off = 0) {
        GameObject& o = Body("WellCrusher", at, false);
        o.transform().set_euler_angles(o.transform().euler_angles() + Vec3(0, yaw_off, 0));
        sc_well_crusher& c = o.add_component<sc_well_crusher>();
        c.sound_hit = {Sound("hit")};
        c.torque = 300;
        // The z loop is the outer one, so wheels 0 and 1 are the pair at z 1.6 and wheels 2 and 3
        // the pair at -1.6. The steering test relies on this order when it expects an angle on
        // indices below 2 only.
        for (float z : {1.6f, -1.6f}) {
            for (float x : {-1.2f, 1.2f}) {
                GameObject& wheel = w->create_object("wheel", &o);
                wheel.transform().set_local_position({x, -0.5f, z});
                c.wheel_collider.push_back(engine::handle_of(&wheel.add_component<engine::WheelCollider>()));
            }
        }
        o.set_active(true);
        Step(1);
        return c;
    }
};

TEST(WallCrusher, WithAnAnimatorOnlyItsStrikeAnimationStrikesWithoutOneItsClockDoes) {
    for (bool with_animator : {false, true}) {
        SCOPED_TRACE(with_animator);
        CrusherField f;
        f.Gate({0, 0, 0}, 100000);
        sc_wall_crusher2& c = f.Wall({0, 0, -4}, with_animator);
        // Long enough for one strike by the clock and too short for a second, hence exactly 1
        // without an animator.
        f.Seconds(5.2f);
        EXPECT_EQ(f.Played("hit"), with_animator ? 0 : 1);
        EXPECT_EQ(f.gate->health < 100000, !with_animator);
        EXPECT_TRUE(c.get_component<engine::Rigidbody>()->is_kinematic()) << "it stands at the gate";
        // Calling the relay by hand adds one strike in both variants: 0 becomes 1 with an
        // animator, 1 becomes 2 without.
        c.object().children()[0]->get_component<sc_wc_animator>()->Shoot();
        EXPECT_EQ(f.Played("hit"), with_animator ? 1 : 2);
    }
}

TEST(WallCrusher, AStrikeOfDamage100Deals100To199BeforeTheGatesOwnChance) {
    CrusherField f;
    // 80 strikes of at most 298 take 23840, so the gate cannot fall during the loop and no
    // difference is cut short at zero health.
    f.Gate({0, 0, 0}, 1000000);
    sc_wall_crusher2& c = f.Wall({0, 0, -4}, true);
    int most = 0;
    for (int i = 0; i < 80; ++i) {
        const int before = f.gate->health;
        // No frame runs between the two readings of health, so the difference is the work of this
        // one strike.
        c.Shoot();
        const int dealt = before - f.gate->health;
        EXPECT_GE(dealt, 100);
        EXPECT_LE(dealt, 298);  // 199 × the gate's 1.5 at most
        most = std::max(most, dealt);
    }
    // A fixed strength of 100 could reach only 100 × 1.5 = 150, so a larger value shows that the
    // strength itself varies.
    EXPECT_GT(most, 150) << "more than the gate's chance alone makes of 100";
}

TEST(WallCrusher, ItDrivesToTheGateAndOnceTheGateIsGoneBacksOffAndStands) {
    CrusherField f;
    f.Gate({0, 0, 0}, 100000);
    sc_wall_crusher2& c = f.Wall({0, 0, -25}, true);
    f.Seconds(6);
    EXPECT_LE(c.distance, c.gate_distance + 0.5f);
    EXPECT_GT(c.distance, c.gate_distance - 1);
    f.w->destroy(&f.gate->object());
    f.Seconds(6);
    EXPECT_GE(c.distance, sc_wall_crusher2::kIdleBeyond);
    EXPECT_FALSE(c.rotate);
    // Being beyond kIdleBeyond would also be true of a crusher that never stops, so the distance
    // is taken again three seconds later.
    const float stood = c.distance;
    f.Seconds(3);
    EXPECT_NEAR(c.distance, stood, 0.1f) << "it stands instead of rolling on";
}

TEST(WallCrusher, RestartPutsAnInactiveCrusherBackAtItsStartWhole) {
    CrusherField f;
    f.Gate({0, 0, 0}, 100000);
    sc_wall_crusher2& c = f.Wall({0, 0, -25}, true);
    f.Seconds(2);
    c.Restart();
    // The start is at z -25; a position past -24 shows that Restart did not put the moving crusher
    // back.
    EXPECT_GT(c.transform().position().z, -24) << "an active crusher keeps going";
    sc_siege_old& side = *c.script_siege;
    side.health = 10;
    c.object().set_active(false);
    c.Restart();
    EXPECT_TRUE(c.object().active_self());
    EXPECT_NEAR(c.transform().position().z, -25, 0.01f);
    EXPECT_EQ(side.health, side.health_max);
}

TEST(WellCrusher, AtAStandingGateItBurstsSevenSoundsEveryFiveSecondsAndDealsNoDamage) {
    CrusherField f;
    f.Gate({0, 0, 0}, 5000);
    sc_well_crusher& c = f.Well({0, 0, -4});
    // Counts since the world began and is never reset, so the second burst of seven reads as 14.
    auto Bursts = [&] {
        return f.w->service<engine::Audio>().count(engine::SoundEvent::Kind::AtPoint, "hit");
    };
    EXPECT_EQ(c.script_gate.get(), f.gate);
    // The checks fall at 2.1, 6.9 and 7.2 seconds: the first burst is over by 2.1, and the second
    // comes between 6.9 and 7.2.
    f.Seconds(2.1f);
    EXPECT_EQ(Bursts(), 7);
    f.Seconds(4.8f);
    EXPECT_EQ(Bursts(), 7);
    f.Seconds(0.3f);
    EXPECT_EQ(Bursts(), 14);
    EXPECT_EQ(f.gate->health, 5000);
    EXPECT_TRUE(c.stop);
    EXPECT_FALSE(c.gate_death);
}

TEST(WellCrusher, AboveItsTopSpeedItsWheelsBrakeAt100AndOnlyTheFirstTwoSteer) {
    struct Case {
        float speed;
        float motor, brake;
    } cases[] = {{8, 0, 100}, {1, 300, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        CrusherField f;
        f.Gate({0, 0, 0});
        // Turned 30 degrees off the gate, it has to steer back the other way, which gives the -10
        // on the first two wheels.
        sc_well_crusher& w = f.Well({0, 0, -40}, 30);
        w.object().get_component<engine::Rigidbody>()->set_velocity({0, 0, c.speed});
        f.Step(1);
        for (std::size_t i = 0; i < w.wheel_collider.size(); ++i) {
            const engine::WheelCollider& wheel = *w.wheel_collider[i];
            EXPECT_EQ(wheel.motor_torque, c.motor) << i;
            EXPECT_EQ(wheel.brake_torque, c.brake) << i;
            EXPECT_EQ(wheel.steer_angle, i < 2 ? -10.0f : 0.0f) << i;
        }
    }
}

TEST(WellCrusher, ItBacksAwayWhereTheGateIsNoCastleGateOrWhenTheGateIsGone) {
    for (bool castle_gate : {false, true}) {
        SCOPED_TRACE(castle_gate);
        CrusherField f;
        if (castle_gate) {
            f.Gate({0, 0, 0});
        } else {
            // Bears the name of a gate but carries no gate script.
            f.w->create_object("Gate");
        }
        sc_well_crusher& c = f.Well({0, 0, -4});
        if (castle_gate) {
            f.w->destroy(f.w->find("Gate").get());
        } else {
            // gate_death has to change between 4.9 and 5.1 seconds. With a castle gate there is no
            // such wait: the destroyed gate sends the crusher back in the next frame.
            f.Seconds(4.9f);
            EXPECT_FALSE(c.gate_death);
            f.Seconds(0.2f);
            EXPECT_TRUE(c.gate_death);
        }
        f.Step(1);
        EXPECT_EQ(c.throttle, -c.torque);
        EXPECT_EQ(c.steer, -20);
        EXPECT_FALSE(c.stop);
        c.transform().set_position({0, 0, -30});  // beyond 20 of where the gate stood
        f.Step(1);
        EXPECT_EQ(c.throttle, 0);
        EXPECT_TRUE(c.stop);
    }
}

}  // namespace
