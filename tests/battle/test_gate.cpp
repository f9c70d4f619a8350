// The castle gate on a small field: a two-leaf gate on hinges, its obstacle, collider
// and sounds; the fall, the popups' share, a leaf torn off, the start-of-battle
// opening, the offline stream component and a copy that falls through the stream.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "bare_soldier.h"
#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/siege/sc_gate.h"
#include "battle/soldier/sc_man.h"
#include "data/sc_info.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/navigation.h"
#include "engine/net.h"
#include "engine/physics.h"
#include "support/world.h"
#include "widgets/gui_battle_hud.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// Everything is built by hand around one gate of side 1 and a player of side 0. The raw pointers
// belong to objects of the world, so one that a test lets go, such as a fallen gate, must be
// followed by handle instead.
struct GateField {
    testing_support::World w;
    sc_game* game = nullptr;
    sc_fight* fight = nullptr;
    gui_damage* popups = nullptr;
    sc_gate* gate = nullptr;
    sc_man* player = nullptr;

    // Health 0 or no leaves are allowed and give a gate that takes no part. The fixed world seed
    // keeps the damage rolls the same from run to run.
    explicit GateField(int health = 10000, int leaves = 2) : w(7) {
        engine::Engine& e = *w;
        sc_info& info = e.create_object("Info").add_component<sc_info>();
        GameObject& hud = e.create_object("Hud");
        sc_input& input = hud.add_component<sc_input>();
        popups = &e.create_object("HurtEnemy", &hud).add_component<gui_damage>();
        // Icons 20 and 21 are the ones the tests look for, so the list needs at least 22 entries.
        // The index in each path tells which one was chosen.
        for (int i = 0; i < 22; ++i) {
            popups->texture.push_back(engine::Texture{"icon_" + std::to_string(i), 1, 1});
        }
        input.damage_enemy = engine::handle_of(popups);
        GameObject& gh = e.create_object("Game");
        // The game and fight objects stay inactive for good. The gate reaches their scripts
        // through handles, and their own frames stay out of the tests.
        gh.set_active(false);
        game = &gh.add_component<sc_game>();
        game->script_input = engine::handle_of(&input);
        GameObject& fo = e.create_object("FightManager");
        fo.set_active(false);
        fight = &fo.add_component<sc_fight>();
        fight->tactic_team = 1;

        GameObject& o = e.create_object("Gate");
        // Kept inactive until health and leaves are filled in, because the gate decides on its
        // first frame whether it has anything to break.
        o.set_active(false);
        sc_gate& g = o.add_component<sc_gate>();
        g.script_game = engine::handle_of(game);
        g.script_fight = engine::handle_of(fight);
        g.health = g.health_max = health;
        g.team = 1;
        g.stop_object = engine::handle_of(&o.add_component<engine::NavObstacle>());
        g.collision = engine::handle_of(static_cast<engine::Collider*>(&o.add_component<engine::BoxCollider>()));
        auto& source = o.add_component<engine::AudioSource>();
        source.play_on_awake = false;
        g.audio_source = engine::handle_of(&source);
        auto sound = [&](const char* path) { return e.service<engine::Assets>().add(path, std::make_unique<engine::SoundAsset>()); };
        g.sound_damage.sound = {sound("gate_hit")};
        g.sound_crash.sound = {sound("gate_crash")};
        for (int i = 0; i < leaves; ++i) {
            GameObject& leaf = e.create_object("leaf", &o);
            // The first leaf goes left and any other goes right, so with more than two the rest
            // would share one place.
            leaf.transform().set_local_position({i == 0 ? -1.0f : 1.0f, 2, 0});
            auto& rb = leaf.add_component<engine::Rigidbody>();
            rb.set_use_gravity(false);
            leaf.add_component<engine::BoxCollider>().set_size({2, 4, 0.3f});
            auto& hinge = leaf.add_component<engine::HingeJoint>();
            hinge.axis = {0, 1, 0};
            GameObject& broken = e.create_object("broken", &o);
            // The broken version waits hidden under the gate, and a falling leaf swaps places with
            // it.
            broken.set_active(false);
            e.create_object("piece", &broken);
            e.create_object("piece", &broken);
            ClassGate c;
            c.gate = leaf.handle();
            c.gate_damage = broken.handle();
            c.rigid_body = engine::handle_of(&rb);
            c.joint = engine::handle_of(&hinge);
            g.gate.push_back(c);
        }
        o.set_active(true);
        gate = &g;
        player = &battle_testing::BareSoldier(e, game, &info, {0, 0, -10}, 0);
        // The popups depend on this flag, since the gate shows them for the player's own blows.
        player->player = true;
        w.step(1);
    }

