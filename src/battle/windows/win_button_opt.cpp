// The control layout editor: the controls move under the finger and do not act
// while it is open; places and options are stored under the manager's keys.
#include "battle/windows/win_button_opt.h"

#include <string>

#include "battle/scene/in_joystick.h"
#include "battle/scene/sc_input.h"
#include "widgets/gui_attack_area.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/settings.h"
#include "widgets/gui_box.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_button_fire.h"
#include "widgets/gui_canvas_event_buttons.h"
#include "widgets/gui_touch_widgets.h"
#include "widgets/gui_tumbler.h"
#include "widgets/window_widgets.h"

// Lets the player rearrange the HUD controls and choose their options, then puts the HUD back into
// play. Activate stores first-time positions, records which input groups were visible, shows the
// controls and switches their normal behaviour off; DeActivateInput undoes this from the recorded
// flags. While the window runs, on_update applies the joystick and attack choices to the HUD at
// once, but only SaveButton writes the current positions and options to the settings.
ENGINE_COMPONENT(win_button_opt);

namespace {

// menu_options texts of the editor, and game_menu's "Save".
constexpr int kTextReset = 26;
constexpr int kTextStaticJoystick = 27;
constexpr int kTextStaticImpact = 28;
constexpr int kTextInfo = 29;
constexpr int kTextAttackButton = 36;
constexpr int kTextSave = 1;
constexpr int kTextBack = 2;  // menu_button

// Does nothing when the object lacks the component, so one list can hold controls of different
// kinds. set_enabled is called only on a real change.
template <class C>
void EnableComponent(engine::GameObject& o, bool on) {
    if (C* c = o.get_component<C>(); c && c->enabled() != on) {
        c->set_enabled(on);
    }
}

void ShowObject(engine::GameObject* o, bool shown) {
    if (o && o->active_self() != shown) {
        o->set_active(shown);
    }
}

}  // namespace

// Finds the manager through the "Windows" object when the handle is empty and keeps it for later
// calls. The result can still be null, so callers check it.
sc_input* win_button_opt::Hud() {
    windows* w = script_windows.get();
    if (!w) {
        if (engine::GameObject* o = engine().find("Windows").get()) {
            script_windows = engine::handle_of(o->get_component<windows>());
            w = script_windows.get();
        }
    }
    return w ? w->script_input.get() : nullptr;
}

// Controls with a RectTransform are placed by their anchor, others by local position; stored
// numbers are therefore in different units depending on the control.
engine::Vec2 win_button_opt::Place(const engine::GameObject& control) {
    if (const engine::RectTransform* rt = control.get_component<engine::RectTransform>()) {
        return rt->anchor_min;
    }
    const engine::Vec3 p = control.transform().local_position();
    return {p.x, p.y};
}

// The key is the manager's prefix, the control's name and the axis: prefix "0" and a control named
// "Fire" give "0Firepos_x". Renaming a control therefore loses its stored place.
void win_button_opt::Store(const engine::GameObject& control) {
    engine::Settings& s = engine().settings();
    const std::string v = script_windows ? script_windows->ButtonKey() : "0";
    const engine::Vec2 p = Place(control);
    s.set_float(v + control.name() + "pos_x", p.x);
    s.set_float(v + control.name() + "pos_y", p.y);
}

void win_button_opt::on_start() {
    sc_language* l = nullptr;
    if (engine::GameObject* o = engine().find("Language").get()) {
        l = o->get_component<sc_language>();
    }
    // Without the language object the captions stay as they are.
    if (!l) {
        return;
    }
    window_kit::SetText(info, l->GetText(l->menu_options, kTextInfo));
    window_kit::SetText(but_default, l->GetText(l->menu_options, kTextReset));
    window_kit::SetText(tumbler_fire, l->GetText(l->menu_options, kTextStaticImpact));
    window_kit::SetText(tumbler_joystick, l->GetText(l->menu_options, kTextStaticJoystick));
    window_kit::SetText(tumbler_attack, l->GetText(l->menu_options, kTextAttackButton));
    window_kit::SetText(but_save, l->GetText(l->game_menu, kTextSave));
    window_kit::SetText(but_back, l->GetText(l->menu_button, kTextBack));
}

// The order matters: places are stored before anything can be dragged, and visibility is recorded
// before the groups are forced on. Calling this again while open would record the forced state,
// and closing would then restore that instead.
void win_button_opt::Activate() {
    editing = true;
    StartSaveButton();
    ActivateInput();
    DeactivateElements(false);
    sc_input* hud = Hud();
    if (gui_tumbler* t = tumbler_joystick.get()) {
        const in_joystick* j = hud ? hud->joystick.get() : nullptr;
        t->pressed = j && j->statical;
    }
    // The tumblers are set from the HUD itself; this one is pressed when the fire button is the
    // one shown.
    if (gui_tumbler* t = tumbler_attack.get()) {
        const gui_button_fire* f = hud ? hud->but_fire.get() : nullptr;
        t->pressed = f && f->object().active_self();
    }
}

void win_button_opt::DeActivate() {
    editing = false;
    DeActivateInput();
}

// Stores a control's place once per key prefix. The "button_" marker shows that it has been done,
// so later openings do not overwrite places the player saved.
void win_button_opt::StartSaveButton() {
    sc_input* hud = Hud();
    if (!hud) {
        return;
    }
    engine::Settings& s = engine().settings();
    const std::string v = script_windows ? script_windows->ButtonKey() : "0";
    for (const engine::Handle<engine::GameObject>& h : hud->opt_button) {
        const engine::GameObject* control = h.get();
        if (!control || s.has_key(v + "button_" + control->name())) {
            continue;
        }
        Store(*control);
        s.set_int(v + "button_" + control->name(), 1);
    }
}

