// The battle and town window manager.
#include "battle/scene/windows.h"

#include <algorithm>
#include <cmath>

#include "battle/scene/in_joystick.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/soldier/gui_attack_area.h"
#include "battle/windows/win_button_opt.h"
#include "battle/windows/win_help_aply.h"
#include "campaign/sc_fight_info.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "dialogue/sc_dialog.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "save/sc_info_simple.h"
#include "widgets/gui_button_fire.h"
#include "widgets/gui_canvas_event_buttons.h"
#include "widgets/gui_text.h"
#include "widgets/gwnui_language_elements.h"
#include "widgets/window_table.h"
#include "widgets/window_widgets.h"

// Switches between the windows of a scene and applies the pause state that goes with each.
// ActivateWindow is the centre: HUD presses, dialogues, the button editor and Back go through it,
// and it sets current_window, pauses through sc_game and shows one row of the window table.
// on_start must resolve the handles first, since LoadButtonOpt reads the HUD from script_input.
// Button places and control choices live in the engine settings; LoadButtonOpt applies them, and
// default_but_pos keeps the scene places for DefaultButtonOpt. The help boxes work beside the
// windows and leave current_window alone.
ENGINE_COMPONENT(windows);

namespace {

constexpr int kOldControllQuestion = 14;  // gwn_help_simple
constexpr int kClassicAttack = 1;        // HelpFunction

// What every close applies when the scene's table has no row 0: play goes on.
ClassWindow ResumeRow() {
    ClassWindow row;
    row.pause = false;
    row.time = 1;
    row._camera = true;
    row.camera_controll = true;
    row.input = true;
    return row;
}

// One press of a HUD button, its flag cleared.
bool TakePress(const engine::Handle<gui_convas_button>& h) {
    // Clearing the flag makes one press open one window; left set, it would count again on the
    // next update.
    gui_convas_button* b = h.get();
    if (!b || !b->down_pressed) {
        return false;
    }
    b->down_pressed = false;
    return true;
}

// A handle already set is kept. When no object has the name the handle stays empty, so users must
// test it.
template <class T>
void FindByName(engine::Handle<T>& ref, engine::Engine& e, const char* name) {
    if (!ref) {
        if (engine::GameObject* o = e.find_any(name).get()) {
            ref = engine::handle_of(o->get_component<T>());
        }
    }
}

}  // namespace

// on_start and OpenOldControll pass two of these names to invoke as strings, so a rename has to
// change both places.
void windows::methods(engine::Methods<windows>& m) {
    m.add("OpenButtonOptions", &windows::OpenButtonOptions).add("OpenOldControll", &windows::OpenOldControll);
    m.add("InputFalse", &windows::InputFalse).add("ResetSaveButton", &windows::ResetSaveButton);
    m.add("DefaultButtonOpt", &windows::DefaultButtonOpt).add("Back", &windows::Back);
    m.add("LoadLevel", &windows::LoadLevel).add("HelpFunction", &windows::HelpFunction);
}

void windows::on_create() {
    current_window = EnumWindow::none;
}

void windows::on_start() {
    // The battle builder makes the texts and the campaign data after the scene file,
    // so the scene cannot name them.
    engine::Engine& e = engine();
    FindByName(language, e, "Language");
    FindByName(script_info, e, "Info");
    FindByName(script_info_simple, e, "InfoSimple");
    // Game comes before the HUD lookup, which prefers the HUD that sc_game already holds and
    // searches the scene only without one.
    FindByName(script_game, e, "Game");
    if (!script_input) {
        sc_game* g = script_game.get();
        script_input = g && g->script_input ? g->script_input : engine::handle_of(e.find_object_of_type<sc_input>(true));
    }
    LoadButtonOpt();
    invoke("OpenButtonOptions", 0.5f);
}

void windows::on_update() {
    HudButtons();
    if (help_box_timer > 0) {
        help_box_timer -= Functions::GetDeltaTime();
        if (help_box_timer <= 0) {
            help_box_timer = 0;
            ShowHelpBox(false);
        }
    }
}

