// The map and game-mode screens of the quick-battle set-up: each lists its
// catalogue in a picture grid, writes the selected entry as the menu's choice and
// holds Next while that entry is still in development.
#pragma once

#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/scene.h"

class gui_maps;
class gui_mods;
class sc_info_simple;
class sc_language;
class sc_main_menu;
class sc_menu_window;

/// What the two screens share: their references and the gate on Next.
class sc_menu_choice : public engine::Component {
public:
    engine::Handle<sc_main_menu> script_menu;
    engine::Handle<sc_language> script_language;
    engine::Handle<sc_info_simple> script_info_simple;
    engine::Handle<sc_menu_window> script_menu_window;

    void on_create() override;

    template <class V>
    void fields(V& v) {
        v("script_menu", script_menu)("script_language", script_language);
        v("script_info_simple", script_info_simple)("script_menu_window", script_menu_window);
    }

protected:
    /// Next is allowed exactly when the selected entry can be played; an empty list
    /// selects nothing, so it writes nothing and keeps Next off.
    void Gate(bool allowed);
};

class sc_menu_maps : public sc_menu_choice {
public:
    engine::Handle<gui_maps> list_maps;

    /// Lists every map that is not hidden, in catalogue order, the first selected.
    void Activate();

    void on_update() override;

    template <class V>
    void fields(V& v) {
        sc_menu_choice::fields(v);
        v("list_maps", list_maps);
    }
};

class sc_menu_mods : public sc_menu_choice {
public:
    engine::Handle<gui_mods> list_mods;

    /// Lists the visible modes the current map names, in the map's order.
    void Activate();

    void on_update() override;

    template <class V>
    void fields(V& v) {
        sc_menu_choice::fields(v);
        v("list_mods", list_mods);
    }
};
