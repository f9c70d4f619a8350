/*
 * Runs the town conversation on the page helpers shared with the campaign window, adding its own
 * numbered functions for talk, fame and hiring. A function can be started by a button press or by
 * a page as it loads, and it acts on the townsperson held by the scene's window manager. Its
 * result is a page number, or 0 for no redirect. What was agreed is kept in that townsperson's
 * fields, so repeating a request leads to a different page.
 */
#include "dialogue/older/win_dialog.h"

#include <string>

#include "battle/scene/sc_game.h"
#include "battle/scene/windows.h"
#include "battle/soldier/sc_bot_town.h"
#include "battle/soldier/sc_man.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "widgets/gui_box.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"
#include "widgets/window_widgets.h"

ENGINE_COMPONENT(win_dialog);

namespace {

constexpr int kTextBack = 2;  // menu_button
constexpr int kFame = 3;
constexpr int kHired = 10;  // dialog_want_recruit once he joined
constexpr int kMaxNesting = 8;

// Pages of the hiring outcomes.
enum HirePage : int {
    // These numbers are positions in the window's dialog table, so the pages must keep this order;
    // a number beyond the table makes LoadDialog show page 0.
    kPageNoTalk = 1,
    kPageFameGiven = 2,
    kPageNotInterested = 3,
    kPageFameKnown = 4,
    kPageJoined = 5,
    kPageDebt = 6,
    kPageAlreadyJoined = 7,
    kPageNoMoney = 8,
    kPageCannotJoin = 9,
    kPageNoSoldier = 10,
};

}  // namespace

// A window made from a template cannot name the scene's manager: there is one.
windows* win_dialog::Windows() {
    if (!script_windows) {
        script_windows = engine::handle_of(engine().find_object_of_type<windows>());
    }
    return script_windows.get();
}

int win_dialog::rank() const {
    return battle_window_rank::dialog;
}

int win_dialog::HirePrice() const {
    // Being const, this reads the stored handle and does not search for the manager; Hire calls
    // Windows() first, which fills it. Without a manager, townsperson or soldier the price is 0.
    const windows* w = script_windows.get();
    const sc_bot_town* man = w ? w->script_man_talk.get() : nullptr;
    const sc_man* soldier = man ? man->script_man.get() : nullptr;
    if (!soldier) {
        return 0;
    }
    // The cast drops the fraction: price index 3 at level 3 gives 22.5, so 22 is asked.
    return static_cast<int>(static_cast<float>(soldier->unit.price_index) * static_cast<float>(soldier->unit.level) *
                            5 * 0.5f);
}

void win_dialog::ResetDialog() {
    older_dialog::ClearButtons(button);
    window_kit::SetText(gui_text, "");
}

void win_dialog::LoadDialog(int _index) {
    ResetDialog();
    index = _index;
    const older_dialog::ClassDialog* page = older_dialog::Page(dialog, index, "win_dialog");
    if (!page) {
        return;
    }
    windows* w = Windows();
    sc_language* l = w ? w->language.get() : nullptr;
    older_dialog::MakeButtons(object(), button_ui.get(), *page, button_pos, button_step, button_scale,
                              [&](const ClassDialogButton& b) { return older_dialog::Line(l, b.name); }, button);
    window_kit::SetText(gui_text, page->text != 0 ? older_dialog::Line(l, page->text) : std::string());
    if (page->function > 0) {
        // A page whose function loads itself again would never end.
        if (depth_ >= kMaxNesting) {
            engine::log("win_dialog: page " + std::to_string(index) + " loads pages without end; stopped");
        } else {
            ++depth_;
            // The returned page number is not used here, so a page's function changes the page
            // only by calling LoadDialog itself, as function 1 does.
            DialogFunction(page->function);
            --depth_;
        }
    }
    // The amount of the page finally shown, which the function may have changed.
    int shown = index;
    // Looked up afresh because a nested load may have moved the index: if page 0 redirected to
    // page 1, the outer call must show the amount of page 1.
    const older_dialog::ClassDialog* now = older_dialog::Page(dialog, shown, "win_dialog");
    const int money = now ? now->money : 0;
    window_kit::Show(lab_money, money >= 1);
    window_kit::SetText(lab_money, money >= 1 ? std::to_string(money) : std::string());
}

