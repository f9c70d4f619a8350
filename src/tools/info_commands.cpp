// The catalogue component's unit-type, roster and commander commands, and the
// twenty-six entries of its authoring menu.
#include "tools/info_commands.h"

#include <algorithm>
#include <climits>
#include <string>

#include "tools/item_commands.h"
#include "tools/profile_commands.h"

namespace {

constexpr int kTownClan = 4;  // holds the characters and commanders
constexpr int kBanditClan = 15;
constexpr int kBigArmyClan = 22;     // its armies take commanders from type 380 on
constexpr int kRosterClan = 23;      // its Dynamic roster is made from its Standard one
constexpr int kFirstCharacter = 50;  // clan 4's types from here are characters
constexpr int kFirstNonHero = 70;    // and from here not heroes
constexpr int kPoolFirst = 210;      // clan 4's types drawn into 265..279
constexpr int kPoolLast = 264;
constexpr int kDrawnFirst = 265;
constexpr int kDrawnLast = 279;
constexpr int kRangeFrom = 360;  // clan 4's types copied to 380..399
constexpr int kRangeTo = 380;
constexpr int kRangeCount = 20;
constexpr int kBigArmyCommanders = 380;
// Added to a bandit army's type_clan to get its commander's type: type_clan 3 gives type 298.
constexpr int kBanditCommanders = 295;

int Kind(const ClassGlobalUnit& u) {
    return static_cast<int>(u.soldier_type);
}

std::string Place(int clan, int type) {
    return "clan[" + std::to_string(clan) + "].units[" + std::to_string(type) + "]";
}

// Foot and mounted archers, crossbowmen and shooters; the throwers are left out.
bool IsShooter(int kind) {
    // All bounds are inclusive, and the kinds between the ranges, such as 21 to 33 and 42 to 45,
    // do not match.
    return (kind >= 13 && kind <= 20) || (kind >= 34 && kind <= 41) || (kind >= 46 && kind <= 49) ||
           (kind >= 54 && kind <= 57);
}

// Army k gets the town's unit type `type_of(army, k)` as commander, and that type the
// profile index that the profile command, run next, appends for army k.
template <class TypeOf>
void GiveTownCommanders(AuthoringData& d, const std::vector<ClassGlobalMapUnit*>& armies, TypeOf type_of) {
    // Nothing is appended here, so the count stays the base for the whole loop: with 40 profiles
    // the third army's type gets index 42. A second commander command run before the profiles are
    // appended would start from the same base and hand out the same indices again.
    const int profiles = static_cast<int>(d.campaign().unit.size());
    for (std::size_t k = 0; k < armies.size(); ++k) {
        const int type = type_of(*armies[k], static_cast<int>(k));
        armies[k]->commander.clan = kTownClan;
        armies[k]->commander.type = type;
        // The index is not checked here; callers must have made sure that the town clan holds
        // every type `type_of` can return. Where two armies give the same type, the later one
        // decides its profile index.
        d.clans()[kTownClan].units[static_cast<std::size_t>(type)].unit = profiles + static_cast<int>(k);
    }
    // Without armies the range in the note would end before it starts, for example 40 to 39, so no
    // note is written.
    if (!armies.empty()) {
        d.out.push_back("note: profiles " + std::to_string(profiles) + " to " +
                        std::to_string(profiles + static_cast<int>(armies.size()) - 1) +
                        " do not exist yet; CommandAddUnitProfiles, run next, appends them");
    }
}

// Shared body of the commands that have no work: it reports success without touching the data and
// without calling Done.
bool RunEmpty(AuthoringData&) {
    return true;
}

}  // namespace

// Only sets the archer type and does not clear it, so a unit whose soldier type is no longer a
// shooter keeps the unit type it had.
bool CommandSetUnitType(AuthoringData& d) {
    for (ClassClan& c : d.clans()) {
        for (ClassGlobalUnit& u : c.units) {
            if (IsShooter(Kind(u))) {
                u.unit_type = EnumUnitType::archer;
            }
        }
    }
    return d.Done("CommandSetUnitType");
}

