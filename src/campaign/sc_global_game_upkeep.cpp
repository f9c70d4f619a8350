// Campaign controller: the player's army eats, its animals forage, its stock wears
// out, the starving die and soldiers desert when spirit is low.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "campaign/sc_global_game.h"
#include "campaign/sc_global_move.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "data/enums_windows.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace {

// Charges the player's army for food, forage and wear, and turns hunger or low spirit into losses.
// CheckFood and CheckFoodAnimals eat from the provisions bag and set the hunger flags; CheckHunger
// and CheckHungerAnimals set them without eating. HungerUnits and HungerHorses act on those flags,
// so one of these steps must come first. Hunger also lowers spirit, which Deserters tests.
// Removals shift positions in bags and in the army, so the code collects first and removes
// afterwards, or looks a group up again.
constexpr int kBagThings = static_cast<int>(EnumInventoryType::Вещи);
constexpr int kBagProvisions = static_cast<int>(EnumInventoryType::Провиант);
constexpr int kBagAnimals = static_cast<int>(EnumInventoryType::ОбозныеЖивотные);
constexpr int kGlobalArmour = 0, kGlobalAnimal = 1, kGlobalFood = 2, kGlobalSiege = 3, kGlobalForage = 5;
constexpr int kHorseSlot = 6;
// An exclusive limit: provisions at exactly 20 count as spoiled.
constexpr int kEdibleCondition = 20;
// Half the smallest food value: the need and an item's food are float products, so an
// item that holds exactly the need may fall short of it by a rounding error.
constexpr float kFoodTolerance = 0.005f;

// Gives null for an index outside the object table, which the helpers below turn into a neutral
// default.
const ClassObject* Object(sc_info& info, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < info.objects.size()
               ? &info.objects[static_cast<std::size_t>(index)]
               : nullptr;
}

// The -1 for an unknown object matches none of the kGlobal values.
int GlobalType(sc_info& info, const ClassInventoryItem& item) {
    const ClassObject* o = Object(info, item.index);
    return o ? static_cast<int>(o->global_type) : -1;
}

// 0 means that the item does not wear, and an unknown object gets the same answer.
int ConditionType(sc_info& info, const ClassInventoryItem& item) {
    const ClassObject* o = Object(info, item.index);
    return o ? static_cast<int>(o->condition_type) : 0;
}

std::vector<ClassInventoryItem>* Bag(sc_info& info, int bag) {
    return bag >= 0 && static_cast<std::size_t>(bag) < info.inventory.size()
               ? &info.inventory[static_cast<std::size_t>(bag)].item
               : nullptr;
}

// Food value of one point of an item's amount.
float FoodValue(sc_info& info, const ClassInventoryItem& item) {
    // A price of 50 gives 5 * 0.01 = 0.05 per point, so 60 points feed 3.
    const ClassObject* o = Object(info, item.index);
    return o ? static_cast<float>(o->price / 10) * 0.01f : 0.0f;
}

// Tests the first entry of the horse slot; a missing slot, an empty list or a 0 means on foot.
bool Mounted(const ClassGlobalUnit& type) {
    return type.armor.size() > static_cast<std::size_t>(kHorseSlot) &&
           !type.armor[kHorseSlot].value.empty() && type.armor[kHorseSlot].value[0] != 0;
}

std::string Text(sc_language* words, const ClassLanguage& table, int index) {
    return words ? words->GetText(table, index) : std::string();
}

// Sorts provisions of one global type: edible ones to eat, empty ones to remove;
// spoiled ones that still hold something stay untouched.
struct Provisions {
    // Both lists hold positions in the provisions bag and are good only until the bag changes, so
    // RemoveProvisions runs last.
    std::vector<std::size_t> edible;
    std::vector<std::size_t> removal;
};

Provisions SortProvisions(sc_info& info, int global_type) {
    Provisions p;
    std::vector<ClassInventoryItem>* bag = Bag(info, kBagProvisions);
    if (!bag) {
        return p;
    }
    for (std::size_t i = 0; i < bag->size(); ++i) {
        const ClassInventoryItem& item = (*bag)[i];
        if (GlobalType(info, item) != global_type) {
            continue;
        }
        // An item in good condition goes here even with nothing left in it; Eat marks it for
        // removal if it gets that far.
        if (item.condition > kEdibleCondition) {
            p.edible.push_back(i);
        } else if (item.health <= 0) {
            p.removal.push_back(i);
        }
    }
    return p;
}

