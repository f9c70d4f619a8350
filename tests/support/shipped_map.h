// The shipped campaign map's scene data (catalogue, armies, icons) as the game reads
// it, read once per program and shared by every test or bench that opens the map.
#pragma once

#include <filesystem>
#include <memory>

#include "campaign/global_map_scene.h"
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

}  // namespace testing_support
