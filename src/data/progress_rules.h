// The growth rules the campaign map and the battle share: a skill's practice and
// its rises, and the capped standing counters (fame, throne, lords' support).
#pragma once

#include "data/records_units.h"

namespace progress_rules {

/// Upper bound of fame, throne and lords' support.
inline constexpr int kStandingMax = 1000;

/// Adds `exp` (clamped to 0..1000) of practice to `skill` and raises its score while
/// the practice passes score × 10 + 100; each rise costs the new score × 10 + 100.
/// Nothing for 0 practice or a score above 99. Returns the number of rises.
int AddSkillExperience(ClassSkill& skill, int exp);

/// Changes a standing counter by `change`, kept within 0..kStandingMax. With `capped`
/// an increase at the cap is ignored while a decrease still applies. False when
/// nothing changed hands (0, or an increase at the cap).
bool AddStanding(int& counter, int change, bool capped);

}  // namespace progress_rules