void windows::HudButtons() {
    sc_input* hud = script_input.get();
    if (!hud) {
        return;
    }
    // The chain opens at most one window per update. With menu and chat pressed together, menu
    // opens now and chat's flag waits for the next update.
    if (TakePress(hud->ui_but_menu)) {
        ActivateWindow(EnumWindow::menu);
    } else if (TakePress(hud->ui_but_list)) {
        ActivateWindow(EnumWindow::player_list);
    } else if (TakePress(hud->ui_but_chat)) {
        ActivateWindow(EnumWindow::chat);
    }
}

void windows::ActivateWindow(EnumWindow _window) {
    int num = static_cast<int>(_window);
    // The window number is also the row index, so the whole table must be there before a row is
    // picked; a bad number or a short table falls back to row 0.
    if (num < 0 || num >= kBattleWindowCount || window.size() < static_cast<std::size_t>(kBattleWindowCount)) {
        engine::log_once("windows: no window " + std::to_string(num) + " in a table of " +
                         std::to_string(window.size()) + " rows; every window closed");
        num = 0;
        _window = EnumWindow::none;
    }
    // Tested while current_window still names the window being left, so that the button editor is
    // told to stop before another window takes over.
    if (current_window == EnumWindow::button_opt && window.size() > static_cast<std::size_t>(EnumWindow::button_opt)) {
        if (engine::GameObject* o = window[static_cast<std::size_t>(EnumWindow::button_opt)].window.get()) {
            if (win_button_opt* editor = o->get_component<win_button_opt>()) {
                editor->DeActivate();
            }
        }
    }
    current_window = _window;
    // Only an empty table needs ResumeRow; a short one still has its row 0, and num is already 0
    // in both cases.
    const ClassWindow row = window.empty() ? ResumeRow() : window[static_cast<std::size_t>(num)];
    if (sc_game* game = script_game.get()) {
        game->Pause(row.pause, row.time, row._weather, row._camera, row.input, row.camera_controll);
    } else {
        // Without sc_game just the time scale is applied; the row's other settings have no effect.
        engine().set_time_scale(static_cast<float>(row.time));
    }
    window_table::ShowOnly(window, static_cast<std::size_t>(num), true, [this](engine::GameObject& o) { Open(o); });
}

void windows::Open(engine::GameObject& o) {
    if (auto* texts = o.get_component<gwnui_language_elements>()) {
        texts->Activate(language.get());
    }
    window_table::Open(o, language.get(), script_info.get(), script_info_simple.get(), this);
}

void windows::Back() {
    ActivateWindow(EnumWindow::none);
}

void windows::SelectList(int _index) {
    list_index = _index;
    select_list = true;
}

void windows::SelectList(int row, int slot) {
    (void)slot;
    SelectList(row);
}

engine::Handle<windows> windows::BattleWindows() {
    return engine::handle_of(this);
}

void windows::LoadLevel(int _level) {
    Functions::LoadLevel(engine(), _level);
}

void windows::ShowHelpBox(bool shown) {
    if (engine::GameObject* box = help_box.get(); box && box->active_self() != shown) {
        box->set_active(shown);
    }
}

void windows::OpenHelpBox(const std::string& _text) {
    engine::GameObject* box = help_box.get();
    if (!box) {
        engine::log_once("windows: the scene has no help box; \"" + _text + "\" not shown");
        return;
    }
    ShowHelpBox(true);
    engine::GameObject* info = box->find_child("info");
    if (gui_text* t = info ? info->get_component<gui_text>() : nullptr) {
        t->text = _text;
    } else {
        engine::log_once("windows: the help box has no text \"info\"");
    }
    // A new text restarts the countdown, and the timer is set even when the box has no text part,
    // so the box still closes.
    help_box_timer = kHelpBoxSeconds;
}

void windows::OpenHelpBoxAply(const std::string& _text, int _fun) {
    if (win_help_aply* box = help_box_aply.get()) {
        box->Activate(_text, _fun);
    } else {
        engine::log_once("windows: the scene has no yes/no help box");
    }
}