bool CommandSetGameModToClan(AuthoringData& d) {
    constexpr std::size_t kStandard = static_cast<std::size_t>(EnumGameMod::Standard);
    constexpr std::size_t kDynamic = static_cast<std::size_t>(EnumGameMod::Dynamic);
    // The requirement is a count, not an index: reaching clan 23 takes 24 clans.
    if (!d.NeedClans("CommandSetGameModToClan", kRosterClan + 1)) {
        return false;
    }
    ClassClanGameMods& mods = d.clans()[kRosterClan].game_mods;
    if (mods.mod.size() <= kDynamic) {
        return d.Fail(d.CampaignFile("clan"), "clan[23].game_mods.mod",
                      "CommandSetGameModToClan needs at least 8 rosters, the clan holds " +
                          std::to_string(mods.mod.size()));
    }
    // The new roster gets copies of the lists, so editing one roster leaves the other.
    ClassClanGameMod dynamic;
    // Only the two lists are carried over. Anything else a roster holds starts at its default,
    // because the whole Dynamic entry is replaced below, including what was edited there before.
    dynamic.man = mods.mod[kStandard].man;
    dynamic.horse = mods.mod[kStandard].horse;
    mods.mod[kDynamic] = std::move(dynamic);
    return d.Done("CommandSetGameModToClan");
}

// Health is the score of a unit's first skill times the factor of the first skill rule: score 12
// with factor 10 gives 120. The first pass only checks, so a unit with an empty skill list stops
// the command before any health has been written.
bool CommandSetHealthUnits(AuthoringData& d) {
    const auto& rules = d.campaign().skill_info.skill;
    bool any = false;
    for (std::size_t c = 0; c < d.clans().size(); ++c) {
        const auto& units = d.clans()[c].units;
        for (std::size_t t = 0; t < units.size(); ++t) {
            any = true;
            if (units[t].skills.skill.empty()) {
                return d.Fail(d.CampaignFile("clan"),
                              Place(static_cast<int>(c), static_cast<int>(t)) + ".skills.skill",
                              "CommandSetHealthUnits needs the health skill, the list is empty");
            }
        }
    }
    // The factor is required only if there is a unit to apply it to; clans without units pass with
    // an empty rule list.
    if (any && rules.empty()) {
        return d.Fail(d.CampaignFile("skill_info"), "skill",
                      "CommandSetHealthUnits needs the health skill's factor");
    }
    for (ClassClan& c : d.clans()) {
        for (ClassGlobalUnit& u : c.units) {
            // Catalogue values can be anything: the product is kept within an int.
            const long long health = static_cast<long long>(u.skills.skill[0].score) * rules[0].factor;
            // A score of 3000000 with factor 1000 makes 3000000000, which a 32-bit int cannot
            // hold, so it is stored as 2147483647.
            u.health = static_cast<int>(std::clamp<long long>(health, INT_MIN, INT_MAX));
        }
    }
    return d.Done("CommandSetHealthUnits");
}

bool CommandSetRandomSkills(AuthoringData& d) {
    return RunEmpty(d);
}

bool CommandSetLordsSkills(AuthoringData& d) {
    return RunEmpty(d);
}

bool CommandSetSingleSkill(AuthoringData& d) {
    return RunEmpty(d);
}

// Throws away whatever items the units had and leaves one default item per armour entry: a unit
// with 3 armour entries ends with exactly 3 items, one without armour with none.
bool CommandSetItems(AuthoringData& d) {
    for (ClassClan& c : d.clans()) {
        for (ClassGlobalUnit& u : c.units) {
            u.item.assign(u.armor.size(), ClassInventoryItem{});
        }
    }
    return d.Done("CommandSetItems");
}

// Makes each unit record its own place in the catalogue. The commands that copy whole units also
// copy these two fields, so after CommandSetUnitsRange slot 380 still says what slot 360 said
// until this runs.
bool CommandSetUnitNativeClan(AuthoringData& d) {
    for (std::size_t c = 0; c < d.clans().size(); ++c) {
        auto& units = d.clans()[c].units;
        for (std::size_t t = 0; t < units.size(); ++t) {
            units[t].clan = static_cast<int>(c);
            units[t].type = static_cast<int>(t);
        }
    }
    return d.Done("CommandSetUnitNativeClan");
}

// Empties the unit list of every army it finds and leaves the commander as a single living lord.
// The commander's own clan and type are not set here; CommandSetCommanders and
// CommandSetBanditsCommanders do that for their two clans.
bool CommandSetCommandersAndResetUnits(AuthoringData& d) {
    if (!d.NeedArmies("CommandSetCommandersAndResetUnits")) {
        return false;
    }
    for (std::size_t c = 0; c < d.clans().size(); ++c) {
        for (ClassGlobalMapUnit* army : d.ArmiesOf(static_cast<int>(c))) {
            army->commander.lord = true;
            army->commander.count = 1;
            army->commander.count_alive = 1;
            army->unit.clear();
        }
    }
    return d.Done("CommandSetCommandersAndResetUnits");
}

