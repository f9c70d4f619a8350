// A code-built castle field for the older siege pieces: the siege test field, a
// castle gate of hinged leaves registered as the scene's gate, self-driving engines
// built to a spec and seated crews.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/siege/sc_gate.h"
#include "battle/siege/sc_siege_new.h"
#include "engine/legacy_animation.h"
#include "siege_field.h"

namespace older_siege_testing {

using engine::GameObject;
using engine::Vec3;

// Adds a gate, siege engines and their crews to the siege test field. Gate and SelfDriving share
// one order: create the object inactive, add and fill its components, activate it, then run one
// frame, so that nothing wakes half configured. NewSpec chooses what SelfDriving builds, and its
// defaults give a ram with two places and a body but no clips. Crew fills an engine's places
// through Seat, so it is called after SelfDriving has made them.
struct NewSpec {
    sc_siege_new::EnumSiegeType type = sc_siege_new::EnumSiegeType::ram;
    // Crew places to create; Seat takes indices from 0 to places - 1.
    int places = 2;
    // False leaves the engine without a rigid body, with just its box collider.
    bool body = true;
    bool clips = false;  // idle 1 s, fire 1 s, load 1 s, move 1 s
    Vec3 at{0, 0, 0};
    float yaw = 0;
    // World positions, visited by index in the engine's point list; empty leaves that list empty.
    std::vector<Vec3> waypoints;
};

struct CastleField : siege_testing::Field {
    // Null until Gate has run; a later call points it at the newer gate. The engine's object owns
    // the component.
    sc_gate* gate = nullptr;

    explicit CastleField(std::uint64_t seed = 5) : Field(EnumGameMod::Standard, seed) {}

    /// The castle gate of `leaves` hinged leaves at `at`, side 1, the scene's gate.
    sc_gate& Gate(Vec3 at = {0, 0, 0}, int health = 3000, int leaves = 2) {
        engine::Engine& e = *w;
        GameObject& o = e.create_object("Gate");
        o.set_active(false);
        o.set_layer(battle_layers::kScenery);
        o.transform().set_position(at);
        sc_gate& g = o.add_component<sc_gate>();
        g.script_game = engine::handle_of(game);
        g.health = g.health_max = health;
        g.team = 1;
        engine::BoxCollider& box = o.add_component<engine::BoxCollider>();
        box.set_size({6, 5, 0.8f});
        // Half the height of 5, so the box stands on the object's origin and reaches from y 0 to
        // 5.
        box.set_center({0, 2.5f, 0});
        g.collision = engine::handle_of(static_cast<engine::Collider*>(&box));
        o.add_component<engine::AudioSource>().play_on_awake = false;
        for (int i = 0; i < leaves; ++i) {
            GameObject& leaf = e.create_object("leaf", &o);
            // The first leaf sits 1.5 left of the middle and the second 1.5 right, both at the
            // height of the box's centre.
            leaf.transform().set_local_position({i == 0 ? -1.5f : 1.5f, 2.5f, 0});
            auto& rb = leaf.add_component<engine::Rigidbody>();
            rb.set_use_gravity(false);
            auto& hinge = leaf.add_component<engine::HingeJoint>();
            // A vertical axis lets the leaf swing like a door.
            hinge.axis = {0, 1, 0};
            GameObject& broken = e.create_object("broken", &o);
            broken.set_active(false);
            e.create_object("piece", &broken);
            ClassGate c;
            c.gate = leaf.handle();
            c.gate_damage = broken.handle();
            c.rigid_body = engine::handle_of(&rb);
            c.joint = engine::handle_of(&hinge);
            g.gate.push_back(c);
        }
        o.set_active(true);
        // Registered before the step below, so the gate's first frame already finds it in the game
        // settings.
        game->game_setting.gate = engine::handle_of(&g);
        gate = &g;
        Step(1);
        return g;
    }

