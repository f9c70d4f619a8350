// The units-at-one-spot window: the map objects a tap found close together, one row
// each in its colour; Go sends the player's army to the chosen one.
#pragma once

#include "campaign/windows/global_windows.h"
#include "engine/handle.h"
#include "engine/scene.h"

class gui_button2;
class gui_list;
class sc_global_player;
class sc_info;
class sc_language;

class gwn_many_units : public gwn_activate {
public:
    static constexpr int kTextBack = 2;  // menu_button
    static constexpr int kTextGo = 6;    // gwn_other

    engine::Handle<gui_button2> button_back;
    engine::Handle<gui_button2> button_go;
    engine::Handle<gui_list> list;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_language> language;
    engine::Handle<sc_global_player> script_player;

    int rank() const override { return 4; }
    void Activate() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("button_go", button_go)("list", list)("script_windows", script_windows);
        v("script_info", script_info)("language", language)("script_player", script_player);
    }
};
