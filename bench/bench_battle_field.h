// What the battle benchmarks build their field from: a rolling terrain and soldiers
// made as the battle's template makes them.
#pragma once

#include <cmath>
#include <vector>

#include "battle/battle_layers.h"
#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_man.h"
#include "engine/engine.h"
#include "engine/physics.h"

namespace bench {

/// A `side` x `side` m terrain of `samples` a side rising and falling up to `relief`
/// m, on the terrain layer, its corner at (-side/2, 0, -side/2).
inline engine::TerrainCollider& RollingTerrain(engine::Engine& e, float side, int samples, float relief) {
    auto& land = e.create_object("Landscape");
    land.set_layer(battle_layers::kTerrain);
    land.transform().set_position({-side / 2, 0, -side / 2});
    std::vector<float> unit(static_cast<std::size_t>(samples) * static_cast<std::size_t>(samples));
    for (int z = 0; z < samples; ++z) {
        for (int x = 0; x < samples; ++x) {
            unit[static_cast<std::size_t>(z * samples + x)] =
                0.5f + 0.25f * std::sin(static_cast<float>(x) * 0.11f) * std::cos(static_cast<float>(z) * 0.07f);
        }
    }
    auto& terrain = land.add_component<engine::TerrainCollider>();
    terrain.set_heights(samples, samples, {side, relief, side}, unit);
    return terrain;
}

/// A soldier at `at` with an 80 kg upright body and a 1.8 m capsule, held by ground
/// rays when `grounded`; its object is left inactive for the caller to finish.
inline sc_man& FieldSoldier(engine::Engine& e, sc_game& game, engine::Vec3 at, const ClassGlobalUnit& unit,
                            bool grounded) {
    auto& o = e.create_object("Man");
    o.set_active(false);
    o.transform().set_position(at);
    auto& body = o.add_component<engine::Rigidbody>();
    body.set_mass(80);
    body.set_constraints(engine::kFreezeRotation);
    auto& capsule = o.add_component<engine::CapsuleCollider>();
    capsule.set_radius(0.3f);
    capsule.set_height(1.8f);
    capsule.set_center({0, 0.9f, 0});
    capsule.set_friction(1.5f);
    sc_man& m = o.add_component<sc_man>();
    m.optimize_grounded = grounded;
    m.rb_constraints = engine::kFreezeRotation;
    m.script_game = engine::handle_of(&game);
    m.unit = unit;
    return m;
}

}  // namespace bench
