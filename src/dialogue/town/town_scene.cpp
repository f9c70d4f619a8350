/*
 * Registers the town scene with a callback that runs the battle scene builder and then adjusts the
 * objects it finds by name, so the adjustments have to follow the build. Missing objects do not
 * stop the load: without the info component that step is skipped silently, and without the window
 * manager or the dialogue panel a line is logged and the windows stay as they were.
 */
#include "dialogue/town/town_scene.h"

#include "battle/scene/battle_scene.h"
#include "battle/scene/windows.h"
#include "data/sc_info.h"
#include "dialogue/sc_dialog.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace {

// The town reads the named characters too, so that leaving can write them back; and
// its window manager shows the scene's dialogue panel as window 8.
void DressTown(engine::Engine& engine) {
    if (engine::GameObject* o = engine.find("Info").get()) {
        if (sc_info* info = o->get_component<sc_info>()) {
            info->load_characters = true;
        }
    }
    engine::GameObject* holder = engine.find("Windows").get();
    windows* w = holder ? holder->get_component<windows>() : nullptr;
    engine::GameObject* panel_object = engine.find_any("DialogWindow").get();
    sc_dialog* panel = panel_object ? panel_object->get_component<sc_dialog>() : nullptr;
    if (!w || !panel) {
        engine::log("TownInteriorNew: no dialogue panel \"DialogWindow\"; townspeople cannot be talked to");
        return;
    }
    w->script_dialog = engine::handle_of(panel);
    const auto row = static_cast<std::size_t>(EnumWindow::dialog);
    // A window table too short to hold the dialogue row is left alone; the manager then keeps just
    // the script handle set above.
    if (w->window.size() > row) {
        w->window[row].window = panel_object->handle();
    }
}

}  // namespace

void RegisterTownScene(engine::Engine& engine, std::shared_ptr<const Catalogue> data) {
    auto build = BattleSceneBuilder(std::make_shared<std::shared_ptr<const Catalogue>>(std::move(data)));
    engine.register_scene("TownInteriorNew", {"scenes/TownInteriorNew.json"}, [build](engine::Engine& e) {
        build(e);
        DressTown(e);
    });
}