// Types 50 to 69 become characters and keep their hero flag, types from 70 on become characters
// and lose it, and types below 50 are not touched. A clan with 50 units or fewer is left as it is
// and the command still succeeds.
bool CommandSetUnitCharacter(AuthoringData& d) {
    if (!d.NeedClans("CommandSetUnitCharacter", kTownClan + 1)) {
        return false;
    }
    auto& units = d.clans()[kTownClan].units;
    for (std::size_t t = kFirstCharacter; t < units.size(); ++t) {
        units[t].character = true;
        if (t >= kFirstNonHero) {
            units[t].hero = false;
        }
    }
    return d.Done("CommandSetUnitCharacter");
}

// The k-th army of clan 22, counted from 0 in the order ArmiesOf gives, gets type 380 + k, so
// every army has a commander type to itself. Run CommandSetUnitsRange before this one: it
// overwrites types 380 to 399 whole, including the profile index set here.
bool CommandSetCommanders(AuthoringData& d) {
    if (!d.NeedArmies("CommandSetCommanders")) {
        return false;
    }
    if (!d.NeedClans("CommandSetCommanders", kBigArmyClan + 1)) {
        return false;
    }
    const std::vector<ClassGlobalMapUnit*> armies = d.ArmiesOf(kBigArmyClan);
    // The highest type used is 380 plus the number of armies minus 1, so 3 armies need 383 units.
    // With no armies the unit count does not matter and the command succeeds without a change.
    if (!armies.empty() && !d.NeedUnits("CommandSetCommanders", kTownClan,
                                        kBigArmyCommanders + static_cast<int>(armies.size()))) {
        return false;
    }
    GiveTownCommanders(d, armies, [](const ClassGlobalMapUnit&, int k) { return kBigArmyCommanders + k; });
    return d.Done("CommandSetCommanders");
}

// Fills the 15 slots 265 to 279 with different units picked from the 55 in 210 to 264. The two
// ranges do not overlap, so a slot already filled cannot become the source of a later one.
bool CommandSetRandomUnits(AuthoringData& d) {
    if (!d.NeedUnits("CommandSetRandomUnits", kTownClan, kDrawnLast + 1)) {
        return false;
    }
    std::vector<int> pool;
    for (int t = kPoolFirst; t <= kPoolLast; ++t) {
        pool.push_back(t);
    }
    auto& units = d.clans()[kTownClan].units;
    for (int s = kDrawnFirst; s <= kDrawnLast; ++s) {
        // The upper bound has to be exclusive, since the result indexes the pool directly. The
        // pool shrinks from 55 entries to 41 at the last draw, so it does not run empty.
        const int i = d.random.range(0, static_cast<int>(pool.size()));
        // A copy, so that editing the drawn slot leaves its source alone.
        units[static_cast<std::size_t>(s)] =
            units[static_cast<std::size_t>(pool[static_cast<std::size_t>(i)])];
        // Taking the drawn type out of the pool is what keeps it from being picked twice.
        pool.erase(pool.begin() + i);
    }
    return d.Done("CommandSetRandomUnits");
}

// Slot 360 goes to 380 and slot 379 to 399, so the clan must hold 400 units. The source ends right
// before the target begins; a larger count would read slots that this loop has already
// overwritten.
bool CommandSetUnitsRange(AuthoringData& d) {
    if (!d.NeedUnits("CommandSetUnitsRange", kTownClan, kRangeTo + kRangeCount)) {
        return false;
    }
    auto& units = d.clans()[kTownClan].units;
    for (int i = 0; i < kRangeCount; ++i) {
        units[static_cast<std::size_t>(kRangeTo + i)] = units[static_cast<std::size_t>(kRangeFrom + i)];
    }
    return d.Done("CommandSetUnitsRange");
}

// Unlike CommandSetCommanders, the type comes from each army's type_clan and not from its
// position, so armies with an equal type_clan share one commander type.
bool CommandSetBanditsCommanders(AuthoringData& d) {
    if (!d.NeedArmies("CommandSetBanditsCommanders")) {
        return false;
    }
    if (!d.NeedClans("CommandSetBanditsCommanders", kBanditClan + 1)) {
        return false;
    }
    const std::vector<ClassGlobalMapUnit*> armies = d.ArmiesOf(kBanditClan);
    if (!armies.empty() && !d.NeedClans("CommandSetBanditsCommanders", kTownClan + 1)) {
        return false;
    }
    const int town_units = armies.empty() ? 0 : static_cast<int>(d.clans()[kTownClan].units.size());
    for (const ClassGlobalMapUnit* a : armies) {
        // type_clan is catalogue data and may be out of range either way: -300 gives -5, which the
        // test for negative types catches before it can become a huge index. All armies are
        // checked before GiveTownCommanders writes, so one bad army leaves the others unchanged
        // too.
        const int type = a->type_clan + kBanditCommanders;
        if (type < 0 || type >= town_units) {
            return d.Fail(d.CampaignFile("clan"), "clan[4].units",
                          "CommandSetBanditsCommanders: the bandit army \"" + a->name + "\" (type_clan " +
                              std::to_string(a->type_clan) + ") needs unit type " + std::to_string(type) +
                              ", the clan holds " + std::to_string(town_units));
        }
    }
    GiveTownCommanders(d, armies,
                       [](const ClassGlobalMapUnit& a, int) { return a.type_clan + kBanditCommanders; });
    return d.Done("CommandSetBanditsCommanders");
}