// Eats `need` from the edible items in order; returns what is left of it.
float Eat(sc_info& info, Provisions& p, float need, int& eaten) {
    // The bag must exist, which CheckFood and CheckFoodAnimals test before they sort.
    std::vector<ClassInventoryItem>& bag = *Bag(info, kBagProvisions);
    for (std::size_t i : p.edible) {
        ClassInventoryItem& item = bag[i];
        const float v = FoodValue(info, item);
        const float f = v * item.health;
        if (f > 0) {
            // With a value of 0.05, a need of 5 and items of 60 and 80 points, the first holds 3
            // and is used up; the second holds 4 and keeps (4 - 2) / 0.05 = 40 points. eaten is
            // then 1, as the item that covers the rest is not counted. f above 0 also means that v
            // is not 0 in the division.
            if (need <= f + kFoodTolerance) {
                item.health = std::max(0.0f, (f - need) / v);
                need = 0;
                break;
            }
            item.health = 0;
            ++eaten;
            need -= f;
        }
        if (item.health <= 0) {
            p.removal.push_back(i);
        }
    }
    return need;
}

void RemoveProvisions(sc_info& info, std::vector<std::size_t> removal) {
    std::vector<ClassInventoryItem>& bag = *Bag(info, kBagProvisions);
    // Eat appends to the list that SortProvisions began, so positions may be out of order. One
    // listed twice would erase an unrelated item.
    std::sort(removal.begin(), removal.end());
    removal.erase(std::unique(removal.begin(), removal.end()), removal.end());
    // Erasing from the back keeps smaller positions valid: with 1 and 3, erasing 1 first would
    // make 3 mean the former item 4.
    for (auto it = removal.rbegin(); it != removal.rend(); ++it) {
        bag.erase(bag.begin() + static_cast<std::ptrdiff_t>(*it));
    }
}

// The divisor of the food need; a difficulty outside 0..4 is treated as its nearest
// valid value so the divisor never reaches 0.
float Invert(const sc_info& info) {
    // Runs from 5 at difficulty 0 to 1 at difficulty 4, so the same army needs about five times
    // the food at 4.
    return static_cast<float>(5 - std::clamp(info.difficulty, 0, 4));
}

}  // namespace

// ---- helpers shared by the army rules ----

ClassGlobalMapUnit* sc_global_game::Army() {
    // Without a map unit for the player, the first record in global_unit stands in. The result can
    // be null, so callers test it.
    if (sc_global_unit* army = script_unit.get()) {
        return army->global_unit();
    }
    sc_info* info = Info();
    return info && !info->global_unit.empty() ? &info->global_unit[0] : nullptr;
}

bool sc_global_game::Camping() {
    const sc_global_move* move = script_unit_move.get();
    return move && move->camp;
}

bool sc_global_game::Marching() {
    const sc_global_move* move = script_unit_move.get();
    return move && move->move;
}

// The food rules treat null like a rule switched off: nothing is eaten and the hunger flags stay
// as they were.
const ClassDifficulty* sc_global_game::Difficulty() {
    sc_info* info = Info();
    if (!info || info->difficulty < 0 ||
        static_cast<std::size_t>(info->difficulty) >= info->difficulties.size()) {
        return nullptr;
    }
    return &info->difficulties[static_cast<std::size_t>(info->difficulty)];
}

void sc_global_game::OpenHelp(int index) {
    if (global_windows* windows = script_windows.get()) {
        windows->help_index = index;
    }
    OpenWindow(Gwn(EnumGWN::help1));
}

// group must be a valid position. With a map unit present the removal is left to it; otherwise the
// record is changed here, and a group that drops below 1 is erased. Later groups then move down,
// so callers must not keep positions across a call.
void sc_global_game::RemoveArmySoldier(ClassGlobalMapUnit& army, int group) {
    if (sc_global_unit* unit_ob = script_unit.get()) {
        unit_ob->RemoveSolders(group);
        return;
    }
    ClassGlobalTypeUnit& g = army.unit[static_cast<std::size_t>(group)];
    g.AddCount(-1);
    if (g.count < 1) {
        army.unit.erase(army.unit.begin() + group);
    }
}

