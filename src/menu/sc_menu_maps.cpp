// Map and game-mode choice.
#include "menu/sc_menu_maps.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "menu/menu_refs.h"
#include "menu/sc_main_menu.h"
#include "menu/sc_menu_window.h"
#include "save/sc_info_simple.h"
#include "widgets/gui_maps.h"

// Both screens work the same way: Activate fills a grid from the profile, leaving out hidden
// entries, and on_update writes the selected entry back to the profile each frame and opens or
// closes the window's Next through Gate. The map screen comes first, because the mode list is read
// from the map it stored. The shared base finds the menu, language, profile and window for both.
ENGINE_COMPONENT(sc_menu_maps);
ENGINE_COMPONENT(sc_menu_mods);

namespace {

// One initialiser registers both screens, each under its own rank; an opener returns false if the
// window it is given lacks that screen's component.
const bool kActivations = [] {
    sc_main_menu::AddActivation(sc_main_menu::kRankMaps, "sc_menu_maps", [](engine::GameObject& w, sc_main_menu&) {
        auto* screen = w.get_component<sc_menu_maps>();
        if (!screen) {
            return false;
        }
        screen->Activate();
        return true;
    });
    sc_main_menu::AddActivation(sc_main_menu::kRankGameMods, "sc_menu_mods",
                                [](engine::GameObject& w, sc_main_menu&) {
                                    auto* screen = w.get_component<sc_menu_mods>();
                                    if (!screen) {
                                        return false;
                                    }
                                    screen->Activate();
                                    return true;
                                });
    return true;
}();

}  // namespace

void sc_menu_choice::on_create() {
    menu_refs::FindMenu(engine(), script_menu);
    menu_refs::FindLanguage(engine(), script_language);
    menu_refs::Find(engine(), script_info_simple, "InfoSimple");
    // A window handle that is already set wins; otherwise the window is looked for on this same
    // object.
    if (!script_menu_window) {
        script_menu_window = engine::handle_of(get_component<sc_menu_window>());
    }
}

// Sets permission only and moves no window. Without a window component the call does nothing.
void sc_menu_choice::Gate(bool allowed) {
    if (sc_menu_window* window = script_menu_window.get()) {
        window->can_next_window = allowed;
    }
}

// ---- maps ------------------------------------------------------------------------------

void sc_menu_maps::Activate() {
    on_create();
    gui_maps* list = list_maps.get();
    sc_info_simple* info = script_info_simple.get();
    if (!list || !info) {
        engine::log("sc_menu_maps.Activate: no map grid or no profile (\"InfoSimple\"); nothing listed");
        return;
    }
    // Emptied before refilling, so reopening the screen doesn't list the maps twice.
    list->Reset();
    for (const ClassGameMap& m : info->map) {
        if (!m.hide) {
            list->map.push_back(m);
        }
    }
    on_update();  // Next follows the first entry at once
}

void sc_menu_maps::on_update() {
    gui_maps* list = list_maps.get();
    sc_info_simple* info = script_info_simple.get();
    // The empty test protects the indexing below, where Count() - 1 would otherwise be no valid
    // upper bound. The profile keeps its previous map in this case.
    if (!list || !info || list->map.empty()) {
        Gate(false);
        return;
    }
    const ClassGameMap& m = list->map[static_cast<std::size_t>(std::clamp(list->select_num, 0, list->Count() - 1))];
    // The map's own index is stored, not its place in the grid: hidden maps are left out, so with
    // the second map hidden, grid place 1 holds the third.
    info->current_map = m.index;
    // A map still in development can be selected and is stored, but Next stays closed on it.
    Gate(!m.in_develop);
}

// ---- modes -----------------------------------------------------------------------------

void sc_menu_mods::Activate() {
    on_create();
    gui_mods* list = list_mods.get();
    sc_info_simple* info = script_info_simple.get();
    if (!list || !info) {
        engine::log("sc_menu_mods.Activate: no mode grid or no profile (\"InfoSimple\"); nothing listed");
        return;
    }
    // Comes before the map check, so an unknown map leaves an empty grid instead of the previous
    // map's modes.
    list->Reset();
    const int map = info->current_map;
    if (map < 0 || map >= static_cast<int>(info->map.size())) {
        engine::log("sc_menu_mods.Activate: the current map " + std::to_string(map) + " is not in the " +
                    std::to_string(info->map.size()) + " maps; no mode listed");
        // With the grid empty, this call closes Next at once instead of a frame later.
        on_update();
        return;
    }
    // Modes appear in the order the map lists them, and a mode's enum value doubles as its index
    // in the catalogue.
    for (const EnumGameMod v : info->map[static_cast<std::size_t>(map)].mod) {
        const int i = static_cast<int>(v);
        if (i < 0 || i >= static_cast<int>(info->game_mod.size())) {
            engine::log("sc_menu_mods.Activate: map " + std::to_string(map) + " names mode " +
                        std::to_string(i) + ", which the catalogue does not describe; skipped");
            continue;
        }
        const ClassGameMod& mode = info->game_mod[static_cast<std::size_t>(i)];
        if (!mode.hide) {
            list->element.push_back(mode);
        }
    }
    on_update();
}

void sc_menu_mods::on_update() {
    gui_mods* list = list_mods.get();
    sc_info_simple* info = script_info_simple.get();
    if (!list || !info || list->element.empty()) {
        Gate(false);
        return;
    }
    const ClassGameMod& m =
        list->element[static_cast<std::size_t>(std::clamp(list->select_num, 0, list->Count() - 1))];
    // The create-game screen later uses this value as an index to pick the clans on offer, so it
    // must be the mode itself and not its grid place.
    info->current_game_mod = m.mod;
    Gate(!m.in_develop);
}
