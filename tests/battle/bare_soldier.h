// A soldier for small hand-built fields: asleep at `at` facing `yaw`, a body without
// gravity and the standing capsule, linked to the controller and the campaign data.
// The caller arms him and wakes him.
#pragma once

#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_man.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/physics.h"

namespace battle_testing {

inline sc_man& BareSoldier(engine::Engine& e, sc_game* game, sc_info* info, engine::Vec3 at, float yaw,
                           bool capsule_on_feet = true) {
    engine::GameObject& o = e.create_object("Man");
    o.set_active(false);
    o.transform().set_position(at);
    o.transform().set_euler_angles({0, yaw, 0});
    o.add_component<engine::Rigidbody>().set_use_gravity(false);
    engine::CapsuleCollider& capsule = o.add_component<engine::CapsuleCollider>();
    capsule.set_height(1.8f);
    if (capsule_on_feet) {
        capsule.set_center({0, 0.9f, 0});
    }
    sc_man& m = o.add_component<sc_man>();
    m.script_game = engine::handle_of(game);
    m.script_info = engine::handle_of(info);
    return m;
}

/// The computer's control for `m`, linked both ways as the battle's own spawning links it.
inline sc_bot& GiveBot(sc_man& m, sc_game* game) {
    sc_bot& b = m.object().add_component<sc_bot>();
    b.script_man = engine::handle_of(&m);
    b.script_game = engine::handle_of(game);
    m.script_bot = engine::handle_of(&b);
    return b;
}

}  // namespace battle_testing