const std::vector<AuthoringCommand>& InfoMenu() {
    using C = AuthoringCommand;
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The first two texts of an entry can differ, as in the second one, so a lookup
    // must use the right one. Of the commands defined above, those marked kArmies call NeedArmies
    // first; kConsent marks the one that empties the armies' unit lists.
    static const std::vector<C> menu = {
        {"CommandSetUnitType", "CommandSetUnitType", "sc_info", NoArgument<CommandSetUnitType>},
        {"CommandAddGameModToClan", "CommandSetGameModToClan", "sc_info",
         NoArgument<CommandSetGameModToClan>},
        {"CommandSetHealthUnits", "CommandSetHealthUnits", "sc_info", NoArgument<CommandSetHealthUnits>},
        {"CommandSetRandomSkills", "CommandSetRandomSkills", "sc_info", NoArgument<CommandSetRandomSkills>,
         C::kEmpty},
        {"CommandSetLordsSkills", "CommandSetLordsSkills", "sc_info", NoArgument<CommandSetLordsSkills>,
         C::kEmpty},
        {"CommandSetSingleSkill", "CommandSetSingleSkill", "sc_info", NoArgument<CommandSetSingleSkill>,
         C::kEmpty},
        {"CommandSetObjectCondition", "CommandSetObjectCondition", "sc_info",
         NoArgument<CommandSetObjectCondition>},
        {"CommandSetObjectHealth", "CommandSetObjectHealth", "sc_info", NoArgument<CommandSetObjectHealth>},
        {"CommandSetObjectPriceType", "CommandSetObjectPriceType", "sc_info",
         NoArgument<CommandSetObjectPriceType>},
        {"CommandAddObjectInfo", "CommandAddObjectInfo", "sc_info", NoArgument<CommandAddObjectInfo>},
        {"CommandSetObjectSkillInfo", "CommandSetObjectSkillInfo", "sc_info",
         NoArgument<CommandSetObjectSkillInfo>},
        {"CommandSetWeaponStamina", "CommandSetWeaponStamina", "sc_info",
         NoArgument<CommandSetWeaponStamina>},
        {"CommandSetObjectGlobalType", "CommandSetObjectGlobalType", "sc_info",
         NoArgument<CommandSetObjectGlobalType>},
        {"CommandSetObjectNewFalse", "CommandSetObjectNewFalse", "sc_info",
         NoArgument<CommandSetObjectNewFalse>},
        {"CommandSetItems", "CommandSetItems", "sc_info", NoArgument<CommandSetItems>},
        {"CommandSetUnitNativeClan", "CommandSetUnitNativeClan", "sc_info",
         NoArgument<CommandSetUnitNativeClan>},
        {"CommandSetCultureProduct", "CommandSetCultureProduct", "sc_info",
         NoArgument<CommandSetCultureProduct>},
        {"CommandSetCommandersAndResetUnits", "CommandSetCommandersAndResetUnits", "sc_info",
         NoArgument<CommandSetCommandersAndResetUnits>, C::kArmies | C::kConsent},
        {"CommandSetUnitCharacter", "CommandSetUnitCharacter", "sc_info",
         NoArgument<CommandSetUnitCharacter>},
        {"CommandSetCommanders", "CommandSetCommanders", "sc_info", NoArgument<CommandSetCommanders>,
         C::kArmies},
        {"CommandAddUnitProfiles", "CommandAddUnitProfiles", "sc_info", NoArgument<CommandAddUnitProfiles>,
         C::kArmies},
        {"CommandSetRandomUnits", "CommandSetRandomUnits", "sc_info", NoArgument<CommandSetRandomUnits>},
        {"CommandSetUnitsRange", "CommandSetUnitsRange", "sc_info", NoArgument<CommandSetUnitsRange>},
        {"CommandSetBanditsCommanders", "CommandSetBanditsCommanders", "sc_info",
         NoArgument<CommandSetBanditsCommanders>, C::kArmies},
        {"CommandSetExperienceMax", "CommandSetExperienceMax", "sc_info",
         NoArgument<CommandSetExperienceMax>},
        {"CommandCalculatePriceCount", "CommandCalculatePriceCount", "sc_info",
         NoArgument<CommandCalculatePriceCount>},
    };
    return menu;
}
