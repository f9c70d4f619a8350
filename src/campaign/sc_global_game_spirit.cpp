// Campaign controller: the army's fighting spirit and stamina, the recovery of
// wounded soldiers, companions and horses, training, and the player's skills.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "data/enums_windows.h"
#include "data/functions.h"
#include "data/progress_rules.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace {

// Runs the army's condition on the campaign map: spirit, stamina, wounds, training and the
// player's skills. Changes to spirit and stamina go through AddSpirit and AddSquadStamina, which
// hold them between 0 and kLimit and write the info line. Marching gathers fatigue in
// squad_stamina_temp, and SquadStamina later turns it into a stamina loss, unless the army rests
// and the fatigue is dropped. Battle effects wait in the fight record until CheckSpirit and
// CheckSquadStamina take them out. The recovery steps and training first ask PutOff, and a true
// answer ends the step before it changes anything.
constexpr int kLimit = 1000;
constexpr int kFatigueMax = 100;
constexpr int kBagThings = static_cast<int>(EnumInventoryType::Вещи);
constexpr int kBagAnimals = static_cast<int>(EnumInventoryType::ОбозныеЖивотные);
constexpr int kGlobalAnimal = 1;
constexpr int kHorseSlot = 6;
// Upper limit on the training loop's passes, whatever budget is drawn.
constexpr int kTrainingPassesMax = 1001;

// Zero would come out as a red " -0", so both callers return on a zero change before they get
// here.
std::string Change(int num) {
    return num > 0 ? Functions::GetColorText(" +" + std::to_string(num), engine::Color::green())
                   : Functions::GetColorText(" -" + std::to_string(std::abs(num)), engine::Color::red());
}

std::string Text(sc_language* words, int table, int index) {
    // Without a language object the text is empty, and the info line still shows its number.
    if (!words) {
        return {};
    }
    switch (table) {
        case 0:
            return words->GetText(words->gwn_info, index);
        default:
            return words->GetText(words->skills, index);
    }
}

bool IsAnimal(sc_info& info, const ClassInventoryItem& item) {
    // The index is checked at both ends because it comes from an inventory item and may not match
    // an entry in the object table.
    return item.index >= 0 && static_cast<std::size_t>(item.index) < info.objects.size() &&
           static_cast<int>(info.objects[static_cast<std::size_t>(item.index)].global_type) == kGlobalAnimal;
}

// The first skill's factor goes into the maximum-health calls below; an empty skill table gives 0.
int HealthFactor(const sc_info& info) {
    return info.skill_info.skill.empty() ? 0 : info.skill_info.skill[0].factor;
}

}  // namespace

// ---- spirit and stamina ----

void sc_global_game::AddSpirit(int _num) {
    sc_info* info = Info();
    const ClassDifficulty* d = Difficulty();
    // When the difficulty turns fighting spirit off, neither the value nor the info list changes.
    if (_num == 0 || !info || !d || !d->squad_fight_spirit) {
        return;
    }
    info->spirit = std::clamp(info->spirit + _num, 0, kLimit);
    // The line shows the requested change, not the clamped one: 995 plus 20 stops at 1000 and
    // reads +20.
    InfoAdd(Functions::GetColorText(Text(Language(), 0, 3), engine::Color::green()) + Change(_num));
    // A larger gain also puts off the next loss in CheckSpirit: +30 adds 6 to the countdown, while
    // +10 adds nothing.
    if (_num > 10) {
        info->spirit_count += _num / 5;
    }
}

void sc_global_game::AddSquadStamina(int _num) {
    sc_info* info = Info();
    const ClassDifficulty* d = Difficulty();
    if (_num == 0 || !info || !d || !d->squad_stamina) {
        return;
    }
    // Same pattern as AddSpirit, but with its own difficulty switch and no effect on the
    // countdown.
    info->squad_stamina = std::clamp(info->squad_stamina + _num, 0, kLimit);
    const engine::Color c = color_info.size() > 5 ? color_info[5] : engine::Color::white();
    InfoAdd(Functions::GetColorText(Text(Language(), 0, 13), c) + Change(_num));
}

void sc_global_game::CheckSpirit() {
    sc_info* info = Info();
    sc_fight_info* fight = script_fight.get();
    if (!info || !fight) {
        return;
    }
    // A reference into the fight record, so the loss drawn below joins whatever the battle left
    // there and both are applied as one change.
    int& pending = fight->info.spirit;
    // A waiting gain lengthens the countdown by 10. Otherwise each call shortens it by one, and at
    // zero the idle loss is due.
    if (pending > 0) {
        info->spirit_count += 10;
    } else if (--info->spirit_count <= 0) {
        if (info->spirit >= 1) {
            // The loss grows with difficulty: at difficulty 1, d is 2 and the draw is 14 to 29.
            const int d = info->difficulty + 1;
            pending -= engine().random().range(7 * d, 15 * d);
        }
        info->spirit_count = 10;
    }
    if (pending != 0) {
        const int change = pending;
        // Cleared before it is applied, so the next check does not count the same change again.
        pending = 0;
        AddSpirit(change);
    }
}