// ---- hunger flags ----

void sc_global_game::CheckHunger() {
    // One edible item with something left clears the flag, however small the stock, while
    // CheckFood compares the stock with the whole need. With squad_food off the flag is not
    // touched.
    sc_info* info = Info();
    const ClassDifficulty* d = Difficulty();
    if (!info || !d || !d->squad_food) {
        return;
    }
    info->global_unit_info.hunger = true;
    if (std::vector<ClassInventoryItem>* bag = Bag(*info, kBagProvisions)) {
        for (const ClassInventoryItem& item : *bag) {
            if (GlobalType(*info, item) == kGlobalFood && item.condition > kEdibleCondition &&
                item.health > 0) {
                info->global_unit_info.hunger = false;
                break;
            }
        }
    }
}

void sc_global_game::CheckHungerAnimals() {
    sc_info* info = Info();
    const ClassDifficulty* d = Difficulty();
    if (!info || !d || !d->animal_food) {
        return;
    }
    info->global_unit_info.hunger_animal = true;
    if (std::vector<ClassInventoryItem>* bag = Bag(*info, kBagProvisions)) {
        for (const ClassInventoryItem& item : *bag) {
            if (GlobalType(*info, item) == kGlobalForage && item.condition > kEdibleCondition &&
                item.health > 0) {
                info->global_unit_info.hunger_animal = false;
                break;
            }
        }
    }
}

// ---- eating ----

void sc_global_game::CheckFood() {
    // Sorting and removal run even with the food rule off, so spoiled items that are empty still
    // leave the bag.
    if (PutOff("CheckFood")) {
        return;
    }
    sc_info* info = Info();
    ClassGlobalMapUnit* army = Army();
    if (!info || !Bag(*info, kBagProvisions)) {
        return;
    }
    Provisions p = SortProvisions(*info, kGlobalFood);
    const ClassDifficulty* d = Difficulty();
    if (d && d->squad_food && army && !army->unit.empty()) {
        const int power = script_unit ? script_unit->power : 0;
        // Rounded up: power 240 at difficulty 2 gives 240 / (10 * 3) = 8, and 241 gives 9. Without
        // a map unit the need is 0 and the army counts as fed.
        float need = std::ceil(static_cast<float>(power) / (10.0f * Invert(*info)));
        int eaten = 0;
        need = Eat(*info, p, need, eaten);
        // A remainder means that the edible stock ran out. A partly fed army is treated like an
        // unfed one and loses 10 to 29 spirit.
        if (need > 0) {
            info->global_unit_info.hunger = true;
            AddSpirit(-engine().random().range(10, 30));
            OpenHelp(16);
        } else {
            info->global_unit_info.hunger = false;
        }
        if (eaten > 0) {
            const engine::Color c = color_info.empty() ? engine::Color::white() : color_info[0];
            sc_language* words = Language();
            InfoAdd(Functions::GetColorText(Text(words, words ? words->gwn_info : ClassLanguage{}, 9), c) +
                    Functions::GetColorText(" -" + std::to_string(eaten), engine::Color::red()));
        }
    }
    RemoveProvisions(*info, p.removal);
}

