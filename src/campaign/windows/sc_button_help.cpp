// Button hints and the generic button menu.
#include "campaign/windows/sc_button_help.h"

#include <algorithm>

#include "campaign/windows/global_windows.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/settings.h"
#include "widgets/gui_button2.h"

// Marks buttons the player has not used yet and runs a menu whose buttons open other windows. At
// start, sc_button_help lists the buttons without a stored key; updates make them blink until a
// press stores the key and takes the button off the list. Once both lists are empty it disables
// itself. gwn_simple_windows is independent of this: it pairs each button with a window number and
// opens that window on a press.
ENGINE_COMPONENT(sc_button_help);
ENGINE_COMPONENT(gwn_simple_windows);

namespace {

constexpr int kGuiDepthFront = -100;
constexpr int kTextBack = 2;  // menu_button

// Gives null for an index outside the list as well as for an empty handle, so callers need one
// check.
template <class T>
T* At(const std::vector<engine::Handle<T>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)].get() : nullptr;
}

void Erase(std::vector<int>& list, int value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

}  // namespace

// The version comes from scene data: it only ever prefixes our own key names.
std::string sc_button_help::KeyButton(int i) const {
    // Stored keys depend on the version prefix, so a new prefix finds no old keys and shows the
    // hints again. With "a_", button 3 has the key "a_help_button_3".
    return version + "help_button_" + std::to_string(i);
}

// The extra "ui_" keeps the two lists apart, since both count from 0.
std::string sc_button_help::KeyButtonUi(int i) const {
    return version + "help_button_ui_" + std::to_string(i);
}

// The copies run parallel to button: entry i is a second place for the same hint, and a press on
// either ends it.
gui_button2* sc_button_help::Copy(int i) const {
    return At(button_copy1, i);
}

void sc_button_help::on_start() {
    engine::Settings& s = engine().settings();
    for (int i = 0; i < static_cast<int>(button.size()); ++i) {
        // The presence of the key decides, not its value.
        if (!s.has_key(KeyButton(i))) {
            help_button.push_back(i);
        }
        if (gui_button2* b = At(button, i)) {
            // Button and copy get the same index, so ActivateHelps builds the same key from
            // either.
            b->index = i;
        }
        if (gui_button2* c = Copy(i)) {
            c->index = i;
        }
    }
    // Sized like button_ui before the loop, so a colour is found by the button's index even when
    // slots are empty.
    color_button_ui.assign(button_ui.size(), engine::Color::white());
    for (int i = 0; i < static_cast<int>(button_ui.size()); ++i) {
        engine::Button* b = button_ui[static_cast<std::size_t>(i)].get();
        if (!b) {
            continue;
        }
        if (s.has_key(KeyButtonUi(i))) {
            // The slot is emptied, not removed, so later buttons keep the indexes used in their
            // keys.
            button_ui[static_cast<std::size_t>(i)] = {};
            continue;
        }
        // Saved before blinking starts, since blinking overwrites the button's normal colour.
        color_button_ui[static_cast<std::size_t>(i)] = b->colors.normal_color;
        // The listener holds a handle instead of a bare pointer, so a click after this component
        // is gone does nothing.
        b->on_click.add_listener([self = engine::handle_of(this), i] {
            if (sc_button_help* h = self.get()) {
                h->ButtonPressed(i);
            }
        });
        help_button_ui.push_back(i);
    }
}

void sc_button_help::on_update() {
    const float dt = engine().time().delta_time;
    // A frame without elapsed time counts as kStillFrame, so the blinking goes on while time
    // stands still.
    timer += dt > 0 ? dt : kStillFrame;
    if (timer >= kBlinkPhase) {
        for (int i : help_button_ui) {
            if (engine::Button* b = At(button_ui, i)) {
                b->colors.normal_color = draw ? color_select : color_button_ui[static_cast<std::size_t>(i)];
            }
        }
        timer = 0;
        // The phase flips after the colours are set; on_gui reads the same flag to show or hide
        // its texture.
        draw = !draw;
    }
    if (help_button.empty() && help_button_ui.empty()) {
        set_enabled(false);
        return;
    }
    ActivateHelps();
}

void sc_button_help::ActivateHelps() {
    for (auto it = help_button.begin(); it != help_button.end(); ++it) {
        gui_button2* b = At(button, *it);
        gui_button2* c = Copy(*it);
        if ((b && b->down_pressed) || (c && c->down_pressed)) {
            engine().settings().set_int(KeyButton(b ? b->index : c->index), 1);
            help_button.erase(it);
            // Erasing invalidates the iterator, so the loop must end here; at most one hint is
            // cleared per call.
            return;
        }
    }
}

void sc_button_help::ButtonPressed(int _index) {
    engine::Button* b = At(button_ui, _index);
    if (!b) {
        return;
    }
    const auto i = static_cast<std::size_t>(_index);
    engine().settings().set_int(KeyButtonUi(_index), 1);
    if (i < color_button_ui.size()) {
        // The press may come while the highlight colour is on. The colour must be restored before
        // the slot is emptied, because afterwards the button can no longer be reached here.
        b->colors.normal_color = color_button_ui[i];
    }
    button_ui[i] = {};
    Erase(help_button_ui, _index);
}

void sc_button_help::on_gui() {
    if (help_button.empty() || !draw || texture.path.empty()) {
        return;
    }
    engine::Gui& gui = engine().service<engine::Gui>();
    gui.set_depth(kGuiDepthFront);
    for (int i : help_button) {
        gui_button2* b = At(button, i);
        gui_button2* c = Copy(i);
        if (b && b->active_and_enabled()) {
            // The mark goes on the original button if it is active, otherwise on its copy.
            gui.draw_texture(b->rect, texture);
        } else if (c && c->active_and_enabled()) {
            gui.draw_texture(c->rect, texture);
        }
    }
}

// ---- button menu --------------------------------------------------------------------

void gwn_simple_windows::on_update() {
    window_kit::Context c = window_kit::Find(*this);
    if (!c.w || !c.l) {
        return;
    }
    if (button_back) {
        window_kit::SetText(button_back, c.l->GetText(c.l->menu_button, kTextBack));
        if (window_kit::Take(button_back)) {
            c.w->Back();
            // Stops here so that a menu button cannot open a window in the same update.
            return;
        }
    }
    // A missing text table only leaves the captions alone; the buttons still work.
    const bool table_ok = index >= 0 && index < static_cast<int>(c.l->gwn_open_windows.size());
    if (!table_ok) {
        once_.Log("gwn_simple_windows: no button-menu table " + std::to_string(index));
    }
    for (int i = 0; i < static_cast<int>(button.size()); ++i) {
        const engine::Handle<gui_button2>& b = button[static_cast<std::size_t>(i)];
        if (table_ok) {
            window_kit::SetText(b, c.l->GetText(c.l->gwn_open_windows[static_cast<std::size_t>(index)], i));
        }
        if (!window_kit::Take(b)) {
            continue;
        }
        if (i >= static_cast<int>(window.size())) {
            once_.Log("gwn_simple_windows: button " + std::to_string(i) + " has no target");
            continue;
        }
        // Buttons and targets are paired by position: with targets {4, 7, 9}, button 2 opens
        // window 9.
        const int target = window[static_cast<std::size_t>(i)];
        if (target < 0 || target >= static_cast<int>(c.w->window.size())) {
            once_.Log("gwn_simple_windows: button " + std::to_string(i) + " targets window " +
                      std::to_string(target) + " outside the table");
            continue;
        }
        c.w->ActivateWindow(true, target, true);
        // One window change per update; the remaining buttons wait for the next one.
        return;
    }
}
