// The older siege pieces' templates build cleanly on stand-ins and wire their own
// parts: the self-driving ram and catapult, both older gates and both crushers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "battle/siege/sc_gate.h"
#include "battle/siege/sc_gate_new.h"
#include "battle/siege/sc_gate_old.h"
#include "battle/siege/sc_siege_new.h"
#include "battle/siege/sc_siege_old.h"
#include "battle/siege/sc_wall_crusher2.h"
#include "battle/siege/sc_well_crusher.h"
#include "engine/engine.h"
#include "engine/legacy_animation.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "support/world.h"

namespace {

// Builds the older siege templates in a real engine on the shipped content and checks that their
// parts are wired, then runs a yard scene with them together. The three template tests go through
// Build, which instantiates one template at the origin and fails the test on a null result or a
// log line; the returned object is then read through its components. The yard test skips Build: it
// loads a scene, steps it at 60 frames a second and compares the state before and after. Every
// test makes its own engine, while the log is reached through free functions, so Build clears it
// before use.
engine::EngineOptions ContentOptions() {
    engine::EngineOptions o;
    o.data_dir = testing_support::fresh_temp_dir("siege-old");
    o.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
    o.seed = 3;
    return o;
}

engine::GameObject* Build(engine::Engine& e, const std::string& name) {
    const std::string path = "templates/siege_old/" + name;
    // EXPECT is used here because ASSERT returns void and this function returns a value. Callers
    // therefore get null on failure and must check the result before using it.
    EXPECT_TRUE(e.has_template(path)) << path;
    // Emptied right before the build, so that lines left by engine start-up or an earlier template
    // are not blamed on this one.
    engine::clear_log();
    engine::GameObject* made = e.instantiate(path, {0, 0, 0}, engine::kIdentity);
    EXPECT_NE(made, nullptr) << path;
    for (const std::string& line : engine::log_lines()) {
        ADD_FAILURE() << path << " logs while it is built: " << line;
    }
    return made;
}

TEST(SiegeOldTemplates, TheSelfDrivingEnginesHaveCrewClipsAimAndDebris) {
    engine::Engine e(ContentOptions());
    // Both templates are built into the same engine and stay there, which lets the checks after
    // the loop find them again by object name.
    for (const char* name : {"ram_self", "catapult_self"}) {
        SCOPED_TRACE(name);
        engine::GameObject* made = Build(e, name);
        ASSERT_NE(made, nullptr);
        const sc_siege_new* s = made->get_component<sc_siege_new>();
        ASSERT_NE(s, nullptr);
        // Two places are the least accepted; more are fine, but none may have an empty point.
        EXPECT_GE(s->place.size(), 2u);
        for (const auto& p : s->place) {
            EXPECT_TRUE(p.point);
        }
        // One joined check for all the aiming points: a failure says that one of them is empty,
        // not which.
        EXPECT_TRUE(s->shot_point && s->shot_point_parent && s->target_point && s->find_point &&
                    s->see_point);
        EXPECT_TRUE(s->health_parent && s->health_mesh);
        // death_object is a template path, not an object. Only its presence in the content is
        // checked; nothing is spawned from it here.
        EXPECT_TRUE(e.has_template(s->death_object)) << s->death_object;
        EXPECT_FALSE(s->sound_fire.sound.empty());
        engine::LegacyAnimation* clips = made->get_component<engine::LegacyAnimation>();
        ASSERT_NE(clips, nullptr);
        for (const char* clip : {"idle", "move", "load", "fire"}) {
            EXPECT_TRUE(clips->has_clip(clip)) << clip;
        }
        EXPECT_TRUE(made->get_component<engine::Rigidbody>());
        EXPECT_GT(s->speed, 0);
    }
    // Looked up by name rather than kept from the loop, so the roots of the templates must keep
    // the names ram_self and catapult_self.
    const sc_siege_new* ram = e.find("ram_self")->get_component<sc_siege_new>();
    EXPECT_EQ(ram->type, sc_siege_new::EnumSiegeType::ram);
    const sc_siege_new* cat = e.find("catapult_self")->get_component<sc_siege_new>();
    EXPECT_EQ(cat->type, sc_siege_new::EnumSiegeType::catapult);
    EXPECT_EQ(cat->projectile, EnumProjectile::stone);
    EXPECT_TRUE(cat->controlled && cat->visual_projectile);
}

TEST(SiegeOldTemplates, TheOlderGatesHaveTheirLeavesDebrisAndBars) {
    engine::Engine e(ContentOptions());
    engine::GameObject* made = Build(e, "gate_new");
    ASSERT_NE(made, nullptr);
    const sc_gate_new* g = made->get_component<sc_gate_new>();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->gate.size(), 2u);
    for (const ClassGate& leaf : g->gate) {
        EXPECT_TRUE(leaf.gate && leaf.gate_damage && leaf.joint);
    }
    EXPECT_EQ(g->textures.size(), 2u);
    EXPECT_FALSE(g->sound_crash.empty());
    made = Build(e, "gate_old");
    ASSERT_NE(made, nullptr);
    const sc_gate_old* o = made->get_component<sc_gate_old>();
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->gate && o->gate_destoy && o->stop_ob);
    // The object must be wired yet start switched off. active_self reads its own flag, so an
    // inactive parent would not satisfy this check.
    EXPECT_FALSE(o->gate_destoy->active_self());
    EXPECT_TRUE(o->gate_0->get_component<engine::Rigidbody>() &&
                o->gate_1->get_component<engine::Rigidbody>());
    EXPECT_EQ(o->textures.size(), 2u);
}