// Follows the steps of CheckFood, but eats forage and bases the need on the number of animals
// instead of power.
void sc_global_game::CheckFoodAnimals() {
    if (PutOff("CheckFoodAnimals")) {
        return;
    }
    sc_info* info = Info();
    ClassGlobalMapUnit* army = Army();
    if (!info || !Bag(*info, kBagProvisions)) {
        return;
    }
    Provisions p = SortProvisions(*info, kGlobalForage);
    int n = 0;
    if (std::vector<ClassInventoryItem>* pack = Bag(*info, kBagAnimals)) {
        // An item in this bag counts as one animal, whatever its amount; a mounted group counts
        // once per soldier.
        n += static_cast<int>(pack->size());
    }
    if (army) {
        for (const ClassGlobalTypeUnit& g : army->unit) {
            if (Mounted(info->GetClanUnit(g))) {
                n += g.count;
            }
        }
    }
    if (std::vector<ClassInventoryItem>* things = Bag(*info, kBagThings)) {
        for (const ClassInventoryItem& item : *things) {
            n += GlobalType(*info, item) == kGlobalAnimal ? 1 : 0;
        }
    }
    const ClassDifficulty* d = Difficulty();
    if (n > 0 && d && d->animal_food) {
        // The fives cancel out: 4 pack animals, 7 riders and 1 animal among the things make 12,
        // and at difficulty 2 the need is 60 / 15 = 4.
        float need = std::ceil(5.0f * static_cast<float>(n) / (5.0f * Invert(*info)));
        int eaten = 0;
        need = Eat(*info, p, need, eaten);
        if (need > 0) {
            info->global_unit_info.hunger_animal = true;
            AddSpirit(-engine().random().range(5, 15));
            OpenHelp(33);
        } else {
            info->global_unit_info.hunger_animal = false;
        }
        if (eaten > 0) {
            const engine::Color c = color_info.empty() ? engine::Color::white() : color_info[0];
            sc_language* words = Language();
            InfoAdd(Functions::GetColorText(Text(words, words ? words->gwn_info : ClassLanguage{}, 31), c) +
                    Functions::GetColorText(" -" + std::to_string(eaten), engine::Color::red()));
        }
    }
    RemoveProvisions(*info, p.removal);
}

// ---- starvation ----

void sc_global_game::HungerUnits() {
    // The dead are drawn soldier by soldier, so a large group is hit more often than a small one.
    if (PutOff("HungerUnits")) {
        return;
    }
    sc_info* info = Info();
    ClassGlobalMapUnit* army = Army();
    if (!info || !army || army->unit.empty() || !info->global_unit_info.hunger) {
        return;
    }
    std::vector<ClassGlobalTypeUnit> dead;
    // One candidate per soldier, by the group's clan and type: removing a soldier
    // may remove its group and shift the indices of the others.
    std::vector<ClassGlobalTypeUnit> candidates;
    // The player himself and the heroes (characters) lose health instead; they never starve to death.
    for (const ClassGlobalTypeUnit& g : army->unit) {
        const ClassGlobalUnit& type = info->GetClanUnit(g);
        if (g.count_alive < 1 && !type.hero && !type.character) {
            for (int i = 0; i < g.count; ++i) {
                candidates.push_back(g);
            }
        }
    }
    // Emptied first, so a round without deaths leaves no earlier entries in the window's list.
    if (global_windows* windows = script_windows.get()) {
        windows->death_soldiers.clear();
    }
    engine::Random& random = engine().random();
    for (int passes = 0; !candidates.empty(); ++passes) {
        // The limit is drawn anew on each pass. At difficulty 2 it is 0 to 3: the first pass stops
        // in one case of four, the second in two, the third in three and the fourth always, so at
        // most 3 soldiers die.
        if (passes >= random.range(0, info->difficulty + 2)) {
            break;
        }
        const int pick = random.range(0, static_cast<int>(candidates.size()));
        const ClassGlobalTypeUnit chosen = candidates[static_cast<std::size_t>(pick)];
        candidates.erase(candidates.begin() + pick);
        Functions::AddGlobalTypeUnitOnce(dead, chosen, true);
        for (std::size_t i = 0; i < army->unit.size(); ++i) {
            if (army->unit[i].clan == chosen.clan && army->unit[i].type == chosen.type) {
                RemoveArmySoldier(*army, static_cast<int>(i));
                break;
            }
        }
    }
    if (!dead.empty()) {
        const int k = static_cast<int>(dead.size());
        // k counts the entries in dead, so 3 entries cost 30 to 59 spirit.
        AddSpirit(-random.range(10 * k, 20 * k));
        if (global_windows* windows = script_windows.get()) {
            windows->death_soldiers = dead;
        }
        OpenWindow(Gwn(EnumGWN::death_soldiers));
    }
}

