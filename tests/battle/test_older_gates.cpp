// The older gates on a code-built field: leaves torn off the gate of breakable
// leaves one by one, the oldest gate's blows, fall and start health, and their bars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/scene/sc_fight.h"
#include "battle/siege/sc_gate_new.h"
#include "battle/siege/sc_gate_old.h"
#include "engine/camera.h"
#include "engine/gui.h"
#include "older_siege_field.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using older_siege_testing::CastleField;

// A gate with a chosen number of leaves. Each leaf hangs on its own hinge and has a hidden broken
// twin, so a test can tear one hinge and see which objects swap.
struct GateNewField : CastleField {
    sc_gate_new* gate_new = nullptr;

    explicit GateNewField(int leaves) {
        engine::Engine& e = *w;
        GameObject& o = e.create_object("GateNew");
        // Stays inactive until the list of leaves is complete, so the gate does not start with a
        // partly filled list.
        o.set_active(false);
        o.add_component<engine::AudioSource>().play_on_awake = false;
        sc_gate_new& g = o.add_component<sc_gate_new>();
        g.audio_source = engine::handle_of(o.get_component<engine::AudioSource>());
        g.sound_crash = {Sound("crash")};
        for (int i = 0; i < leaves; ++i) {
            GameObject& leaf = e.create_object("leaf", &o);
            leaf.add_component<engine::Rigidbody>().set_use_gravity(false);
            auto& hinge = leaf.add_component<engine::HingeJoint>();
            GameObject& broken = e.create_object("broken", &o);
            broken.set_active(false);
            ClassGate c;
            c.gate = leaf.handle();
            c.gate_damage = broken.handle();
            c.joint = engine::handle_of(&hinge);
            g.gate.push_back(c);
        }
        o.set_active(true);
        gate_new = &g;
        Step(1);
    }
    // Destroys the hinge and not the leaf, as physics does when a joint breaks. The two steps give
    // the gate time to find the joint missing. A leaf can be torn once, since its joint handle is
    // empty afterwards.
    void Tear(int leaf) {
        w->destroy(gate_new->gate[static_cast<std::size_t>(leaf)].joint.get());
        Step(2);
    }
};

TEST(GateNew, EachLeafTornOffCostsHalfItsStrengthSoTheSecondBreaksEveryLeaf) {
    // With three leaves the third hinge is never torn, so its crash can come only from the health
    // reaching 0: 1000 - 500 - 500.
    for (int leaves : {2, 3}) {
        SCOPED_TRACE(leaves);
        GateNewField f(leaves);
        f.Tear(0);
        EXPECT_EQ(f.gate_new->health, 500);
        EXPECT_TRUE(f.gate_new->gate[0].crash);
        EXPECT_FALSE(f.gate_new->gate[0].gate->active_self());
        EXPECT_TRUE(f.gate_new->gate[0].gate_damage->active_self());
        EXPECT_FALSE(f.gate_new->gate[1].crash);
        f.Tear(1);
        EXPECT_EQ(f.gate_new->health, 0);
        for (const ClassGate& leaf : f.gate_new->gate) {
            EXPECT_TRUE(leaf.crash);
        }
        // Counts one crash sound per leaf, including a leaf that broke without being torn.
        EXPECT_EQ(f.Played("crash"), leaves);
    }
}

TEST(GateNew, ItsDamageTakesTheWholePartWithoutChance) {
    GateNewField f(2);
    // The fraction is dropped and not rounded: 1000 - 300 = 700, where rounding 300.9 up would
    // leave 699.
    f.gate_new->Damage(300.9f);
    EXPECT_EQ(f.gate_new->health, 700);
    f.gate_new->Damage(-50);
    EXPECT_EQ(f.gate_new->health, 700) << "a negative blow heals nothing";
    f.gate_new->Damage(700);
    EXPECT_EQ(f.gate_new->health, 0);
    // No hinge was torn in this test, so lost health alone breaks the leaves.
    EXPECT_TRUE(f.gate_new->gate[0].crash && f.gate_new->gate[1].crash);
}

// The oldest gate with two leaves, a model, a stop object and hidden debris. After a killing blow
// `old` and `leaf` point to destroyed objects, so the tests copy what they need as handles first.
struct GateOldField : CastleField {
    sc_gate_old* old = nullptr;
    sc_fight* fight = nullptr;
    GameObject* debris = nullptr;
    GameObject* leaf = nullptr;