void sc_global_game::CheckSquadStamina() {
    sc_info* info = Info();
    if (!info) {
        return;
    }
    engine::Random& random = engine().random();
    // Fatigue stands still while the army is hidden, for then it neither marches nor waits on the
    // map.
    if (const sc_global_unit* army = script_unit.get(); army && !army->hide) {
        if (Marching()) {
            // Marching adds 5 to 9 per call and standing takes off 2 to 4. The clamp below catches
            // a drop under zero, such as 1 - 4, and holds the sum at 100.
            info->squad_stamina_temp += random.range(5, 10);
        } else if (info->squad_stamina_temp > 0) {
            info->squad_stamina_temp -= random.range(2, 5);
        }
        info->squad_stamina_temp = std::clamp(info->squad_stamina_temp, 0, kFatigueMax);
    }
    if (sc_fight_info* fight = script_fight.get(); fight && fight->info.stamina != 0) {
        const int s = fight->info.stamina;
        // The battle's toll is taken out of the record before it is charged. A toll of 40 costs 20
        // to 39 stamina.
        fight->info.stamina = 0;
        AddSquadStamina(-random.range(s / 2, s));
    }
}

void sc_global_game::SquadStamina() {
    if (PutOff("SquadStamina")) {
        return;
    }
    sc_info* info = Info();
    if (!info) {
        return;
    }
    // A camped or hidden army loses its gathered fatigue here, so the charge below finds nothing
    // to take.
    const bool resting = Camping() || (script_unit && script_unit->hide);
    if (resting) {
        info->squad_stamina_temp = 0;
    }
    engine::Random& random = engine().random();
    if (const int t = info->squad_stamina_temp; t > 0) {
        // Fatigue of 80 costs 40 to 79 stamina. Fatigue of 1 draws 0, which AddSquadStamina
        // ignores.
        AddSquadStamina(-random.range(t / 2, t));
        // Tested after the charge, so the loss just taken can itself bring on the drop in spirit
        // and the help page.
        if (info->squad_stamina < 50) {
            AddSpirit(-static_cast<int>(random.range(5.0f, 10.0f)));
            OpenHelp(27);
        }
    }
    // Fatigue is charged once; gathering starts again from zero.
    info->squad_stamina_temp = 0;
}

void sc_global_game::SquadStaminaCamp() {
    sc_info* info = Info();
    if (!info || !(Camping() || (script_unit && script_unit->hide))) {
        return;
    }
    engine::Random& random = engine().random();
    if (info->squad_stamina < kLimit) {
        // The missing stamina sets the gain, held between 20 and 100: at 400 the army regains 50
        // to 100, at 990 it draws 10 to 20 and stops at the limit.
        const int a = std::clamp(kLimit - info->squad_stamina, 20, 100);
        const int g = static_cast<int>(random.range(static_cast<float>(a) * 0.5f, static_cast<float>(a)));
        AddSquadStamina(g);
        // Rest lifts spirit only while stamina is still below 500 after the gain. A gain of 80
        // then brings 8 spirit.
        if (info->squad_stamina < 500) {
            AddSpirit(g / 10);
        }
    } else {
        // A rested army that keeps idling grows restless.
        AddSpirit(-static_cast<int>(random.range(5.0f, 10.0f)));
    }
    info->squad_stamina_temp = 0;
}

// ---- recovery ----

