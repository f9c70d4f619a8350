// Paying a pending reward entry of the profile into the running campaign: the one
// step both claiming windows take, so that an entry is granted once, only while it
// is still pending, and leaves the profile only once the campaign slot kept it.
#pragma once

#include <functional>

#include "data/records_menu.h"

class sc_info;
class sc_info_simple;

namespace reward_claim {

struct Outcome {
    bool claimed = false;  // the slot kept the grant and the profile list changed
    int money = 0;         // money granted
    int items = 0;         // items put in the things section
    int left = 0;          // items that did not fit and stay pending
};

/// Claims the first pending copy of `entry` (same id, money and objects) in `simple.cp`: its money
/// through `pay` (the campaign's money when empty), each catalogue object into
/// the things section while it has room. The slot is saved first: when it cannot
/// be written the grant is undone and the entry and profile stay as they were.
/// Then the entry leaves the list, or keeps only the items that did not fit, and
/// the profile is saved. An entry no longer pending grants nothing.
Outcome Claim(sc_info& info, sc_info_simple& simple, const ClassPurchashing& entry,
              const std::function<void(int)>& pay = {});

}  // namespace reward_claim
