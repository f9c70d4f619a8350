// The choice windows' shared lookups.
#include "battle/windows/win_choice.h"

#include <cmath>
#include <string>

#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_body_screen.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/net.h"
#include "widgets/gui_label.h"
#include "widgets/window_widgets.h"

// Gives the choice windows one path to the battle: Windows() finds the manager and keeps its
// handle, and Game() and Stage() read through it, giving null when a link is absent. Close() hides
// the stage before it asks the manager for no window, while on_disable() hides a stage still
// active when the window goes away by another route.
windows* win_choice::Windows() {
    if (!script_windows) {
        script_windows = engine::handle_of(engine().find_object_of_type<windows>());
    }
    return script_windows.get();
}

sc_game* win_choice::Game() {
    windows* w = Windows();
    return w ? w->script_game.get() : nullptr;
}

sc_body_screen* win_choice::Stage() {
    windows* w = Windows();
    return w ? w->script_body_screen.get() : nullptr;
}

void win_choice::ShowTimer(const engine::Handle<gui_label>& label) {
    gui_label* l = label.get();
    if (!l) {
        return;
    }
    const sc_game* game = Game();
    const bool shown = engine().service<engine::NetClient>().connected() && game && game->game_timer > 0;
    if (shown) {
        // Rounds to the nearest second: 12.4 shows 12 and 12.6 shows 13, so 0.3 left still shows
        // as 0.
        l->text = std::to_string(static_cast<long>(std::lround(game->game_timer)));
    }
    window_kit::Show(label, shown);
}

void win_choice::Close() {
    if (sc_body_screen* stage = Stage()) {
        stage->Activate(false, 1, 0, 0, 0);
    }
    if (windows* w = Windows()) {
        w->ActivateWindow(EnumWindow::none);
    }
}

void win_choice::ReleaseCursor() {
    engine::Input& input = engine().service<engine::Input>();
    if (input.cursor_lock() == engine::CursorLock::Locked) {
        input.set_cursor_lock(engine::CursorLock::None);
    }
}

void win_choice::on_disable() {
    // Reads the kept handle instead of calling Windows(), so being disabled never starts a scene
    // search.
    windows* w = script_windows.get();
    if (!w || w->current_window == EnumWindow::units || w->current_window == EnumWindow::shop) {
        return;
    }
    if (sc_body_screen* stage = w->script_body_screen.get(); stage && stage->activate) {
        stage->Activate(false, 1, 0, 0, 0);
    }
}
