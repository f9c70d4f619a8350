// What a seat earns from its soldier's hits and kills, by game mode: kill money,
// a step up its clan's unit or weapon ladder, or a healed soldier.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_man.h"
#include "engine/log.h"
#include "menu/sc_player_info.h"

// AddExperience checks the game handle and the amount, then picks the reward by game mode. The two
// ladder branches pass their own step field to Climb, which keeps one experience counter and one
// bar for both and takes the next bar from the mode's list. Climb reads the game handle unchecked,
// so its caller must have checked it first.
bool sc_player_info::Climb(int _experience, int& step, int steps) {
    const auto clamped = [](long long v) { return static_cast<int>(std::clamp(v, 0LL, static_cast<long long>(INT_MAX))); };
    // A bot's stored experience doubles before every gain.
    if (!player) {
        // With 40 stored, a gain of 30 and a bar of 100, a human reaches 70, but a bot gets 80 +
        // 30 = 110 and climbs with 10 left.
        experience = clamped(static_cast<long long>(experience) * 2);
    }
    const int top = std::max(0, steps - 1);
    bool moved = false;
    if (step < top) {
        experience = clamped(static_cast<long long>(experience) + _experience);
        // One call climbs one rung at most, however large the gain. A bar of 0 or less never
        // fills.
        if (experience_max > 0 && experience >= experience_max) {
            experience -= experience_max;
            step += 1;
            moved = true;
            const sc_game* game = script_game.get();
            const std::vector<int>& bars = game->ModInfo(game->game_mod).experience_max;
            if (step >= 0 && static_cast<std::size_t>(step) < bars.size()) {
                experience_max = bars[static_cast<std::size_t>(step)];
            } else {
                engine::log("sc_player_info.AddExperience: the mode has no experience bar for step " +
                            std::to_string(step) + "; the last one stays");
            }
        }
    }
    // On the top rung the bar stays full.
    if (step >= top) {
        // This also runs right after the climb onto the last rung, so the surplus is dropped
        // there.
        step = top;
        experience = experience_max;
    }
    return moved;
}

void sc_player_info::AddExperience(int _experience, bool kill) {
    sc_game* game = script_game.get();
    if (!game || _experience <= 0) {
        return;
    }
    const bool local = game->player_info.get() == this;
    switch (game->game_mod) {
        case EnumGameMod::Standard:
        case EnumGameMod::Dynamic: {
            if (!kill) {
                return;
            }
            // Multiplied in 64 bits: 3,000,000 at 1,000 each is cut to INT_MAX instead of
            // overflowing, and a negative product pays 0.
            const long long pay = static_cast<long long>(_experience) * game->ModInfo(game->game_mod).money_for_kill;
            const int money = static_cast<int>(std::clamp(pay, 0LL, static_cast<long long>(INT_MAX)));
            if (local) {
                game->AddMoneyInfo(money, true);
            } else {
                AddMoney(money);
            }
            return;
        }
        case EnumGameMod::BattleOfNations:
        case EnumGameMod::Mercenaries: {
            const ClassClanGameMod* roster = game->TeamRoster(team, game->game_mod);
            // `local` is tested last, so Climb runs for other seats too and only the sound depends
            // on it.
            if (roster && Climb(_experience, current_unit, static_cast<int>(roster->man.size())) && local) {
                game->PlaySoundEffect(EnumSoundEffect::next_level, 1);
            }
            return;
        }
        case EnumGameMod::WeaponRace: {
            const std::vector<int>* ladder = game->WeaponLadder(*this);
            if (!ladder) {
                return;
            }
            if (Climb(_experience, current_weapon, static_cast<int>(ladder->size()))) {
                AddWeapon((*ladder)[static_cast<std::size_t>(current_weapon)]);
                if (local) {
                    game->PlaySoundEffect(EnumSoundEffect::next_weapon, 1);
                }
            }
            return;
        }
        case EnumGameMod::OneKick:
            // A hit refills the health just as a kill does.
            if (sc_man* m = script_man.get()) {
                m->health = m->health_max;
            }
            return;
        default:
            return;
    }
}
