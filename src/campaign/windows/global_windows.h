// The campaign map's window manager: one popup window at a time out of a table
// indexed by window number, with a history for the Back buttons, one background
// window (camp activities, siege camp), and the fields through which the campaign
// windows leave data for each other.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/assets_holders.h"
#include "data/enums_windows.h"
#include "data/records_units.h"
#include "engine/canvas.h"
#include "engine/handle.h"
#include "engine/methods.h"
#include "widgets/window_host.h"
#include "widgets/window_table.h"

class sc_window;
class sc_global_unit;
class sc_global_build;
class sc_global_game;
class sc_global_input;
class sc_global_player;
class sc_dialog;         // the dialogue engine
class sc_body_screen;    // the 3D unit preview
class gwn_shop_objects;  // the equipment shop's category menu

/// One entry of the window table.
class ClassGWSit {
public:
    engine::Handle<engine::GameObject> window;  // the window's root; empty until first created
    ResourcesTransform window_ui;               // its template
    int time = 0;                               // engine time scale while it is open
    bool _camera = false;                       // map camera shown while it is open
    bool empty_camera = false;
    bool input = false;  // map input panel shown
    bool pause = true;   // carried in the table only
    bool camera_controll = false;
    bool fon_windows = false;  // background panel shown

    bool Empty() const { return !window && !window_ui.Has(); }

    template <class V>
    void fields(V& v) {
        v("window", window)("window_ui", window_ui)("time", time)("_camera", _camera)("empty_camera",
                                                                                       empty_camera);
        v("input", input)("pause", pause)("camera_controll", camera_controll)("fon_windows", fon_windows);
    }
};

/// The part of the screen in which map touches count.
class ClassGWNTouchLimit {
public:
    bool activate = false;
    engine::Vec2 x{0, 0};
    engine::Vec2 y{0, 0};

    template <class V>
    void fields(V& v) {
        v("activate", activate)("x", x)("y", y);
    }
};

/// One entry of the background window table.
class ClassFGWN {
public:
    engine::Handle<engine::GameObject> window;
    ResourcesTransform window_ui;
    bool camera_controll = false;  // the map camera follows touches while it is shown
    ClassGWNTouchLimit touch_limit;

    template <class V>
    void fields(V& v) {
        v("window", window)("window_ui", window_ui)("camera_controll", camera_controll)("touch_limit",
                                                                                         touch_limit);
    }
};

/// Who the letter window (25) is about.
class ClassMail {
public:
    int clan = 0;
    engine::Handle<sc_global_unit> unit;

    template <class V>
    void fields(V& v) {
        v("clan", clan)("unit", unit);
    }
};

/// What the tribute demand window (66) shows: the weekly amount, the percentage and
/// the demanding clan.
class ClassTributeAply {
public:
    int money = 0;
    int tribute = 0;
    int clan = -1;
};

/// Which soldiers the recruiting window lists.
enum class EnumGwnTypeUnits : int {
    squad = 0,
    squad_other = 1,
    volunteers = 2,
    tavern = 3,
    prisoners = 4,
};

