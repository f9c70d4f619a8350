// Campaign data component: experience and levels, item requirements, specialist
// roles, army size limits, health, the squad skills an army's characters lend it,
// and the casualty rolls of an automatically resolved fight.
#include <algorithm>
#include <cmath>
#include <string>

#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace {

constexpr int kHorseSlot = 6;

// The skill of a unit by index; a skill set shorter than the rules reads as 0.
int Score(const ClassGlobalUnit& unit, int skill) {
    if (skill < 0 || static_cast<std::size_t>(skill) >= unit.skills.skill.size()) {
        return 0;
    }
    return unit.skills.skill[static_cast<std::size_t>(skill)].score;
}

// Where an army keeps each squad skill and who gives it; nullptr: no giver field.
struct SquadSkillField {
    EnumSkill skill;
    int ClassGlobalMapUnit::*value;
    int ClassGlobalMapUnit::*giver;
};

// Row order settles ties in SetSquadSkills: a character who gives two skills equally well keeps
// the role of the earlier row. Rows without a giver field still get their value written.
const SquadSkillField kSquadSkills[] = {
    {EnumSkill::Инжинерия, &ClassGlobalMapUnit::engineering, &ClassGlobalMapUnit::enginer},
    {EnumSkill::Тактика, &ClassGlobalMapUnit::tactics, &ClassGlobalMapUnit::tactic},
    {EnumSkill::Разведка, &ClassGlobalMapUnit::scouting, &ClassGlobalMapUnit::scout},
    {EnumSkill::Хирургия, &ClassGlobalMapUnit::surgery, &ClassGlobalMapUnit::surgeon},
    {EnumSkill::ПеревязкаРан, &ClassGlobalMapUnit::bandaging, &ClassGlobalMapUnit::bandager},
    {EnumSkill::Ветеринария, &ClassGlobalMapUnit::veterinary, &ClassGlobalMapUnit::veterinar},
    {EnumSkill::Тренировка, &ClassGlobalMapUnit::training, &ClassGlobalMapUnit::trainer},
    {EnumSkill::Торговля, &ClassGlobalMapUnit::trading, &ClassGlobalMapUnit::trader},
    {EnumSkill::Мореходство, &ClassGlobalMapUnit::shipping, &ClassGlobalMapUnit::shipper},
    {EnumSkill::Упаковка, &ClassGlobalMapUnit::packaging, nullptr},
    {EnumSkill::УходЗаЖивотными, &ClassGlobalMapUnit::animalcare, nullptr},
    {EnumSkill::УходЗаОружием, &ClassGlobalMapUnit::weaponcare, &ClassGlobalMapUnit::weaponcarer},
    {EnumSkill::СборТрофеев, &ClassGlobalMapUnit::booting, nullptr},
};

}  // namespace

// ---- experience and levels ---------------------------------------------------------

void sc_info::AddExperience(ClassGlobalUnit& u, int amount) {
    // With thresholds of 100 and 250, a level 1 unit at 80 that gains 50 reaches 130, pays 100 and
    // starts level 2 with 30. A unit already at the top level gains nothing, so its bar stays as
    // it is.
    const int max_level = skill_info.max_level;
    if (u.level >= max_level) {
        return;
    }
    const auto& table = skill_info.experience_max;
    // Unit types start at level 0 in the catalogue; they fill the first bar like level 1.
    auto threshold = [&](int level) -> const int* {
        std::size_t at = static_cast<std::size_t>(std::max(level, 1) - 1);
        if (at >= table.size()) {
            engine::log("sc_info.AddExperience: no experience threshold for level " + std::to_string(level));
            return nullptr;
        }
        return &table[at];
    };
    u.skills.experience += amount;
    // The threshold is looked up before AddLevel raises the level, so the unit pays for the level
    // it leaves. Without a table entry the experience is kept and no level is gained.
    if (const int* need = threshold(u.level); need && u.skills.experience >= *need) {
        u.skills.experience -= *need;  // a second level waits for the next call
        AddLevel(u);
    }
    // True only when the step above has just reached the top level, since units already there
    // returned early. Filling the bar needs a table entry for max_level itself; without one the
    // remainder stays.
    if (u.level >= max_level) {
        if (const int* full = threshold(max_level)) {
            u.skills.experience = *full;  // the bar shows full
        }
    }
}