    sc_siege_new& SelfDriving(const NewSpec& spec = {}) {
        engine::Engine& e = *w;
        GameObject& o =
            e.create_object(spec.type == sc_siege_new::EnumSiegeType::ram ? "SelfRam" : "SelfCatapult");
        o.set_active(false);
        o.set_layer(battle_layers::kEngine);
        o.transform().set_position(spec.at);
        o.transform().set_euler_angles({0, spec.yaw, 0});
        engine::BoxCollider& box = o.add_component<engine::BoxCollider>();
        box.set_size({2, 2, 3});
        box.set_center({0, 1, 0});
        if (spec.body) {
            engine::Rigidbody& rb = o.add_component<engine::Rigidbody>();
            rb.set_use_gravity(false);
            // Contacts can push the engine but not turn it, so it keeps the spec's yaw unless code
            // turns it.
            rb.set_constraints(engine::kFreezeRotation);
        }
        o.add_component<engine::AudioSource>().play_on_awake = false;
        sc_siege_new& s = o.add_component<sc_siege_new>();
        s.script_game = engine::handle_of(game);
        s.type = spec.type;
        s.speed = 3;
        s.health = s.health_max = 1000;
        s.mobility = 40;
        // Only a catapult gets a projectile, a target list and the controlled flag; a ram keeps
        // the component's defaults.
        if (spec.type == sc_siege_new::EnumSiegeType::catapult) {
            s.projectile = EnumProjectile::stone;
            s.controlled = true;
            s.target_type = {sc_siege_new::EnumTarget::man};
        }
        for (int i = 0; i < spec.places; ++i) {
            GameObject& point = e.create_object("place", &o);
            // Places line up along local x, 2 behind the origin: two places stand at (0, 0, -2)
            // and (1, 0, -2).
            point.transform().set_local_position({static_cast<float>(i), 0, -2});
            sc_siege_new::ClassPlace p;
            p.point = point.handle();
            s.place.push_back(p);
        }
        for (Vec3 at : spec.waypoints) {
            // Created without a parent, so the waypoints stay where they are while the engine
            // moves.
            GameObject& wp = e.create_object("waypoint");
            wp.transform().set_position(at);
            s.point.push_back(wp.handle());
        }
        // Makes a marker as a child of the engine, so it moves and turns with it. At the origin
        // with yaw 180, target_point at local z 60 lies at world z -60.
        auto child = [&](const char* name, Vec3 local) {
            GameObject& c = e.create_object(name, &o);
            c.transform().set_local_position(local);
            return c.handle();
        };
        s.shot_point = child("shot_point", {0, 2.5f, 0});
        s.target_point = child("target_point", {0, 0, 60});
        s.find_point = child("find_point", {0, 0, -2});
        s.see_point = child("see_point", {0, 3, 0});
        s.visual_projectile = child("loaded_stone", {0, 2, -1});
        if (spec.clips) {
            engine::LegacyAnimation& a = o.add_component<engine::LegacyAnimation>();
            for (const char* name : {"idle", "move", "fire", "load"}) {
                auto c = std::make_shared<engine::AnimationClip>();
                c->name = name;
                c->length = 1;
                // Idle and move repeat until replaced, while fire and load play once and end after
                // their 1 s.
                const bool loop = std::string(name) == "idle" || std::string(name) == "move";
                c->wrap = loop ? engine::WrapMode::Loop : engine::WrapMode::Once;
                a.add_clip(c, name);
            }
            a.clip = "idle";
            s.anim_component = engine::handle_of(&a);
        }
        // Comes last, once the places, waypoints, markers and any clips are all attached.
        o.set_active(true);
        Step(1);
        return s;
    }

    /// Seats `m` in place `index` and counts the crew again.
    void Seat(sc_siege_new& s, sc_man& m, int index) {
        // The index is not checked, so it has to be below the place count. UpdatePlaces follows
        // because writing the handle alone does not recount the crew.
        s.place[static_cast<std::size_t>(index)].man = engine::handle_of(&m);
        s.UpdatePlaces();
    }

    /// A crew of computer soldiers of `team` in every place.
    void Crew(sc_siege_new& s, int team) {
        for (std::size_t i = 0; i < s.place.size(); ++i) {
            // Soldiers start beside the engine along world x, 2 apart: with the engine at x 0, the
            // first two stand at 3 and 5, clear of the box.
            Seat(s, Man(team, s.transform().position() + Vec3(static_cast<float>(i) * 2 + 3, 0, 0)),
                 static_cast<int>(i));
        }
    }
};

// Distance on the ground plane, ignoring height: (0, 5, 0) to (3, 0, 4) is 5. The arguments are
// copies, so clearing y leaves the caller's vectors alone.
inline float Flat(Vec3 a, Vec3 b) {
    a.y = b.y = 0;
    return engine::distance(a, b);
}

}  // namespace older_siege_testing
