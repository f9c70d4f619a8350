// The control layout editor of the battle scenes: the player drags the HUD's
// controls to new places and chooses a static joystick, a static impact button
// and the attack button instead of the swipe area. Places and options live in the
// settings store under the keys the window manager reads at scene start.
#pragma once

#include <vector>

#include "battle/scene/windows.h"
#include "engine/canvas.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "widgets/window_table.h"

class gui_box;
class gui_button2;
class gui_tumbler;

class win_button_opt : public gwn_activate {
public:
    engine::Handle<windows> script_windows;
    engine::Handle<gui_button2> but_back, but_save, but_default;
    engine::Handle<gui_tumbler> tumbler_fire, tumbler_joystick, tumbler_attack;
    engine::Handle<gui_box> info;
    std::vector<engine::Handle<engine::GameObject>> deactivate_elements;  // hidden while editing
    std::vector<engine::Handle<engine::Button>> deactivate_buttons;       // switched off while editing
    bool activate_input_man = false;
    bool activate_input_spectator = false;
    bool activate_input_horse = false;
    bool activate_defence = false;
    bool editing = false;  // between Activate and DeActivate

    int rank() const override { return battle_window_rank::button_opt; }
    void Activate() override;
    /// Leaves the editor: run by the manager before any other window opens over it.
    void DeActivate();
    /// Stores the scene place of every control that has no stored place yet.
    void StartSaveButton();
    /// Stores every control's place and the three options.
    void SaveButton();
    void ActivateInput();
    void DeActivateInput();
    /// Controls move under the finger (true) or act (false).
    void ActivateButtonComponents(bool _activate);
    void DeactivateElements(bool _activate);

    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("script_windows", script_windows)("but_back", but_back)("but_save", but_save)("but_default", but_default);
        v("tumbler_fire", tumbler_fire)("tumbler_joystick", tumbler_joystick)("tumbler_attack", tumbler_attack);
        v("info", info)("deactivate_elements", deactivate_elements)("deactivate_buttons", deactivate_buttons);
        v("activate_input_man", activate_input_man)("activate_input_spectator", activate_input_spectator);
        v("activate_input_horse", activate_input_horse)("activate_defence", activate_defence);
    }

private:
    sc_input* Hud();
    /// The control's place: a canvas element's minimum anchor, else its local position.
    static engine::Vec2 Place(const engine::GameObject& control);
    void Store(const engine::GameObject& control);
};