    // Counts from the start of the world, so a test that wants only later sounds has to subtract
    // an earlier count.
    int Played(const std::string& clip) { return w->service<engine::Audio>().count(engine::SoundEvent::Kind::Play, clip); }
};

TEST(Gate, AFallingHitBreaksEveryLeafOpensTheWayAndShowsTheFallIcon) {
    GateField f;
    ASSERT_EQ(f.game->unit.size(), 1u);
    const engine::Handle<GameObject> object = f.gate->object().handle();
    // The roll never lowers a blow, so a nominal 10000 is sure to finish a gate of 10000.
    f.gate->Damage(10000, Vec3(0, 0, 100), 0, f.player);
    EXPECT_TRUE(f.gate->death);
    EXPECT_EQ(f.gate->health, 0);
    for (const ClassGate& leaf : f.gate->gate) {
        EXPECT_TRUE(leaf.crash);
        EXPECT_FALSE(leaf.gate->active_self());
        EXPECT_TRUE(leaf.gate_damage->active_self());
        EXPECT_EQ(leaf.gate_damage->parent(), nullptr);  // the debris stays when the gate goes
    }
    // One crash for each of the two leaves. The blow that fells the gate makes no ordinary hit
    // sound on top.
    EXPECT_EQ(f.Played("gate_crash"), 2);
    EXPECT_EQ(f.Played("gate_hit"), 0);
    EXPECT_FALSE(f.gate->stop_object->enabled());
    EXPECT_FALSE(f.gate->collision->enabled());
    EXPECT_TRUE(f.fight->can_attack);
    EXPECT_TRUE(f.game->unit.empty());
    ASSERT_EQ(f.popups->element.size(), 1u);
    EXPECT_EQ(f.popups->element[0].image.path, "icon_21");
    // A fallen gate ignores further hits; its object goes 5 s later, its debris by 10 s.
    f.gate->Damage(10000, Vec3(0), 0, f.player);
    EXPECT_EQ(f.popups->element.size(), 1u);
    // 290 frames are about 4.8 s and the next 20 bring it to about 5.2 s, so the two checks close
    // in on the moment of removal from both sides.
    f.w.step(290);
    EXPECT_TRUE(object);
    f.w.step(20);
    EXPECT_FALSE(object);
}

TEST(Gate, HitsShowTheirShareOnlyForThePlayersOwnBlows) {
    struct Case {
        float nominal;
        bool by_player;
    } cases[] = {{300, true}, {12000, true}, {300, false}};
    for (const Case& c : cases) {
        GateField f(10000);
        f.gate->Damage(c.nominal, Vec3(0), 0, c.by_player ? f.player : nullptr);
        // What the gate lost, never more than its 10000, so for the 12000 blow it says nothing
        // about the size of the roll.
        const int dealt = 10000 - std::max(f.gate->health, 0);
        EXPECT_GE(dealt, std::min(static_cast<int>(c.nominal), 10000));
        ASSERT_EQ(f.popups->element.size(), c.by_player ? 1u : 0u);
        if (!c.by_player) {
            // A blow with no attacker still sounds. It is only the popup that is left out.
            EXPECT_EQ(f.Played("gate_hit"), 1);
            continue;
        }
        // The share of the rolled hit, rounded up: 300 rolls 300..450, 3% to 5%.
        const std::string& text = f.popups->element[0].text;
        // stoi stops at the percent sign, which the next line checks separately.
        const int shown = std::stoi(text);
        EXPECT_EQ(text.back(), '%');
        if (c.nominal == 300) {
            // A loss of 345, for example, is 3.45% and has to show as 4%.
            EXPECT_EQ(shown, static_cast<int>(std::ceil(100.0 * dealt / 10000)));
            EXPECT_EQ(f.popups->element[0].image.path, "icon_20");
        } else {
            // 12000 rolls to between 12000 and 18000, which is 120% to 180% of the gate's 10000.
            EXPECT_GE(shown, 120);  // a hit beyond the gate's health shows its whole share
            EXPECT_LE(shown, 180);
            EXPECT_EQ(f.popups->element[0].image.path, "icon_21");
        }
    }
}

