// The main menu's controller and window manager: the start of the application
// (frame rate, option defaults, volumes, graphics preset, language, a message left
// by the last scene, bans), the table of menu windows with its history, the
// message line, the values of the next quick or online battle, and the connection
// attempts while the lobby is open.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/assets_holders.h"
#include "data/records.h"
#include "engine/canvas.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/net_protocol.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "widgets/window_host.h"

namespace engine {
struct NetEvent;
}

class gui_drop_down;
class gui_label;
class sc_menu_options;
class sc_window;

/// Editor data of the room to create; never written by code.
enum class EnumGameType : int {
    quick_fight = 0,
    global_fight = 1,
    full_game = 2,
};

class sc_main_menu : public WindowHost {
public:
    /// The menu window index: -1 goes back, 0..19 are screens.
    enum class EnumMenuWindow : int {
        back = -1,
        menu = 0,
        new_game = 1,
        continue_game = 2,
        language = 3,
        options = 4,
        whats_new = 5,
        toturials = 6,
        exit = 7,
        save_slot = 8,
        mods = 9,
        create_game = 10,
        online_ofline = 11,
        online = 12,
        maps = 13,
        game_mods = 14,
        loading = 15,
        shop = 16,
        profile = 17,
        rate_app = 18,
        armor_preview = 19,
    };
    static constexpr int kWindowCount = 20;
    static constexpr int kFrameRate = 120;

    /// What the loading information window shows of the battle about to load.
    class ClassMenuLoadingInfo {
    public:
        int map = 0;
        int mod = 0;  // campaign setting; not shown
        int game_mod = 0;
        int players = 0;
        int players_max = 0;
        int bots = 0;
        int horses = 0;
        int catapults = 0;
        bool bows = false;
        std::vector<int> clan;  // clans of the existing teams, in team order

        template <class V>
        void fields(V& v) {
            v("map", map)("mod", mod)("game_mod", game_mod)("players", players)("players_max", players_max)("bots", bots);
            v("horses", horses)("catapults", catapults)("bows", bows)("clan", clan);
        }
    };

    /// A screen family's activation: true when `window` carries that family's
    /// screen, which it then activated. ActivateWindow runs the families by rank
    /// and stops at the first that answers true.
    using Activation = bool (*)(engine::GameObject& window, sc_main_menu& menu);
    // Ranks of the screen families, in the order a window is asked.
    static constexpr int kRankWindow = 0;  // sc_window
    static constexpr int kRankSaveSlots = 10;
    static constexpr int kRankMods = 20;
    static constexpr int kRankLobby = 30;
    static constexpr int kRankMaps = 40;
    static constexpr int kRankGameMods = 50;
    static constexpr int kRankCreateGame = 60;
    static constexpr int kRankLoading = 70;
    static constexpr int kRankWindowTexts = 80;  // gwn_language_elements
    static constexpr int kRankLanguageElements = 1000;  // gwnui_language_elements
    /// Registers a screen family at `rank` (from a static initialiser of its file).
    static bool AddActivation(int rank, const char* name, Activation activate);

    int list_index = 0;         // the row last reported by a list widget
    int select_list_index = 0;  // the slot of that report
    bool select_list = false;   // a row was reported; the open screen reads it and clears the flag
    engine::Handle<sc_menu_options> script_options;
    float update_version = 1;
    std::string version = "1.0";
    std::string room_name = "Game Name";
    std::string current_map;
    std::string current_room;
    std::string password;
    bool admin = false;
    bool multiplayer = false;
    bool auto_create_game = false;
    bool bows = true;
    EnumMenuWindow window_num = EnumMenuWindow::menu;
    EnumMenuWindow window_old_num = EnumMenuWindow::menu;
    int landscape = 0;
    int weather = 0;
    int max_bots = 8;
    int max_players = 32;
    int max_horses = 2;
    int max_catapults = 2;
    int brannoc_forge = 0;
    int ub_version = 0;
    ClassMenuLoadingInfo loading_info;
    EnumGameType game_type = EnumGameType::quick_fight;
    std::vector<ClassMenuMod> mods;
    std::vector<int> current_clans;
    std::vector<int> ac_map;
    std::vector<int> ac_mod;
    std::vector<engine::Handle<engine::GameObject>> window;        // by EnumMenuWindow; empty until created
    std::vector<engine::Handle<engine::GameObject>> language_gui;  // one per language
    std::vector<ResourcesTransform> window_res;                    // template per window
    std::vector<int> windows_history;
    engine::Handle<gui_label> log_label;
    engine::Handle<gui_drop_down> drop_down_lang;
    engine::Handle<engine::Light> direction_light;
    engine::Handle<engine::GameObject> camera_transform;
    engine::Handle<engine::GameObject> canvas;
    engine::Color color_log_red = engine::Color::red();
    engine::Color color_log_text_red = engine::Color::white();
    engine::Color color_log_green = engine::Color::green();
    engine::Color color_log_text_green = engine::Color::white();
    std::string log;
    float log_timer = 0;
    float ac_timer = 0;
    float connect_timer = 0;
    bool log_enabled = false;
    // Rooms: the listed room waiting for its password in the lobby, the password
    // typed for the room being joined (never a player property), and the minute
    // stamp of the timed-ban test (empty: the local clock; tests set it).
    std::optional<engine::wire::RoomListing> password_room;
    std::string join_password;
    std::function<int()> minute_clock;

