// The armies of a campaign battle scene opened without a map encounter: from the
// command line, or as a quick battle of the Battle mode from the main menu.
#pragma once

#include <string>

namespace engine {
class Engine;
}

class sc_fight_info;

/// What a quick battle chose; zeros keep the content's practice armies as they are.
struct PracticeChoice {
    int clan_0 = 0;  // clan of side 0 (the player's), a catalogue clan index
    int clan_1 = 0;  // clan of side 1
    int bots = 0;    // computer soldiers of both sides together
};

/// Before a battle scene whose name begins with "Fight" is loaded in the Battle mode
/// (settings "game_mod" 0) and no "FightInfo" exists: makes "FightInfo", kept across
/// the load, from content/battle/practice_<scene>.json (practice_fight.json when the
/// scene has none), with `choice` applied. Returns the record, or none when nothing
/// was made or the file could not be read.
sc_fight_info* GivePracticeArmies(engine::Engine& engine, const std::string& scene,
                                  const PracticeChoice& choice = {});