class global_windows : public WindowHost {
public:
    std::vector<ClassGWSit> window;       // indexed by EnumGWN
    std::vector<ClassFGWN> window_fon;    // indexed by EnumGWindowFon
    ResourcesTextures res_icons_profit;
    std::array<engine::Sprite, 2> icons_but_king;  // [1] while the player is king
    engine::Handle<engine::Image> button_king_ui;
    engine::Handle<engine::Image> img_difficulty;
    engine::Handle<engine::GameObject> input;
    engine::Handle<engine::GameObject> camera_transform;
    engine::Handle<engine::GameObject> help_simple;
    engine::Handle<engine::GameObject> canvas;
    engine::Handle<engine::GameObject> empty_camera;
    engine::Handle<engine::GameObject> fon_windows;
    bool select_list_0 = false;
    bool select_list_1 = false;
    bool player_hit_unit = false;  // the player's army was the one that arrived
    bool apply = false;            // the question window's OK was pressed
    bool shop_sale = false;        // the inventory menu came from a market: its sections sell
    bool back = false;             // the dialogue window goes Back when it closes, else closes all
    bool help = false;             // the small help panel is shown
    int list_index_0 = 0;
    int list_index_1 = 0;
    int back_level = -1;   // the window the question window opens after OK; -1 none
    int apply_index = 0;   // what the question window's OK does; 0 nothing
    ClassInventoryItem apply_item;  // the item the removal question (apply_index 2) asks about
    int help_index = 0;    // text of gwn_help shown by windows 9 and 12
    int help_simple_index = 0;
    int mail_index = 0;
    int clan_0 = 0, clan_1 = 0;  // the war window: the two clans,
    int war_index = 0;           // 0 declares war, 1 makes peace
    int unit_price = 0;
    int body_screen_interior = 0;  // 0 on the map, 1 inside a town
    int buisnese_index = 0;
    int war_reason = 0;  // the reason shown when war_reason_text is empty
    int shop_product_type = 0;
    EnumGwnTypeUnits type_units = EnumGwnTypeUnits::squad;
    EnumGWindowFon current_window_fon = EnumGWindowFon::none;
    int inventory_index = 0;
    int inventory_max = 0;
    int select_list_index = 0;  // the slot of the last list report
    int create_solder_type = 0;
    int town_loss_clan = 0;
    std::string help_text_0, help_text_1;  // words shown before and after the message
    std::string help_simple_text;          // ready text of the small help panel
    std::string war_reason_text;
    int level = 3;       // the battle level of the next scene change
    int window_num = 0;  // the window of the last ActivateWindow
    engine::Handle<sc_global_unit> global_unit_0;  // the two leaders of an encounter
    engine::Handle<sc_global_unit> global_unit_1;
    engine::Handle<sc_global_unit> global_town_loss;  // the captured-town notice
    int global_unit = -1;  // index into sc_info.global_unit of the army the squad windows show
    // For volunteers and the tavern, which pool of the building global_unit names the
    // recruiting window shows (EnumBuildSoldiers); -1 the list kind's own. Read once.
    int global_unit_build_list = -1;
    ClassGlobalTypeUnit menu_skills_unit;
    ClassMail mail;  // the letter window
    std::vector<engine::Handle<sc_global_unit>> unit_0;  // the player's side, or the objects a tap found
    std::vector<engine::Handle<sc_global_unit>> unit_1;  // the other side
    std::vector<engine::Handle<sc_global_unit>> unit_all_0;  // both sides again, kept whole through an automatic battle
    std::vector<engine::Handle<sc_global_unit>> unit_all_1;
    std::vector<ClassGlobalTypeUnit> units_0;
    std::vector<ClassGlobalTypeUnit> units_1;
    std::vector<ClassInventoryItem> sh_objects;
    std::vector<ClassGlobalTypeUnit> deserter;
    std::vector<ClassGlobalTypeUnit> death_soldiers;  // starved soldiers, for their window
    std::vector<ClassInventoryItem> death_horses;
    std::vector<int> history;  // windows to go back to, each once
    engine::Handle<sc_global_game> script_game;
    engine::Handle<sc_global_player> script_player;
    engine::Handle<sc_dialog> script_dialog;
    engine::Handle<sc_body_screen> body_screen;
    engine::Handle<sc_global_input> global_input;
    engine::Handle<gwn_shop_objects> shop_armor;  // no behaviour here depends on it
    engine::Handle<sc_global_build> shop_build;  // the building met; none for an army
    engine::Handle<sc_info> SET_script_info;     // authoring only
    bool rated = false;
    int rate = 0;
    int rate_min = 0;
    int current_icon_difficulty = -1;
    std::string rate_key = "rate1";
    ClassTributeAply tribute_aply;  // the tribute demand window
    EnumDialog dialog = EnumDialog::Нет;  // the kind the last OpenDialog asked for

