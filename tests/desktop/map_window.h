// The campaign map "GlobalMap_2" of the game's own content in a picture window on the
// virtual display, in a chosen language, for the tests that capture its windows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "campaign/global_map_scene.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "desktop/xvfb.h"
#include "engine/settings.h"
#include "support/shipped_map.h"
#include "support/world.h"

namespace xvfb {

struct MapWindow {
    std::unique_ptr<engine::Engine> game;
    std::unique_ptr<engine::desktop::Desktop> desktop;

    /// Steps `n` frames at 60 a second, drawing each; the last stays unswapped, for a
    /// capture. False when the window went away.
    bool frames(int n) { return draw_frames(*desktop, *game, n); }
    /// One drawn frame, then a new campaign through the set-up window, as a player starts one.
    bool start_campaign() { return frames(1) && testing_support::StartNewCampaign(*game); }
    /// The map's window manager; null when the scene has none.
    global_windows* windows() {
        engine::GameObject* o = game->find("GlobalWindows").get();
        return o ? o->get_component<global_windows>() : nullptr;
    }
};

/// A fresh slot's map in `language`, loaded and not yet stepped; no desktop, with the
/// reason in `why`, when the window does not open.
inline MapWindow OpenMapWindow(const char* data_name, std::uint64_t seed, int language, int width, int height,
                               std::string& why) {
    sc_language::ForgetBuiltTables();
    engine::EngineOptions options;
    options.data_dir = testing_support::fresh_temp_dir(data_name);
    options.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
    options.seed = seed;
    MapWindow m;
    m.game = std::make_unique<engine::Engine>(options);
    m.game->settings().set_int("language", language);
    m.desktop = open_picture_window(*m.game, width, height, why);
    if (m.desktop) {
        RegisterGlobalMapScene(*m.game);
        if (!m.game->load_scene("GlobalMap_2")) {
            why = "no scene GlobalMap_2";
            m.desktop.reset();
        }
    }
    return m;
}

// The nearest army of a clan at war with the player's; none when the setting has none.
inline sc_global_unit* EnemyArmy(engine::Engine& game, sc_info& info, sc_global_unit& player) {
    sc_global_unit* best = nullptr;
    float best_d = 0;
    const int clan = info.global_unit[0].clan;
    for (sc_global_unit* u : game.find_objects_of_type<sc_global_unit>()) {
        const ClassGlobalMapUnit* r = u->global_unit();
        if (!r || u == &player || r->type != 0 || u->hide || !info.GetClanWar(r->clan, clan)) {
            continue;
        }
        const float d = glm::length(u->transform().position() - player.transform().position());
        if (!best || d < best_d) {
            best = u;
            best_d = d;
        }
    }
    return best;
}

}  // namespace xvfb
