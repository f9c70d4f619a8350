// The window manager of the battle and town scenes: a table of popup windows of
// which at most one is shown, each row carrying the pause state the battle takes
// while it is open; the timed help box, the player's layout of the touch controls,
// the dialogue window and the way out of the scene.
#pragma once

#include <string>
#include <vector>

#include "battle/scene/game_records.h"
#include "data/enums.h"
#include "data/records_units.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"
#include "widgets/window_host.h"

class sc_body_screen;
class sc_bot_town;
class sc_dialog;
class sc_game;
class sc_global_unit;
class sc_input;
class sc_man;
class sc_net_work;
class sc_player;
class sc_player_info;
class win_help_aply;

/// The battle windows by their place in the window table.
enum class EnumWindow : int {
    none = 0,
    level = 1,
    button_opt = 2,
    player_list = 3,
    winner = 4,
    units = 5,
    chat = 6,
    shop = 7,
    dialog = 8,
    menu = 9,
    fight_loss = 10,
    fight_soldiers = 11,
    vote = 12,
};

inline constexpr int kBattleWindowCount = 13;

/// Which opening call a battle window object gets when it carries several window
/// scripts: the lowest rank (gwn_activate) wins; an sc_window always comes first.
namespace battle_window_rank {
inline constexpr int fight_loss = 3, fight_solders = 4, dialog = 5, button_opt = 6, list = 7, winner = 8,
                     units = 9, chat = 10, shop = 11, vote = 12;
}

/// One row of the window table: the window's object and the battle's state while it is open.
class ClassWindow {
public:
    EnumWindow name = EnumWindow::none;  // descriptive; rows are found by place
    engine::Handle<engine::GameObject> window;
    int time = 0;  // time scale while open: 0 freezes, 1 runs
    bool pause = true;
    bool _camera = false;
    bool camera_controll = false;
    bool input = false;
    bool _weather = false;

    template <class V>
    void fields(V& v) {
        v("name", name)("window", window)("time", time)("pause", pause)("_camera", _camera);
        v("camera_controll", camera_controll)("input", input)("_weather", _weather);
    }
};

class windows : public WindowHost {
public:
    engine::Handle<sc_game> script_game;
    engine::Handle<sc_player> script_player;
    engine::Handle<sc_net_work> script_network;
    engine::Handle<sc_bot_town> script_man_talk;
    engine::Handle<sc_input> script_input;
    engine::Handle<sc_body_screen> script_body_screen;
    engine::Handle<sc_dialog> script_dialog;
    engine::Handle<win_help_aply> help_box_aply;
    engine::Handle<sc_player_info> current_player_info;
    std::vector<ClassWindow> window;  // row i is the window of EnumWindow value i
    engine::Handle<engine::GameObject> man;
    engine::Handle<engine::GameObject> input;     // what InputFalse hides
    engine::Handle<engine::GameObject> help_box;  // its child "info" carries the text
    EnumWindow current_window = EnumWindow::none;  // the window opened last
    EnumVoteType current_vote = EnumVoteType::none;
    int button_save_version = 0;  // prefix of the control layout keys
    int list_index = 0;
    int question_index = 0;
    bool select_list = false;  // a row was reported; the open window reads list_index and clears it
    bool question_pressed = false;
    std::vector<ClassGlobalMapUnit> global_unit_0;  // the campaign battle's armies
    std::vector<ClassGlobalMapUnit> global_unit_1;
    float help_box_timer = 0;  // seconds the help box stays up; 0 while hidden
    std::vector<engine::Vec3> default_but_pos;  // scene places of the movable buttons

    static constexpr float kHelpBoxSeconds = 3;

    /// Opens `_window` and hides every other window; none closes every window. A value
    /// outside the table closes every window with row 0's flags.
    void ActivateWindow(EnumWindow _window);
    void Back() override;
    /// Records a row chosen in a list widget for the open battle window.
    void SelectList(int _index);
    /// A list widget's report: the battle manager has one list slot.
    void SelectList(int row, int slot) override;
    engine::Handle<windows> BattleWindows() override;
    /// Leaves the scene for level `_level` through the loading screen.
    void LoadLevel(int _level);
    /// Shows the help box with `_text` for 3 s; a second call replaces the text and restarts the 3 s.
    void OpenHelpBox(const std::string& _text);
    void OpenHelpBoxAply(const std::string& _text, int _fun);
    /// The yes button of the yes/no help box: 1 returns to the classic attack control.
    void HelpFunction(int _fun);
    /// Starts dialogue `_dialog` with `_unit` and opens the dialogue window.
    void OpenDialog(EnumDialog _dialog, sc_global_unit& _unit, bool _interior, engine::GameObject* _target);
    void OpenDialog(EnumDialog _dialog, ClassGlobalMapUnit& _unit, bool _interior, engine::GameObject* _target);
    void OpenDialog(EnumDialog _dialog, ClassGlobalUnit& _unit, bool _interior, engine::GameObject* _target);
    void OpenDialog(EnumDialog _dialog, ClassUnit& _unit, bool _interior, engine::GameObject* _target);
    void OpenDialog(EnumDialog _dialog, sc_man& _unit, bool _interior, engine::GameObject* _target);
    /// The saved places of the movable buttons, the joystick and the attack control.
    void LoadButtonOpt();
    /// Every movable button back to its scene place; nothing is written.
    void DefaultButtonOpt();
    /// Forgets every saved button place.
    void ResetSaveButton();
    /// Opens the layout editor in the first scene with this manager after installation.
    void OpenButtonOptions();
    /// The one-time offer to return to the classic attack control, once no window is open.
    void OpenOldControll();
    void InputFalse();

    /// The settings key prefix of the control layout: the decimal text of button_save_version.
    std::string ButtonKey() const { return std::to_string(button_save_version); }

    void on_create() override;
    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        sc_windows::fields(v);
        v("script_game", script_game)("script_player", script_player)("script_network", script_network);
        v("script_man_talk", script_man_talk)("script_input", script_input);
        v("script_body_screen", script_body_screen)("script_dialog", script_dialog);
        v("help_box_aply", help_box_aply)("current_player_info", current_player_info)("window", window);
        v("man", man)("input", input)("help_box", help_box)("current_window", current_window);
        v("current_vote", current_vote)("button_save_version", button_save_version)("list_index", list_index);
        v("question_index", question_index)("select_list", select_list)("question_pressed", question_pressed);
        v("help_box_timer", help_box_timer)("default_but_pos", default_but_pos);
    }
    static void methods(engine::Methods<windows>& m);

private:
    void Open(engine::GameObject& o);
    void HudButtons();
    void ShowHelpBox(bool shown);
    template <class U>
    void StartDialog(EnumDialog _dialog, U& _unit, bool _interior, engine::GameObject* _target);
};
