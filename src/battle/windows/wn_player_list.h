// The canvas form of the battle's player list: team blocks made from a template,
// each growing one row a frame until it has a row per seat, and rows that show a
// seat's avatar, role or platform, name, money, kills and deaths with the six
// moderation buttons on every human row.
#pragma once

#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"
#include "widgets/sc_window.h"

class sc_game;
class sc_player_info;
class ui_player_element;
class ui_team_element;

class wn_player_list : public sc_window {
public:
    std::string element_team_prefab;  // the team block template
    engine::Handle<engine::GameObject> parent;  // where the blocks go
    engine::Handle<engine::GameObject> admin_window;
    engine::Handle<engine::GameObject> vote_buttons;
    engine::Sprite img_admin;
    engine::Sprite img_bot;
    std::vector<engine::Sprite> img_platform;  // by EnumPlatform
    engine::Handle<engine::Text> t_spectator;
    std::vector<engine::Handle<ui_team_element>> element_team;
    engine::Handle<ui_player_element> select_element;
    engine::Color color_select = engine::Color::white();

    void Activate() override;
    /// A block per side and one for the spectators, each given its seats.
    void UpdatePlayerList();
    /// A block from the template under `parent`; none when the template makes none.
    ui_team_element* CreateTeamElement();
    void SelectElement(ui_player_element* _element);
    /// The battle controller, through the window manager.
    sc_game* Game();

    void ButtonBack();
    void ButtonSpectator();
    void ButtonAddBot();
    void ButtonRemBot();
    void ButtonRestart();
    void ButtonVoteCick();

    void on_update() override;

    template <class V>
    void fields(V& v) {
        sc_window::fields(v);
        v("element_team_prefab", element_team_prefab)("parent", parent)("admin_window", admin_window);
        v("vote_buttons", vote_buttons)("img_admin", img_admin)("img_bot", img_bot)("img_platform", img_platform);
        v("t_spectator", t_spectator)("color_select", color_select);
    }
    static void methods(engine::Methods<wn_player_list>& m) {
        m.add("ButtonBack", &wn_player_list::ButtonBack).add("ButtonSpectator", &wn_player_list::ButtonSpectator);
        m.add("ButtonAddBot", &wn_player_list::ButtonAddBot).add("ButtonRemBot", &wn_player_list::ButtonRemBot);
        m.add("ButtonRestart", &wn_player_list::ButtonRestart);
        m.add("ButtonVoteCick", &wn_player_list::ButtonVoteCick);
        m.add("UpdatePlayerList", &wn_player_list::UpdatePlayerList);
    }

private:
    // The master client or the offline game decides bots and restarts.
    bool InCharge() const;
};

class ui_team_element : public engine::Component {
public:
    engine::Handle<wn_player_list> script_player_list;
    std::vector<engine::Handle<sc_player_info>> player_info;
    std::vector<engine::Handle<ui_player_element>> element;  // rows made so far; extra rows hide
    std::string element_prefab;  // the row template
    int team = 0;  // -1: the spectators
    std::string team_name;
    engine::Color color = engine::Color::white();
    engine::Handle<engine::Text> t_name;

    /// One row from the template under this block, its name in the block's colour.
    ui_player_element* CreateElement();
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("element_prefab", element_prefab)("team", team)("team_name", team_name)("color", color)("t_name", t_name);
    }
};

class ui_player_element : public engine::Component {
public:
    engine::Handle<wn_player_list> script_player_list;
    engine::Handle<sc_player_info> player_info;
    engine::Handle<engine::GameObject> admin_menu;
    engine::Handle<engine::Text> t_name, t_money, t_kills, t_deaths;
    engine::Handle<engine::Image> i_avatar, i_platform, i_select, i_button, i_death;

    void Select();
    void Ban();
    void BanMin();
    void BanForever();
    void UnBan();
    void Kick();
    void Kill();
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("admin_menu", admin_menu)("t_name", t_name)("t_money", t_money)("t_kills", t_kills)("t_deaths", t_deaths);
        v("i_avatar", i_avatar)("i_platform", i_platform)("i_select", i_select)("i_button", i_button);
        v("i_death", i_death);
    }
    static void methods(engine::Methods<ui_player_element>& m) {
        m.add("Select", &ui_player_element::Select).add("Ban", &ui_player_element::Ban);
        m.add("BanMin", &ui_player_element::BanMin).add("BanForever", &ui_player_element::BanForever);
        m.add("UnBan", &ui_player_element::UnBan).add("Kick", &ui_player_element::Kick);
        m.add("Kill", &ui_player_element::Kill);
    }
};
