// The create-game screen, the last step before a quick or online battle: room
// name and password, player, bot, horse and catapult counts, bows, landscape,
// weather and the clan of every team. Play copies the choices to the menu and
// starts the battle; the choices are stored whether the start went ahead or not.
#pragma once

#include <vector>

#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/scene.h"

class gui_button2;
class gui_drop_down;
class gui_label;
class gui_mobile_label;
class gui_slider;
class gui_tumbler;
class sc_info_simple;
class sc_language;
class sc_main_menu;

class sc_menu_create_game : public engine::Component {
public:
    static constexpr int kMaxBotsOnline = 50;
    static constexpr int kMaxBotsOffline = 100;

    engine::Handle<sc_main_menu> script_menu;
    engine::Handle<sc_language> script_language;
    engine::Handle<sc_info_simple> script_info_simple;
    engine::Handle<gui_mobile_label> label_game_name;
    engine::Handle<gui_mobile_label> label_password;
    engine::Handle<gui_button2> but_play;
    engine::Handle<gui_tumbler> tumbler_bows;
    engine::Handle<gui_slider> slider_maxplayers;
    engine::Handle<gui_slider> slider_maxbots;
    engine::Handle<gui_slider> slider_horses;
    engine::Handle<gui_slider> slider_catapults;
    engine::Handle<gui_label> label_maxplayers;
    engine::Handle<gui_label> label_maxbots;
    engine::Handle<gui_label> label_horses;
    engine::Handle<gui_label> label_catapults;
    engine::Handle<gui_drop_down> drop_landscape;
    engine::Handle<gui_drop_down> drop_weather;
    std::vector<engine::Handle<gui_drop_down>> drop_clan;  // one per team

    /// Loads the controls from the menu and builds the drop-down lists.
    void Activate();
    /// The clans offered to every team in the current setting and mode: indices into
    /// the profile's clan list, entries naming no clan left out.
    std::vector<int> OfferedClans() const;

    void on_create() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("script_menu", script_menu)("script_language", script_language);
        v("script_info_simple", script_info_simple)("label_game_name", label_game_name);
        v("label_password", label_password)("but_play", but_play)("tumbler_bows", tumbler_bows);
        v("slider_maxplayers", slider_maxplayers)("slider_maxbots", slider_maxbots);
        v("slider_horses", slider_horses)("slider_catapults", slider_catapults);
        v("label_maxplayers", label_maxplayers)("label_maxbots", label_maxbots);
        v("label_horses", label_horses)("label_catapults", label_catapults);
        v("drop_landscape", drop_landscape)("drop_weather", drop_weather)("drop_clan", drop_clan);
    }

private:
    void Play();
};
