// What the menu's screens share: reaching the controller and the localisation when
// scene data leaves their references empty, and taking a button's press.
#pragma once

#include "data/sc_language.h"
#include "engine/engine.h"
#include "menu/sc_main_menu.h"
#include "widgets/gui_button2.h"

namespace menu_refs {

/// Fills `h` from the component T on the object named `name`, when `h` is empty.
template <class T>
void Find(engine::Engine& e, engine::Handle<T>& h, const char* name) {
    if (h) {
        return;
    }
    if (engine::GameObject* o = e.find_any(name).get()) {
        h = engine::handle_of(o->get_component<T>());
    }
}

inline void FindMenu(engine::Engine& e, engine::Handle<sc_main_menu>& menu) {
    if (!menu) {
        menu = engine::handle_of(e.find_object_of_type<sc_main_menu>(true));
    }
}

inline void FindLanguage(engine::Engine& e, engine::Handle<sc_language>& language) {
    Find(e, language, "Language");
}

/// True (and the press cleared) when the button fired this frame; false without one.
inline bool Take(const engine::Handle<gui_button2>& h) {
    gui_button2* b = h.get();
    if (!b || !b->down_pressed) {
        return false;
    }
    b->down_pressed = false;
    return true;
}

}  // namespace menu_refs