// The cap holds here whoever calls. Experience is not touched: AddExperience subtracts the
// threshold itself.
void sc_info::AddLevel(ClassGlobalUnit& u) {
    if (u.level >= skill_info.max_level) {
        return;
    }
    u.level += 1;
    u.skills.score += skill_info.base_score_plus;
    // Compares addresses, not contents: only the object stored first in clan 0 raises the flag, a
    // copy of it does not. The empty checks come first because element 0 of an empty vector must
    // not be touched.
    if (!clan.empty() && !clan[0].units.empty() && &u == &clan[0].units[0]) {
        add_level = true;  // the campaign controller opens the skills window
    }
}

// ---- item requirements ---------------------------------------------------------------

namespace {

// The attribute or skill an object of that type demands, and its entry in the
// skill-name tables: agility for ranged weapons, riding for horses, else strength.
struct Requirement {
    // Decides both which getter reads the value and which name table is used; the same index means
    // different things in the two.
    bool is_skill;
    int index;
};

Requirement RequirementOf(int type) {
    if (type == 5) {
        return {false, static_cast<int>(EnumBaseSkill::Ловкость)};
    }
    if (type == 6) {
        return {true, static_cast<int>(EnumSkill::ВерховаяЕзда)};
    }
    // Callers let only types 0 to 6 through, so this serves 0 to 4.
    return {false, static_cast<int>(EnumBaseSkill::Сила)};
}

// info[3] of an object that has one, else 0 (no requirement).
float RequiredValue(const ClassObject& o) {
    return o.info.size() > 3 ? o.info[3] : 0.0f;
}

}  // namespace

bool sc_info::CheckSkillPermissionSimple(const ClassGlobalUnit& u, int object) {
    // What cannot be judged is allowed: no object, a difficulty outside the list, an unknown
    // object, no requirement, or a type outside 0..6.
    if (object <= 0) {
        return true;
    }
    bool enforced = difficulty >= 0 && static_cast<std::size_t>(difficulty) < difficulties.size() &&
                    difficulties[static_cast<std::size_t>(difficulty)].item_permission;
    if (!enforced) {
        return true;
    }
    const ClassObject* o = Object(object, "CheckSkillPermissionSimple");
    // Written as !(x > 0) so that a requirement that is not a number also counts as none.
    if (!o || !(RequiredValue(*o) > 0) || o->type < 0 || o->type > 6) {
        return true;
    }
    Requirement r = RequirementOf(o->type);
    int value = r.is_skill ? u.GetSkill(r.index) : u.GetBaseSkill(r.index);
    // The requirement loses its fraction first: 7.9 is met by a value of 7.
    return value >= Truncate(RequiredValue(*o));
}

ClassReturnSkillPermission sc_info::CheckSkillPermission(const ClassGlobalUnit& u, int object) {
    ClassReturnSkillPermission p;
    bool enforced = difficulty >= 0 && static_cast<std::size_t>(difficulty) < difficulties.size() &&
                    difficulties[static_cast<std::size_t>(difficulty)].item_permission;
    // Text and colour keep their defaults when requirements are not enforced.
    if (!enforced) {
        p.permission = true;
        return p;
    }
    const ClassObject* o = object > 0 ? Object(object, "CheckSkillPermission") : nullptr;
    if (!o || !(RequiredValue(*o) > 0) || o->type < 0 || o->type > 6) {
        p.permission = true;
        p.color = engine::Color::green();
        return p;
    }
    Requirement r = RequirementOf(o->type);
    const std::string& name =
        r.is_skill ? Text(&sc_language::skills, r.index) : Text(&sc_language::base_skills, r.index);
    p.text = Text(&sc_language::object_info, 14) + " " + name + " - " + engine::float_text(RequiredValue(*o));
    // Asks the simple check instead of comparing again, so the colour shown cannot disagree with
    // it.
    p.permission = CheckSkillPermissionSimple(u, object);
    p.color = p.permission ? engine::Color::green() : engine::Color::red();
    return p;
}

