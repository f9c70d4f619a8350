// The yes/no help box and the help box by index.
#include "battle/windows/win_help_aply.h"

#include "battle/scene/windows.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "widgets/gui_text.h"
#include "widgets/window_widgets.h"

// Each box switches its own object on in Activate and off again when a button is taken. The
// question box holds a function number from Activate until the yes button passes it to the
// manager, while the help box holds a text index and sets its text from it every frame.
ENGINE_COMPONENT(win_help_aply);
ENGINE_COMPONENT(win_helpbox);

using window_kit::SetText;
using window_kit::Take;

namespace {
constexpr int kYes = 0, kNo = 1;  // menu_button
}  // namespace

windows* win_help_aply::Windows() {
    if (!script_windows) {
        script_windows = engine::handle_of(engine().find_object_of_type<windows>());
    }
    return script_windows.get();
}

void win_help_aply::Activate(const std::string& _text, int _fun) {
    object().set_active(true);
    SetText(text_info, _text);
    windows* w = Windows();
    if (sc_language* l = w ? w->language.get() : nullptr) {
        SetText(but_yes, l->GetText(l->menu_button, kYes));
        SetText(but_no, l->GetText(l->menu_button, kNo));
    }
    function = _fun;
}

void win_help_aply::on_update() {
    if (Take(but_yes)) {
        // Hidden before the function runs, so a function that opens this box again is not undone
        // by a later hide.
        object().set_active(false);
        if (windows* w = Windows()) {
            w->HelpFunction(function);
        }
    } else if (Take(but_no)) {
        object().set_active(false);
    }
}

void win_helpbox::Activate(int _index) {
    object().set_active(true);
    info_num = _index;
}

void win_helpbox::on_update() {
    if (!language) {
        if (windows* w = engine().find_object_of_type<windows>()) {
            language = w->language;
        }
    }
    if (sc_language* l = language.get()) {
        // GetText answers an index outside the table with its own empty text.
        SetText(info, l->GetText(l->helpbox, info_num));
    }
    // Taken on its own line because || would skip the second Take when both buttons are pressed,
    // leaving that press to fire later.
    const bool back = Take(button_back);
    if (Take(button_backround) || back) {
        object().set_active(false);
    }
}
