// The popup windows' base: the hand-over when a manager opens a window.
#include "widgets/sc_window.h"

#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/fields.h"
#include "engine/input.h"
#include "widgets/gwnui_language_elements.h"
#include "widgets/sc_windows.h"
#include "widgets/window_host.h"

// Stores the references given by the opening manager, finds the battle or campaign windows through
// that manager's WindowHost, localises the texts, unlocks the pointer and ends in the window's own
// Activate().
ENGINE_COMPONENT(sc_window);

void sc_window::Activate(sc_language* lang, sc_info* info, sc_info_simple* info_simple, sc_windows* manager) {
    language = engine::handle_of(lang);
    script_info = engine::handle_of(info);
    script_info_simple = engine::handle_of(info_simple);
    parent_windows = engine::handle_of(manager);
    // Without a manager, or without a WindowHost on its object, both window handles are emptied,
    // so none stays from an earlier opening.
    WindowHost* host = manager ? manager->object().get_component<WindowHost>() : nullptr;
    script_windows = host ? host->BattleWindows() : engine::Handle<windows>();
    script_global_windows = host ? host->CampaignWindows() : engine::Handle<global_windows>();
    if (auto* texts = object().get_component<gwnui_language_elements>()) {
        texts->Activate(lang);
    }
    engine::Input& input = engine().service<engine::Input>();
    if (input.cursor_lock() == engine::CursorLock::Locked) {
        input.set_cursor_lock(engine::CursorLock::None);
    }
    // Runs last, because an override may read the handles set above.
    Activate();
}
