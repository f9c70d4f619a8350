// The battle HUD holder: the touch controls, pictures, bars, texts and panels the
// controller, the player's control and the windows drive.
#pragma once

#include <vector>

#include "engine/assets.h"
#include "engine/canvas.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

// Gathers handles to the parts of the battle HUD in one component, so that other code reaches them
// through a single object. The window manager in windows.cpp, for example, polls its buttons,
// switches its attack controls and moves the buttons the player has placed. The fields templates
// hand the members to a visitor under fixed names, and methods registers the two spectator
// operations by name.
class gui_attack_area;
class gui_button2;
class gui_button_fire;
class gui_convas_button;
class gui_damage;
class gui_kills_list;
class gui_ui_label;
class gui_weapon_new;
class in_joystick;
class sc_game;
class ui_info;

/// One team's score row on the canvas HUD.
class ClassTeamScoreUI {
public:
    engine::Handle<engine::Text> count;
    engine::Handle<engine::Text> score;
    engine::Handle<engine::Image> select;
    engine::Handle<engine::Image> bar;

    template <class V>
    void fields(V& v) {
        v("count", count)("score", score)("select", select)("bar", bar);
    }
};

// Handles here can be empty. The window manager tests what get() returns before it uses a button,
// the joystick or the attack area, and new users should do the same.
class sc_input : public engine::Component {
public:
    // The link runs both ways: windows::on_start takes its HUD from the script_input of sc_game
    // when that is set.
    engine::Handle<sc_game> script_game;
    std::vector<engine::Handle<engine::RectTransform>> flag;
    std::vector<engine::Handle<engine::RectTransform>> bomb_target;
    std::vector<ClassTeamScoreUI> team_score;
    std::vector<engine::Handle<engine::SpriteAsset>> sprite_bomb;
    std::vector<engine::Color> color_bomb;
    // A press arrives as the button's down_pressed flag. windows::HudButtons reads and clears it
    // for ui_but_list and ui_but_chat, so a second reader of these two would compete for the same
    // press.
    engine::Handle<gui_convas_button> ui_but_zoom, ui_but_camera, ui_but_sel_weap, ui_but_squad, ui_but_run,
        ui_but_aim, ui_but_list, ui_but_chat, ui_but_dismount, ui_but_voice;
    engine::Handle<gui_button2> but_v_a, but_v_ae, but_v_c, but_v_l, but_v_b;
    // but_fire and attack_area are alternatives: windows::LoadButtonOpt shows but_fire and hides
    // attack_area when the setting but_attack is 1, and does the reverse otherwise.
    engine::Handle<gui_button_fire> but_fire, but_defence;
    engine::Handle<gui_attack_area> attack_area;
    engine::Handle<in_joystick> joystick;
    engine::Handle<engine::Image> cross_hit, cross, cross_dir, cross_knight, select_weap_icon, img_health,
        img_health_horse, img_health_shield, img_health_profile, img_spec_avatar, bomb;
    engine::Handle<engine::RectTransform> bar_level, bar_stamina, bar_profile_health;
    float bl_size = 0;
    float bs_size = 0;
    engine::Handle<engine::Text> text_level, text_stamina, text_spec_name;
    engine::Handle<engine::GameObject> input_man, input_spectator, input_spec_profile, input_horse, input_voice,
        input_scores;
    engine::Handle<gui_weapon_new> list_weapon;
    engine::Handle<gui_ui_label> label_help_fire;
    engine::Handle<gui_damage> damage_enemy, damage_player;
    engine::Handle<gui_kills_list> list_kills;
    engine::Handle<ui_info> list_info;
    // The window manager's: the pause menu button and the controls whose places the player moves.
    engine::Handle<gui_convas_button> ui_but_menu;
    // Order and names both matter. windows stores the scene place of entry i at index i of
    // default_but_pos, and builds settings keys from the object's name, so two buttons with one
    // name would share a saved place.
    std::vector<engine::Handle<engine::GameObject>> opt_button;

    /// The spectator's buttons: the next and the previous soldier to watch.
    void NextTarget();
    void PrevTarget();

    // A member missing from this list stays unknown to visitors, so a new field needs its pair
    // here as well.
    template <class V>
    void fields(V& v) {
        v("script_game", script_game)("flag", flag)("bomb_target", bomb_target)("team_score", team_score);
        v("sprite_bomb", sprite_bomb)("color_bomb", color_bomb)("ui_but_zoom", ui_but_zoom);
        v("ui_but_camera", ui_but_camera)("ui_but_sel_weap", ui_but_sel_weap)("ui_but_squad", ui_but_squad);
        v("ui_but_run", ui_but_run)("ui_but_aim", ui_but_aim)("ui_but_list", ui_but_list);
        v("ui_but_chat", ui_but_chat)("ui_but_dismount", ui_but_dismount)("ui_but_voice", ui_but_voice);
        v("but_v_a", but_v_a)("but_v_ae", but_v_ae)("but_v_c", but_v_c)("but_v_l", but_v_l)("but_v_b", but_v_b);
        v("but_fire", but_fire)("but_defence", but_defence)("attack_area", attack_area)("joystick", joystick);
        v("cross_hit", cross_hit)("cross", cross)("cross_dir", cross_dir)("cross_knight", cross_knight);
        v("select_weap_icon", select_weap_icon)("img_health", img_health)("img_health_horse", img_health_horse);
        v("img_health_shield", img_health_shield)("img_health_profile", img_health_profile);
        v("img_spec_avatar", img_spec_avatar)("bomb", bomb)("bar_level", bar_level)("bar_stamina", bar_stamina);
        v("bar_profile_health", bar_profile_health)("bl_size", bl_size)("bs_size", bs_size);
        v("text_level", text_level)("text_stamina", text_stamina)("text_spec_name", text_spec_name);
        v("input_man", input_man)("input_spectator", input_spectator)("input_spec_profile", input_spec_profile);
        v("input_horse", input_horse)("input_voice", input_voice)("input_scores", input_scores);
        v("list_weapon", list_weapon)("label_help_fire", label_help_fire)("damage_enemy", damage_enemy);
        v("damage_player", damage_player)("list_kills", list_kills)("list_info", list_info);
        v("ui_but_menu", ui_but_menu)("opt_button", opt_button);
    }
    // Pairs each name with its member function, so a rename must be matched wherever the string is
    // used.
    static void methods(engine::Methods<sc_input>& m) {
        m.add("NextTarget", &sc_input::NextTarget).add("PrevTarget", &sc_input::PrevTarget);
    }
};
