// The message windows and the small help panel.
#include "campaign/windows/gwn_help.h"

#include "campaign/windows/global_windows.h"
#include "campaign/windows/window_kit.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"

// Shows the campaign's messages and passes the player's answer back through the window manager.
// The text comes from the manager's help fields, and back_level names the window to open next,
// with -1 for none. Both answers clear the surrounding texts and back_level, so nothing leaks into
// the next message. The small panel needs no answer: it closes on Back or when its timer runs out.
ENGINE_COMPONENT(gwn_help);
ENGINE_COMPONENT(gwn_help_simple);

using window_kit::LanguageOf;
using window_kit::ManagerOf;
using window_kit::Take;

namespace {

constexpr int kTextYes = 0, kTextBack = 2;  // menu_button
constexpr float kHelpSimpleTime = 3;
constexpr float kHelpSimpleStep = 0.0166f;  // one frame at 60 per second

void Caption(const engine::Handle<gui_button2>& b, sc_language& l, int text) {
    window_kit::SetText(b, l.GetText(l.menu_button, text));
}

}  // namespace

void gwn_help::on_update() {
    global_windows* w = ManagerOf(script_windows, engine());
    sc_language* l = LanguageOf(language, w);
    if (!w || !l) {
        return;
    }
    Caption(button_back, *l, kTextBack);
    Caption(button_ok, *l, kTextYes);
    if (gui_label* text = label.get()) {
        // The indexed message sits between two optional pieces set by whoever opened the window.
        text->text = w->help_text_0 + l->GetText(l->gwn_help, w->help_index) + w->help_text_1;
    }
    if (Take(button_back)) {
        BackPressed(*w);
    } else if (Take(button_ok)) {
        OkPressed(*w);
    }
}

void gwn_help::BackPressed(global_windows& w) {
    w.help_text_0.clear();
    w.help_text_1.clear();
    const int b = w.back_level;
    // An unused back_level must not reopen its window at some later confirmation.
    w.back_level = -1;
    // These two windows follow a won battle and take precedence over the skills menu.
    if (b == Gwn(EnumGWN::town_loss) || b == Gwn(EnumGWN::booty)) {
        w.OpenWindow(static_cast<EnumGWN>(b), true);
        return;
    }
    sc_info* info = script_info.get();
    if (!info) {
        info = w.script_info.get();
    }
    if (info && info->add_level) {
        // The skills menu starts a fresh path, so its Back cannot return to this message.
        w.history.clear();
        w.OpenWindow(EnumGWN::menu_skills, true);
        return;
    }
    w.Back();
}

void gwn_help::OkPressed(global_windows& w) {
    w.help_text_0.clear();
    w.help_text_1.clear();
    // The asking window polls this flag; the inventory, for one, removes an item when it sees it.
    w.apply = true;
    const int b = w.back_level;
    w.back_level = -1;
    w.ActivateWindow(false, 0, true);
    // Window 0 is a valid target; just negative values mean none.
    if (b >= 0) {
        w.ActivateWindow(true, b, true);
    }
}

void gwn_help_simple::on_update() {
    global_windows* w = ManagerOf(script_windows, engine());
    sc_language* l = LanguageOf(language, w);
    if (!w || !l) {
        return;
    }
    // Counts frames, not measured time: 3 / 0.0166 is about 181 updates.
    timer -= kHelpSimpleStep;
    Caption(button_back, *l, kTextBack);
    if (gui_label* text = info.get()) {
        text->text = !w->help_simple_text.empty() ? w->help_simple_text
                                                  : l->GetText(l->gwn_help_simple, w->help_simple_index);
    }
    if (Take(button_back) || timer <= 0) {
        w->HelpClose();
        // Rearmed for the next opening.
        timer = kHelpSimpleTime;
    }
}
