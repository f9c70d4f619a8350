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

class sc_menu_maps : public engine::Component {
public:
    engine::Handle<sc_main_menu> script_menu;
    engine::Handle<sc_language> script_language;
    engine::Handle<sc_info_simple> script_info_simple;
    engine::Handle<sc_menu_window> script_menu_window;
    engine::Handle<gui_maps> list_maps;

    /// Lists every map that is not hidden, in catalogue order, the first selected.
    void Activate();

    void on_create() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("script_menu", script_menu)("script_language", script_language);
        v("script_info_simple", script_info_simple)("script_menu_window", script_menu_window);
        v("list_maps", list_maps);
    }
};

class sc_menu_mods : public engine::Component {
public:
    engine::Handle<sc_main_menu> script_menu;
    engine::Handle<sc_language> script_language;
    engine::Handle<sc_info_simple> script_info_simple;
    engine::Handle<sc_menu_window> script_menu_window;
    engine::Handle<gui_mods> list_mods;

    /// Lists the visible modes the current map names, in the map's order.
    void Activate();

    void on_create() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("script_menu", script_menu)("script_language", script_language);
        v("script_info_simple", script_info_simple)("script_menu_window", script_menu_window);
        v("list_mods", list_mods);
    }
};