// Positions need the HUD, but the three options are written even without it.
void win_button_opt::SaveButton() {
    if (sc_input* hud = Hud()) {
        for (const engine::Handle<engine::GameObject>& h : hud->opt_button) {
            if (const engine::GameObject* control = h.get()) {
                Store(*control);
            }
        }
    }
    engine::Settings& s = engine().settings();
    // A missing tumbler is stored as 0. Unlike the positions, these keys have no prefix, so the
    // options are shared by all layouts.
    const auto on = [](const engine::Handle<gui_tumbler>& t) { return t && t->pressed ? 1 : 0; };
    s.set_int("fire_static", on(tumbler_fire));
    s.set_int("joystick_static", on(tumbler_joystick));
    s.set_int("but_attack", on(tumbler_attack));
}

void win_button_opt::ActivateInput() {
    sc_input* hud = Hud();
    if (!hud) {
        return;
    }
    // Must be read before the ShowObject calls below, which change these very states.
    activate_input_man = hud->input_man && hud->input_man->active_self();
    activate_input_spectator = hud->input_spectator && hud->input_spectator->active_self();
    activate_input_horse = hud->input_horse && hud->input_horse->active_self();
    ShowObject(hud->input_man.get(), true);
    ShowObject(hud->input_horse.get(), true);
    ShowObject(hud->input_spectator.get(), false);
    window_kit::Show(hud->ui_but_dismount, true);
    ActivateButtonComponents(true);
}

// Reads the recorded flags, so it relies on ActivateInput having run first. Controls get their
// normal components back and lose the mover here.
void win_button_opt::DeActivateInput() {
    sc_input* hud = Hud();
    if (!hud) {
        return;
    }
    ShowObject(hud->input_man.get(), activate_input_man);
    ShowObject(hud->input_spectator.get(), activate_input_spectator);
    ShowObject(hud->input_horse.get(), activate_input_horse);
    window_kit::Show(hud->ui_but_dismount, false);
    ActivateButtonComponents(false);
    DeactivateElements(true);
    // The help is drawn again only if the attack area is visible and "fire_help" reads 0.
    if (gui_attack_area* area = hud->attack_area.get()) {
        area->draw_help = area->object().active_self() && engine().settings().get_int("fire_help") == 0;
    }
}

// Dragging and acting are kept opposite: true enables the mover and disables the components that
// respond to play, false does the reverse. A control with both active would act while being moved.
void win_button_opt::ActivateButtonComponents(bool _activate) {
    sc_input* hud = Hud();
    if (!hud) {
        return;
    }
    for (const engine::Handle<engine::GameObject>& h : hud->opt_button) {
        engine::GameObject* control = h.get();
        if (!control) {
            continue;
        }
        EnableComponent<gui_move_button>(*control, _activate);
        EnableComponent<engine::Button>(*control, !_activate);
        EnableComponent<gui_convas_button>(*control, !_activate);
        EnableComponent<gui_attack_area>(*control, !_activate);
        EnableComponent<gui_button_fire>(*control, !_activate);
    }
}

// Takes the state to set, so false switches things off. It also covers the joystick, which
// ActivateButtonComponents does not handle by type.
void win_button_opt::DeactivateElements(bool _activate) {
    for (const engine::Handle<engine::GameObject>& h : deactivate_elements) {
        ShowObject(h.get(), _activate);
    }
    for (const engine::Handle<engine::Button>& b : deactivate_buttons) {
        if (engine::Button* button = b.get(); button && button->enabled() != _activate) {
            button->set_enabled(_activate);
        }
    }
    if (sc_input* hud = Hud()) {
        if (gui_button_fire* f = hud->but_fire.get(); f && f->enabled() != _activate) {
            f->set_enabled(_activate);
        }
        if (in_joystick* j = hud->joystick.get(); j && j->enabled() != _activate) {
            j->set_enabled(_activate);
        }
    }
}

void win_button_opt::on_update() {
    windows* w = script_windows.get();
    // Back restores the HUD even without a manager and returns at once, so other presses are not
    // handled in this update. Unsaved positions are not written.
    if (window_kit::Take(but_back)) {
        DeActivateInput();
        if (w) {
            w->ActivateWindow(EnumWindow::none);
        }
        return;
    }
    // Reset is handled before Save, so if both arrive in one update, Save stores the places as
    // they stand after the reset call.
    if (window_kit::Take(but_default) && w) {
        w->DefaultButtonOpt();
    }
    if (window_kit::Take(but_save)) {
        SaveButton();
    }
    window_kit::Take(tumbler_fire);  // stored only by Save
    sc_input* hud = Hud();
    if (gui_tumbler* t = tumbler_joystick.get(); t && window_kit::Take(tumbler_joystick)) {
        if (in_joystick* j = hud ? hud->joystick.get() : nullptr) {
            j->statical = t->pressed;
        }
    }
    // The fire button and the attack area replace each other: pressed shows the button and hides
    // the area, released does the opposite.
    if (gui_tumbler* t = tumbler_attack.get(); t && window_kit::Take(tumbler_attack) && hud) {
        window_kit::Show(hud->but_fire, t->pressed);
        window_kit::Show(hud->attack_area, !t->pressed);
    }
}