void sc_global_game::RestoreWoundedUnits() {
    if (PutOff("RestoreWoundedUnits")) {
        return;
    }
    sc_info* info = Info();
    ClassGlobalMapUnit* army = Army();
    if (!info || !army || army->unit.empty()) {
        return;
    }
    engine::Random& random = engine().random();
    const int factor = HealthFactor(*info);
    // Hunger replaces healing for this step: the army either weakens or recovers, never both in
    // one call.
    if (info->global_unit_info.hunger) {
        std::vector<std::size_t> candidates;
        for (std::size_t i = 0; i < army->unit.size(); ++i) {
            // A group's index is entered once per soldier, so a group of 30 is three times as
            // likely to be hit as a group of 10.
            candidates.insert(candidates.end(), static_cast<std::size_t>(std::max(army->unit[i].count, 0)),
                              i);
        }
        for (int passes = 0; !candidates.empty(); ++passes) {
            // The limit is drawn again on each pass and is at most difficulty + 1. At difficulty 0
            // there is one victim or none; at difficulty 1 there are at most two.
            if (passes >= random.range(0, info->difficulty + 2)) {
                break;
            }
            const int pick = random.range(0, static_cast<int>(candidates.size()));
            ClassGlobalTypeUnit& g = army->unit[candidates[static_cast<std::size_t>(pick)]];
            ClassGlobalUnit& type = info->GetClanUnit(g);
            // A character (the player, a hero) weakens but stays in the ranks, as he heals.
            if (type.hero || type.character) {
                if (type.health > 10) {
                    type.health -= type.GetMaxHealthPercent(random.range(10, 30), factor);
                    // The inner max keeps the upper bound from falling below 10, since clamp needs
                    // its bounds in order.
                    type.health = std::clamp(type.health, 10, std::max(10, type.GetMaxHealth(factor)));
                    type.health_restore = type.health;
                }
            } else if (g.count_alive > 0) {
                // Only the number of fit soldiers falls. The group's count stays, so the loss is a
                // wound that the healing branch can undo.
                g.count_alive -= 1;
            }
            // Removes this one soldier's entry; the rest of his group can still be picked.
            candidates.erase(candidates.begin() + pick);
        }
    } else {
        std::vector<std::size_t> heal;
        for (std::size_t i = 0; i < army->unit.size(); ++i) {
            const ClassGlobalTypeUnit& g = army->unit[i];
            const ClassGlobalUnit& type = info->GetClanUnit(g);
            // A group needs care if it has fewer fit soldiers than its count, or if it is a hero
            // below full health.
            if (g.count_alive < g.count || (type.hero && type.health < type.GetMaxHealth(factor))) {
                heal.push_back(i);
            }
        }
        if (!heal.empty()) {
            const int b = army->bandaging * (Camping() ? 2 : 1);
            // Bandaging sets the number of passes: 15 in camp doubles to 30 and gives 4 passes.
            // The extra 1 lets an army without bandaging heal a little too.
            for (int pass = 0; pass < b / 10 + 1 && !heal.empty(); ++pass) {
                const int pick = random.range(0, static_cast<int>(heal.size()));
                ClassGlobalTypeUnit& g = army->unit[heal[static_cast<std::size_t>(pick)]];
                ClassGlobalUnit& type = info->GetClanUnit(g);
                bool done = false;
                if (type.character) {
                    const int m = type.GetMaxHealth(factor);
                    // A tenth of full health plus 0.2 percent for each point of bandaging: with a
                    // maximum of 200 and b = 30 the gain is 20 + 12 = 32.
                    type.health = std::clamp(
                        type.health +
                            static_cast<int>(static_cast<float>(m) * 0.1f +
                                             static_cast<float>(m) * static_cast<float>(b) * 0.002f),
                        0, std::max(m, 0));
                    type.health_restore = type.health;
                    // A fallen character rejoins the ranks once he is above a third of full
                    // health, so above 66 of 200. The army's count of fit soldiers has to rise
                    // with his.
                    if (type.health > m / 3 && g.count_alive <= 0) {
                        g.count_alive += 1;
                        army->unit_alive_count += 1;
                    }
                    done = type.health >= m;
                    engine::log("RestoreHERO");
                } else {
                    g.count_alive += 1;
                    army->unit_alive_count += 1;
                    done = g.count_alive >= g.count;
                }
                if (done) {
                    // A group leaves the list when it is fully healed; until then a later pass may
                    // pick it again.
                    heal.erase(heal.begin() + pick);
                }
            }
        }
    }
    // The recount goes through the map unit when there is one, and otherwise runs on the army's
    // data directly.
    if (sc_global_unit* unit_ob = script_unit.get()) {
        unit_ob->ColculateSolders();
    } else {
        army->ColculateSolders();
    }
}

