// Campaign data component: money and debt, the inventory bags, their capacities,
// the player's fleet and the inventory queries.
#include <algorithm>
#include <charconv>
#include <climits>
#include <string>

#include "data/functions.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace {

// Bag numbers run from 0 to 5. Bag checks against this count, and ColculateInventoryMax writes one
// capacity for each number, so the two must change together.
constexpr int kBagCount = 6;
constexpr int kDefaultShipModel = 93;

// Sums beyond an int are pinned to its ends instead of wrapping into debt or wealth.
int Saturate(long long v) {
    // The sum has to be formed in long long before it gets here; two ints added as int would
    // already have overflowed. For example, 2147483647 + 10 arrives intact and comes back as
    // 2147483647.
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// The amount a money copy holds; none when it is not the Base64 of a decimal integer.
std::optional<int> DecodeMoney(const std::string& copy) {
    std::optional<std::string> text = sc_info::Decode(copy);
    if (!text || text->empty()) {
        return std::nullopt;
    }
    int value = 0;
    const char* end = text->data() + text->size();
    auto [stop, error] = std::from_chars(text->data(), end, value);
    // Both tests are needed: from_chars reports an error for text without leading digits or a
    // number beyond an int, but accepts "12a" as 12 and merely stops before the end.
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// Bags hold items by value, so "the same item" is the same object in the same state;
// the price is only the last worked-out price and does not tell items apart.
bool SameItem(const ClassInventoryItem& a, const ClassInventoryItem& b) {
    // Condition and health are compared exactly, so a copy taken before the item's wear changed no
    // longer matches the one in the bag.
    return a.index == b.index && a.condition == b.condition && a.health == b.health;
}

}  // namespace

// ---- money and debt ----------------------------------------------------------------

void sc_info::AddMoney(int amount) {
    // The text copy is what the save files keep, so it is the amount to start from.
    if (!money_current.empty()) {
        if (std::optional<int> stored = DecodeMoney(money_current)) {
            // The copy overrides the money field, so code that changes money without rewriting
            // money_current loses that change at the next AddMoney.
            money = *stored;
        } else {
            engine::log("sc_info.AddMoney: money copy \"" + money_current + "\" does not decode; " +
                        std::to_string(money) + " used");
        }
    }
    money = Saturate(static_cast<long long>(money) + amount);
    // With money 100 and dept -50, an amount of -130 gives -30; that shortfall takes dept to -80
    // and money ends at 0. Income does not reduce the debt here, that is left to PayDept.
    if (money < 0) {
        dept = Saturate(static_cast<long long>(dept) + money);
        money = 0;
    }
    money_current = Encode(std::to_string(money));
}

void sc_info::PayDept() {
    if (money < 1 || dept == 0) {
        return;
    }
    // Debt is 0 or less, so adding it subtracts. Money 100 with dept -130 leaves rest -30: money
    // 0, dept -30. Money 100 with dept -30 leaves 70 and no debt.
    long long rest = static_cast<long long>(money) + dept;
    if (rest < 0) {
        money = 0;
        dept = static_cast<int>(rest);
    } else {
        dept = 0;
        money = Saturate(rest);
    }
    // Without this rewrite the next AddMoney would start from the old copy and bring back the
    // money just paid.
    money_current = Encode(std::to_string(money));
}

// ---- bags ----------------------------------------------------------------------------

ClassInventory* sc_info::Bag(int bag, const char* caller) {
    if (bag < 0 || bag >= kBagCount) {
        engine::log(std::string("sc_info.") + caller + ": no inventory bag " + std::to_string(bag));
        return nullptr;
    }
    // Scene data gives the six bags; a shorter list is completed with empty ones.
    if (inventory.size() < static_cast<std::size_t>(kBagCount)) {
        // Growing the list can move the bags, so a reference into inventory taken before this call
        // may no longer be valid.
        inventory.resize(kBagCount);
    }
    return &inventory[static_cast<std::size_t>(bag)];
}

void sc_info::AddInventoryOld(int bag, int object, float condition, float health) {
    if (condition < 0) {
        condition = static_cast<float>(engine().random().range(0, 100));
    }
    // The int bag number selects the overload without a capacity test; passing an
    // EnumInventoryType instead would select the one that can refuse the item.
    AddInventory(bag, Functions::ReturnInvetoryItem(object, condition, health));
}

void sc_info::AddInventory(int bag, const ClassInventoryItem& item) {
    // For a bag number outside 0 to 5 the item is dropped, with only Bag's log line to show for
    // it.
    if (ClassInventory* b = Bag(bag, "AddInventory")) {
        b->item.push_back(item);
    }
}

bool sc_info::AddInventory(EnumInventoryType bag, const ClassInventoryItem& item) {
    int index = static_cast<int>(bag);
    ClassInventory* b = Bag(index, "AddInventory");
    if (!b) {
        return false;
    }
    if (static_cast<std::size_t>(index) >= inventory_max.size()) {
        engine::log("sc_info.AddInventory: no capacity for bag " + std::to_string(index));
        return false;
    }
    // The limits start as six zeros, so until ColculateInventoryMax or loaded data has filled them
    // every item is refused here. A bag pushed past its limit by the other overload keeps its
    // items but takes no more.
    if (static_cast<int>(b->item.size()) >= inventory_max[static_cast<std::size_t>(index)]) {
        return false;
    }
    b->item.push_back(item);
    return true;
}

void sc_info::RemoveInventoryType(const ClassItemInventoryType& entry) {
    if (entry.type == EnumInventoryType::Снаряжение) {
        // Worn by the player: the slot of the object's kind is emptied, whichever item was passed.
        if (const ClassObject* o = Object(entry.item.index, "RemoveInventoryType")) {
            player_unit().SetItem(Functions::ReturnInvetoryItem(0, 100, 100), o->type);
        }
        return;
    }
    ClassInventory* b = Bag(static_cast<int>(entry.type), "RemoveInventoryType");
    if (!b) {
        return;
    }
    // Among identical items only the first is removed; when none matches, the bag stays as it is.
    auto it = std::find_if(b->item.begin(), b->item.end(),
                           [&](const ClassInventoryItem& i) { return SameItem(i, entry.item); });
    if (it != b->item.end()) {
        b->item.erase(it);
    }
}

std::vector<ClassInventoryItem>& sc_info::GetInventory(int bag) {
    if (ClassInventory* b = Bag(bag, "GetInventory")) {
        return b->item;
    }
    // One list is shared by all calls with a bad bag number. It is cleared each time, so anything
    // a caller appended to it does not show up in a later call.
    static std::vector<ClassInventoryItem> none;
    none.clear();
    return none;
}

// ---- capacities and fleet ------------------------------------------------------------

void sc_info::ColculateInventoryMax() {
    // Starting again from the base values keeps repeated calls from adding the same bonuses twice.
    // Bag 5, which holds the animals, gets no bonus from them and stays at 99.
    inventory_max = {60, 60, 9, 9, 30, 99};
    auto& m = inventory_max;
    for (const ClassInventoryItem& animal : GetInventory(5)) {
        int carry = Truncate(ObjectStat(animal.index, 0, "ColculateInventoryMax"));
        m[0] += carry;
        // The division truncates per animal: two animals carrying 10 add 3 each, 6 in all, not 20
        // / 3.
        m[1] += carry;
        m[2] += carry / 3;
        m[3] += carry / 3;
        m[4] += carry;
    }
    int packaging = player_global_unit().packaging;
    if (packaging > 0) {
        // Packaging also truncates: 25 adds 2 to bags 0, 1 and 4 and nothing to bags 2 and 3.
        m[0] += packaging / 10;
        m[1] += packaging / 10;
        m[2] += packaging / 30;
        m[3] += packaging / 30;
        m[4] += packaging / 10;
    }
}

void sc_info::ColculateShips() {
    overall_speed = 0;
    overall_capacity = 0;
    int model = kDefaultShipModel;
    auto price = [&](int index) {
        const ClassObject* o = Object(index, "ColculateShips");
        // An object outside the catalogue counts as price 0, so it can't displace the current
        // model.
        return o ? o->price : 0;
    };
    const auto& ships = GetInventory(3);
    for (const ClassInventoryItem& ship : ships) {
        overall_speed += ObjectStat(ship.index, 0, "ColculateShips");
        overall_capacity += Truncate(ObjectStat(ship.index, 1, "ColculateShips"));
        // The default model sets the first price to beat; a fleet of ships no dearer than it still
        // shows the default.
        if (price(model) < price(ship.index)) {
            model = ship.index;  // strictly dearer: the first of equally priced ships stays
        }
    }
    // Until here overall_speed holds the sum: speeds 8 and 12 give 20 and then 10. The empty case
    // also avoids a division by zero.
    overall_speed = ships.empty() ? 10.0f : overall_speed / static_cast<float>(ships.size());
    ClassClan& player = player_clan();
    if (player.ships.empty()) {
        player.ships.resize(1);
    }
    player.ships[0] = model;
}

// ---- queries -------------------------------------------------------------------------

bool sc_info::CheckObjectInInventory(int object) {
    // Walks the bags that exist without going through Bag, so a short list is searched as it
    // stands and not completed.
    for (const ClassInventory& b : inventory) {
        for (const ClassInventoryItem& i : b.item) {
            if (i.index == object) {
                return true;
            }
        }
    }
    for (const ClassInt& slot : player_unit().armor) {
        if (!slot.value.empty() && slot.value[0] == object) {
            return true;
        }
    }
    return false;
}

std::vector<ClassInventoryItem*> sc_info::CheckObjectsInInventory(EnumInventoryType bag, int object) {
    std::vector<ClassInventoryItem*> found;
    if (ClassInventory* b = Bag(static_cast<int>(bag), "CheckObjectsInInventory")) {
        for (ClassInventoryItem& i : b->item) {
            if (i.index == object) {
                // The address of the bag's own element is returned, so changes made through it
                // reach the inventory.
                found.push_back(&i);
            }
        }
    }
    return found;
}

std::vector<ClassInventoryItem*> sc_info::CheckTypesInInventory(EnumInventoryType bag, int type) {
    std::vector<ClassInventoryItem*> found;
    if (ClassInventory* b = Bag(static_cast<int>(bag), "CheckTypesInInventory")) {
        for (ClassInventoryItem& i : b->item) {
            const ClassObject* o = Object(i.index, "CheckTypesInInventory");
            if (o && o->type == type) {
                found.push_back(&i);
            }
        }
    }
    return found;
}

bool sc_info::CheckTypeInInventory(int type, int type2) {
    auto matches = [&](int index) {
        const ClassObject* o = Object(index, "CheckTypeInInventory");
        // Both type and type2 must match on the same object; an index outside the catalogue
        // matches nothing.
        return o && o->type == type && o->type2 == type2;
    };
    for (const ClassInventory& b : inventory) {
        for (const ClassInventoryItem& i : b.item) {
            if (matches(i.index)) {
                return true;
            }
        }
    }
    for (const ClassInt& slot : player_unit().armor) {
        if (!slot.value.empty() && matches(slot.value[0])) {
            return true;
        }
    }
    return false;
}

bool sc_info::CheckSiegeWeapon() {
    // Only bag 2 counts; a siege weapon lying in another bag is not found.
    for (const ClassInventoryItem& i : GetInventory(2)) {
        const ClassObject* o = Object(i.index, "CheckSiegeWeapon");
        if (o && o->global_type == EnumObjectConditionGlobalType::ОсадныеОрудия) {
            return true;
        }
    }
    return false;
}
