// A campaign battle fought by the computer alone, to its end: the player's soldier is
// handed to a computer soldier's control and the player's own control lets go of him
// (it would keep turning him to the camera), and the battle runs until its result.
#pragma once

#include <cstddef>

#include "bare_soldier.h"
#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/windows.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_player.h"
#include "battle_world.h"

namespace battle_testing {

struct Outcome {
    bool over = false, winner = false;
    std::size_t killed0 = 0, killed1 = 0, wounded0 = 0, wounded1 = 0;
    int frames = 0;

    std::size_t Lost0() const { return killed0 + wounded0; }
    std::size_t Lost1() const { return killed1 + wounded1; }
    bool operator==(const Outcome&) const = default;
};

inline Outcome FightToTheEnd(ForestField& field, int frame_limit, float frame = 1.0f / 60) {
    Outcome o;
    sc_fight* fight = field.game ? field.game->scrip_fight.get() : nullptr;
    if (!fight) {
        return o;
    }
    while (!fight->restart && o.frames < frame_limit) {
        field.e->step_frames(1, frame);
        ++o.frames;
        if (windows* w = field.game->script_windows.get(); w && w->current_window == EnumWindow::level) {
            w->ActivateWindow(EnumWindow::none);  // the player's soldier rose a level: read and shut
        }
        sc_man* player = field.game->script_man.get();
        if (player && !player->script_bot) {
            GiveBot(*player, field.game);
            if (sc_player* control = field.game->script_player.get()) {
                control->ResetPlayer();
            }
        }
    }
    o.over = fight->restart;
    o.winner = fight->winner;
    o.killed0 = fight->unit_loss.unit_0.size();
    o.killed1 = fight->unit_loss.unit_1.size();
    o.wounded0 = fight->unit_loss.wounded_unit_0.size();
    o.wounded1 = fight->unit_loss.wounded_unit_1.size();
    return o;
}

}  // namespace battle_testing
