// The main menu's controller: start-up, the window table with its history, the
// message line, the battle values and the lobby's connection attempts.
#include "menu/sc_main_menu.h"

#include <algorithm>
#include <string>

#include "data/function_rect_transform_params.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "data/settings_keys.h"
#include "engine/audio.h"
#include "engine/developer.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/net.h"
#include "engine/platform_services.h"
#include "menu/sc_menu_controll.h"
#include "menu/sc_menu_options.h"
#include "save/save_file.h"
#include "save/sc_info_simple.h"
#include "widgets/gui_button_animation.h"
#include "widgets/gui_drop_down.h"
#include "widgets/gui_label.h"
#include "widgets/gwnui_language_elements.h"
#include "widgets/sc_window.h"

ENGINE_COMPONENT(sc_main_menu);

namespace {

namespace k = settings_keys;

constexpr float kLogSeconds = 5;
constexpr float kConnectSeconds = 1;
constexpr float kPreviewLight = 2.5f;
constexpr float kMenuLight = 1.6f;
constexpr int kRoomNumbers = 10000;

struct ActivationEntry {
    int rank;
    const char* name;
    sc_main_menu::Activation activate;
};

// The list lives inside the function so that it exists at the first call. Entries are added while
// static objects are being initialised, in no fixed order between source files; a plain global
// might not be constructed yet.
std::vector<ActivationEntry>& activations() {
    static std::vector<ActivationEntry> list;
    return list;
}

// The two families this controller knows itself; the menu's screens add theirs.
const bool kWindowFamilies = [] {
    sc_main_menu::AddActivation(
        sc_main_menu::kRankWindow, "sc_window", [](engine::GameObject& w, sc_main_menu& menu) {
            // Returning false means "not my kind of window" and lets ActivateWindow try the next
            // entry; returning true ends its search.
            sc_window* window = w.get_component<sc_window>();
            if (!window) {
                return false;
            }
            window->Activate(menu.language.get(), nullptr, menu.script_info_simple.get(), &menu);
            return true;
        });
    sc_main_menu::AddActivation(sc_main_menu::kRankLanguageElements, "gwnui_language_elements",
                                [](engine::GameObject& w, sc_main_menu& menu) {
                                    auto* texts = w.get_component<gwnui_language_elements>();
                                    if (!texts) {
                                        return false;
                                    }
                                    texts->Activate(menu.language.get());
                                    return true;
                                });
    return true;
}();

template <class T>
T* FindByName(engine::Engine& e, const char* name) {
    engine::GameObject* o = e.find_any(name).get();
    return o ? o->get_component<T>() : nullptr;
}

}  // namespace

// Keeps the list in ascending rank, which is the order ActivateWindow tries it in. upper_bound
// puts a new entry behind those of equal rank: with ranks 10, 20, 30, another 20 lands between 20
// and 30. The constant true lets a static variable's initialiser make the call.
bool sc_main_menu::AddActivation(int rank, const char* name, Activation activate) {
    auto& list = activations();
    const auto at = std::upper_bound(list.begin(), list.end(), rank,
                                     [](int r, const ActivationEntry& e) { return r < e.rank; });
    list.insert(at, {rank, name, activate});
    return true;
}

void sc_main_menu::methods(engine::Methods<sc_main_menu>& m) {
    m.add("OpenWindow", &sc_main_menu::OpenWindow);
    m.add("Back", &sc_main_menu::Back);
    m.add("StartGame", &sc_main_menu::StartGame);
    m.add("Function", &sc_main_menu::Function);
    m.add("AfterActivateWindow", &sc_main_menu::AfterActivateWindow);
    m.add("OpenArmorPreview", &sc_main_menu::OpenArmorPreview);
    m.add("CloseArmorPreview", &sc_main_menu::CloseArmorPreview);
    // Log is overloaded, so the cast picks the version that takes a text number; without it the
    // compiler could not choose.
    m.add("Log", static_cast<void (sc_main_menu::*)(int)>(&sc_main_menu::Log));
    m.add("ErrorLog", &sc_main_menu::ErrorLog);
    m.add("ActivateLanguageGUI", &sc_main_menu::ActivateLanguageGUI);
    m.add("SetLanguage", &sc_main_menu::SetLanguage);
    m.add("SaveMainOptions", &sc_main_menu::SaveMainOptions);
    m.add("CheckInternet", &sc_main_menu::CheckInternet);
    m.add("LoadScene", &sc_main_menu::LoadScene);
}