int win_dialog::Hire(int due_before) {
    windows* w = Windows();
    sc_bot_town* man = w ? w->script_man_talk.get() : nullptr;
    const sc_man* soldier = man ? man->script_man.get() : nullptr;
    sc_info* info = w ? w->script_info.get() : nullptr;
    if (!man) {
        engine::log("win_dialog: nobody spoken to; no hire");
        return 0;
    }
    // The earlier debt and the price are settled as one sum: a debt of 40 and a price of 22 need
    // 62.
    const int due = due_before + HirePrice();
    if (!info || !info->CheckMoney(due)) {
        return kPageNoMoney;
    }
    if (!soldier) {
        engine::log("win_dialog: the townsperson has no soldier type; the hire is refused");
        return kPageCannotJoin;
    }
    // Joining comes before payment, so a refusal by AddSolder leaves both the money and the
    // townsperson's state unchanged.
    if (!info->AddSolder(soldier->clan, soldier->type)) {
        return kPageCannotJoin;
    }
    man->dialog_want_recruit = kHired;
    info->AddMoney(-due);
    return kPageJoined;
}

int win_dialog::DialogFunction(int _num) {
    windows* w = Windows();
    sc_bot_town* man = w ? w->script_man_talk.get() : nullptr;
    if (!man) {
        engine::log("win_dialog: nobody spoken to; function " + std::to_string(_num) + " does nothing");
        return 0;
    }
    // The manager needs no null test here, since a townsperson could only have been reached
    // through it; the game can still be null and is tested where used.
    sc_game* game = w->script_game.get();
    switch (_num) {
        case 1:
            if (man->dialog_want_talk == 0) {
                LoadDialog(kPageNoTalk);
            }
            return 0;
        case 2:
            // The flag set below makes this reward a single one per townsperson: asking again ends
            // here with the page for fame already known.
            if (man->dialog_fame) {
                return kPageFameKnown;
            }
            if (man->dialog_want_fame == 0) {
                return kPageNotInterested;
            }
            if (game) {
                game->AddFame(kFame);
            }
            man->dialog_fame = true;
            return kPageFameGiven;
        case 3:
            if (man->dialog_want_talk == 0 && game) {
                game->AddFame(kFame);
            }
            return 0;
        case 4:
            if (man->dialog_type_man == 0) {
                return kPageNoSoldier;
            }
            if (man->dialog_want_recruit == 0) {
                return kPageNotInterested;
            }
            if (man->dialog_want_recruit == kHired) {
                return kPageAlreadyJoined;
            }
            // State 1 means a debt must be dealt with first. States 0 and 10 were handled above,
            // and any other value goes straight to Hire without a debt.
            if (man->dialog_want_recruit == 1) {
                if (static_cast<std::size_t>(kPageDebt) < dialog.size()) {
                    // Written into the page record before the number is returned, because
                    // LoadDialog reads the amount from there when it shows the page.
                    dialog[kPageDebt].money = man->dialog_dept;
                } else {
                    engine::log("win_dialog: no debt page " + std::to_string(kPageDebt));
                }
                return kPageDebt;
            }
            return Hire(0);
        case 5:
            return Hire(man->dialog_dept);
        default:
            return 0;
    }
}

void win_dialog::Activate() {
    LoadDialog(0);
}

void win_dialog::on_update() {
    windows* w = Windows();
    if (sc_language* l = w ? w->language.get() : nullptr) {
        window_kit::SetText(button_back, l->GetText(l->menu_button, kTextBack));
    }
    int shown = index;
    const older_dialog::ClassDialog* page = older_dialog::Page(dialog, shown, "win_dialog");
    if (window_kit::Take(button_back)) {
        // A page marked back closes the window directly; other pages lead to page 0 first, and
        // page 0 itself closes.
        if (index == 0 || (page && page->back)) {
            if (w) {
                w->ActivateWindow(EnumWindow::none);
            }
        } else {
            LoadDialog(0);
        }
        return;
    }
    const ClassDialogButton* pressed = page ? older_dialog::TakePress(*page, button) : nullptr;
    if (!pressed) {
        return;
    }
    const ClassDialogButton b = *pressed;
    int target = b.dialog < 0 ? 0 : b.dialog;
    if (b.function > 0) {
        if (const int page_of_function = DialogFunction(b.function); page_of_function > 0) {
            // An outcome page overrides the button's own: a button with dialog 3 whose hire fails
            // for lack of money opens page 8. A result of 0 keeps page 3.
            target = page_of_function;
        }
    }
    if (target > 0) {
        LoadDialog(target);
    }
}
