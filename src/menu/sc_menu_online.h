// The online lobby (menu window 12): the connection state and the players online,
// the name the player plays under, the way to room creation, the room browser and
// the password window of a locked room.
#pragma once

#include <vector>

#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/scene.h"

class gui_box;
class gui_button2;
class gui_label;
class gui_mobile_label;
class gui_servers_list;
class sc_info_simple;
class sc_language;
class sc_main_menu;

class sc_menu_online : public engine::Component {
public:
    engine::Handle<sc_main_menu> script_menu;
    engine::Handle<sc_language> script_language;
    engine::Handle<sc_info_simple> script_info_simple;
    engine::Handle<gui_servers_list> servers_list;
    engine::Handle<gui_label> label_network_status;
    engine::Handle<gui_mobile_label> label_player_name;
    engine::Handle<gui_mobile_label> label_password;
    engine::Handle<gui_button2> but_create_game;
    engine::Handle<gui_button2> but_password_back;
    engine::Handle<gui_button2> but_password_join;
    std::vector<engine::Handle<gui_box>> label_name;  // column headers
    engine::Handle<engine::GameObject> password_window;  // carries the wrong-password sound
    engine::Color color_online = engine::Color::green();
    engine::Color color_offline = engine::Color::red();
    int online_count = 0;

    /// The name field shows the profile's name, the headers their texts.
    void Activate();
    /// Shows or hides the password window; the browser is off while it shows.
    void OpenPassword(bool _enabled);
    /// A refused password: the password window opens again with its sound.
    void PlayWrongPassword();

    void on_create() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("script_menu", script_menu)("script_language", script_language);
        v("script_info_simple", script_info_simple)("servers_list", servers_list);
        v("label_network_status", label_network_status)("label_player_name", label_player_name);
        v("label_password", label_password)("but_create_game", but_create_game);
        v("but_password_back", but_password_back)("but_password_join", but_password_join);
        v("label_name", label_name)("password_window", password_window)("color_online", color_online);
        v("color_offline", color_offline)("online_count", online_count);
    }
};