void sc_global_game::RestoreWoundedHorses() {
    if (PutOff("RestoreWoundedHorses")) {
        return;
    }
    sc_info* info = Info();
    if (!info) {
        return;
    }
    ClassGlobalMapUnit* army = Army();
    // These pointers lead into the inventory and the heroes' own slots, so no item may be added or
    // removed until the method ends. A horse with health between 0 and 100 stands in both lists.
    std::vector<ClassInventoryItem*> heal, harm;
    auto gather = [&](ClassInventoryItem& horse) {
        if (horse.health < 100) {
            heal.push_back(&horse);
        }
        if (horse.health > 0) {
            harm.push_back(&horse);
        }
    };
    if (static_cast<std::size_t>(kBagAnimals) < info->inventory.size()) {
        // The bag of things holds other goods too and has to be filtered; the animals' bag is
        // taken whole.
        for (ClassInventoryItem& item : info->inventory[kBagThings].item) {
            if (IsAnimal(*info, item)) {
                gather(item);
            }
        }
        for (ClassInventoryItem& item : info->inventory[kBagAnimals].item) {
            gather(item);
        }
    }
    if (army) {
        for (const ClassGlobalTypeUnit& g : army->unit) {
            ClassGlobalUnit& type = info->GetClanUnit(g);
            // Index 0 in the horse slot counts as no horse.
            if (type.hero && type.GetItem(kHorseSlot).index != 0) {
                gather(type.GetItem(kHorseSlot));
            }
        }
    }
    engine::Random& random = engine().random();
    if (info->global_unit_info.hunger_animal) {
        for (int passes = 0; !harm.empty(); ++passes) {
            // The same draw as for hungry soldiers: at most difficulty + 1 horses suffer.
            if (passes >= random.range(0, info->difficulty + 2)) {
                break;
            }
            const int pick = random.range(0, static_cast<int>(harm.size()));
            ClassInventoryItem& horse = *harm[static_cast<std::size_t>(pick)];
            horse.health = std::clamp(horse.health - static_cast<float>(random.range(10, 30)), 0.0f, 100.0f);
            // A horse is taken off the list once hit, so one call harms it at most once, by 10 to
            // 29 health.
            harm.erase(harm.begin() + pick);
        }
        return;
    }
    if (heal.empty()) {
        return;
    }
    const int twice = Camping() ? 2 : 1;
    const int v = (army ? army->veterinary : 0) * twice;
    const int k = (army ? army->animalcare : 0) * twice;
    // Health given per pass. Veterinary 20 and animal care 100 in camp become 40 and 200, so h is
    // 12 + 10 + 10 = 32 and the loop below runs up to 4 + 4 + 1 = 9 passes.
    const int h = static_cast<int>(static_cast<float>(v) * 0.3f + static_cast<float>(k) * 0.05f + 10.0f);
    for (int pass = 0; pass < v / 10 + k / 50 + 1 && !heal.empty(); ++pass) {
        const int pick = random.range(0, static_cast<int>(heal.size()));
        ClassInventoryItem& horse = *heal[static_cast<std::size_t>(pick)];
        horse.health = std::clamp(horse.health + static_cast<float>(h), 0.0f, 100.0f);
        // Unlike in the hunger branch, a horse stays on the list until it is fully healed, so
        // several passes may go to the same one.
        if (horse.health >= 100) {
            heal.erase(heal.begin() + pick);
        }
    }
}

// ---- training and experience ----

void sc_global_game::TrainingSquad() {
    if (PutOff("TrainingSquad")) {
        return;
    }
    sc_info* info = Info();
    ClassGlobalMapUnit* army = Army();
    if (!info || !army) {
        return;
    }
    const int t = army->training;
    if (t <= 0 || army->unit.empty()) {
        return;
    }
    engine::Random& random = engine().random();
    // The budget of experience for this session: training 10 gives 20 to 39, and camping doubles
    // the drawn number.
    int a = random.range(2 * t, 4 * t) * (Camping() ? 2 : 1);
    // The trainer's index is kept from the last recount; groups may have left since.
    if (army->trainer >= 0 && static_cast<std::size_t>(army->trainer) < army->unit.size()) {
        const int trainer_level =
            info->GetClanUnit(army->unit[static_cast<std::size_t>(army->trainer)]).level;
        std::vector<std::size_t> trainable;
        for (std::size_t i = 0; i < army->unit.size(); ++i) {
            // A trainer teaches only groups below his own level. Levels are compared once here,
            // not again during the loop.
            if (static_cast<int>(i) != army->trainer &&
                info->GetClanUnit(army->unit[i]).level < trainer_level) {
                trainable.push_back(i);
            }
        }
        int sum = 0;
        for (int pass = 0; !trainable.empty() && a > 0 && pass < kTrainingPassesMax; ++pass) {
            const int e = random.range(5, 10);
            ClassGlobalTypeUnit& g = army->unit[trainable[static_cast<std::size_t>(
                random.range(0, static_cast<int>(trainable.size())))]];
            ClassGlobalUnit& type = info->GetClanUnit(g);
            // A group with no next soldier type gains nothing unless it is a hero.
            if (!type.next_solder.empty() || type.hero) {
                if (type.hero) {
                    // A hero's experience goes to his unit type through sc_info, while ordinary
                    // soldiers keep theirs on the group.
                    info->AddExperience(type, e);
                } else {
                    g.experience += e;
                }
                sum += e;
            }
            // The budget shrinks even when the picked group could not learn, which ends the loop
            // when no group on the list can. The reported sum counts only what was given.
            a -= e;
        }
        if (sum > 0) {
            InfoAdd(Functions::GetColorText(Text(Language(), 0, 4), engine::Color::yellow()) +
                    Functions::GetColorText(" +" + std::to_string(sum), engine::Color::green()));
        }
    } else {
        engine::log("sc_global_game.TrainingSquad: no trainer group " + std::to_string(army->trainer));
    }
    // Runs even when no trainer was found, so the arrow also reflects experience gained elsewhere.
    CheckExperience(false);
}