    explicit GateOldField(int start_health, bool with_fight = true) {
        engine::Engine& e = *w;
        if (with_fight) {
            GameObject& fo = e.create_object("Fight");
            // The manager's object is never activated here: the gate works on its fields while its
            // own callbacks stay quiet.
            fo.set_active(false);
            fight = &fo.add_component<sc_fight>();
            fight->tactic_team = 1;
        }
        GameObject& o = e.create_object("GateOld");
        o.set_active(false);
        o.set_tag("gate");
        o.add_component<engine::AudioSource>().play_on_awake = false;
        sc_gate_old& g = o.add_component<sc_gate_old>();
        // Written before activation, because the gate takes its maximum from the health it starts
        // with.
        g.health = start_health;
        g.script_game = engine::handle_of(game);
        // Without a manager `fight` is null here, which is the case the last GateOld test covers.
        g.script_fight = engine::handle_of(fight);
        g.audio_source = engine::handle_of(o.get_component<engine::AudioSource>());
        g.sound_damage.sound = {Sound("thud")};
        g.gate = e.create_object("model").handle();  // kept apart, to be seen after the gate goes
        // Has no parent, like the model, so it is still there to be checked after the gate's
        // object is destroyed.
        g.stop_ob = e.create_object("stop").handle();
        // Fills the two handle slots in order. `leaf` is overwritten on the second pass and ends
        // as the object in `gate_1`.
        for (auto* slot : {&g.gate_0, &g.gate_1}) {
            GameObject& l = e.create_object("leaf", &o);
            l.add_component<engine::Rigidbody>().set_use_gravity(false);
            l.add_component<engine::BoxCollider>();
            *slot = l.handle();
            leaf = &l;
        }
        // Starts as a child of the gate, so it would be destroyed along with it unless the fall
        // detaches it first.
        debris = &e.create_object("debris", &o);
        debris->set_active(false);
        debris->add_component<engine::AudioSource>().play_on_awake = false;
        g.gate_destoy = debris->handle();
        o.set_active(true);
        old = &g;
        Step(1);
    }
};

TEST(GateOld, AScenesStartHealthBecomesItsMaximum) {
    GateOldField f(2500);
    // The field never sets `health_max`, so 2500 must have been copied from the start health.
    EXPECT_EQ(f.old->health_max, 2500);
}

TEST(GateOld, BlowsPushItsLeavesAndOneOfExactlyTheRemainingHealthBringsItDown) {
    GateOldField f(1000);
    const engine::Handle<GameObject> object = f.old->object().handle();
    // The vector is the direction of the blow. It points along +z, which is why the leaf's z
    // velocity is checked below.
    f.old->Damage(400, {0, 0, 1});
    EXPECT_EQ(f.old->health, 600);
    EXPECT_FALSE(f.old->death);
    EXPECT_EQ(f.Played("thud"), 1);
    f.Step(3);  // a physics step or two
    EXPECT_GT(f.leaf->get_component<engine::Rigidbody>()->velocity().z, 0) << "the blow pushed the leaf";
    // Copied out before the killing blow, since `f.old` must not be read after it.
    const engine::Handle<GameObject> model = f.old->gate;
    const engine::Handle<GameObject> stop = f.old->stop_ob;
    const engine::Handle<GameObject> debris = f.debris->handle();
    // Exactly what is left: 1000 - 400 - 600 = 0, so the gate has to fall at zero and not only
    // below it.
    f.old->Damage(600, {0, 0, 1});
    EXPECT_FALSE(object) << "the gate's object is gone (outside a frame at once)";
    EXPECT_EQ(f.Played("thud"), 1) << "the falling blow plays the debris, not a thud";
    EXPECT_TRUE(f.debris->active_self());
    EXPECT_EQ(f.debris->parent(), nullptr) << "the debris outlives the gate";
    EXPECT_FALSE(model->active_self());
    EXPECT_FALSE(stop->active_self());
    EXPECT_TRUE(f.fight->can_attack);
    // The debris lasts five seconds: present after 4.9 s, gone after 5.1 s. The handle is asked,
    // because `f.debris` dangles once the object is destroyed.
    f.Seconds(4.9f);
    EXPECT_TRUE(debris);
    f.Seconds(0.2f);
    EXPECT_FALSE(debris);
}

TEST(GateOld, WithoutACampaignBattleManagerItStillFalls) {
    GateOldField f(100, false);
    const engine::Handle<sc_gate_old> gate = engine::handle_of(f.old);
    f.old->Damage(100, {0, 0, 1});
    EXPECT_FALSE(gate);
}

TEST(OlderGates, TheirBarsDrawOnlyWithHealthAndAMaximum) {
    struct Case {
        int health, health_max;
        bool drawn;
    } cases[] = {{500, 1000, true}, {0, 1000, false}, {500, 0, false}, {500, -3, false}};
    for (const Case& c : cases) {
        GateNewField f(2);
        engine::GameObject& cam = f.w->create_object("MainCamera");
        cam.set_tag("MainCamera");
        cam.add_component<engine::Camera>();
        cam.transform().set_position({0, 2, -20});
        f.gate_new->textures = {engine::Texture{"frame", 1, 1}, engine::Texture{"fill", 1, 1}};
        // Set directly, with `on_gui` called before another step, so the gate has no frame in
        // which to react to a health of 0.
        f.gate_new->health = c.health;
        f.gate_new->health_max = c.health_max;
        engine::Gui& gui = f.w->service<engine::Gui>();
        // The list may already hold other commands, so the test looks only at what is added: first
        // the frame, then the fill.
        const std::size_t before = gui.draws().size();
        f.gate_new->on_gui();
        ASSERT_EQ(gui.draws().size(), before + (c.drawn ? 2 : 0)) << c.health << "/" << c.health_max;
        if (c.drawn) {
            const engine::DrawCommand& frame = gui.draws()[before];
            const engine::DrawCommand& fill = gui.draws()[before + 1];
            // 500 of 1000 fills half the width of the frame.
            EXPECT_NEAR(fill.rect.width, frame.rect.width / 2, 0.01f);
            EXPECT_EQ(fill.color.g, 1);
            EXPECT_EQ(fill.color.r, 0);
        }
    }
}

}  // namespace