// ---- start ------------------------------------------------------------------------------

void sc_main_menu::on_create() {
    engine().set_target_frame_rate(kFrameRate);
    // References set in the scene win; the lookup by name fills only empty ones. Both may still be
    // empty afterwards, so later code tests them before use.
    if (!language) {
        language = engine::handle_of(FindByName<sc_language>(engine(), "Language"));
    }
    if (!script_info_simple) {
        script_info_simple = engine::handle_of(FindByName<sc_info_simple>(engine(), "InfoSimple"));
    }
}

// Settings are loaded before anything uses them. A message left in the settings under kMenuLog is
// shown in red and its key deleted, so it appears once and not at the next start. ApplyBans comes
// after that because it may switch this object off.
void sc_main_menu::on_start() {
    LoadMainOptions();
    LoadOptions();
    ActivateLanguageGUI();
    engine::Settings& s = engine().settings();
    if (s.has_key(k::kMenuLog)) {
        Log(s.get_string(k::kMenuLog), true);
        s.delete_key(k::kMenuLog);
    }
    ApplyBans();
    // The callback captures this object, so its handle is passed along with it as the listener's
    // owner.
    net_listener_ = engine().service<engine::NetClient>().listen([this](const engine::NetEvent& ev) { OnNet(ev); },
                                                                 engine::handle_of(static_cast<Component*>(this)));
}

void sc_main_menu::LoadMainOptions() {
    room_name = "Game Name " + std::to_string(engine().random().range(0, kRoomNumbers));
    const engine::Settings& s = engine().settings();
    // Copies a stored number into a field. A missing key or a negative value leaves the field as
    // it was: with 8 in the field and -3 stored, 8 stays and a line is logged. Large values are
    // not limited here.
    const auto read = [&](const char* key, int& field) {
        if (!s.has_key(key)) {
            return;
        }
        const int value = s.get_int(key);
        if (value < 0) {
            engine::log("sc_main_menu.LoadMainOptions: setting \"" + std::string(key) +
                        "\" = " + std::to_string(value) + " is negative; " + std::to_string(field) + " kept");
            return;
        }
        field = value;
    };
    read(k::kWeather, weather);
    read(k::kLandscape, landscape);
    read(k::kMaxPlayers, max_players);
    read(k::kMaxBots, max_bots);
    read(k::kMaxHorses, max_horses);
    read(k::kMaxCatapults, max_catapults);
    if (s.has_key(k::kBows)) {
        const std::string text = s.get_string(k::kBows);
        // The setting is text and must match the spelling SaveMainOptions writes, capital letter
        // included. Anything else, "true" or "1" for example, counts as allowed.
        if (text == "True" || text == "False") {
            bows = text == "True";
        } else {
            engine::log("sc_main_menu.LoadMainOptions: setting \"bows\" = \"" + text +
                        "\" is no boolean; ranged units allowed");
            bows = true;
        }
    }
    auto_create_game = s.get_int(k::kAutoCreateGame) == 1;
}

// Writes a default only where a key is missing, so it can run at each start without undoing the
// player's choices.
void sc_main_menu::Default() {
    engine::Settings& s = engine().settings();
    for (int n = 0; n < k::kSlotCount; ++n) {
        const std::string name = SlotKey(n, k::kSlotPlayerName);
        if (!s.has_key(name)) {
            s.set_string(name, k::kDefaultPlayerName);
        }
        if (const std::string clan = SlotKey(n, k::kSlotClanName); !s.has_key(clan)) {
            s.set_string(clan, k::kDefaultClanName);
        }
        if (const std::string difficulty = SlotKey(n, k::kSlotDifficulty); !s.has_key(difficulty)) {
            s.set_int(difficulty, k::kDefaultDifficulty);
        }
        const std::string save_name = SlotKey(n, k::kSlotSaveName);
        // A slot marked as holding a save but lacking a save name gets the player name. That name
        // was filled in above if it was missing, so this step has to come after it. Slots without
        // a save stay unnamed.
        if (!s.has_key(save_name) && s.get_int(SlotKey(n, k::kSlotSave)) == 1) {
            s.set_string(save_name, s.get_string(name));
        }
    }
    if (!s.has_key(k::kGraphics)) {
        if (sc_menu_options* options = script_options.get()) {
            options->SetGraphics(k::kDefaultGraphics);
        } else {
            engine::log("sc_main_menu.Default: no options screen; no graphics preset applied");
        }
    }
    for (const k::IntDefault& d : k::kStartDefaults) {
        if (!s.has_key(d.key)) {
            s.set_int(d.key, d.value);
        }
    }
}

