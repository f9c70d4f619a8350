// The vote window over the seat chosen in a player list.
#include "battle/windows/win_vote.h"

#include "battle/scene/sc_game.h"
#include "data/functions.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/net.h"
#include "menu/sc_player_info.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_mobile_label.h"
#include "widgets/gui_new_button.h"
#include "widgets/window_widgets.h"

// Puts a kick or ban to the vote against the seat the window manager holds as current. Activate
// fills the texts from that seat and the kind of vote; on_update waits for a button and, on apply,
// hands the seat's network owner, the typed reason and the kind of vote to the game. Either button
// then closes the window.
ENGINE_COMPONENT(win_vote);

using window_kit::SetText;
using window_kit::Take;

namespace {

constexpr int kBan = 43, kKick = 44, kTenMinutes = 45, kStartVoting = 46;  // menu_window
constexpr int kReason = 12;                                                // gwn_war_reason
constexpr int kBack = 2;                                                   // menu_button

// The seat's own handle comes first and the component on its object is the fallback; the result
// can still be null, which on_update checks.
engine::NetView* ViewOf(sc_player_info& seat) {
    if (engine::NetView* v = seat.net_view.get()) {
        return v;
    }
    return seat.get_component<engine::NetView>();
}

}  // namespace

windows* win_vote::Windows() {
    // The search runs only while the handle is empty; afterwards the stored one is used.
    if (!script_windows) {
        script_windows = engine::handle_of(engine().find_object_of_type<windows>());
    }
    return script_windows.get();
}

std::string win_vote::Question(sc_language& l, EnumVoteType type, const std::string& name) {
    // Player names are free text, so markup in them must not be read as formatting by the label.
    const std::string who = Functions::EscapeRichText(name);
    // Anything other than kick gets the ban wording, so callers have to rule out other kinds
    // first, as Activate does.
    if (type == EnumVoteType::kick) {
        return l.GetText(l.menu_window, kKick) + " " + who + "?";
    }
    return l.GetText(l.menu_window, kBan) + " " + who + " " + l.GetText(l.menu_window, kTenMinutes) + "?";
}

void win_vote::Activate() {
    windows* w = Windows();
    sc_player_info* target = w ? w->current_player_info.get() : nullptr;
    sc_language* l = w ? w->language.get() : nullptr;
    // Done before the early return, so the way back is labelled even when no seat is chosen.
    if (l) {
        SetText(but_back, l->GetText(l->menu_button, kBack));
    }
    if (!target || !l) {
        return;
    }
    SetText(but_apply, l->GetText(l->menu_window, kStartVoting));
    SetText(label_reason, l->GetText(l->gwn_war_reason, kReason));
    if (w->current_vote == EnumVoteType::kick || w->current_vote == EnumVoteType::ban) {
        SetText(label_info, Question(*l, w->current_vote, target->profile_name));
    }
}

void win_vote::on_update() {
    windows* w = Windows();
    // Back is looked at first and wins if both buttons were pressed in one frame.
    if (Take(but_back)) {
        if (w) {
            w->ActivateWindow(EnumWindow::none);
        }
        return;
    }
    if (!Take(but_apply)) {
        return;
    }
    // Seat and kind of vote are read anew at the press, not remembered from Activate. If the seat
    // or its view is gone, no vote is sent and the window still closes.
    sc_player_info* target = w ? w->current_player_info.get() : nullptr;
    const engine::NetView* view = target ? ViewOf(*target) : nullptr;
    sc_game* game = w ? w->script_game.get() : nullptr;
    if (view && game) {
        const gui_mobile_label* reason = input_reason.get();
        game->Vote(view->owner(), reason ? reason->text : std::string(), w->current_vote);
    }
    if (w) {
        w->ActivateWindow(EnumWindow::none);
    }
}