    void on_create() override;
    void on_start() override;
    void on_update() override;

    /// Switches to window `_window` (-1: back in the history) and runs `Function(_function)`;
    /// the new window's sc_window, or none. An index outside the table, or a window
    /// with neither object nor template, logs one line and keeps the shown window.
    sc_window* ActivateWindow(int _window, int _function, bool _history);
    sc_window* ActivateWindow(EnumMenuWindow _window, int _function, bool _history) {
        return ActivateWindow(static_cast<int>(_window), _function, _history);
    }
    void Back() override;
    void OpenWindow(int _window);
    /// Starts the quick or online battle set up on the create-game screen: online it
    /// asks the service for the room, offline it leaves the service; the loading
    /// window opens and the map's scene loads 3 s later (online: once in the room).
    void StartGame();
    /// The checks before a battle starts or a room is joined; the first that fails
    /// shows its text in red and gives false. `_room_name` is the room's name:
    /// the create-game field, or the listed room being joined.
    bool Error(bool _create, std::string_view _room_name);
    bool Error(bool _create) { return Error(_create, room_name); }
    /// Joins a listed room: the loading record from its properties, the loading
    /// window, the join and the scene 3 s later. `_password` travels only with the join.
    void Join(const engine::wire::RoomListing& _room, const std::string& _password = {});
    /// Timed call 3 s after StartGame or Join: asks to join `current_room` when set,
    /// then loads `current_map` (online not before the client is in the room).
    void LoadScene();
    /// True while a timed ban is in force; a ban that has run out is cleared.
    bool CheckBanDate();
    /// The profile's name, or empty without a profile.
    std::string PlayerName() const;
    /// The room properties of the battle set up now, in their listed order.
    engine::NetProperties RoomProperties() const;
    /// 1: online play chosen; 2: single play (and off the online service).
    void Function(int _index);
    /// A copy of the template under `canvas`, stretched over it; none when the template is missing.
    engine::GameObject* CreateWindow(ResourcesTransform& _window);
    /// Hides the window shown before, shows the current one and starts its slide-in.
    void AfterActivateWindow();
    void OpenArmorPreview(int _object);
    void CloseArmorPreview();
    /// Shows `_text` on the message line for 5 s, red for errors.
    void Log(const std::string& _text, bool _red);
    void Log(int _text);
    void ErrorLog(int _text);
    void ActivateLanguageGUI();
    /// Sets the language chosen in the drop-down and localises the menu again.
    void SetLanguage(int _language);
    void LoadMainOptions();
    void LoadOptions();
    void Default();
    void SaveMainOptions();
    /// One connection attempt when none runs and the network is reachable.
    void CheckInternet();

    /// Records row `row` of list slot `slot` for the open menu screen.
    void SelectList(int row, int slot) override;

    /// The window object at `_window`, or none.
    engine::GameObject* WindowObject(int _window) const;

    template <class V>
    void fields(V& v) {
        sc_windows::fields(v);
        v("list_index", list_index)("select_list_index", select_list_index)("select_list", select_list);
        v("script_options", script_options)("update_version", update_version)("version", version);
        v("room_name", room_name)("current_map", current_map)("current_room", current_room);
        v("password", password)("admin", admin)("multiplayer", multiplayer)("auto_create_game",
                                                                            auto_create_game);
        v("bows", bows)("window_num", window_num)("window_old_num", window_old_num)("landscape", landscape);
        v("weather", weather)("max_bots", max_bots)("max_players", max_players)("max_horses", max_horses);
        v("max_catapults", max_catapults)("brannoc_forge", brannoc_forge)("ub_version", ub_version);
        v("loading_info", loading_info)("game_type", game_type)("mods", mods)("current_clans", current_clans);
        v("ac_map", ac_map)("ac_mod", ac_mod)("window", window)("language_gui", language_gui);
        v("window_res", window_res)("windows_history", windows_history)("log_label", log_label);
        v("drop_down_lang", drop_down_lang)("direction_light", direction_light);
        v("camera_transform", camera_transform)("canvas", canvas)("color_log_red", color_log_red);
        v("color_log_text_red", color_log_text_red)("color_log_green", color_log_green);
        v("color_log_text_green", color_log_text_green)("log", log)("log_timer", log_timer);
        v("ac_timer", ac_timer)("connect_timer", connect_timer)("log_enabled", log_enabled);
    }

    static void methods(engine::Methods<sc_main_menu>& m);

private:
    void ApplyBans();
    void ReadVolumes();
    void DeveloperKeys();
    void AutoCreate(float dt);
    void AutoCreateGame();
    /// The room service's answer to a creation or join in flight.
    void OnNet(const engine::NetEvent& ev);
    void LoadMap();
    void GiveQuickBattleArmies();
    /// The loading window closes and `_text` of the menu texts shows in red.
    void RoomRefused(engine::wire::Refusal _reason);
    int net_listener_ = 0;
    bool room_wait_ = false;   // a creation or join is in flight
    bool load_due_ = false;    // the 3 s are over; online the scene waits for the room
    void LocaliseAll();
    bool language_read_ = false;  // the drop-down shows the language chosen last
};