// Default runs first so that the reads below find the keys it fills. The rest brings the language
// list, the volumes, the graphics preset and the water mode in line with the settings.
void sc_main_menu::LoadOptions() {
    Default();
    if (gui_drop_down* drop = drop_down_lang.get()) {
        drop->names.clear();
        drop->colors.clear();
        // The name list also holds a language without text tables; only those with tables are offered.
        if (sc_language* lang = language.get()) {
            const auto& names = lang->menu_language.language;
            const std::vector<std::string>* list = names.empty() ? nullptr : &names[0].text;
            // The loop runs to kLanguageCount, not to the length of the list, so the row number
            // equals the language number that SetLanguage expects. A language with no name in the
            // list shows its number instead.
            for (int i = 0; i < sc_language::kLanguageCount; ++i) {
                drop->names.push_back(list && i < static_cast<int>(list->size()) ? (*list)[i]
                                                                                 : std::to_string(i));
            }
            // Starting on the current language keeps on_update from seeing a change that the
            // player did not make.
            drop->select_index = lang->language;
        }
    }
    ReadVolumes();

    engine::Settings& s = engine().settings();
    sc_menu_options* options = script_options.get();
    // Without presets there is nothing to index, and the water setting below is left alone too,
    // since it may need a value from the preset.
    if (!options || options->quality.empty()) {
        engine::log("sc_main_menu.LoadOptions: no graphics presets; the quality level stays");
        return;
    }
    const int stored = s.get_int(k::kGraphics);
    // The corrected number is stored as well, so the setting and the applied preset agree and the
    // log line does not return at the next start.
    const int g = options->ClampPreset(stored);
    if (g != stored) {
        engine::log("sc_main_menu.LoadOptions: setting \"graphics\" = " + std::to_string(stored) +
                    " names no preset; preset " + std::to_string(g) + " used");
        s.set_int(k::kGraphics, g);
    }
    const ClassQuality& preset = options->quality[static_cast<std::size_t>(g)];
    engine().service<engine::RenderSystem>().settings.quality_level = preset.quality;
    if (sc_menu_controll* backdrop = options->menu_controll.get()) {
        backdrop->SetQuality(preset);
    }
    // A number from kWaterModes upwards is replaced by the water quality of the chosen preset, a
    // negative one by 0. Values between are the player's choice and stay.
    const int water = s.get_int(k::kWaterQuality);
    if (water >= k::kWaterModes) {
        s.set_int(k::kWaterQuality, preset.water_quality);
    } else if (water < 0) {
        engine::log("sc_main_menu.LoadOptions: setting \"water_quality\" = " + std::to_string(water) +
                    " names no water mode; 0 used");
        s.set_int(k::kWaterQuality, 0);
    }
}

void sc_main_menu::ReadVolumes() {
    const engine::Settings& s = engine().settings();
    // Turns a stored percentage into a factor from 0 to 1: 80 gives 0.8, and 150 is clamped to 100
    // and gives 1. The setting itself is not corrected, so the log line comes back at each read.
    const auto percent = [&](const char* key) {
        const int v = s.get_int(key);
        if (v < 0 || v > k::kVolumeMax) {
            engine::log("sc_main_menu: setting \"" + std::string(key) + "\" = " + std::to_string(v) +
                        " is outside 0..100; clamped");
        }
        return static_cast<float>(std::clamp(v, 0, k::kVolumeMax)) * 0.01f;
    };
    engine().service<engine::Audio>().set_master_volume(percent(k::kVolume));
    // The music source is looked up on the root of this object's hierarchy; when there is none,
    // only the master volume changes.
    if (auto* music = object().root().get_component<engine::AudioSource>()) {
        music->volume = percent(k::kMusicVolume);
    }
}