void sc_global_game::CheckExperience(bool _mail) {
    (void)_mail;  // every caller passes false
    sc_info* info = Info();
    if (!info) {
        return;
    }
    if (info->add_level) {
        OpenWindow(Gwn(EnumGWN::menu_skills));
    }
    bool arrow = false;
    if (const ClassGlobalMapUnit* army = Army()) {
        for (const ClassGlobalTypeUnit& g : army->unit) {
            const ClassGlobalUnit& type = info->GetClanUnit(g);
            // Experience has to exceed the maximum, not just reach it, and a further soldier type
            // must exist. For a hero, unspent skill points light the arrow instead.
            if ((g.experience > g.experience_max && !type.next_solder.empty()) ||
                (type.hero && type.skills.score > 0)) {
                arrow = true;
                break;
            }
        }
    }
    if (engine::Image* image = lab_squad_arrow.get()) {
        // Set on each call that has campaign data, so the arrow also goes out once no group
        // qualifies.
        image->set_enabled(arrow);
    }
}

void sc_global_game::AddSkillExperience(EnumSkill _skill, int _exp, bool _mex) {
    sc_info* info = Info();
    if (!info) {
        return;
    }
    std::vector<ClassSkill>& skills = info->player_unit().skills.skill;
    const int index = static_cast<int>(_skill);
    if (index < 0 || static_cast<std::size_t>(index) >= skills.size()) {
        engine::log("sc_global_game.AddSkillExperience: no skill " + std::to_string(index));
        return;
    }
    ClassSkill& s = skills[static_cast<std::size_t>(index)];
    // A skill at 100 is complete and takes no more experience.
    if (_exp == 0 || s.score > 99) {
        return;
    }
    // One call passes on at most 1000, and a negative amount is passed as 0.
    _exp = std::clamp(_exp, 0, 1000);
    const int levels = progress_rules::AddSkillExperience(s, _exp);
    sc_language* words = Language();
    const std::string name =
        Functions::GetColorText(" <" + Text(words, 1, index) + ">", engine::Color::green());
    // The flag governs only the line about experience; a gained level is announced either way.
    if (_mex) {
        const engine::Color c = color_info.size() > 11 ? color_info[11] : engine::Color::white();
        InfoAdd(Functions::GetColorText(Text(words, 0, 29), c) + name +
                Functions::GetColorText(" +" + std::to_string(_exp), engine::Color::green()));
    }
    if (levels > 0) {
        InfoAdd(Functions::GetColorText(Text(words, 0, 30), engine::Color::white()) + name +
                Functions::GetColorText(" +" + std::to_string(levels), engine::Color::green()));
    }
}

// Raises the skill's level directly, without going through experience or the progress rules.
void sc_global_game::AddSkillScore(EnumSkill _skill, int _exp) {
    sc_info* info = Info();
    if (!info) {
        return;
    }
    std::vector<ClassSkill>& skills = info->player_unit().skills.skill;
    const int index = static_cast<int>(_skill);
    if (index < 0 || static_cast<std::size_t>(index) >= skills.size()) {
        engine::log("sc_global_game.AddSkillScore: no skill " + std::to_string(index));
        return;
    }
    ClassSkill& s = skills[static_cast<std::size_t>(index)];
    if (_exp == 0 || s.score > 99) {
        return;
    }
    // The score stops at 100: 98 plus 5 gives 100, while the line below still names the 5 that
    // were asked for.
    s.score = std::clamp(s.score + _exp, 0, 100);
    sc_language* words = Language();
    InfoAdd(Functions::GetColorText(Text(words, 0, 30), engine::Color::white()) +
            Functions::GetColorText(" <" + Text(words, 1, index) + ">", engine::Color::green()) +
            Functions::GetColorText(" +" + std::to_string(_exp), engine::Color::green()));
}
