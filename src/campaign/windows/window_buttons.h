// What every campaign window does with its buttons and its manager.
#pragma once

#include "campaign/windows/global_windows.h"
#include "engine/engine.h"
#include "engine/handle.h"
#include "widgets/gui_button2.h"

/// True once per press: the button's press is taken, so it is acted on once.
inline bool TakePress(const engine::Handle<gui_button2>& b) {
    gui_button2* button = b.get();
    if (!button || !button->down_pressed) {
        return false;
    }
    button->down_pressed = false;
    return true;
}

/// The map's one window manager, found and kept while `ref` is empty: windows made
/// from a template cannot name it in their data.
inline global_windows* FindCampaignWindows(engine::Engine& e, engine::Handle<global_windows>& ref) {
    if (!ref) {
        ref = engine::handle_of(e.find_object_of_type<global_windows>());
    }
    return ref.get();
}
