// Operations of the unit, army and group records.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "data/records.h"
#include "engine/log.h"

// Gate for SetItem and SetItemIndex. Slots 0 to kEquipmentSlots - 1 pass even when the item list
// is still shorter, because SetItem grows it; the second weapon slot passes only if the list
// already reaches it, so these setters never create it. Other slots are logged under the
// operation's name and refused.
bool ClassGlobalUnit::HasSlot(int slot, const char* operation) const {
    if (slot >= 0 && slot < kEquipmentSlots) {
        return true;
    }
    if (slot == kSecondWeaponSlot && item.size() > static_cast<std::size_t>(slot)) {
        return true;
    }
    engine::log(std::string("ClassGlobalUnit.") + operation + ": no equipment slot " + std::to_string(slot) +
                " on \"" + name + "\"");
    return false;
}

// Catalogue data may give fewer slots or empty candidate lists; the slot is made
// whole before it is written so the worn object and its candidate stay equal.
void ClassGlobalUnit::SetItem(const ClassInventoryItem& worn, int slot) {
    if (!HasSlot(slot, "SetItem")) {
        return;
    }
    if (item.size() <= static_cast<std::size_t>(slot)) {
        // Never shrinks the list: a slot that gets here is below kEquipmentSlots, since the second
        // weapon slot was let through only with its item present.
        item.resize(kEquipmentSlots);
    }
    if (armor.size() <= static_cast<std::size_t>(slot)) {
        // Armour can be short even where the item exists, so the new size must also cover a second
        // weapon slot.
        armor.resize(std::max<std::size_t>(kEquipmentSlots, static_cast<std::size_t>(slot) + 1));
    }
    if (armor[slot].value.empty()) {
        armor[slot].value.resize(1);
    }
    item[slot] = worn;
    // Only the first candidate follows the worn object; further candidates of the slot stay as
    // they were.
    armor[slot].value[0] = worn.index;
}

void ClassGlobalUnit::SetItemIndex(int slot, int object) {
    if (!HasSlot(slot, "SetItemIndex")) {
        return;
    }
    // Changes the object but keeps the slot's other item data, or defaults if the list is too
    // short. Being a copy, it stays valid when SetItem resizes the list.
    ClassInventoryItem kept =
        static_cast<std::size_t>(slot) < item.size() ? item[slot] : ClassInventoryItem();
    kept.index = object;
    SetItem(kept, slot);
}

void ClassGlobalUnit::RestoreHealth(int factor) {
    health = factor * HealthSkill();
}

int ClassGlobalUnit::GetMaxHealth(int factor) const {
    return factor * HealthSkill();
}

int ClassGlobalUnit::GetMaxHealthPercent(int percent, int factor) const {
    // Dividing before multiplying loses the remainder (factor 10, skill 15, 50 %
    // gives 50, not 75); the callers' balance is built on this result.
    return percent * ((factor * HealthSkill()) / 100);
}

// Returns the score, or logs and returns 0 for an index outside the unit's list, so callers cannot
// tell a missing skill from a score of 0.
int ClassGlobalUnit::GetSkill(int skill) const {
    if (skill < 0 || static_cast<std::size_t>(skill) >= skills.skill.size()) {
        engine::log("ClassGlobalUnit.GetSkill: no skill " + std::to_string(skill) + " on \"" + name + "\"");
        return 0;
    }
    return skills.skill[skill].score;
}

int ClassGlobalUnit::GetBaseSkill(int skill) const {
    if (skill < 0 || static_cast<std::size_t>(skill) >= skills.base_skill.size()) {
        engine::log("ClassGlobalUnit.GetBaseSkill: no base skill " + std::to_string(skill) + " on \"" + name +
                    "\"");
        return 0;
    }
    return skills.base_skill[skill].score;
}

ClassInventoryItem& ClassGlobalUnit::GetItem(int slot) {
    if (slot >= 0 && static_cast<std::size_t>(slot) < item.size()) {
        return item[slot];
    }
    // A slot that does not exist reads as an empty one; writes to it go nowhere.
    engine::log("ClassGlobalUnit.GetItem: no item slot " + std::to_string(slot) + " on \"" + name + "\"");
    static ClassInventoryItem none;
    // One object serves all units, so it is reset on each failed lookup; otherwise a write through
    // an earlier reference would show up in the next read.
    none = ClassInventoryItem();
    return none;
}

const ClassInventoryItem& ClassGlobalUnit::GetItem(int slot) const {
    return const_cast<ClassGlobalUnit*>(this)->GetItem(slot);
}

ClassGlobalUnit ClassGlobalUnit::Clone(bool with_armor) const {
    ClassGlobalUnit c = *this;  // scalars, skills, body, items and armour copied
    if (!with_armor) {
        for (auto& slot : c.armor) {
            // Every slot keeps a single candidate, the empty object 0, while the copied item list
            // still holds what was worn.
            slot.value = {0};
        }
    }
    c.next_solder = next_solder.share();
    c.booty = booty.share();
    return c;
}

// Both counts move together, each stopping at 0: 5 men with 3 alive and -4 become 1 and 0.
void ClassGlobalTypeUnit::AddCount(int value) {
    count = std::max(0, count + value);
    count_alive = std::max(0, count_alive + value);
}

void ClassGlobalTypeUnit::AddCountAlive(int value) {
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires. With 8
    // of 10 alive, +5 gives 10.
    count_alive = std::clamp(count_alive + value, 0, std::max(0, count));
}

void ClassGlobalTypeUnit::SetCount(int value) {
    count = value;
    count_alive = value;
}

// Keeps one entry per clan and type pair by raising the count of a match; a new pair starts at 1.
void ClassGlobalTypeUnitSimpleArray::Add(int clan, int type) {
    for (auto& u : units) {
        if (u.clan == clan && u.type == type) {
            ++u.count;
            return;
        }
    }
    ClassGlobalTypeUnitSimple kind;
    kind.clan = clan;
    kind.type = type;
    kind.count = 1;
    units.push_back(kind);
}

int ClassGlobalTypeUnitSimpleArray::GetCount() const {
    int total = 0;
    for (const auto& u : units) {
        total += u.count;
    }
    return total;
}

// Rebuilds both totals from the groups; they are stored values, so later group changes show only
// after another call.
void ClassGlobalMapUnit::ColculateSolders() {
    // In 64 bits: the counts of many groups may pass what an int holds.
    std::int64_t all = 0;
    std::int64_t alive = 0;
    for (const auto& g : unit) {
        all += g.count;
        alive += g.count_alive;
    }
    const auto pin = [](std::int64_t v) {
        return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
    };
    unit_count = pin(all);
    unit_alive_count = pin(alive);
}

void ClassGlobalMapUnit::RomoveDeadUnits() {
    // Judged by count, not count_alive: a group of 5 with none alive stays. Later groups move up,
    // so positions held elsewhere shift, and the stored totals are not refreshed.
    std::erase_if(unit, [](const ClassGlobalTypeUnit& g) { return g.count <= 0; });
}