// Lifts temporary bans once for each value of ub_version: the marker key carries that number, so
// raising it makes the lift run again. The permanent ban, from the profile or from the settings,
// is not lifted and ends in the menu switching itself off.
void sc_main_menu::ApplyBans() {
    engine::Settings& s = engine().settings();
    sc_info_simple* info = script_info_simple.get();
    const bool banned = (info && info->prifile_info.ban_forever) || s.get_int(k::kBan) == 1;
    const std::string marker = k::kUnbanPrefix + std::to_string(ub_version);
    if (info) {
        ClassPrifileInfo& p = info->prifile_info;
        if ((p.ban || p.ban_min != 0 || p.ban_count > 0) && !s.has_key(marker)) {
            p.ban = false;
            p.ban_count = 0;
            p.ban_min = 0;
            p.ban_time = 0;
            if (!info->SaveProfile()) {
                engine::log("sc_main_menu: the lifted bans could not be written to the profile");
            }
        }
    } else {
        engine::log("sc_main_menu: no profile (\"InfoSimple\"); bans not read");
    }
    // The marker is written even when there was no ban to lift. A ban given later, while
    // ub_version is the same, therefore stays in force.
    s.set_int(marker, 1);
    if (banned) {
        // The menu stops for good in this scene; the temporary bans above are lifted all the same.
        object().set_active(false);
    }
}

// ---- windows ----------------------------------------------------------------------------

void sc_main_menu::SelectList(int row, int slot) {
    list_index = row;
    select_list_index = slot;
    select_list = true;
}

// Null stands for a number outside the table, an empty entry and an object that is gone, so
// callers need a single test.
engine::GameObject* sc_main_menu::WindowObject(int _window) const {
    if (_window < 0 || _window >= static_cast<int>(window.size())) {
        return nullptr;
    }
    return window[static_cast<std::size_t>(_window)].get();
}

engine::GameObject* sc_main_menu::CreateWindow(ResourcesTransform& _window) {
    engine::TemplateAsset* asset = _window.LoadAsync().get();
    engine::GameObject* created = asset ? asset->instantiate(canvas.get()) : nullptr;
    if (!created) {
        engine::log("sc_main_menu.CreateWindow: no window template \"" + _window.path + "\"");
        return nullptr;
    }
    if (auto* rt = created->get_component<engine::RectTransform>()) {
        // Anchors in opposite corners with all four margins at 0 stretch the window over the whole
        // canvas, whatever its size.
        rt->anchor_min = {0, 0};
        rt->anchor_max = {1, 1};
        FunctionRectTransformParams::SetLeft(*rt, 0);
        FunctionRectTransformParams::SetRight(*rt, 0);
        FunctionRectTransformParams::SetTop(*rt, 0);
        FunctionRectTransformParams::SetBottom(*rt, 0);
    }
    created->transform().set_local_scale({1, 1, 1});
    return created;
}

// Swaps the shown window for another, where -1 means one step back. Numbers outside the table are
// refused before anything changes. The result is also null when the opened window has no
// sc_window, so null does not prove that nothing was opened.
sc_window* sc_main_menu::ActivateWindow(int _window, int _function, bool _history) {
    if (_window < -1 || _window >= kWindowCount) {
        engine::log("sc_main_menu.ActivateWindow: no menu window " + std::to_string(_window) +
                    "; the shown window stays");
        return nullptr;
    }
    // The window is built on first use, before the current one is hidden, so a missing template
    // leaves the player with the window already shown. Going back skips this: the target is not
    // known yet, and a window enters the history only after it had an object.
    if (_window >= 0 && !WindowObject(_window)) {
        const bool has_template = _window < static_cast<int>(window_res.size()) &&
                                  window_res[static_cast<std::size_t>(_window)].Has();
        engine::GameObject* created =
            has_template ? CreateWindow(window_res[static_cast<std::size_t>(_window)]) : nullptr;
        if (!created) {
            engine::log("sc_main_menu.ActivateWindow: menu window " + std::to_string(_window) +
                        " has neither an object nor a template; the shown window stays");
            return nullptr;
        }
        // The table grows just far enough for this number; entries added in between are empty
        // handles, which WindowObject reports as null.
        if (window.size() <= static_cast<std::size_t>(_window)) {
            window.resize(static_cast<std::size_t>(_window) + 1);
        }
        created->set_active(false);  // shown below, after its activation
        window[static_cast<std::size_t>(_window)] = created->handle();
    }

    // Hiding comes before opening. When the same window is opened again, it is switched off here,
    // activated anew and switched on below, so it ends up visible.
    if (engine::GameObject* shown = WindowObject(static_cast<int>(window_num))) {
        shown->set_active(false);
    }
    window_old_num = window_num;
    int next = _window;
    if (_window == -1) {
        // The last history entry is the current window, so a step back needs two. After opening 3
        // and then 5 the history is 3, 5: the first step drops 5 and shows 3, the second finds one
        // entry, clears the history and shows window 0. Window 0 itself is not recorded.
        if (windows_history.size() >= 2) {
            windows_history.pop_back();
            next = windows_history.back();
        } else {
            next = 0;
            windows_history.clear();
        }
    } else if (_history && _window != 0) {
        windows_history.push_back(_window);
    }
    window_num = static_cast<EnumMenuWindow>(next);

    engine::GameObject* opened = WindowObject(next);
    if (opened) {
        // The first entry that accepts the window ends the loop, so the rank decides when a window
        // carries several known components. This happens before set_active, so the window is
        // filled in by the time it appears.
        for (const ActivationEntry& e : activations()) {
            if (e.activate(*opened, *this)) {
                break;
            }
        }
        opened->set_active(true);
    } else {
        engine::log("sc_main_menu.ActivateWindow: menu window " + std::to_string(next) +
                    " has no object to show");
    }
    // Runs last, so that an action tied to the opening takes effect with the new window number
    // already in place. It runs even when the target had no object.
    Function(_function);
    return opened ? opened->get_component<sc_window>() : nullptr;
}