// Switches to the fire button at once and saves the choice. The setting is written even without a
// HUD, so LoadButtonOpt finds it at the next start.
void windows::HelpFunction(int _fun) {
    if (_fun != kClassicAttack) {
        return;
    }
    if (sc_input* hud = script_input.get()) {
        window_kit::Show(hud->but_fire, true);
        window_kit::Show(hud->attack_area, false);
    }
    engine().settings().set_int("but_attack", 1);
}

// One body for the five OpenDialog overloads, which differ just in the type of _unit. build_info
// is handed over before the dialogue loads, and the window opens last; without a panel the current
// window stays as it is.
template <class U>
void windows::StartDialog(EnumDialog _dialog, U& _unit, bool _interior, engine::GameObject* _target) {
    sc_dialog* panel = script_dialog.get();
    if (!panel) {
        engine::log_once("windows: the scene has no dialogue panel; no dialogue opened");
        return;
    }
    sc_game* game = script_game.get();
    if (sc_fight_info* record = game ? game->script_fight_info.get() : nullptr) {
        panel->build_info = record->build_info;
    }
    panel->LoadDialogFULL(_dialog, _unit, _interior, _target);
    ActivateWindow(EnumWindow::dialog);
}

void windows::OpenDialog(EnumDialog _dialog, sc_global_unit& _unit, bool _interior, engine::GameObject* _target) {
    StartDialog(_dialog, _unit, _interior, _target);
}

void windows::OpenDialog(EnumDialog _dialog, ClassGlobalMapUnit& _unit, bool _interior,
                         engine::GameObject* _target) {
    StartDialog(_dialog, _unit, _interior, _target);
}

void windows::OpenDialog(EnumDialog _dialog, ClassGlobalUnit& _unit, bool _interior, engine::GameObject* _target) {
    StartDialog(_dialog, _unit, _interior, _target);
}

void windows::OpenDialog(EnumDialog _dialog, ClassUnit& _unit, bool _interior, engine::GameObject* _target) {
    StartDialog(_dialog, _unit, _interior, _target);
}

void windows::OpenDialog(EnumDialog _dialog, sc_man& _unit, bool _interior, engine::GameObject* _target) {
    StartDialog(_dialog, _unit, _interior, _target);
}

// The first pass records the scene places before the second moves any button, so DefaultButtonOpt
// can go back to them.
void windows::LoadButtonOpt() {
    engine::Settings& s = engine().settings();
    const std::string v = ButtonKey();
    sc_input* hud = script_input.get();
    default_but_pos.clear();
    if (hud) {
        for (const auto& h : hud->opt_button) {
            engine::GameObject* b = h.get();
            engine::Vec3 place{0, 0, 0};
            if (auto* rt = b ? b->get_component<engine::RectTransform>() : nullptr) {
                place = {rt->anchor_min.x, rt->anchor_min.y, 0};
            } else if (b) {
                place = b->transform().local_position();
            }
            // An entry is added for an empty handle too, which keeps index i the same in
            // opt_button and default_but_pos.
            default_but_pos.push_back(place);
        }
        for (const auto& h : hud->opt_button) {
            engine::GameObject* b = h.get();
            // The key with button_ marks that a place was saved. After the prefix from ButtonKey,
            // a button called fire uses button_fire, firepos_x and firepos_y.
            if (!b || !s.has_key(v + "button_" + b->name())) {
                continue;
            }
            float x = s.get_float(v + b->name() + "pos_x");
            float y = s.get_float(v + b->name() + "pos_y");
            // Checked before the clamp, which would let a NaN through.
            if (!std::isfinite(x) || !std::isfinite(y)) {
                engine::log_once("windows: the saved place of button " + b->name() + " is not a number; scene place kept");
                continue;
            }
            if (auto* rt = b->get_component<engine::RectTransform>()) {
                // An anchor outside 0..1 would put the button off the screen for good.
                if (x < 0 || x > 1 || y < 0 || y > 1) {
                    engine::log_once("windows: the saved place of button " + b->name() + " lies off the screen; clamped");
                }
                // An x of 1.2 becomes 1. Both anchors then get the same point, so the button is
                // placed and not stretched.
                x = std::clamp(x, 0.0f, 1.0f);
                y = std::clamp(y, 0.0f, 1.0f);
                rt->anchor_min = rt->anchor_max = {x, y};
            } else {
                b->transform().set_local_position({x, y, 0});
            }
        }
    }
    // The defaults are written before the HUD test, so the settings exist even in a scene without
    // a HUD.
    if (!s.has_key("joystick_static")) {
        s.set_int("joystick_static", 1);
    }
    if (!s.has_key("but_attack")) {
        s.set_int("but_attack", 1);
    }
    if (!hud) {
        return;
    }
    // Only 1 changes the joystick; another value leaves its own statical setting.
    if (s.get_int("joystick_static") == 1) {
        if (in_joystick* j = hud->joystick.get()) {
            j->statical = true;
        }
    }
    const bool fire_button = s.get_int("but_attack") == 1;
    window_kit::Show(hud->but_fire, fire_button);
    window_kit::Show(hud->attack_area, !fire_button);
    // The help is asked for just when the attack area is in use and fire_help is still 0.
    if (!fire_button && s.get_int("fire_help") == 0) {
        if (gui_attack_area* area = hud->attack_area.get()) {
            area->draw_help = true;
        }
    }
}