TEST(SiegeOldTemplates, TheCrushersHaveTheirSideRelayAndWheels) {
    engine::Engine e(ContentOptions());
    engine::GameObject* made = Build(e, "wall_crusher");
    ASSERT_NE(made, nullptr);
    const sc_wall_crusher2* c = made->get_component<sc_wall_crusher2>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->script_siege) << "its side and health";
    EXPECT_FALSE(c->sound_hit.empty());
    // The relay is searched for through the children, then must point back at this very component:
    // the comparison is by address, so a link to another crusher would fail.
    const sc_wc_animator* relay = made->get_component_in_children<sc_wc_animator>();
    ASSERT_NE(relay, nullptr);
    EXPECT_EQ(relay->script.get(), c);
    made = Build(e, "well_crusher");
    ASSERT_NE(made, nullptr);
    const sc_well_crusher* w = made->get_component<sc_well_crusher>();
    ASSERT_NE(w, nullptr);
    // ASSERT on the count first, since the loop below would pass without checking anything on an
    // empty list.
    ASSERT_EQ(w->wheel_collider.size(), 4u);
    for (const auto& wheel : w->wheel_collider) {
        EXPECT_TRUE(wheel);
    }
    EXPECT_GT(w->torque, 100) << "enough to move its mass";
}

// The yard shows them at work: the wall crusher brings its castle gate down and backs
// off, the wheeled crusher stands at the other with its bursts,
// the older gates stand with their bars, the crewless engines wait.
TEST(SiegeOldTemplates, InTheYardTheWallCrusherBringsItsGateDownAndTheWheeledOneStandsAtTheOther) {
    engine::Engine e(ContentOptions());
    e.register_scene("SiegeOldYard", {"scenes/SiegeOldYard.json"});
    ASSERT_TRUE(e.load_scene("SiegeOldYard"));
    // Two frames run before the lookups, giving the scene's scripts a chance to start and find
    // their gates.
    e.step_frames(2, 1.0f / 60);
    // Held as a handle because the gate is expected to disappear: the handle then tests false,
    // which ends the loop below. A raw pointer could not tell.
    const engine::Handle<engine::GameObject> gate = e.find("GateEast");
    const sc_gate* standing = e.find("Gate")->get_component<sc_gate>();
    ASSERT_TRUE(gate);
    const sc_wall_crusher2* wall = e.find("wall_crusher")->get_component<sc_wall_crusher2>();
    const sc_well_crusher* well = e.find("well_crusher")->get_component<sc_well_crusher>();
    ASSERT_TRUE(wall && well);
    // The two crushers must have picked different gates: GateEast for the wall crusher, Gate for
    // the wheeled one.
    EXPECT_EQ(wall->gate_script.get(), gate->get_component<sc_gate>());
    EXPECT_EQ(well->script_gate.get(), standing);
    int seconds = 0;
    // One pass is 60 frames of 1/60 s, so one simulated second. The loop ends when the gate is
    // gone or after 120 passes, which keeps a crusher that never succeeds from hanging the test.
    while (gate && seconds < 120) {
        e.step_frames(60, 1.0f / 60);
        ++seconds;
    }
    EXPECT_FALSE(gate) << "the gate stands after " << seconds << " s";
    // Another 900 frames, 15 simulated seconds, for the wall crusher to back off to its idle
    // distance.
    e.step_frames(60 * 15, 1.0f / 60);
    EXPECT_GE(wall->distance, sc_wall_crusher2::kIdleBeyond);
    EXPECT_LE(well->distance, sc_well_crusher::kStandOff) << "the wheeled crusher stands at its gate";
    // Full health is compared at the end of the whole run, so damage dealt at any point and not
    // healed would show.
    EXPECT_EQ(standing->health, standing->health_max) << "and deals it nothing";
    EXPECT_TRUE(e.find("GateNew") && e.find("GateOld")) << "nothing strikes the older gates";
    EXPECT_FALSE(e.find("ram_self")->get_component<sc_siege_new>()->controll_man) << "no crew boards";
}

}  // namespace
