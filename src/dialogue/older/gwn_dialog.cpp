/*
 * Shows a dialogue as numbered pages of buttons and moves between them on presses. Loading a page
 * destroys the previous buttons, clamps the page number, then copies the template once per record
 * of the page. The frame update looks for a waiting press, Back first, and turns it into a target
 * page, which the window manager's functions may replace. The helpers in older_dialog hold no
 * state of their own: page table, index and button list come from the calling window, and the
 * button list must stay in the order of the page's records.
 */
#include "dialogue/older/gwn_dialog.h"

#include <string>

#include "battle/soldier/sc_body_screen.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"
#include "widgets/window_widgets.h"

ENGINE_COMPONENT(gwn_dialog);

namespace {

constexpr int kTextBack = 2;  // menu_button
constexpr int kStageLayout = 0, kStageCamera = 3, kStageInterior = 0;

}  // namespace

namespace older_dialog {

// The index is corrected in place, so a caller that passes its own member ends up on the page
// really shown. With 4 pages, index 7 or -1 becomes 0, while an empty table leaves the index
// untouched and gives null. The pointer aims into the vector and dies if the vector is resized.
const ClassDialog* Page(const std::vector<ClassDialog>& pages, int& index, const char* who) {
    if (pages.empty()) {
        engine::log_once(std::string(who) + ": no pages");
        return nullptr;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= pages.size()) {
        engine::log(std::string(who) + ": no page " + std::to_string(index) + "; page 0 shown");
        index = 0;
    }
    return &pages[static_cast<std::size_t>(index)];
}

void ClearButtons(std::vector<engine::Handle<gui_button2>>& buttons) {
    for (const auto& b : buttons) {
        // A handle whose button is already gone gives null and is skipped; the list is emptied
        // either way, so no stale handle reaches TakePress.
        if (gui_button2* button = b.get()) {
            button->engine().destroy_immediate(&button->object());
        }
    }
    buttons.clear();
}

void MakeButtons(engine::GameObject& parent, engine::GameObject* button_template, const ClassDialog& page,
                 engine::Vec2 pos, float step, engine::Vec2 scale,
                 const std::function<std::string(const ClassDialogButton&)>& caption,
                 std::vector<engine::Handle<gui_button2>>& buttons) {
    if (!button_template) {
        if (!page.button.empty()) {
            engine::log_once("older dialogue: no button template; the page's buttons are not shown");
        }
        return;
    }
    for (std::size_t i = 0; i < page.button.size(); ++i) {
        engine::GameObject* copy = parent.engine().instantiate(*button_template, {0, 0, 0}, engine::kIdentity,
                                                               &parent);
        gui_button2* b = copy ? copy->get_component<gui_button2>() : nullptr;
        if (!b) {
            // Further copies would come from the same template, so the loop ends here; the faulty
            // copy is destroyed instead of being left under the parent.
            engine::log_once("older dialogue: the button template has no button");
            if (copy) {
                parent.engine().destroy_immediate(copy);
            }
            return;
        }
        copy->set_name("Button" + std::to_string(i));
        // Position follows the record number: with pos.y 0.5 and step 0.1 the first three buttons
        // sit at 0.5, 0.6 and 0.7.
        copy->transform().set_local_position({pos.x, pos.y + step * static_cast<float>(i), 0});
        copy->transform().set_local_scale({scale.x, scale.y, 1});
        copy->set_active(true);
        b->text = caption(page.button[i]);
        buttons.push_back(engine::handle_of(b));
    }
}

const ClassDialogButton* TakePress(const ClassDialog& page, const std::vector<engine::Handle<gui_button2>>& buttons) {
    // Button i belongs to record i, because MakeButtons appends in record order. The double bound
    // covers a list that is shorter than the page, as when there was no template. The first
    // waiting press wins and the scan stops there.
    for (std::size_t i = 0; i < buttons.size() && i < page.button.size(); ++i) {
        if (window_kit::Take(buttons[i])) {
            return &page.button[i];
        }
    }
    return nullptr;
}

std::string Line(sc_language* language, int line) {
    return language ? language->GetText(language->gwn_dialog, line) : std::string();
}

}  // namespace older_dialog

global_windows* gwn_dialog::Windows() {
    // The manager is searched for only while the handle is empty, then kept; callers must still
    // expect null when the scene has none.
    if (!script_windows) {
        script_windows = engine::handle_of(engine().find_object_of_type<global_windows>());
    }
    return script_windows.get();
}