TEST(Gate, ALeafTornOffItsHingeBreaksAndCostsItsShareWithoutAPopup) {
    GateField f(10000);
    f.w->destroy(f.gate->gate[0].joint.get());  // what the physics does when a hinge breaks
    f.w.step(2);
    EXPECT_TRUE(f.gate->gate[0].crash);
    EXPECT_FALSE(f.gate->gate[1].crash);
    const int lost = 10000 - f.gate->health;
    // With two leaves each one's share is 10000 / 2 = 5000, and the usual roll of up to half again
    // takes it to 7500 at most.
    EXPECT_GE(lost, 5000);
    EXPECT_LE(lost, 7500);
    EXPECT_FALSE(f.gate->death);
    EXPECT_TRUE(f.popups->element.empty());
    EXPECT_EQ(f.Played("gate_crash"), 1);
    // The second leaf's share finishes it.
    f.w->destroy(f.gate->gate[1].joint.get());
    f.w.step(2);
    EXPECT_TRUE(f.gate->death);
}

TEST(Gate, OpenHidesTheGateAndLetsTheAttackersStorm) {
    GateField f;
    f.gate->Open();
    // Opening hides the gate at once, unlike a fall, after which the object stays for some
    // seconds.
    EXPECT_FALSE(f.gate->object().active_self());
    EXPECT_FALSE(f.gate->stop_object->enabled());
    EXPECT_TRUE(f.fight->can_attack);
}

// A castle of gate level 0 (or a gate with no leaves) has nothing to break: the
// gateway stands open as if the gate had been opened at the start.
TEST(Gate, AGateWithoutHealthOrLeavesTakesNoPartAndLeavesTheGatewayOpen) {
    // The two ways to have nothing to break: leaves without health, and health without leaves.
    // Open() is not called here, so the step in the constructor has to do the work.
    for (auto [health, leaves] : {std::pair{0, 2}, std::pair{1000, 0}}) {
        GateField f(health, leaves);
        EXPECT_TRUE(f.game->unit.empty());
        EXPECT_FALSE(f.gate->object().active_self());
        EXPECT_FALSE(f.gate->stop_object->enabled());
        EXPECT_TRUE(f.fight->can_attack);
        f.gate->Damage(500, Vec3(0), 0, f.player);
        // The hit must change nothing, so the 1000 of the gate without leaves stays 1000 as well.
        EXPECT_EQ(f.gate->health, health);
        EXPECT_TRUE(f.popups->element.empty());
    }
}

TEST(GateNetwork, OfflineItRemovesItselfAndACopyFallsWhenTheStreamReachesZero) {
    GateField f;
    GameObject& o = f.gate->object();
    o.add_component<engine::NetView>();
    o.add_component<sc_gate_network>();
    f.w.step(1);
    EXPECT_EQ(o.get_component<sc_gate_network>(), nullptr);
    EXPECT_EQ(o.get_component<engine::NetView>(), nullptr);

    // A copy's reading side, fed by hand: above the maximum is clamped, 0 fells it.
    sc_gate_network net;
    net.script_gate = engine::handle_of(f.gate);
    for (int streamed : {20000, 4000, 0}) {
        // A fresh stream for each value, written and then read back from its bytes, so each call
        // sees exactly one number. The zero must come last, since it fells the gate.
        engine::StateStream out;
        out.send_next(streamed);
        engine::StateStream in(out.bytes(), 1);
        net.on_stream(in);
    }
    EXPECT_TRUE(f.gate->death);
    EXPECT_TRUE(f.gate->gate[0].crash && f.gate->gate[1].crash);
    EXPECT_FALSE(f.gate->stop_object->enabled());
    EXPECT_TRUE(f.fight->can_attack);
}

}  // namespace
