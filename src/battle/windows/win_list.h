// The battle's player list window: every seat by team with the spectators last,
// the battle log on demand, playing or watching, bots added or removed, the round
// restarted, kick and ban votes on the chosen human player, and everyone kicked.
#pragma once

#include "battle/scene/windows.h"
#include "engine/handle.h"
#include "widgets/window_table.h"

class gui_button2;
class gui_player_list;
class sc_game;

class win_list : public gwn_activate {
public:
    engine::Handle<windows> script_windows;
    engine::Handle<gui_button2> but_back, but_log, but_spectator, but_add_bot, but_del_bot, but_restart;
    engine::Handle<gui_button2> but_votemap, but_kick_all, but_vote_ban, but_vote_kick;
    engine::Handle<gui_player_list> player_list;
    engine::Handle<engine::GameObject> admin_window;  // offline and on the master client only
    engine::Handle<engine::GameObject> vote_buttons;

    int rank() const override { return battle_window_rank::list; }
    void Activate() override;
    /// One block per side, then the spectators, each sorted by kills.
    void UpdatePlayerList();
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("script_windows", script_windows)("but_back", but_back)("but_log", but_log);
        v("but_spectator", but_spectator)("but_add_bot", but_add_bot)("but_del_bot", but_del_bot);
        v("but_restart", but_restart)("but_votemap", but_votemap)("but_kick_all", but_kick_all);
        v("but_vote_ban", but_vote_ban)("but_vote_kick", but_vote_kick)("player_list", player_list);
        v("admin_window", admin_window)("vote_buttons", vote_buttons);
    }

private:
    windows* Windows();
    sc_game* Game();
    // A human seat chosen in the list, or none.
    sc_player_info* VoteTarget();
};
