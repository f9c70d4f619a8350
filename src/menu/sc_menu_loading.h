// The battle loading information screen: what is about to be played (map, mode,
// players, bots, horses, catapults, the bows-off markers and the sides' clans),
// shown while a quick or online battle's scene is on its way.
#pragma once

#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/scene.h"

class gui_box;
class gui_label;
class gui_list_simple;
class sc_main_menu;

class sc_menu_loading : public engine::Component {
public:
    engine::Handle<sc_main_menu> script_menu;
    engine::Handle<gui_label> label_map;
    engine::Handle<gui_label> label_game_mod;
    engine::Handle<gui_label> label_bows;
    engine::Handle<gui_label> label_crossbows;
    engine::Handle<gui_box> label_players;
    engine::Handle<gui_box> label_bots;
    engine::Handle<gui_box> label_horses;
    engine::Handle<gui_box> label_catapults;
    engine::Handle<gui_list_simple> list_clans;

    /// Fills every control from the menu's loading record.
    void Activate();

    void on_create() override;

    template <class V>
    void fields(V& v) {
        v("script_menu", script_menu)("label_map", label_map)("label_game_mod", label_game_mod);
        v("label_bows", label_bows)("label_crossbows", label_crossbows)("label_players", label_players);
        v("label_bots", label_bots)("label_horses", label_horses)("label_catapults", label_catapults);
        v("list_clans", list_clans);
    }
};
