// An engine over a fresh data folder with the shipped town scene registered, its
// catalogue read once per test program.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "battle/scene/battle_scene.h"
#include "data/catalogue.h"
#include "dialogue/town/town_scene.h"
#include "engine/engine.h"
#include "engine/fields.h"

namespace testing_support {

inline std::unique_ptr<engine::Engine> TownEngine(const std::filesystem::path& data_dir, std::uint64_t seed) {
    engine::EngineOptions o;
    o.data_dir = data_dir;
    o.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
    o.seed = seed;
    auto e = std::make_unique<engine::Engine>(o);
    static const std::shared_ptr<Catalogue> data = [&] {
        auto d = std::make_shared<Catalogue>();
        engine::FieldReport report;
        LoadBattleSceneData(o.content_dir, *d, report);
        return d;
    }();
    RegisterTownScene(*e, data);
    return e;
}

}  // namespace testing_support