void sc_main_menu::Back() {
    // The history flag has no effect here, because ActivateWindow records a window only when the
    // number is not -1.
    ActivateWindow(-1, 0, true);
}

void sc_main_menu::OpenWindow(int _window) {
    ActivateWindow(_window, 0, true);
}

// 1 switches to multiplayer; 2 switches back to single player and drops an open connection. Other
// numbers do nothing, which is why plain openings pass 0.
void sc_main_menu::Function(int _index) {
    if (_index == 1) {
        multiplayer = true;
    } else if (_index == 2) {
        multiplayer = false;
        if (engine::NetClient* net = engine().find_service<engine::NetClient>(); net && net->connected()) {
            net->disconnect();
        }
    }
}

void sc_main_menu::AfterActivateWindow() {
    // The old window is hidden before the current one is shown. If both numbers are the same, the
    // window stays visible; the reverse order would hide it.
    if (engine::GameObject* old = WindowObject(static_cast<int>(window_old_num))) {
        old->set_active(false);
    }
    if (engine::GameObject* shown = WindowObject(static_cast<int>(window_num))) {
        shown->set_active(true);
        if (auto* slide = shown->get_component<gui_button_animation>()) {
            slide->Animate(true);
        }
    }
}

void sc_main_menu::OpenArmorPreview(int _object) {
    if (engine::Light* light = direction_light.get()) {
        light->intensity = kPreviewLight;
    }
    if (engine::GameObject* camera = camera_transform.get()) {
        camera->set_active(false);
    }
    // The preview is kept out of the history, and so is the return to the shop in
    // CloseArmorPreview. With the shop as last entry, looking at items and closing them leaves the
    // history unchanged, and Back still leads to the window before the shop.
    sc_window* preview = ActivateWindow(EnumMenuWindow::armor_preview, 0, false);
    // The preview is reached by method name, so this controller need not know its type. An
    // unanswered message is logged like a missing window.
    if (!preview || !preview->object().send_message("OpenPreview", std::vector<engine::Value>{engine::Value(_object)})) {
        engine::log("sc_main_menu.OpenArmorPreview: menu window 19 has no preview; item " + std::to_string(_object) +
                    " not shown");
    }
}

// Undoes OpenArmorPreview step by step: light, camera, then window. The light returns to the fixed
// kMenuLight, not to the value it had before.
void sc_main_menu::CloseArmorPreview() {
    if (engine::Light* light = direction_light.get()) {
        light->intensity = kMenuLight;
    }
    if (engine::GameObject* camera = camera_transform.get()) {
        camera->set_active(true);
    }
    ActivateWindow(EnumMenuWindow::shop, 0, false);
}

// ---- message line, language ---------------------------------------------------------------

void sc_main_menu::Log(const std::string& _text, bool _red) {
    log = _text;
    // Restarting the timer gives a new message its full time even when it replaces one that is
    // still showing.
    log_timer = 0;
    log_enabled = true;
    if (gui_label* label = log_label.get()) {
        label->set_enabled(true);
        label->text = _text;
        label->color = _red ? color_log_red : color_log_green;
        if (label->gui_style) {
            label->gui_style->normal.text_color = _red ? color_log_text_red : color_log_text_green;
        }
    }
}

void sc_main_menu::Log(int _text) {
    // Without a localisation the line is switched on with empty text, and a message shown before
    // is replaced all the same.
    Log(language ? language->GetText(language->menu_window, _text) : std::string(), false);
}

