// The shipped campaign map's scene data (catalogue, armies, icons) as the game reads
// it, read once per program and shared by every test or bench that opens the map.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "campaign/global_map_scene.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/fields.h"

namespace testing_support {

/// None when the content does not read.
inline std::shared_ptr<const GlobalMapSceneData> ShippedMapSceneData() {
    static const std::shared_ptr<const GlobalMapSceneData> data = []() -> std::shared_ptr<GlobalMapSceneData> {
        auto d = std::make_shared<GlobalMapSceneData>();
        engine::FieldReport report;
        if (!LoadGlobalMapSceneData(RAVEN_DEFAULT_CONTENT_DIR, *d, report)) {
            return nullptr;
        }
        return d;
    }();
    return data;
}

/// A fresh engine over `data_dir` with the shipped content, the campaign map scene
/// registered as the game registers it (its data read once), the texts built anew.
inline std::unique_ptr<engine::Engine> ShippedMapEngine(const std::filesystem::path& data_dir,
                                                        std::uint64_t seed) {
    sc_language::ForgetBuiltTables();
    engine::EngineOptions o;
    o.data_dir = data_dir;
    o.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
    o.seed = seed;
    auto e = std::make_unique<engine::Engine>(o);
    RegisterGlobalMapScene(*e, ShippedMapSceneData());
    return e;
}

}  // namespace testing_support
