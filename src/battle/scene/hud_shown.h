// What the battle frame puts on the HUD each frame: the respawn countdown, the round
// winner's line, the soldier bar and each side's counters. The HUD draws from it, so
// the frame loop never needs to know how the HUD lays its elements out.
#pragma once

#include <string>
#include <vector>

#include "engine/math.h"

/// One side's row of the score panel.
class ClassHudTeamShown {
public:
    std::string count;      // soldiers on the field ("12", or "12/30" with the campaign reserve)
    std::string score;      // points left this match
    bool selected = false;  // the local player fights for this side
};

class ClassHudShown {
public:
    bool timer = false;  // the respawn panel is up
    std::string timer_text;
    bool winner = false;  // the round winner's line is up
    std::string winner_text;
    engine::Color winner_color = engine::Color::white();
    float soldier_bar = 1;  // team 0's share of the field: the soldier bar's horizontal scale
    std::vector<ClassHudTeamShown> team;
};