void sc_main_menu::ErrorLog(int _text) {
    Log(language ? language->GetText(language->menu_window, _text) : std::string(), true);
}

void sc_main_menu::ActivateLanguageGUI() {
    const int current = language ? language->language : 0;
    for (std::size_t i = 0; i < language_gui.size(); ++i) {
        if (engine::GameObject* o = language_gui[i].get()) {
            // Exactly the entry whose position equals the language number is active; without a
            // localisation that is entry 0. A language number beyond the list leaves all entries
            // off.
            o->set_active(static_cast<int>(i) == current);
        }
    }
}

void sc_main_menu::LocaliseAll() {
    for (gwnui_language_elements* texts : engine().find_objects_of_type<gwnui_language_elements>(true)) {
        texts->Activate(language.get());
    }
}

void sc_main_menu::SetLanguage(int _language) {
    sc_language* lang = language.get();
    if (!lang) {
        engine::log("sc_main_menu.SetLanguage: no localisation (\"Language\")");
        return;
    }
    lang->SetLanguage(_language);
    if (gui_drop_down* drop = drop_down_lang.get()) {
        // The number is read back from the localisation instead of taken from the argument, so the
        // list shows the language really in use. It also ends the difference on_update looks for,
        // which would otherwise call this again.
        drop->select_index = lang->language;
    }
    ActivateLanguageGUI();
    LocaliseAll();
}

// ---- battle values, connection, frame --------------------------------------------------

void sc_main_menu::SaveMainOptions() {
    // Counterpart of LoadMainOptions for the battle values: the keys and the "True"/"False"
    // spelling must match there. The settings are written even without a profile, with 0 as the
    // game mod; the profile is saved last.
    engine::Settings& s = engine().settings();
    s.set_int(k::kWeather, weather);
    s.set_int(k::kLandscape, landscape);
    s.set_int(k::kMaxPlayers, max_players);
    s.set_int(k::kMaxBots, max_bots);
    s.set_int(k::kMaxHorses, max_horses);
    s.set_int(k::kMaxCatapults, max_catapults);
    s.set_string(k::kBows, bows ? "True" : "False");
    sc_info_simple* info = script_info_simple.get();
    s.set_int(k::kGameMod, info ? static_cast<int>(info->current_game_mod) : 0);
    for (std::size_t i = 0; i < current_clans.size(); ++i) {
        s.set_int(k::kTeamPrefix + std::to_string(i), current_clans[i]);
    }
    s.set_int(k::kMultiplayer, multiplayer ? 1 : 0);
    if (!info) {
        engine::log("sc_main_menu.SaveMainOptions: no profile (\"InfoSimple\") to save");
    } else if (!info->SaveProfile()) {
        engine::log("sc_main_menu.SaveMainOptions: the profile could not be written");
    }
}

void sc_main_menu::CheckInternet() {
    engine::NetClient& net = engine().service<engine::NetClient>();
    // on_update calls this about once a second while the online window is shown, so an attempt
    // still running must not be started over. With no network it returns silently and the next
    // call tries again.
    if (net.connected() || net.connecting()) {
        return;
    }
    if (!engine().service<engine::Platform>().network_reachable()) {
        return;
    }
    net.connect(version);
}

void sc_main_menu::on_update() {
    const float dt = engine().time().delta_time;
    if (log_enabled) {
        log_timer += dt;
        // The message goes in the first frame that passes the limit: with frames of 0.5 seconds
        // the tenth reaches exactly 5 and keeps it, the eleventh reaches 5.5 and clears it.
        if (log_timer > kLogSeconds) {
            log_timer = 0;
            log_enabled = false;
            log.clear();
            if (gui_label* label = log_label.get()) {
                label->set_enabled(false);
            }
        }
    }
    // The timer runs only while this window is shown and keeps its value when the player leaves,
    // so the first attempt after a return may come sooner than a full second.
    if (window_num == EnumMenuWindow::online) {
        connect_timer += dt;
        if (connect_timer > kConnectSeconds) {
            CheckInternet();
            connect_timer = 0;
        }
    }
    if (engine::developer_aids(engine())) {
        DeveloperKeys();
        AutoCreate(dt);
    }
    // The press flag is not cleared here; comparing the selected row with the current language is
    // what stops the change from repeating each frame. Choosing the language already in use does
    // nothing.
    if (gui_drop_down* drop = drop_down_lang.get();
        drop && drop->down_pressed && language && drop->select_index != language->language) {
        SetLanguage(drop->select_index);
    }
}
