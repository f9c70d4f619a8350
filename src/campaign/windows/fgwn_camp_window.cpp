// What the camp's background windows share.
#include "campaign/windows/fgwn_camp_window.h"

#include "campaign/sc_global_game.h"
#include "campaign/sc_global_move.h"
#include "campaign/windows/global_windows.h"
#include "campaign/windows/gwn_camp.h"
#include "campaign/windows/window_kit.h"

// Looks the manager up again on every call and builds the frame step on it: Running returns the
// controller only while the window has campaign data, the army camps and the map is not paused. A
// window without its own script_info must call Adopt first, or Running keeps returning null. The
// bar helpers accept an empty handle, which ScaleXOf reads as 0.
global_windows* fgwn_camp_window::Manager() {
    return window_kit::ManagerOf(script_global_windows, engine());
}

sc_global_game* fgwn_camp_window::Game() {
    global_windows* w = Manager();
    return w ? w->script_game.get() : nullptr;
}

void fgwn_camp_window::Adopt() {
    global_windows* w = Manager();
    if (!w) {
        return;
    }
    if (!script_info) {
        script_info = w->script_info;
    }
    if (!language) {
        language = w->language;
    }
    if (!script_info_simple) {
        script_info_simple = w->script_info_simple;
    }
}

void fgwn_camp_window::ButtonClose() {
    if (global_windows* w = Manager()) {
        w->OpenWindowFon(EnumGWindowFon::none);
    }
}

sc_global_game* fgwn_camp_window::Running() {
    sc_global_game* game = Game();
    if (!game || !script_info) {
        return nullptr;
    }
    // Tested before the pause, so a camp that has ended closes the window even on a paused map.
    // ButtonClose is virtual, so a derived window's own closing runs here.
    if (sc_global_move* move = gwn_camp::Move(game); !move || !move->camp) {
        ButtonClose();
        return nullptr;
    }
    return game->pause ? nullptr : game;
}

void fgwn_camp_window::ScaleX(const engine::Handle<engine::RectTransform>& bar, float x) {
    if (engine::RectTransform* t = bar.get()) {
        t->object().transform().set_local_scale({x, 1, 1});
    }
}

float fgwn_camp_window::ScaleXOf(const engine::Handle<engine::RectTransform>& bar) {
    engine::RectTransform* t = bar.get();
    return t ? t->object().transform().local_scale().x : 0;
}