void gwn_dialog::ResetDialog() {
    older_dialog::ClearButtons(button);
    window_kit::SetText(gui_text, "");
}

void gwn_dialog::LoadDialog(int _index) {
    ResetDialog();
    index = _index;
    // Passing the member lets Page rewrite it, so later Back and press handling see page 0 rather
    // than the number that was asked for.
    const older_dialog::ClassDialog* page = older_dialog::Page(dialog, index, "gwn_dialog");
    if (!page) {
        return;
    }
    global_windows* w = Windows();
    sc_language* l = language ? language.get() : (w ? w->language.get() : nullptr);
    older_dialog::MakeButtons(object(), button_ui.get(), *page, button_pos, button_step, button_scale,
                              [&](const ClassDialogButton& b) {
                                  // The caption depends on the state at loading time: a double
                                  // function that holds now selects double_name. The test is made
                                  // again when the button is pressed, so a caption is not
                                  // refreshed if the state changes while the page is open.
                                  const bool holds = b.double_function > 0 && w &&
                                                     w->DialogDoubleFunction(b.double_function);
                                  return older_dialog::Line(l, holds ? b.double_name : b.name);
                              },
                              button);
    window_kit::SetText(gui_text, page->text != 0 ? older_dialog::Line(l, page->text) : std::string());
}

void gwn_dialog::Activate() {
    global_windows* w = Windows();
    sc_language* l = language ? language.get() : (w ? w->language.get() : nullptr);
    // A handle set on the window itself takes precedence; the manager's is the fallback. The same
    // order is used for the language and the body screen.
    sc_info* info = script_info ? script_info.get() : (w ? w->script_info.get() : nullptr);
    sc_global_unit* met = w ? w->global_unit_1.get() : nullptr;
    const ClassGlobalMapUnit* lord = met ? met->global_unit() : nullptr;
    if (lord && l) {
        window_kit::SetText(gui_name, l->GetText(l->unit_name, lord->name_index));
    } else {
        engine::log("gwn_dialog: no lord met; the window shows no name or figure");
    }
    sc_body_screen* stage = body_screen ? body_screen.get() : (w ? w->body_screen.get() : nullptr);
    if (stage && lord) {
        stage->Activate(true, kStageLayout, kStageCamera, lord->flag, kStageInterior);
        if (info) {
            stage->CreateUnit(info->GetClanUnit(lord->commander), true, true, true, true, true, true, true, 0);
        }
    }
    LoadDialog(0);
}

void gwn_dialog::on_update() {
    global_windows* w = Windows();
    sc_language* l = language ? language.get() : (w ? w->language.get() : nullptr);
    if (l) {
        window_kit::SetText(button_back, l->GetText(l->menu_button, kTextBack));
    }
    if (window_kit::Take(button_back)) {
        // Back has two levels: from any other page it returns to page 0, and only on page 0 does
        // it leave the window and switch the stage off. Both ways return at once, so no page press
        // is handled in the same frame.
        if (index != 0) {
            LoadDialog(0);
            return;
        }
        if (w) {
            w->Back();
        }
        if (sc_body_screen* stage = body_screen ? body_screen.get() : (w ? w->body_screen.get() : nullptr)) {
            stage->Activate(false, 0, 0, 0, 0);
        }
        return;
    }
    // A copy is passed so that looking up the page does not alter the window's index.
    int shown = index;
    const older_dialog::ClassDialog* page = older_dialog::Page(dialog, shown, "gwn_dialog");
    const ClassDialogButton* pressed = page ? older_dialog::TakePress(*page, button) : nullptr;
    if (!pressed) {
        return;
    }
    const ClassDialogButton b = *pressed;  // loading a page destroys the buttons, not the pages
    // Target 0 means stay on the current page, and negative numbers are folded into it. A button
    // therefore cannot open page 0; Back does that.
    int target = b.dialog < 0 ? 0 : b.dialog;
    if (b.function > 0 && w) {
        if (const int page_of_function = w->DialogFunction(b.function); page_of_function > 0) {
            target = page_of_function;
        }
    }
    // Runs after the plain function and has the last word. With dialog 2, a function result of 4
    // and a double function that holds with double_dialog 6, page 6 opens; if it does not hold,
    // page 4 does.
    if (b.double_function > 0 && w && w->DialogDoubleFunction(b.double_function)) {
        target = b.double_dialog;
    }
    if (target > 0) {
        LoadDialog(target);
    }
}
