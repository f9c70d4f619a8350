// What the window scripts of every manager do with their widgets: act on a press
// once, caption, colour, show and switch widgets the layout may have left out.
#pragma once

#include <string>

#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"

namespace window_kit {

/// True once for a press: the flag is cleared so the press is acted on once. A
/// button left out of a window's layout, or switched off, is never pressed.
template <class Button>
bool Take(const engine::Handle<Button>& b) {
    Button* button = b.get();
    if (!button || !button->enabled() || !button->down_pressed) {
        return false;
    }
    button->down_pressed = false;
    return true;
}

/// Sets the text of a button, label or box that the layout has; nothing for one it left out.
template <class Widget>
void SetText(const engine::Handle<Widget>& w, const std::string& text) {
    if (Widget* widget = w.get()) {
        widget->text = text;
    }
}

/// The label's text colour, in the style it draws with.
inline void SetTextColor(const engine::Handle<gui_label>& l, engine::Color c) {
    if (gui_label* label = l.get(); label && label->gui_style) {
        label->gui_style->normal.text_color = {c.r, c.g, c.b, 1};
    }
}

/// Shows or hides a widget's object.
template <class Widget>
void Show(const engine::Handle<Widget>& w, bool shown) {
    if (Widget* widget = w.get(); widget && widget->object().active_self() != shown) {
        widget->object().set_active(shown);
    }
}

/// Switches a button on or off: a switched-off button is neither drawn nor pressed.
inline void Enable(const engine::Handle<gui_button2>& b, bool on) {
    if (gui_button2* button = b.get(); button && button->enabled() != on) {
        if (on) {
            button->set_enabled(true);
        } else {
            button->EnabledFalse();
        }
    }
}

}  // namespace window_kit