// Hunger alone kills no animal here: a candidate's health must already have run out.
void sc_global_game::HungerHorses() {
    if (PutOff("HungerHorses")) {
        return;
    }
    sc_info* info = Info();
    if (!info || !info->global_unit_info.hunger_animal) {
        return;
    }
    ClassGlobalMapUnit* army = Army();
    // Animals in bags are noted by position, a hero's horse by clan and type, which lead back to
    // its slot.
    struct Place {
        int bag;  // -1: a companion's horse slot
        std::size_t at;
        int clan, type;
    };
    std::vector<Place> candidates;
    for (int bag : {kBagThings, kBagAnimals}) {
        if (std::vector<ClassInventoryItem>* items = Bag(*info, bag)) {
            for (std::size_t i = 0; i < items->size(); ++i) {
                const ClassInventoryItem& item = (*items)[i];
                if ((bag == kBagAnimals || GlobalType(*info, item) == kGlobalAnimal) && item.health <= 0) {
                    candidates.push_back({bag, i, 0, 0});
                }
            }
        }
    }
    if (army) {
        for (const ClassGlobalTypeUnit& g : army->unit) {
            ClassGlobalUnit& type = info->GetClanUnit(g);
            if (type.hero && type.GetItem(kHorseSlot).index != 0 && type.GetItem(kHorseSlot).health <= 0) {
                candidates.push_back({-1, 0, g.clan, g.type});
            }
        }
    }
    if (candidates.empty()) {
        return;
    }
    // A round with candidates always starts a new list, even when no animal dies.
    global_windows* windows = script_windows.get();
    if (windows) {
        windows->death_horses.clear();
    }
    std::vector<ClassInventoryItem> dead;
    std::vector<ClassItemInventoryType> removal;
    engine::Random& random = engine().random();
    for (int passes = 0; !candidates.empty(); ++passes) {
        // The same falling odds as in HungerUnits, with at most difficulty + 1 deaths in a round.
        if (passes >= random.range(0, info->difficulty + 2)) {
            break;
        }
        const int pick = random.range(0, static_cast<int>(candidates.size()));
        const Place place = candidates[static_cast<std::size_t>(pick)];
        candidates.erase(candidates.begin() + pick);
        if (place.bag < 0) {
            ClassInventoryItem& horse = info->GetClanUnit(place.clan, place.type).GetItem(kHorseSlot);
            // Copied for the report before the slot is overwritten with an empty item.
            dead.push_back(horse);
            horse = ClassInventoryItem{};
        } else {
            const ClassInventoryItem& item = (*Bag(*info, place.bag))[place.at];
            dead.push_back(item);
            removal.push_back(
                Functions::AddClassItemInventoryType(item, static_cast<EnumInventoryType>(place.bag)));
        }
    }
    // Taken out after the draw so the places of the remaining candidates stay valid.
    for (const ClassItemInventoryType& entry : removal) {
        info->RemoveInventoryType(entry);
    }
    if (!dead.empty()) {
        AddSpirit(-5 * static_cast<int>(dead.size()));
        if (windows) {
            windows->death_horses = dead;
        }
        OpenWindow(Gwn(EnumGWN::death_horses));
    }
}

// ---- wear ----