    /// Records row `row` of the window's list `slot` (0 or 1); another slot only
    /// changes select_list_index.
    void SelectList(int row, int slot) override;
    engine::Handle<global_windows> CampaignWindows() override;
    /// Opens popup window `_num` (`_active` true) or closes every popup (false).
    /// Returns the opened window's sc_window; none for older window scripts, and
    /// none with nothing changed for a number outside the table or an empty entry.
    sc_window* ActivateWindow(bool _active, int _num, bool _history);
    sc_window* OpenWindow(EnumGWN _window, bool _history);
    sc_window* OpenWindow(int _window);
    /// Leaves the current window for the previous one in the history, or closes all.
    void Back();
    void Close();
    /// Instantiates a window template in the popup canvas or the background panel,
    /// filling its parent. None when the template does not load.
    engine::GameObject* CreateWindow(ResourcesTransform& _window, bool _fon_windows);
    /// Pauses or resumes the map and shows the two cameras, leaving the windows alone.
    void SetWindowSettings(bool _pause, int _time, bool _camera, bool _empty_camera);
    /// Shows one background window; none hides them all.
    void OpenWindowFon(EnumGWindowFon _window);
    /// Besieges the met building with the player's army and shows the siege camp.
    void SiegeCamp();
    void SiegeCampFalse();

    /// The small help panel: text `_num` of gwn_help_simple, a ready text, or a text
    /// with up to two symbols replaced.
    void Help(int _num);
    void Help(const std::string& _text);
    void Help(const std::string& _text, const std::string& _r_text_0, const std::string& _r_symbol_0,
              const std::string& _r_text_1, const std::string& _r_symbol_1);
    void HelpClose();
    /// The map HUD's buttons 0 to 9.
    void Button(int _button);
    /// Leaves the map for battle level `_level` through the loading screen.
    void LoadLevel(int _level);
    /// Shows the HUD task marker exactly while the campaign has a task text.
    void CheckTask();
    /// Starts dialogue `dialog` (at its first root that holds, or at root `element`)
    /// with `unit` as the respondent and opens the dialogue window. `back`: closing it
    /// returns to the previous window, else closes all. A kind without a tree opens nothing.
    void OpenDialog(EnumDialog dialog, sc_global_unit& unit, bool back);
    void OpenDialog(EnumDialog dialog, ClassGlobalMapUnit& unit, bool back);
    void OpenDialog(EnumDialog dialog, ClassGlobalUnit& unit, bool back);
    void OpenDialog(EnumDialog dialog, ClassUnit& unit, bool back);
    void OpenDialog(EnumDialog dialog, const ClassGlobalTypeUnit& unit, bool back);
    void OpenDialog(EnumDialog dialog, int element, sc_global_unit& unit, bool back);
    void OpenDialog(EnumDialog dialog, int element, ClassGlobalMapUnit& unit, bool back);
    void OpenDialog(EnumDialog dialog, int element, ClassGlobalUnit& unit, bool back);
    void OpenDialog(EnumDialog dialog, int element, ClassUnit& unit, bool back);
    void OpenDialog(EnumDialog dialog, int element, const ClassGlobalTypeUnit& unit, bool back);
    /// The dialogue panel of window 26, made from its template on first use; none
    /// (one log line) without one.
    sc_dialog* DialogPanel();
    /// Writes a line to the developer log; an authoring command.
    void CommandSetWindows();

    /// Writes the campaign to its slot; the HUD's save button runs it a moment later.
    void QuickSave();

    /// The older map dialogue window's button function `_num`: the page it shows
    /// next, 0 for the button's own page (also for a number it does not know).
    int DialogFunction(int _num);
    /// The older dialogue window's condition `_num`: only 1, while the player's map
    /// army holds no title.
    bool DialogDoubleFunction(int _num);
    /// Opens window 82 without history and previews catalogue item `_object` in it.
    void OpenArmorPreview(int _object);
    /// The summed power of the given map objects.
    static int CalculateUnitsPower(const std::vector<engine::Handle<sc_global_unit>>& units);

