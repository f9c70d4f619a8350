// A code-built castle assaulted by the older engines together: a crewed self-driving
// ram and a wall crusher bring the castle gate down, and both back away from the
// gateway.
#include <gtest/gtest.h>

#include "battle/siege/sc_siege_old.h"
#include "battle/siege/sc_wall_crusher2.h"
#include "battle/siege/siege_steer.h"
#include "older_siege_field.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using older_siege_testing::CastleField;
using older_siege_testing::Flat;
using older_siege_testing::NewSpec;

TEST(OlderCastleSiege, ASelfDrivingRamAndAWallCrusherBringTheGateDownAndBackAway) {
    CastleField f(11);
    sc_gate& gate = f.Gate({0, 0, 0}, 4000);
    // The gate's object is destroyed later in the test. A handle can still be asked whether it
    // exists, while the `gate` reference may be read only as long as it does.
    const engine::Handle<sc_gate> gate_handle = engine::handle_of(&gate);
    NewSpec spec;
    spec.at = {0, 0, -30};
    spec.waypoints = {{0, 0, -20}, {0, 0, -8}};
    sc_siege_new& ram = f.SelfDriving(spec);
    ram.damage = 400;
    f.Crew(ram, 0);

    GameObject& o = f.w->create_object("WallCrusher");
    // Kept inactive until the script fields are set, so the components wake up with their links in
    // place.
    o.set_active(false);
    o.set_layer(battle_layers::kEngine);
    const Vec3 from{25, 0, -5};
    o.transform().set_position(from);
    // Yaw alone is used: the crusher starts at (25, 0, -5) turned towards the origin, where the
    // gate stands.
    o.transform().set_euler_angles({0, siege_steer::LookAngles(from, Vec3(0)).y, 0});
    engine::Rigidbody& rb = o.add_component<engine::Rigidbody>();
    rb.set_use_gravity(false);
    rb.set_constraints(engine::kFreezeRotation);
    o.add_component<engine::BoxCollider>().set_size({2.4f, 2.5f, 4});
    o.add_component<engine::AudioSource>().play_on_awake = false;
    sc_siege_old& side = o.add_component<sc_siege_old>();
    side.script_game = engine::handle_of(f.game);
    sc_wall_crusher2& crusher = o.add_component<sc_wall_crusher2>();
    crusher.gate_script = gate_handle;
    crusher.script_siege = engine::handle_of(&side);
    crusher.speed = 4;
    o.set_active(true);

    int seconds = 0;
    bool crusher_struck = false;
    // The handle comes first in the condition, so `gate.death` is not read from a destroyed gate.
    // The 90 s cap ends the loop if the gate never falls.
    while (gate_handle && !gate.death && seconds < 90) {
        // Latched once a second before the step, because the timer may be back at zero when the
        // gate falls.
        crusher_struck = crusher_struck || crusher.timer > 0;
        f.Seconds(1);
        ++seconds;
    }
    ASSERT_TRUE(!gate_handle || gate.death) << "the gate stands after " << seconds << " s";
    EXPECT_LT(Flat(ram.transform().position(), Vec3(0)), ram.stop_distance + 0.5f)
        << "the ram struck from its reach";
    EXPECT_TRUE(crusher_struck) << "the crusher stood at the gate";
    f.Seconds(25);
    EXPECT_FALSE(gate_handle) << "the fallen gate's object is gone";
    EXPECT_FALSE(ram.death);
    EXPECT_FALSE(ram.controll_man) << "the ram's crew went to storm";
    // The last waypoint lies 8 from the gate, so a distance above 15 shows a retreat.
    EXPECT_GT(Flat(ram.transform().position(), Vec3(0)), 15) << "the ram backed away";
    EXPECT_GE(crusher.distance, sc_wall_crusher2::kIdleBeyond) << "the crusher backed away";
    EXPECT_FALSE(side.death);
}

}  // namespace