void sc_global_game::ObjectsCondition() {
    // Gathers pointers to the items that wear, then lowers their condition. The pointers hold
    // because no bag or item list changes size in between. Provisions with a wear kind lose
    // condition here too, and at 20 or less they stop being edible.
    if (PutOff("ObjectsCondition")) {
        return;
    }
    sc_info* info = Info();
    if (!info) {
        return;
    }
    ClassGlobalMapUnit* army = Army();
    std::vector<ClassInventoryItem*> wearing;
    for (std::size_t bag = 0; bag < info->inventory.size(); ++bag) {
        for (ClassInventoryItem& item : info->inventory[bag].item) {
            if (item.index < 1 || item.condition <= 0 || ConditionType(*info, item) == 0) {
                continue;
            }
            // Armour stored in the things bag does not wear, while armour among a hero's items
            // does.
            if (bag == static_cast<std::size_t>(kBagThings) && GlobalType(*info, item) == kGlobalArmour) {
                continue;
            }
            wearing.push_back(&item);
        }
    }
    if (army) {
        for (const ClassGlobalTypeUnit& g : army->unit) {
            ClassGlobalUnit& type = info->GetClanUnit(g);
            if (!type.hero) {
                continue;
            }
            for (ClassInventoryItem& item : type.item) {
                if (item.index > 0 && ConditionType(*info, item) != 0) {
                    wearing.push_back(&item);
                }
            }
        }
    }
    // Without an army the skills count as 0, which gives the fastest wear.
    const int weaponcare = army ? army->weaponcare : 0;
    const int animalcare = army ? army->animalcare : 0;
    const int engineering = army ? army->engineering : 0;
    for (ClassInventoryItem* item : wearing) {
        float loss = 0;
        switch (GlobalType(*info, *item)) {
            case kGlobalArmour:
                // Falls from 1.0 at weaponcare 0 to 0.3 at 100; 50 gives 0.65.
                loss = static_cast<float>(100 - weaponcare) * 0.007f + 0.3f;
                break;
            case kGlobalAnimal:
                // The clamp keeps the divisor at 1 or more, so animalcare up to 10 gives the full
                // loss of 1.1, and 50 gives 1 / 5 + 0.1 = 0.3.
                loss = 1.0f / std::clamp(static_cast<float>(animalcare) * 0.1f, 1.0f, 1000.0f) + 0.1f;
                break;
            case kGlobalSiege:
                loss = static_cast<float>(100 - engineering) * 0.007f + 0.3f;
                break;
            default: {
                const int ct = ConditionType(*info, *item);
                if (ct >= 0 && static_cast<std::size_t>(ct) < info->object_condition.size()) {
                    // Other types take their loss from the wear table; a kind outside it is logged
                    // and costs nothing.
                    loss = info->object_condition[static_cast<std::size_t>(ct)].condition_factor;
                } else {
                    engine::log("sc_global_game.ObjectsCondition: no wear kind " + std::to_string(ct));
                }
                break;
            }
        }
        item->condition = std::clamp(item->condition - loss, 0.0f, 100.0f);
    }
}

// ---- desertion ----

void sc_global_game::Deserters() {
    if (PutOff("Deserters")) {
        return;
    }
    sc_info* info = Info();
    ClassGlobalMapUnit* army = Army();
    if (!info || !army) {
        return;
    }
    if (sc_global_unit* unit_ob = script_unit.get()) {
        unit_ob->ColculateCharacters();
    }
    // Picks start at this index, so the groups before it cannot desert.
    const int first = army->character_counts;
    if (static_cast<int>(army->unit.size()) <= first) {
        return;
    }
    engine::Random& random = engine().random();
    // One call in five gets to the second draw, 0 to 699, which must be above spirit: at 350 about
    // half pass, at 699 or more none do.
    if (random.range(0, 5) != 0 || random.range(0, 700) <= info->spirit) {
        return;
    }
    const int discipline = info->player_unit().GetSkill(EnumSkill::Дисциплина);
    // Discipline 50 holds the army in 51 of 150 draws.
    if (random.range(0, 150) <= discipline) {
        sc_language* words = Language();
        InfoAdd(Functions::GetColorText(Text(words, words ? words->gwn_info : ClassLanguage{}, 21),
                                        engine::Color::green()));
        return;
    }
    // Spirit 400 and discipline 50 give 600 / 200 + 50 / 10 = 8; the draw runs from about 2.7 to
    // 8, and cutting it to a whole number and adding 1 makes at least 3 soldiers.
    const float x =
        static_cast<float>(1000 - info->spirit) / 200.0f + static_cast<float>(100 - discipline) / 10.0f;
    const int n = static_cast<int>(random.range(x / 3.0f, x)) + 1;
    std::vector<ClassGlobalTypeUnit> left;
    // The size is tested again on each turn because a soldier's removal can remove his group; this
    // also keeps the range of the pick from being empty.
    for (int i = 0; i<n&& static_cast<int>(army->unit.size())> first; ++i) {
        const int group = random.range(first, static_cast<int>(army->unit.size()));
        // Noted before the removal, which may erase the group it is read from.
        Functions::AddGlobalTypeUnitOnce(left, army->unit[static_cast<std::size_t>(group)], true);
        RemoveArmySoldier(*army, group);
    }
    if (!left.empty()) {
        if (global_windows* windows = script_windows.get()) {
            windows->deserter = left;
        }
        OpenWindow(Gwn(EnumGWN::deserters));
    }
}