    /// Reads the stored rating once the map starts; the countdown to the rate
    /// prompt runs while it is below the catalogue's threshold.
    void LoadRate();
    /// The rate prompt closed: reads the rating again and restarts the countdown
    /// while it is still below the threshold.
    void Rated();
    /// Highest rating the prompt stores (its stars).
    static constexpr int kRateStars = 5;

    void on_start() override;

    void on_update() override;
    static void methods(engine::Methods<global_windows>& m);

    template <class V>
    void fields(V& v) {
        sc_windows::fields(v);
        v("window", window)("window_fon", window_fon)("res_icons_profit", res_icons_profit);
        v("icons_but_king", icons_but_king)("button_king_ui", button_king_ui)("img_difficulty", img_difficulty);
        v("input", input)("camera_transform", camera_transform)("help_simple", help_simple)("canvas", canvas);
        v("empty_camera", empty_camera)("fon_windows", fon_windows)("select_list_0", select_list_0);
        v("select_list_1", select_list_1)("player_hit_unit", player_hit_unit)("apply", apply);
        v("shop_sale", shop_sale)("back", back)("help", help)("list_index_0", list_index_0);
        v("list_index_1", list_index_1)("back_level", back_level)("apply_index", apply_index);
        v("help_index", help_index)("help_simple_index", help_simple_index)("mail_index", mail_index);
        v("clan_0", clan_0)("clan_1", clan_1)("war_index", war_index)("unit_price", unit_price);
        v("body_screen_interior", body_screen_interior)("buisnese_index", buisnese_index);
        v("war_reason", war_reason)("shop_product_type", shop_product_type)("type_units", type_units);
        v("current_window_fon", current_window_fon)("inventory_index", inventory_index);
        v("inventory_max", inventory_max)("select_list_index", select_list_index);
        v("create_solder_type", create_solder_type)("town_loss_clan", town_loss_clan);
        v("help_text_0", help_text_0)("help_text_1", help_text_1)("help_simple_text", help_simple_text);
        v("war_reason_text", war_reason_text)("level", level)("window_num", window_num);
        v("global_unit_0", global_unit_0)("global_unit_1", global_unit_1)("global_town_loss", global_town_loss);
        v("global_unit", global_unit)("menu_skills_unit", menu_skills_unit)("mail", mail);
        v("unit_0", unit_0)("unit_1", unit_1)("unit_all_0", unit_all_0)("unit_all_1", unit_all_1);
        v("units_0", units_0)("units_1", units_1)("sh_objects", sh_objects)("deserter", deserter);
        v("death_soldiers", death_soldiers)("death_horses", death_horses)("history", history);
        v("script_game", script_game)("script_player", script_player)("script_dialog", script_dialog);
        v("body_screen", body_screen)("global_input", global_input)("shop_armor", shop_armor);
        v("shop_build", shop_build)("SET_script_info", SET_script_info)("rated", rated)("rate", rate);
        v("rate_min", rate_min)("current_icon_difficulty", current_icon_difficulty)("rate_key", rate_key);
    }

private:
    std::vector<std::string> failed_templates_;  // each reported once
    engine::GameObject* ShownEntry(int num);
    void ShowObject(const engine::Handle<engine::GameObject>& o, bool shown);
    void RunConfirmation();
    void RateCountdown();
    void OpenHelp(int index);
    // The panel ready for kind `d` with `back` stored; none when the kind has no tree.
    sc_dialog* StartDialog(EnumDialog d, bool back);
    // Shows window 26 unless the dialogue ended while it was being opened.
    void ShowDialog(sc_dialog& panel);
    // One body for the ten openers; `element` below 0 starts at the roots.
    template <class U>
    void OpenDialogWith(EnumDialog d, int element, U& unit, bool back);
    std::vector<int> missing_dialogs_;  // each reported once
};
