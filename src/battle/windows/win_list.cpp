// The player list window's buttons and its blocks.
#include "battle/windows/win_list.h"

#include "battle/scene/sc_game.h"
#include "battle/windows/gui_player_list.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/net.h"
#include "menu/sc_net_work.h"
#include "menu/sc_player_info.h"
#include "widgets/gui_button2.h"
#include "widgets/window_widgets.h"

// Takes each button's press in on_update and passes it to the battle, its network object or the
// window manager, rebuilding the player blocks after a change of seats. VoteTarget() decides both
// whether the vote buttons show and whether their presses count. The seat it checks is the
// manager's current_player_info, and the kind of vote is left in the manager's current_vote.
ENGINE_COMPONENT(win_list);

using window_kit::SetText;
using window_kit::Take;

namespace {
constexpr int kBack = 2, kPlay = 3;           // menu_button
constexpr int kSpectator = 92, kAll = 13;     // gwn_other
constexpr int kBots = 26, kBan = 43, kKick = 44;  // menu_window
}  // namespace

windows* win_list::Windows() {
    if (!script_windows) {
        script_windows = engine::handle_of(engine().find_object_of_type<windows>());
    }
    return script_windows.get();
}

sc_game* win_list::Game() {
    windows* w = Windows();
    return w ? w->script_game.get() : nullptr;
}

sc_player_info* win_list::VoteTarget() {
    windows* w = Windows();
    sc_player_info* seat = w ? w->current_player_info.get() : nullptr;
    // A seat with no player behind it counts as no target, so a vote cannot be started on it.
    return seat && seat->player ? seat : nullptr;
}

void win_list::UpdatePlayerList() {
    sc_game* game = Game();
    gui_player_list* list = player_list.get();
    windows* w = Windows();
    if (game && list) {
        // The battle and the list must exist, but the language may be null and is passed on as it
        // is.
        list->BuildBlocks(*game, w ? w->language.get() : nullptr);
    }
}

void win_list::Activate() {
    windows* w = Windows();
    sc_language* l = w ? w->language.get() : nullptr;
    if (l) {
        SetText(but_back, l->GetText(l->menu_button, kBack));
        SetText(but_add_bot, "+ " + l->GetText(l->menu_window, kBots));
        SetText(but_del_bot, "- " + l->GetText(l->menu_window, kBots));
        SetText(but_kick_all, l->GetText(l->menu_window, kKick) + " " + l->GetText(l->gwn_other, kAll));
        SetText(but_vote_kick, l->GetText(l->menu_window, kKick));
        SetText(but_vote_ban, l->GetText(l->menu_window, kBan));
    }
    UpdatePlayerList();
    const engine::NetClient& net = engine().service<engine::NetClient>();
    if (engine::GameObject* admin = admin_window.get()) {
        admin->set_active(!net.in_room() || net.is_master());
    }
    if (gui_player_list* list = player_list.get()) {
        // Cleared after the rebuild, so the window opens with no seat chosen; the vote buttons are
        // hidden below to match.
        list->SelectedFalse();
    }
    if (engine::GameObject* vote = vote_buttons.get()) {
        vote->set_active(false);
    }
}

void win_list::on_update() {
    windows* w = Windows();
    sc_game* game = Game();
    gui_player_list* list = player_list.get();
    const engine::NetClient& net = engine().service<engine::NetClient>();
    // Worked out anew each frame: the admin panel is shown or hidden only in Activate, and the
    // master client can change while the window is open.
    const bool in_charge = !net.in_room() || net.is_master();
    // Take comes first in these conditions, so a press is used up even when the rest of the test
    // fails and cannot fire later.
    if (Take(but_back) && w) {
        w->ActivateWindow(EnumWindow::none);
        return;
    }
    if (Take(but_log) && list) {
        list->draw_log = !list->draw_log;
    }
    if (Take(but_spectator) && game) {
        game->Spectator();
        UpdatePlayerList();
    }
    // Bots and restarts belong to the master client (or to the offline game).
    if (Take(but_add_bot) && game && in_charge) {
        game->AddBot();
        UpdatePlayerList();
    }
    if (Take(but_del_bot) && game && in_charge) {
        game->RemBot();
        UpdatePlayerList();
    }
    if (Take(but_restart) && game && in_charge) {
        if (w) {
            // The window is closed before the restart, and the return leaves the rest of this
            // frame's handling undone.
            w->ActivateWindow(EnumWindow::none);
        }
        game->Restart();
        return;
    }
    if (Take(but_votemap) && game) {
        game->VoteMap();
    }
    if (Take(but_kick_all) && game) {
        if (sc_net_work* network = game->script_network.get()) {
            network->KickAll();
        }
    }
    if (Take(but_vote_kick) && w && VoteTarget()) {
        // Set before the vote window is opened, so the kind of vote is already in place when that
        // window starts.
        w->current_vote = EnumVoteType::kick;
        w->ActivateWindow(EnumWindow::vote);
        return;
    }
    if (Take(but_vote_ban) && w && VoteTarget()) {
        w->current_vote = EnumVoteType::ban;
        w->ActivateWindow(EnumWindow::vote);
        return;
    }
    sc_language* l = w ? w->language.get() : nullptr;
    if (const sc_player_info* own = game ? game->player_info.get() : nullptr; own && l) {
        // A team below 0 means watching: at -1 the button offers to play, at 0 or above it offers
        // to become a spectator.
        SetText(but_spectator, own->team < 0 ? l->GetText(l->menu_button, kPlay) : l->GetText(l->gwn_other, kSpectator));
    }
    if (engine::GameObject* vote = vote_buttons.get()) {
        // Both tests are needed: the list must have a selection and the chosen seat must have a
        // player, so selecting a seat without one keeps the buttons hidden.
        const bool shown = list && list->selected && VoteTarget();
        // set_active is called only when the state changes, not every frame.
        if (vote->active_self() != shown) {
            vote->set_active(shown);
        }
    }
}
