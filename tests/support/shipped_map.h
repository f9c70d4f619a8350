// The shipped campaign map's scene data (catalogue, armies, icons) as the game reads
// it, read once per program and shared by every test or bench that opens the map.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "campaign/global_map_scene.h"
#include "campaign/windows/global_windows.h"
#include "campaign/windows/gwn_player_menu.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "widgets/gui_list.h"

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

/// A fresh slot's map waits in its set-up window; this starts the campaign there with
/// the window's present choices (the nation `nation` when it is listed), as a tap on a
/// background does, and closes the skills window it leads to. False when the map has
/// no set-up window.
inline bool StartNewCampaign(engine::Engine& e, int history = 0, int nation = -1) {
    global_windows* w = e.find_object_of_type<global_windows>();
    if (!w || w->window.size() <= static_cast<std::size_t>(Gwn(EnumGWN::player_menu))) {
        return false;
    }
    engine::GameObject* o = w->window[static_cast<std::size_t>(Gwn(EnumGWN::player_menu))].window.get();
    gwn_player_menu* menu = o ? o->get_component<gwn_player_menu>() : nullptr;
    if (!menu) {
        engine::log("StartNewCampaign: no set-up window");
        return false;
    }
    for (std::size_t row = 0; row < menu->clan.size() && menu->list_clan; ++row) {
        if (menu->clan[row] == nation) {
            menu->list_clan->select_num = static_cast<int>(row);
        }
    }
    menu->history = history;
    menu->PlayGame();
    w->Close();
    return true;
}

}  // namespace testing_support
