// The shared skill-rise and standing rules.
#include "data/progress_rules.h"

#include <algorithm>

namespace progress_rules {

namespace {
constexpr int kMaxScore = 100;
constexpr int kMaxPractice = 1000;

int RiseCost(int score) {
    return score * 10 + 100;
}
}  // namespace

int AddSkillExperience(ClassSkill& skill, int exp) {
    if (exp == 0 || skill.score >= kMaxScore) {
        return 0;
    }
    skill.experience += std::clamp(exp, 0, kMaxPractice);
    int rises = 0;
    while (skill.score < kMaxScore && skill.experience > RiseCost(skill.score)) {
        skill.score += 1;
        skill.experience -= RiseCost(skill.score);
        ++rises;
    }
    // The last rise can take the practice below zero, and a skill stops at 100.
    skill.score = std::clamp(skill.score, 0, kMaxScore);
    skill.experience = std::clamp(skill.experience, 0, RiseCost(skill.score));
    return rises;
}

bool AddStanding(int& counter, int change, bool capped) {
    // At the cap only a rise is pointless; a loss must still be felt.
    if (change == 0 || (capped && change > 0 && counter >= kStandingMax)) {
        return false;
    }
    counter = std::clamp(counter + change, 0, kStandingMax);
    return true;
}

}  // namespace progress_rules