// Moves the buttons back on the screen but leaves the saved keys, so the next scene start would
// bring the moved places back unless ResetSaveButton ran too.
void windows::DefaultButtonOpt() {
    sc_input* hud = script_input.get();
    if (!hud) {
        return;
    }
    for (std::size_t i = 0; i < hud->opt_button.size() && i < default_but_pos.size(); ++i) {
        engine::GameObject* b = hud->opt_button[i].get();
        if (!b) {
            continue;
        }
        const engine::Vec3 p = default_but_pos[i];
        if (auto* rt = b->get_component<engine::RectTransform>()) {
            rt->anchor_min = rt->anchor_max = {p.x, p.y};
        } else {
            b->transform().set_local_position(p);
        }
    }
}

// Deletes the three keys LoadButtonOpt reads for each button; the buttons on the screen do not
// move.
void windows::ResetSaveButton() {
    sc_input* hud = script_input.get();
    if (!hud) {
        return;
    }
    engine::Settings& s = engine().settings();
    const std::string v = ButtonKey();
    for (const auto& h : hud->opt_button) {
        if (engine::GameObject* b = h.get()) {
            s.delete_key(v + b->name() + "pos_x");
            s.delete_key(v + b->name() + "pos_y");
            s.delete_key(v + "button_" + b->name());
        }
    }
}

void windows::OpenButtonOptions() {
    engine::Settings& s = engine().settings();
    // The key's presence counts and not its value, so the editor opens by itself once.
    if (s.has_key("open_button_opt")) {
        return;
    }
    // Without the editor in the scene the one showing waits for a scene that has it,
    // and no window is marked open that nothing would close.
    const std::size_t editor = static_cast<std::size_t>(EnumWindow::button_opt);
    if (editor >= window.size() || !window[editor].window) {
        return;
    }
    s.set_int("open_button_opt", 1);
    ActivateWindow(EnumWindow::button_opt);
}

void windows::OpenOldControll() {
    // While a window is open the method calls itself again after 1 second, so the question does
    // not open over another window.
    if (current_window != EnumWindow::none) {
        invoke("OpenOldControll", 1);
        return;
    }
    engine::Settings& s = engine().settings();
    if (s.has_key("open_old_controll")) {
        return;
    }
    // Saved before the answer, so the question comes once whatever the player chooses.
    s.set_int("open_old_controll", 1);
    sc_language* l = language.get();
    OpenHelpBoxAply(l ? l->GetText(l->gwn_help_simple, kOldControllQuestion) : std::string(), kClassicAttack);
}

void windows::InputFalse() {
    if (engine::GameObject* o = input.get()) {
        o->set_active(false);
    }
}