// ---- roles, limits and health ----------------------------------------------------------

int sc_info::GetSkillType(const ClassGlobalUnit& u) {
    int best_score = 0;
    int role = 0;
    // Stops at the shorter list, because the loop reads the unit's score and the rule at the same
    // index.
    std::size_t n = std::min(u.skills.skill.size(), skill_info.skill.size());
    for (std::size_t i = 0; i < n; ++i) {
        int score = u.skills.skill[i].score;
        int type_man = skill_info.skill[i].type_man;
        // Scores 4 and 5 give role 0; scores 6 and 9 give the role of the 9.
        if (score > 5 && type_man > 0 && score > best_score) {  // the first of equal scores wins
            best_score = score;
            role = type_man;
        }
    }
    return role;
}

int sc_info::GetSkillFactor(int skill) {
    // The 0 carries on into health: SetHealthUnit would then set 0 and AddHealthUnit would add
    // nothing.
    if (skill < 0 || static_cast<std::size_t>(skill) >= skill_info.skill.size()) {
        engine::log("sc_info.GetSkillFactor: no rules for skill " + std::to_string(skill));
        return 0;
    }
    return skill_info.skill[static_cast<std::size_t>(skill)].factor;
}

int sc_info::GetLidership() {
    int leadership = GetSkill(EnumSkill::Лидерство);
    // Grows with the square: 5 gives 25 / 10 = 2.5, rounded up to 3, while 10 gives 10.
    return Truncate(std::ceil(static_cast<float>(leadership * leadership) / 10.0f));
}

int sc_info::GetPrisonerFactor() {
    float discipline = static_cast<float>(GetSkill(EnumSkill::Дисциплина));
    // Discipline 35 gives 10 - 3.5 = 6.5, cut to 6. The lower bound of 2 also keeps the division
    // in GetPrisonersCount away from zero.
    return std::clamp(Truncate(10.0f - discipline / 10.0f), 2, 10);
}

int sc_info::GetPrisonersCount() {
    return player_global_unit().unit_count / GetPrisonerFactor();
}

void sc_info::SetHealthUnit(ClassGlobalUnit& u) {
    // Replaces whatever health was left, while AddHealthUnit adds to it without an upper limit.
    u.health = u.GetSkill(0) * GetSkillFactor(0);
}

void sc_info::AddHealthUnit(ClassGlobalUnit& u, int points) {
    u.health += points * GetSkillFactor(0);
}

// ---- squad skills ----------------------------------------------------------------------

void sc_info::SetSquadSkills(ClassGlobalMapUnit& army) {
    // Armies of another type leave here with their roles, givers and other squad skills unchanged.
    if (army.type != 0) {
        // A building's garrison is tended by the town's own healers.
        army.surgery = 50;
        army.bandaging = 50;
        return;
    }
    // Roles are cleared before the loop below because SetSquadSkill weighs a new role against the
    // one already held; roles from an earlier call would otherwise compete.
    for (ClassGlobalTypeUnit& entry : army.unit) {
        entry.skill_type = 0;
    }
    for (const SquadSkillField& f : kSquadSkills) {
        ClassReturnSquadSkill r = SetSquadSkill(army, static_cast<int>(f.skill));
        // Written even when nobody gives the skill, so the value of a character who has left does
        // not linger.
        army.*f.value = r.skill;
        if (f.giver) {
            army.*f.giver = r.unit;
        }
    }
}

