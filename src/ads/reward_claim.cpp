// Paying a pending reward entry into the campaign.
#include "ads/reward_claim.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/enums.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "engine/log.h"
#include "save/sc_info_simple.h"

namespace reward_claim {

Outcome Claim(sc_info& info, sc_info_simple& simple, const ClassPurchashing& entry,
              const std::function<void(int)>& pay) {
    Outcome out;
    // Copies of one entry are alike, but one partly received keeps only what is left.
    auto pending = std::find_if(simple.cp.begin(), simple.cp.end(), [&](const ClassPurchashing& p) {
        return p.id == entry.id && p.m == entry.m && p.objects == entry.objects;
    });
    if (pending == simple.cp.end()) {
        engine::log("reward_claim: \"" + entry.id + "\" is no longer pending; nothing granted");
        return out;
    }
    const std::size_t at = static_cast<std::size_t>(pending - simple.cp.begin());
    const ClassPurchashing claimed = *pending;  // the pending copy is what is granted
    // What the grant changes, to undo it when the slot cannot keep it.
    const int money = info.money, dept = info.dept;
    const std::string money_current = info.money_current;
    const std::vector<ClassInventoryItem> things = info.GetInventory(static_cast<int>(EnumInventoryType::Вещи));

    if (claimed.m > 0) {
        if (pay) {
            pay(claimed.m);
        } else {
            info.AddMoney(claimed.m);
        }
        out.money = claimed.m;
    }
    std::vector<int> left;
    for (int object : claimed.objects) {
        if (object < 0 || static_cast<std::size_t>(object) >= info.objects.size()) {
            engine::log("reward_claim: \"" + claimed.id + "\" names object " + std::to_string(object) +
                        ", which the catalogue lacks; skipped");
            continue;
        }
        if (info.AddInventory(EnumInventoryType::Вещи, Functions::ReturnInvetoryItem(object, 100, 100))) {
            ++out.items;
        } else {
            left.push_back(object);
        }
    }
    if (!info.Save()) {
        info.money = money;
        info.dept = dept;
        info.money_current = money_current;
        info.GetInventory(static_cast<int>(EnumInventoryType::Вещи)) = things;
        engine::log("reward_claim: the campaign slot could not be saved; \"" + claimed.id + "\" stays pending");
        return Outcome{};
    }
    if (left.empty()) {
        simple.cp.erase(simple.cp.begin() + static_cast<std::ptrdiff_t>(at));
    } else {
        // The money is paid; what did not fit waits for room.
        ClassPurchashing rest = claimed;
        rest.m = 0;
        rest.objects = left;
        simple.cp[at] = rest;
        out.left = static_cast<int>(left.size());
    }
    if (!simple.SaveProfile()) {
        engine::log("reward_claim: the profile could not be saved after \"" + claimed.id + "\" was claimed");
    }
    out.claimed = true;
    return out;
}

}  // namespace reward_claim
