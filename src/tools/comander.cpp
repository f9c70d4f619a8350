// The clan and squad authoring component's operations, its shop-copy and avatar
// commands, and the table of them that the catalogue tool offers.
#include "tools/comander.h"

#include <algorithm>
#include <array>
#include <string>

#include "data/clan_relations.h"
#include "engine/fields.h"

ENGINE_COMPONENT(sc_copy_clan);
ENGINE_COMPONENT(sc_class);

namespace {

// These are positions in the clan list, used as indexes and in the skip lists below. Moving clans
// around in the catalogue would change which ones the commands treat.
constexpr int kTownClan = 4;
constexpr int kArenaClan = 8;
constexpr int kBanditClan = 15;
constexpr int kRebelClan = 20;
constexpr int kLastClan = 23;
constexpr int kSquadSource = 10;  // clans from 11 on take its squad table
constexpr int kBanditSquadSet = 7;
constexpr int kMaxKind = 61;

int Kind(const ClassGlobalUnit& u) {
    return static_cast<int>(u.soldier_type);
}

// The player is the first unit type of clan 0; the other types of that clan are treated like those
// of any other.
bool IsPlayer(int clan, int type) {
    return clan == 0 && type == 0;
}

std::string Place(int clan, int type) {
    return "clan[" + std::to_string(clan) + "].units[" + std::to_string(type) + "]";
}

bool In(int kind, std::initializer_list<int> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Mounted kinds of the plain and experienced grades: their booty holds horses and
// their price class is 2.
bool MountedLow(int kind) {
    return In(kind, {22, 23, 26, 27, 30, 31, 34, 35, 38, 39, 50, 51, 54, 55});
}

// The complement of MountedLow: from 22 to 41 and from 50 to 57 the kinds run in fours, the first
// two low and the last two high, as in 22, 23 and 24, 25.
bool MountedHigh(int kind) {
    return In(kind, {24, 25, 28, 29, 32, 33, 36, 37, 40, 41, 52, 53, 56, 57});
}

// Runs `f` on every unit type of every clan not in `skipped`, in order.
template <class F>
void ForTreated(AuthoringData& d, std::initializer_list<int> skipped, bool skip_player, F f) {
    for (std::size_t c = 0; c < d.clans().size(); ++c) {
        if (In(static_cast<int>(c), skipped)) {
            continue;
        }
        auto& units = d.clans()[c].units;
        for (std::size_t t = 0; t < units.size(); ++t) {
            if (skip_player && IsPlayer(static_cast<int>(c), static_cast<int>(t))) {
                continue;
            }
            // `f` gets the live unit type, so it may edit it, but it must not add or remove clans
            // or unit types while the loops hold references into those lists.
            f(static_cast<int>(c), static_cast<int>(t), units[t]);
        }
    }
}

// ---- upgrade paths -------------------------------------------------------------

// The kinds that unit types of `kind` are upgraded to; nullopt keeps the list.
std::optional<std::vector<int>> Successors(int kind) {
    if (kind == 0) {
        return std::vector<int>{1, 5, 9, 13, 17, 42};
    }
    // These three kinds branch: 1 leads to 2 or 22, 5 to 6 or 26, and 13 to 14 or 34.
    if (kind == 1 || kind == 5 || kind == 13) {
        return std::vector<int>{kind + 1, kind == 1 ? 22 : kind == 5 ? 26 : 34};  // the grade or the horse
    }
    if (In(kind,
           {2, 3, 6, 7, 9, 10, 11, 14, 15, 17, 18, 19, 22, 23, 24, 26, 27, 28, 34, 35, 36, 42, 43, 44})) {
        return std::vector<int>{kind + 1};
    }
    if (In(kind, {4, 8, 12, 16, 20, 25, 29, 33, 37, 41, 45, 49, 53, 57})) {
        // An empty list is not the same as nullopt: it makes SetNextSoldierAll clear the unit
        // type's upgrades, while nullopt leaves them as they are.
        return std::vector<int>{};  // elite grades
    }
    return std::nullopt;
}

// ---- levels ----------------------------------------------------------------------

struct LevelRow {
    int level;
    int health;
    // Offsets added to `health`, not health values: 150 with -15 and -1 gives 135 to 149.
    int health_low, health_high;  // both ends drawn
    int armour;
    int armour_spread;  // drawn from -spread to +spread
};

// Kind 0, the elite grades such as 4 or 25 and other kinds missing from the table give nullopt,
// and SetLevelAll leaves those unit types alone.
std::optional<LevelRow> LevelOf(int kind) {
    // Melee kinds draw their health above the base, shooters below it; mounted
    // troops stand one level above their grade on foot.
    struct Row {
        std::vector<int> kinds;
        LevelRow row;
    };
    static const std::vector<Row> kRows = {
        {{1, 5, 9, 42}, {3, 150, 0, 15, 70, 7}},       {{13, 17, 46}, {3, 150, -15, -1, 70, 7}},
        {{2, 6, 10, 43}, {6, 300, 0, 30, 150, 15}},    {{14, 18, 47}, {6, 300, -30, -1, 150, 15}},
        {{3, 7, 11, 44}, {10, 500, 0, 50, 250, 25}},   {{15, 19, 48}, {10, 500, -50, -1, 250, 25}},
        {{22, 26, 30, 50}, {4, 150, 0, 15, 70, 7}},    {{34, 38, 54}, {4, 150, -15, -1, 70, 7}},
        {{23, 27, 31, 51}, {7, 300, 0, 30, 150, 15}},  {{35, 39, 55}, {7, 300, -30, -1, 150, 15}},
        {{24, 28, 32, 52}, {11, 500, 0, 50, 250, 25}}, {{36, 40, 56}, {11, 500, -50, -1, 250, 25}},
    };
    // No kind stands in two rows, so the order of the rows does not matter. A kind added twice
    // would silently take the first row.
    for (const Row& r : kRows) {
        if (std::find(r.kinds.begin(), r.kinds.end(), kind) != r.kinds.end()) {
            return r.row;
        }
    }
    return std::nullopt;
}

// ---- squad slots -----------------------------------------------------------------

// The counter group of a kind and its first squad slot; nullopt for kinds left alone.
std::optional<std::pair<int, int>> SquadGroup(int kind) {
    // Each row holds two kinds that share a counter, then their first slot. The row's position is
    // the counter's number, so the table may not outgrow the 16 counters in SetSquadTypeAllClans.
    // First slots lie at least 3 apart, which gives each group three slots of its own: kind 5 is
    // in group 0 with slots 3, 4 and 5.
    static const std::array<std::array<int, 3>, 16> kGroups{{
        {1, 5, 3},
        {2, 6, 9},
        {3, 7, 15},
        {4, 8, 21},
        {13, 17, 6},
        {14, 18, 12},
        {15, 19, 18},
        {16, 20, 24},
        {22, 26, 30},
        {23, 27, 36},
        {24, 28, 42},
        {25, 29, 48},
        {34, 38, 33},
        {35, 39, 39},
        {36, 40, 45},
        {37, 41, 51},
    }};
    for (std::size_t g = 0; g < kGroups.size(); ++g) {
        if (kind == kGroups[g][0] || kind == kGroups[g][1]) {
            return std::pair<int, int>{static_cast<int>(g), kGroups[g][2]};
        }
    }
    return std::nullopt;
}

// ---- relation names ------------------------------------------------------------

std::string ClanNameText(int value) {
    static const std::array<const char*, 23> kNames = {
        "Игрок",     "Русь",           "КонийскийСултанат", "Япония",  "Город",
        "Айны",      "Индия",          "ДелийскийСултанат", "Арена",   "Харазм",
        "Франция",   "Англия",         "Германия",          "Польша",  "Вигинги",
        "Бандиты",   "РимскаяИмперия", "ИмперияСун",        "Монголы", "Пираты",
        "Мятежники", "Айюбиды",        "ИмперияДзинь",
    };
    // The names cover 0 to 22; any other value, negative ones included, becomes its number as
    // text, so 23 gives "23".
    if (value >= 0 && value < static_cast<int>(kNames.size())) {
        return kNames[static_cast<std::size_t>(value)];
    }
    return std::to_string(value);
}

// ---- profile lists -------------------------------------------------------------

// The first list of `lists` without entries; nullptr when every list has some.
ClassListInt* FirstEmpty(std::vector<ClassListInt>& lists) {
    // The pointer leads into `lists` itself, so the caller fills the list in place. It is valid
    // only until `lists` grows or shrinks.
    for (ClassListInt& l : lists) {
        if (l.value.empty()) {
            return &l;
        }
    }
    return nullptr;
}

// Returns true on purpose: a missing shop window is not a failure, so the tool goes on and still
// writes what the other commands changed.
bool NoShop(AuthoringData& d, std::string_view command, std::string_view what) {
    d.log.push_back(std::string(command) + ": no shop window (--shop); nothing was " + std::string(what));
    return true;
}

bool NeedShopList(AuthoringData& d, std::string_view command, int index) {
    // Both ends are checked because the index can come straight from the command line and may be
    // negative.
    if (index >= 0 && index < static_cast<int>(d.shop_objects.size())) {
        return true;
    }
    return d.Fail(
        d.shop_file.string(), "objects[" + std::to_string(index) + "]",
        std::string(command) + ": the shop window holds " + std::to_string(d.shop_objects.size()) + " lists");
}

bool NeedCopyPaste(AuthoringData& d, std::string_view command) {
    // The copy clan is checked first, and the paste clan only if that one passes, so a single
    // problem is reported at a time.
    return d.NeedClan(command, "copy_clan", d.copy_clan) && d.NeedClan(command, "paste_clan", d.paste_clan);
}

// `into` := a copy of the shop window's list `index`, printed.
bool CopyShopList(AuthoringData& d, std::string_view command, int index, std::vector<int>& into) {
    if (!d.shop_loaded) {
        return NoShop(d, command, "copied");
    }
    if (!NeedShopList(d, command, index)) {
        return false;
    }
    // Replaces what `into` held. The same list is then printed as JSON, which is how its content
    // reaches the user.
    into = d.shop_objects[static_cast<std::size_t>(index)].value;
    d.out.push_back(engine::write_record(into).dump());
    return d.Done(command);
}

// Does no range check of its own: every caller must have checked the position, with NeedClan or a
// loop bound, before calling.
ClassClan& ClanAt(AuthoringData& d, int clan) {
    return d.clans()[static_cast<std::size_t>(clan)];
}

}  // namespace

bool Comander::AddClan(AuthoringData& d) {
    if (!d.NeedClan("AddClan", "copy_clan", d.copy_clan)) {
        return false;
    }
    ClassClan copy = ClanAt(d, d.copy_clan);
    // The copy goes to the end, so existing positions keep their meaning: in a list of 24 clans it
    // becomes clan 24. A later command in the same run can already use it.
    d.clans().push_back(std::move(copy));
    return true;
}

bool Comander::CopyClan(AuthoringData& d) {
    if (!NeedCopyPaste(d, "CopyClan")) {
        return false;
    }
    // With the same clan on both sides there is nothing to copy, and the command still succeeds.
    // Otherwise the whole paste clan is overwritten.
    if (d.copy_clan != d.paste_clan) {
        ClanAt(d, d.paste_clan) = ClanAt(d, d.copy_clan);
    }
    return true;
}

bool Comander::AddSquadType(AuthoringData& d) {
    if (!NeedCopyPaste(d, "AddSquadType")) {
        return false;
    }
    ClanAt(d, d.paste_clan).squad_type = ClanAt(d, d.copy_clan).squad_type;
    return true;
}

bool Comander::CopyHistory(AuthoringData& d) {
    if (!NeedCopyPaste(d, "CopyHistory")) {
        return false;
    }
    ClanAt(d, d.paste_clan).player_history = ClanAt(d, d.copy_clan).player_history;
    return true;
}

bool Comander::CopyClanShop(AuthoringData& d) {
    if (!NeedCopyPaste(d, "CopyClanShop")) {
        return false;
    }
    // Both clans are checked before anything is assigned, since index 2 is used on each side
    // below.
    for (int c : {d.copy_clan, d.paste_clan}) {
        const ClassClan& clan = ClanAt(d, c);
        if (clan.shop.empty() || clan.shop[0].type.size() < 3) {
            return d.Fail(d.CampaignFile("clan"), "clan[" + std::to_string(c) + "].shop[0].type",
                          "CopyClanShop needs a first shop kind with at least three sections");
        }
    }
    // Only the third section of the first shop kind is copied; the paste clan keeps the rest of
    // its shop.
    ClanAt(d, d.paste_clan).shop[0].type[2] = ClanAt(d, d.copy_clan).shop[0].type[2];
    return true;
}

bool Comander::SquadType(AuthoringData& d) {
    auto& clans = d.clans();
    // Starts at clan 11. With 11 clans or fewer the body never runs, so clan 10 is not read when
    // it does not exist, and the command succeeds without a change.
    for (std::size_t c = kSquadSource + 1; c < clans.size(); ++c) {
        clans[c].squad_type = clans[kSquadSource].squad_type;
    }
    return true;
}

bool Comander::SetSquadType(AuthoringData& d) {
    // Index 15 is read below, so at least 16 clans are needed.
    if (!d.NeedClans("SetSquadType", kBanditClan + 1)) {
        return false;
    }
    auto& sets = d.campaign().squad_type;
    if (sets.size() <= kBanditSquadSet) {
        return d.Fail(
            d.CampaignFile("squad_type"), "squad_type",
            "SetSquadType needs at least 8 squad tables, the catalogue holds " + std::to_string(sets.size()));
    }
    // The copy goes from the clan to the campaign's shared tables, so a later change to the clan's
    // table needs another run of this command.
    sets[kBanditSquadSet].squad = ClanAt(d, kBanditClan).squad_type;
    return true;
}

bool Comander::HomeOwnerNull(AuthoringData& d) {
    if (!d.NeedArmies("HomeOwnerNull")) {
        return false;
    }
    for (std::size_t c = 0; c < d.clans().size(); ++c) {
        // Armies are reached clan by clan, so one that ArmiesOf returns for no clan keeps its home
        // and owner. ResetOwner, in contrast, goes through the whole list.
        for (ClassGlobalMapUnit* u : d.ArmiesOf(static_cast<int>(c))) {
            u->home = -1;
            u->owner = -1;
        }
    }
    return true;
}

bool Comander::ResetOwner(AuthoringData& d) {
    if (!d.NeedArmies("ResetOwner")) {
        return false;
    }
    for (ClassGlobalMapUnit& u : d.armies.global_unit) {
        // Only owner 0 is cleared, and `home` is left alone; HomeOwnerNull sets both to -1
        // whatever they were.
        if (u.owner == 0) {
            u.owner = -1;
        }
    }
    return true;
}

bool Comander::AddClansRespect(AuthoringData& d) {
    auto& settings = d.campaign().mod_type;
    if (d.mod < 0 || d.mod >= static_cast<int>(settings.size())) {
        return d.Fail(d.CampaignFile("mod_type"), "mod_type",
                      "AddClansRespect: setting " + std::to_string(d.mod) +
                          " does not exist (the catalogue holds " + std::to_string(settings.size()) + ")");
    }
    ClassMod& s = settings[static_cast<std::size_t>(d.mod)];
    const std::string where = "mod_type[" + std::to_string(d.mod) + "].all_clans";
    // Every entry is checked before the old list is cleared, so a bad clan position leaves the
    // relations as they were.
    for (std::size_t i = 0; i < s.all_clans.size(); ++i) {
        if (!d.NeedClan("AddClansRespect", where + "[" + std::to_string(i) + "]", s.all_clans[i])) {
            return false;
        }
    }
    s.clan_respect.clear();
    for (std::size_t i = 0; i < s.all_clans.size(); ++i) {
        // Starting at i gives each pair once, in one order, and also pairs each clan with itself.
        // Three clans A, B, C give six entries: AA, AB, AC, BB, BC, CC; n clans give n(n+1)/2.
        for (std::size_t j = i; j < s.all_clans.size(); ++j) {
            ClassClanRespect r;
            // all_clans holds positions in the clan list, while the relation stores the clan's own
            // `index`. The two may differ, so the lookup cannot be left out.
            r.clan1 = static_cast<EnumClanName>(ClanAt(d, s.all_clans[i]).index);
            r.clan2 = static_cast<EnumClanName>(ClanAt(d, s.all_clans[j]).index);
            r.name = ClanNameText(static_cast<int>(r.clan1)) + "-" + ClanNameText(static_cast<int>(r.clan2));
            s.clan_respect.push_back(std::move(r));
        }
    }
    // The clans' indices point into the list just rebuilt; left alone they would name
    // the wrong pairs.
    SetClanRespectIndices(d.clans(), s.clan_respect, "AddClansRespect");
    return true;
}

bool Comander::SetPriceIndex(AuthoringData& d) {
    // Passes false for skip_player, so the player's unit type gets a price class too. Kind 22
    // gives 2, kind 24 gives 3, and kinds in neither mounted list give 1.
    ForTreated(d, {kTownClan, kArenaClan}, false, [](int, int, ClassGlobalUnit& u) {
        const int kind = Kind(u);
        u.price_index = MountedLow(kind) ? 2 : MountedHigh(kind) ? 3 : 1;
    });
    return true;
}

bool Comander::AddUnitBooty(AuthoringData& d) {
    if (!d.NeedClan("AddUnitBooty", "paste_clan", d.paste_clan)) {
        return false;
    }
    auto& units = ClanAt(d, d.paste_clan).units;
    // This pass only checks, so a unit type with too few slots stops the command before any booty
    // is filled. Types that already have booty are not checked, because the second pass does not
    // read their slots.
    for (std::size_t t = 0; t < units.size(); ++t) {
        // The highest slot read below is 5, or 6 for low mounted kinds, hence 6 or 7 slots.
        const std::size_t slots = MountedLow(Kind(units[t])) ? 7 : 6;
        if (units[t].booty.empty() && units[t].armor.size() < slots) {
            return d.Fail(d.CampaignFile("clan"), Place(d.paste_clan, static_cast<int>(t)) + ".armor",
                          "AddUnitBooty needs " + std::to_string(slots) +
                              " equipment slots, the unit type has " + std::to_string(units[t].armor.size()));
        }
    }
    for (ClassGlobalUnit& u : units) {
        // Existing booty is kept. Since a filled list starts with three zeros, it is never empty,
        // and a second run changes nothing.
        if (!u.booty.empty()) {
            continue;
        }
        std::vector<int>& booty = u.booty.list();
        // The list starts with three zeros, and the items follow. With armor[3] = {0, 12},
        // armor[4] = {7} and armor[5] empty, the booty becomes {0, 0, 0, 12, 7}.
        booty.assign(3, 0);
        std::vector<std::size_t> slots{3, 4, 5};  // shields, swords, bows
        if (MountedLow(Kind(u))) {
            slots.push_back(6);  // horses
        }
        for (std::size_t s : slots) {
            for (int item : u.armor[s].value) {
                // A 0 in a slot stands for no item here and is not carried over.
                if (item != 0) {
                    booty.push_back(item);
                }
            }
        }
    }
    return true;
}

bool Comander::SetNextSoldierAll(AuthoringData& d) {
    ForTreated(d, {kTownClan, kArenaClan, kBanditClan, kRebelClan, kLastClan}, true,
               [&](int c, int, ClassGlobalUnit& u) {
                   const std::optional<std::vector<int>> kinds = Successors(Kind(u));
                   if (!kinds) {
                       return;
                   }
                   std::vector<int> next;
                   const auto& units = ClanAt(d, c).units;
                   // Successors gives kinds, but the list stores positions within the same clan.
                   // In a clan with kinds {0, 1, 2, 22}, the type of kind 1 gets {2, 3}. A kind
                   // the clan lacks is left out, and one it has twice adds both positions.
                   for (std::size_t p = 0; p < units.size(); ++p) {
                       if (std::find(kinds->begin(), kinds->end(), Kind(units[p])) != kinds->end()) {
                           next.push_back(static_cast<int>(p));
                       }
                   }
                   // Replaces the old list, also with an empty one when the clan has no matching
                   // type. Kinds are not changed here, so the order in which unit types are
                   // treated has no effect.
                   u.next_solder.list() = std::move(next);
               });
    return true;
}

bool Comander::SetLevelAll(AuthoringData& d) {
    // One list for both passes below: the second reads armour slots without checks, so it must
    // visit exactly the unit types the first has checked. The bandit clan is not in it, so bandits
    // get levels too.
    const std::initializer_list<int> skipped{kTownClan, kArenaClan, kRebelClan, kLastClan};
    auto& objects = d.campaign().objects;
    bool ok = true;
    ForTreated(d, skipped, true, [&](int c, int t, ClassGlobalUnit& u) {
        // ForTreated cannot be stopped from inside, so after a failure the remaining calls return
        // at once and the first message stays the only one.
        if (!ok || !LevelOf(Kind(u))) {
            return;
        }
        if (u.armor.size() < 2 || u.armor[1].value.empty()) {
            ok = d.Fail(d.CampaignFile("clan"), Place(c, t) + ".armor[1]",
                        "SetLevelAll needs a body-armour slot with an entry");
            return;
        }
        const int item = u.armor[1].value[0];
        // Item 0 passes without a check because the second pass does not write to it. Any other
        // number must be a catalogue item whose `info` has an entry to overwrite.
        if (item != 0 && (item < 0 || item >= static_cast<int>(objects.size()) ||
                          objects[static_cast<std::size_t>(item)].info.empty())) {
            ok = d.Fail(d.CampaignFile("objects"), "objects[" + std::to_string(item) + "].info",
                        "SetLevelAll: the body armour of " + Place(c, t) +
                            " needs a catalogue item with an armour value");
        }
    });
    if (!ok) {
        return false;
    }
    ForTreated(d, skipped, true, [&](int, int, ClassGlobalUnit& u) {
        const std::optional<LevelRow> row = LevelOf(Kind(u));
        if (!row) {
            return;
        }
        u.level = row->level;
        // The + 1 is there because the upper end of range is not drawn. Kind 1 gets 150 to 165,
        // kind 13 gets 135 to 149.
        u.health = row->health + d.random.range(row->health_low, row->health_high + 1);
        const int item = u.armor[1].value[0];
        if (item != 0) {
            // Drawn after the health and only for a real item; changing that order or condition
            // gives other results for the same seed.
            const int s = d.random.range(-row->armour_spread, row->armour_spread + 1);
            // The value goes into the shared catalogue item, not the unit type: 70 with a spread
            // of 7 gives 63 to 77. When several types wear the same item, the last one treated
            // sets it.
            objects[static_cast<std::size_t>(item)].info[0] = static_cast<float>(row->armour + s);
        }
    });
    return true;
}

bool Comander::SetSquadTypeAllClans(AuthoringData& d) {
    for (std::size_t c = 0; c < d.clans().size(); ++c) {
        if (In(static_cast<int>(c), {kTownClan, kArenaClan, kBanditClan, kRebelClan, kLastClan})) {
            continue;
        }
        // Counted afresh for each clan, so every treated clan starts again at the first slot of
        // each group.
        std::array<int, 16> counters{};
        for (ClassGlobalUnit& u : d.clans()[c].units) {
            const int kind = Kind(u);
            if (kind == 0) {
                u.squad_type = EnumSquadTypes::Рекрут;
                continue;
            }
            // Kinds outside 1 to 61, and those without a row in SquadGroup, keep the squad type
            // they have.
            const auto group = kind > 0 && kind <= kMaxKind ? SquadGroup(kind) : std::nullopt;
            if (!group) {
                continue;
            }
            int& n = counters[static_cast<std::size_t>(group->first)];
            // A group has three slots. Unit types of kinds 2, 6, 2 and 6 get slots 9, 10 and 11,
            // and the fourth keeps its old squad type; without the limit it would take slot 12,
            // which belongs to kinds 14 and 18.
            if (n < 3) {
                u.squad_type = static_cast<EnumSquadTypes>(group->second + n);
            }
            ++n;
        }
    }
    return true;
}

bool Comander::AddArmor(AuthoringData& d) {
    if (!d.shop_loaded) {
        return NoShop(d, "AddArmor", "added");
    }
    for (const ClassListInt& source : d.shop_objects) {
        // Searched again for every source, because the previous one has usually filled its target.
        // An empty source leaves its target empty, and the next source then goes there.
        ClassListInt* target = FirstEmpty(d.catalogue.menu.armor);
        if (!target) {
            // Once no empty list is left, the remaining shop lists are dropped and the command
            // still succeeds.
            break;
        }
        target->value.insert(target->value.end(), source.value.begin(), source.value.end());
    }
    return true;
}

bool Comander::AddWeapon(AuthoringData& d) {
    if (!d.shop_loaded) {
        return NoShop(d, "AddWeapon", "added");
    }
    // Asking for index 4 proves that five lists exist, which also covers indexes 0 to 3 in the
    // loop below.
    if (!NeedShopList(d, "AddWeapon", 4)) {
        return false;
    }
    std::vector<int> joined;
    for (std::size_t i = 0; i < 4; ++i) {
        joined.insert(joined.end(), d.shop_objects[i].value.begin(), d.shop_objects[i].value.end());
    }
    // The first four lists go together into the first empty list of menu.armor, and the fifth into
    // the next empty one. A source that finds no empty list is dropped without a message.
    for (const std::vector<int>* source : {&joined, &d.shop_objects[4].value}) {
        if (ClassListInt* target = FirstEmpty(d.catalogue.menu.armor)) {
            target->value.insert(target->value.end(), source->begin(), source->end());
        }
    }
    return true;
}

bool Comander::Replace(AuthoringData& d) {
    auto& armor = d.catalogue.menu.armor;
    if (armor.size() < 3) {
        return d.Fail(
            d.MenuFile("armor"), "armor",
            "Replace needs at least 3 item lists, the profile holds " + std::to_string(armor.size()));
    }
    // The first list is overwritten and the third stays, so both hold the same items afterwards.
    armor[0] = armor[2];
    return true;
}

bool Comander::CopyText(AuthoringData& d, std::string_view text) {
    d.log.emplace_back("Info");
    // The text goes to `out` and "Info" to the log; the tool prints the log line first.
    d.out.emplace_back(text);
    return true;
}

// Does nothing and succeeds. The table uses it for all its kEmpty entries, for which the tool
// prints its own line.
bool Comander::Button(AuthoringData&) {
    return true;
}

bool CommandCopyArayInt(AuthoringData& d) {
    return CopyShopList(d, "CommandCopyArayInt", d.copy_element.array_int_index, d.copy_element.array_int);
}

bool CommandCopyListInt(AuthoringData& d) {
    return CopyShopList(d, "CommandCopyListInt", d.copy_element.list_int_index, d.copy_element.list_int);
}

bool CommandCopyClassListInt(AuthoringData& d) {
    if (!d.shop_loaded) {
        return NoShop(d, "CommandCopyClassListInt", "copied");
    }
    // Copies every list at once, so unlike the two commands above it needs no index and accepts an
    // empty shop window.
    d.copy_element.classList_int = d.shop_objects;
    d.out.push_back(engine::write_record(d.copy_element.classList_int).dump());
    return d.Done("CommandCopyClassListInt");
}

bool CommandPasteArrayInt(AuthoringData& d) {
    // The line in the log also keeps the tool from reporting the command as "done". The two other
    // paste commands work the same way.
    d.log.emplace_back("CommandPasteArrayInt: pastes nothing; nothing was changed");
    return true;
}

bool CommandPasteListInt(AuthoringData& d) {
    d.log.emplace_back("CommandPasteListInt: pastes nothing; nothing was changed");
    return true;
}

bool CommandPasteClassListInt(AuthoringData& d) {
    d.log.emplace_back("CommandPasteClassListInt: pastes nothing; nothing was changed");
    return true;
}

bool CommanderHelper::CommandSetAvatars(AuthoringData& d) {
    return d.Done("CommandSetAvatars");
}

const std::vector<AuthoringCommand>& ComanderCommands() {
    using C = AuthoringCommand;
    // CopyText is the one command here that takes text, so it is wrapped by this lambda, while the
    // others go through NoArgument.
    auto copy_text = [](AuthoringData& d, std::string_view text) { return Comander::CopyText(d, text); };
    // Built on the first call and kept until the program ends, so pointers and references to its
    // rows stay valid. Rows of one owner stand together because the tool's listing prints a
    // heading at each change of owner.
    static const std::vector<C> table = {
        {"AddClan", "AddClan", "Comander", NoArgument<Comander::AddClan>},
        {"CopyClan", "CopyClan", "Comander", NoArgument<Comander::CopyClan>},
        {"AddSquadType", "AddSquadType", "Comander", NoArgument<Comander::AddSquadType>},
        {"CopyHistory", "CopyHistory", "Comander", NoArgument<Comander::CopyHistory>},
        {"CopyClanShop", "CopyClanShop", "Comander", NoArgument<Comander::CopyClanShop>},
        {"SquadType", "SquadType", "Comander", NoArgument<Comander::SquadType>},
        {"SetSquadType", "SetSquadType", "Comander", NoArgument<Comander::SetSquadType>},
        {"HomeOwnerNull", "HomeOwnerNull", "Comander", NoArgument<Comander::HomeOwnerNull>, C::kArmies},
        {"ResetOwner", "ResetOwner", "Comander", NoArgument<Comander::ResetOwner>, C::kArmies},
        {"AddClansRespect", "AddClansRespect", "Comander", NoArgument<Comander::AddClansRespect>},
        {"SetPriceIndex", "SetPriceIndex", "Comander", NoArgument<Comander::SetPriceIndex>},
        {"AddUnitBooty", "AddUnitBooty", "Comander", NoArgument<Comander::AddUnitBooty>},
        {"SetNextSoldierAll", "SetNextSoldierAll", "Comander", NoArgument<Comander::SetNextSoldierAll>},
        {"SetLevelAll", "SetLevelAll", "Comander", NoArgument<Comander::SetLevelAll>},
        {"SetSquadTypeAllClans", "SetSquadTypeAllClans", "Comander",
         NoArgument<Comander::SetSquadTypeAllClans>},
        {"AddArmor", "AddArmor", "Comander", NoArgument<Comander::AddArmor>},
        {"AddWeapon", "AddWeapon", "Comander", NoArgument<Comander::AddWeapon>},
        {"Replace", "Replace", "Comander", NoArgument<Comander::Replace>},
        {"CopyText", "CopyText", "Comander", copy_text, C::kArgument},
        {"Button", "Button", "Comander", NoArgument<Comander::Button>, C::kEmpty},
        {"SetObjectsInfo", "SetObjectsInfo", "Comander", NoArgument<Comander::Button>, C::kEmpty},
        {"CopyGlobalUnits", "CopyGlobalUnits", "Comander", NoArgument<Comander::Button>, C::kEmpty},
        {"CopyGlobalUnits2", "CopyGlobalUnits2", "Comander", NoArgument<Comander::Button>, C::kEmpty},
        {"CopyGlobalUnits3", "CopyGlobalUnits3", "Comander", NoArgument<Comander::Button>, C::kEmpty},
        {"ObjectsResources", "ObjectsResources", "Comander", NoArgument<Comander::Button>, C::kEmpty},
        {"ImageResources", "ImageResources", "Comander", NoArgument<Comander::Button>, C::kEmpty},
        {"ImageResourcesFlag", "ImageResourcesFlag", "Comander", NoArgument<Comander::Button>, C::kEmpty},
        {"CommandCopyArayInt", "CommandCopyArayInt", "ComanderCopyElement", NoArgument<CommandCopyArayInt>},
        {"CommandCopyListInt", "CommandCopyListInt", "ComanderCopyElement", NoArgument<CommandCopyListInt>},
        {"CommandCopyClassListInt", "CommandCopyClassListInt", "ComanderCopyElement",
         NoArgument<CommandCopyClassListInt>},
        {"CommandPasteArrayInt", "CommandPasteArrayInt", "ComanderCopyElement",
         NoArgument<CommandPasteArrayInt>},
        {"CommandPasteListInt", "CommandPasteListInt", "ComanderCopyElement",
         NoArgument<CommandPasteListInt>},
        {"CommandPasteClassListInt", "CommandPasteClassListInt", "ComanderCopyElement",
         NoArgument<CommandPasteClassListInt>},
        {"CommandSetAvatars", "CommandSetAvatars", "CommanderHelper",
         NoArgument<CommanderHelper::CommandSetAvatars>},
    };
    return table;
}