ClassReturnSquadSkill sc_info::SetSquadSkill(ClassGlobalMapUnit& army, int skill) {
    ClassReturnSquadSkill r;
    if (skill < 0 || static_cast<std::size_t>(skill) >= skill_info.skill.size()) {
        engine::log("sc_info.SetSquadSkill: no rules for skill " + std::to_string(skill));
        return r;
    }
    const ClassSkillInfo& rule = skill_info.skill[static_cast<std::size_t>(skill)];
    // Skills of this type add up over the characters: 3, 4 and 2 give 9. There is no single giver,
    // so the unit field keeps its default.
    if (rule.type == 3) {
        for (const ClassGlobalTypeUnit& entry : army.unit) {
            const ClassGlobalUnit& u = GetClanUnit(entry);
            if (u.character) {
                r.skill += Score(u, skill);
            }
        }
        r.has = true;
        return r;
    }
    int best = 0;
    int giver = -1;
    for (std::size_t i = 0; i < army.unit.size(); ++i) {
        const ClassGlobalUnit& u = GetClanUnit(army.unit[i]);
        if (!u.character) {
            continue;
        }
        // The second skill helps choose the giver but is not part of the result: 4 + 9 beats 8 +
        // 1, and the army then gets 4.
        int total = Score(u, skill) + (rule.second_skill > 0 ? Score(u, rule.second_skill) : 0);
        if (total > best) {  // equal totals keep the earlier character
            best = total;
            giver = static_cast<int>(i);
        }
    }
    // A total of 0 never beats the starting best, so characters without the skill leave the result
    // at its defaults.
    if (giver < 0) {
        return r;
    }
    ClassGlobalTypeUnit& entry = army.unit[static_cast<std::size_t>(giver)];
    const ClassGlobalUnit& u = GetClanUnit(entry);
    r.skill = Score(u, skill);
    if (rule.type_man > 0) {
        // An entry holds one role. A giver with 6 in the skill of the current role and 8 in this
        // one changes role; 8 against 8 does not. A role number outside the table is logged and
        // kept.
        bool take = entry.skill_type == 0;
        if (!take) {
            int current = entry.skill_type;
            if (current > 0 && static_cast<std::size_t>(current) < skill_info.skill_man_type.size()) {
                take = Score(u, skill_info.skill_man_type[static_cast<std::size_t>(current)].skill) < r.skill;
            } else {
                engine::log("sc_info.SetSquadSkill: no specialist role " + std::to_string(current));
            }
        }
        if (take) {
            entry.skill_type = rule.type_man;
        }
    }
    // A position in army.unit, so it goes stale once entries are removed or reordered.
    r.unit = giver;
    r.has = true;
    return r;
}

// ---- casualties of an automatic fight -----------------------------------------------------

bool sc_info::KillTypeUnit(ClassGlobalMapUnit& army, ClassGlobalTypeUnit& entry, ClassAutoFightUnit& loss,
                           int side) {
    ClassGlobalUnit& u = GetClanUnit(entry);
    // Characters skip this roll and can only be wounded.
    if (!u.character) {
        int roll = engine().random().range(0, 100);
        // Surgery 40 puts the bar at 20 + 30 = 50, so 51 or more kills. At 140 the bar is 100 and
        // no roll passes it.
        if (roll > Truncate(static_cast<float>(army.surgery) * 0.5f) + 30) {
            entry.AddCount(-1);
            (side == 0 ? loss.unit_0 : loss.unit_1).push_back(entry);
            return true;
        }
    }
    if (u.hero) {
        // Surgery 50 keeps 0.3 + 0.2 = 0.5, turning 200 into 100. Because health_restore drops as
        // well, a second wound starts from 100 and leaves 50.
        float kept = static_cast<float>(army.surgery) * 0.006f + 0.2f;
        u.health = Truncate(kept * static_cast<float>(u.health_restore));
        u.health_restore = u.health;
    }
    entry.AddCountAlive(-1);  // an entry with no one fit left stays at 0, not below
    (side == 0 ? loss.wounded_unit_0 : loss.wounded_unit_1).push_back(entry);
    return false;
}

bool sc_info::KillHorse(ClassGlobalUnit& u, const ClassGlobalMapUnit& army) {
    int roll = engine().random().range(0, 100);
    // The same bar as for soldiers, fed by the veterinary skill: 60 gives 60, and only higher
    // rolls lose the horse.
    if (roll > Truncate(static_cast<float>(army.veterinary) * 0.5f) + 30) {
        u.SetItemIndex(kHorseSlot, 0);
        return true;
    }
    // A surviving horse drops to 10 whatever it had before; for objects with a health type
    // CalculateItemPrice then gives a tenth of the price.
    u.GetItem(kHorseSlot).health = 10;
    return false;
}
