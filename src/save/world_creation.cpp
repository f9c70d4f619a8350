// Campaign data component: the living map made from the catalogue's map units and the
// slot — identities, the new-campaign state of records the save lacks, the links
// between records and clans, one map object per record, and the player's army tidied.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "battle/scene/scene_scripts.h"
#include "campaign/sc_add_global_builds.h"
#include "campaign/sc_global_bot.h"
#include "campaign/sc_global_build.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_move.h"
#include "campaign/sc_global_unit.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/settings.h"
#include "save/save_file.h"
#include "save/save_world.h"

using namespace save_world;

namespace {

constexpr int kBanditClan = 15;
constexpr int kHorseSlot = 6;

// The upper bound is left out, which lets callers pass a list size as b: Random(info, 0, 3) gives
// 0, 1 or 2.
int Random(sc_info& info, int a, int b) {
    return info.engine().random().range(a, b);
}

// A random entry of a composition list, or `keep` (with a log line) for an empty one.
int DrawSquad(sc_info& info, const std::vector<int>& list, int keep, const ClassGlobalMapUnit& r,
              const char* role) {
    if (const std::optional<int> v = RandomEntry(info, list)) {
        return *v;
    }
    engine::log("sc_info.LoadUnits: clan " + std::to_string(r.old_clan) + " has no " + role +
                " compositions; map unit " + std::to_string(r.index) + " keeps squad " +
                std::to_string(keep));
    return keep;
}

// Named characters who may serve in an army: the player and heroes.
bool MayNotServe(sc_info& info, const ClassGlobalTypeUnit& g) {
    const ClassGlobalUnit& t = info.GetClanUnit(g.clan, g.type);
    // True only for a named character who is neither the player nor a hero; ordinary soldiers have
    // character unset and may serve.
    return t.character && !t.player && !t.hero;
}

}  // namespace

namespace save_world {

// Keeps the order of the setting's list. The pointers lead into info.clan and become invalid if
// that vector grows.
std::vector<ClassClan*> AllClans(sc_info& info, const char* where) {
    std::vector<ClassClan*> out;
    for (int c : info.current_mod.all_clans) {
        if (ClassClan* clan = ClanAt(info, c)) {
            out.push_back(clan);
        } else {
            engine::log(std::string(where) + ": the setting's clan " + std::to_string(c) +
                        " does not exist; skipped");
        }
    }
    return out;
}

// Gives null for any number outside the list, including -1, so callers can pass a record's clan
// field unchecked.
ClassClan* ClanAt(sc_info& info, int c) {
    return InRange(info.clan, c) ? &info.clan[static_cast<std::size_t>(c)] : nullptr;
}

std::map<Triple, int> FlatByTriple(const sc_info& info) {
    std::map<Triple, int> out;
    for (int i = 0; i < Size(info.global_unit.size()); ++i) {
        const ClassGlobalMapUnit& r = info.global_unit[static_cast<std::size_t>(i)];
        // emplace does not overwrite, so if two records carry the same triple the one with the
        // lower flat index wins. The map is a snapshot and has to be built again after records are
        // added or renumbered.
        out.emplace(Triple{r.index_clan, r.index_type, r.index_unit}, i);
    }
    return out;
}

int FlatIndex(const std::map<Triple, int>& index, int clan, int list, int k) {
    const auto it = index.find(Triple{clan, list, k});
    return it == index.end() ? -1 : it->second;
}

std::string TripleText(int clan, int list, int k) {
    return std::to_string(clan) + "_" + std::to_string(list) + "_" + std::to_string(k);
}

std::optional<int> RandomEntry(sc_info& info, const std::vector<int>& list) {
    if (list.empty()) {
        return std::nullopt;
    }
    return list[static_cast<std::size_t>(Random(info, 0, Size(list.size())))];
}

int CheckedMapUnit(const sc_info& info, int value, const std::string& where, const char* what) {
    // -1 is the regular value for no unit and passes without a log line; any other number outside
    // the list is logged and becomes -1.
    if (value == -1 || InRange(info.global_unit, value)) {
        return value;
    }
    engine::log(where + ": " + what + " names map unit " + std::to_string(value) +
                ", which does not exist; dropped");
    return -1;
}

// The lookup goes from old_clan to that clan's squad set and then to the row r.squad. It uses
// old_clan, not clan, so a unit that changed hands keeps the composition of its original clan. A
// squad of -1 gives null.
const ClassSquadType* Composition(sc_info& info, const ClassGlobalMapUnit& r) {
    const ClassClan* k = ClanAt(info, r.old_clan);
    if (!k || !InRange(info.squad_type, k->squad_type_index)) {
        return nullptr;
    }
    const ClassClanSquadType& set = info.squad_type[static_cast<std::size_t>(k->squad_type_index)];
    return InRange(set.squad, r.squad) ? &set.squad[static_cast<std::size_t>(r.squad)] : nullptr;
}

// Expects a record that the save does not describe. It picks a composition, creates the lord of an
// army and, except when p is 0, fills the ranks.
void NewCampaignRecord(sc_info& info, ClassGlobalMapUnit& r, int p) {
    // Reset before the clan is looked up, so it also holds for a record that returns early.
    r.start_loss = -1;
    ClassClan* k = ClanAt(info, r.old_clan);
    if (!k) {
        engine::log("sc_info.LoadUnits: map unit " + std::to_string(r.index) + " has no clan " +
                    std::to_string(r.old_clan) + "; it keeps its catalogue state");
        return;
    }
    // Type 0 is an army and the other types are buildings. The type, and for type 1 also
    // type_level, decides which of the clan's lists the composition is drawn from.
    switch (r.type) {
        case 0:
            // An army whose squad is already set in the catalogue keeps it; only -1 leads to a
            // draw. The buildings below draw anew whatever they hold.
            if (r.squad == -1) {
                const std::vector<int>& list = r.king == 1   ? k->squad_type_king
                                               : r.king == 2 ? k->squad_type_warlord
                                                             : k->squad_type_all;
                r.squad = DrawSquad(info, list, r.squad, r, "army");
            }
            // Called after the draw, so CreateLord gets the record with its squad already chosen.
            info.CreateLord(r);
            break;
        case 1:
            // Levels other than 2 and 4 keep the squad they came with.
            if (r.type_level == 2) {
                r.squad = DrawSquad(info, k->squad_type_castle, r.squad, r, "castle");
            } else if (r.type_level == 4) {
                r.squad = DrawSquad(info, k->squad_type_town, r.squad, r, "town");
            }
            break;
        case 2:
            r.squad = DrawSquad(info, k->squad_type_village, r.squad, r, "village");
            break;
        case 3:
            r.squad = DrawSquad(info, k->squad_type_castle, r.squad, r, "castle");
            break;
        default:
            break;
    }
    // Record 0 is the player's army, which gets no generated soldiers, and neither does a record
    // with attack unset.
    if (p == 0 || !r.attack) {
        return;
    }
    const ClassSquadType* s = Composition(info, r);
    if (!s) {
        engine::log("sc_info.LoadUnits: map unit " + std::to_string(r.index) + " has no composition " +
                    std::to_string(r.squad) + "; no soldiers are generated");
        return;
    }
    // The sum is taken from the list itself, so the shares come out right even when the
    // percentages do not add up to 100.
    int sum = 0;
    for (const ClassSquadTypeUnit& m : s->squad) {
        sum += m.procent;
    }
    // The midpoint of the allowed size: 40 to 80 gives 60.
    const int half = r.min_units + (r.max_units - r.min_units) / 2;
    if (sum <= 0 || half <= 0) {
        return;  // an empty composition or army size gives no soldiers
    }
    // Dividing by this factor scales the percentages to the midpoint. With 50, 30 and 20 percent
    // and a midpoint of 60, the factor is about 1.67 and the shares are 30, 18 and 12. Both values
    // are above zero here, which the test before ensures.
    const float factor = static_cast<float>(sum) / static_cast<float>(half);
    for (const ClassSquadTypeUnit& m : s->squad) {
        const float share = static_cast<float>(m.procent) / factor;
        // Each kind varies by 30 percent around its share, so a share of 30 gives about 21 to 39
        // soldiers. The total can therefore differ from the midpoint.
        int n = static_cast<int>(info.engine().random().range(0.7f * share, 1.3f * share));
        // A small share can be cut down to 0. A further draw of 0 or 1 then gives a rare kind a
        // chance to appear with one soldier.
        if (n == 0) {
            n = Random(info, 0, 2);
        }
        if (n < 1) {
            continue;
        }
        // The composition names a kind of soldier, and the clan's soldier_type table turns it into
        // that clan's own unit type. A clan with a shorter table goes without that kind.
        const int kind = static_cast<int>(m.unit);
        if (!InRange(k->soldier_type, kind)) {
            engine::log("sc_info.LoadUnits: clan " + std::to_string(r.old_clan) + " has no soldier kind " +
                        std::to_string(kind) + "; those soldiers are not generated");
            continue;
        }
        ClassGlobalTypeUnit g;
        g.clan = r.old_clan;
        g.type = k->soldier_type[static_cast<std::size_t>(kind)];
        g.count = n;
        g.count_alive = n;
        // The group's experience limit grows with its level: level 3 gives 300.
        g.experience_max = 100 * info.GetClanUnit(g.clan, g.type).level;
        r.unit.push_back(g);
    }
}

// Needs the triples set by AddGlobalUnits and fills the clans' building lists that DefaultPosition
// later draws from.
void LinkUnits(sc_info& info) {
    // Derived from the records alone, so a second pass gives the same lists.
    for (ClassClan& c : info.clan) {
        c.unit.clear();
        c.building.clear();
        c.native_buildings.clear();
        // Only the inner lists are emptied. The outer rows must stay, because they are indexed by
        // record type further down.
        for (ClassListInt& l : c.native_unit) {
            l.value.clear();
        }
    }
    // Built once before the loop, which changes homes, icons and soldiers but none of the three
    // numbers that form the key.
    const std::map<Triple, int> flat = FlatByTriple(info);
    // A building names its army by position in the clan's list 0, not by flat index. If building
    // 12 has index_clan 4 and owner 3, the triple 4, 0, 3 is looked up, and the army found there
    // gets 12 as its home.
    const auto home = [&](const ClassGlobalMapUnit& building, int position, int i) {
        const int a = FlatIndex(flat, building.index_clan, 0, position);
        if (a < 0) {
            engine::log("sc_info.LoadUnits: building " + std::to_string(i) + " names army " +
                        std::to_string(position) + " of clan " + std::to_string(building.index_clan) +
                        ", which does not exist");
            return;
        }
        info.global_unit[static_cast<std::size_t>(a)].home = i;
    };
    for (int i = 0; i < Size(info.global_unit.size()); ++i) {
        ClassGlobalMapUnit& r = info.global_unit[static_cast<std::size_t>(i)];
        ClassClan* owner = ClanAt(info, r.clan);
        ClassClan* culture = ClanAt(info, r.old_clan);
        // King and warlord belong to the clan that holds the record now. If several records of a
        // clan carry the mark, the last one in the list is used.
        if (owner && r.king == 1) {
            owner->king = i;
        } else if (owner && r.king == 2) {
            owner->warlord = i;
        }
        if (r.owner >= 0) {
            home(r, r.owner, i);
        }
        for (int o : r.owners) {
            home(r, o, i);
        }
        if (culture) {
            // The native lists follow old_clan, the owned lists below follow clan, so a captured
            // building appears with both its original and its present clan. A type without a row
            // in native_unit is left out.
            if (InRange(culture->native_unit, r.type)) {
                culture->native_unit[static_cast<std::size_t>(r.type)].value.push_back(i);
            }
            if (r.type != 0) {
                culture->native_buildings.push_back(i);
            }
        }
        if (owner) {
            (r.type != 0 ? owner->building : owner->unit).push_back(i);
        }
        // Everything after this point concerns armies only.
        if (r.type != 0) {
            continue;
        }
        if (r.squad < 0) {
            engine::log("sc_info.LoadUnits: army " + std::to_string(r.index) + " has no squad");
        }
        const ClassSquadType* s = Composition(info, r);
        // Without a known composition an army counts as unmounted for its icon, but the test for
        // the lord's horse below requires a composition and leaves him as he is.
        const bool mounted = s && s->horses;
        if (culture) {
            // The icon is drawn on every pass and can differ from one to the next. An empty icon
            // list leaves the present icon.
            if (const std::optional<int> icon =
                    RandomEntry(info, mounted ? culture->icon_horse : culture->icon_man)) {
                r.icon = *icon;
            }
        }
        // The lord of an army on foot loses his horse. The change is made in the clan's unit,
        // which the record only refers to through commander, so it reaches whatever else reads
        // that unit.
        if (s && !s->horses) {
            ClassGlobalUnit& lord = info.GetClanUnit(r.commander);
            if (InRange(lord.armor, kHorseSlot) && !lord.armor[kHorseSlot].value.empty()) {
                lord.armor[kHorseSlot].value[0] = 0;
            }
        }
        // The entry marked as lord stays although he is a named character; other named characters
        // who may not serve are taken out.
        std::erase_if(r.unit, [&](const ClassGlobalTypeUnit& g) { return !g.lord && MayNotServe(info, g); });
    }
}

}  // namespace save_world

// Brings the flat list and the clans' own lists into step. With load_global_units set, the clans'
// lists are the source and the flat list is rebuilt; otherwise the flat list is the source and the
// armies are copied into the clans' lists.
void sc_info::AddGlobalUnits() {
    if (current_mod.load_global_units) {
        engine::log("LoadGlobalUnits");
        global_unit.clear();
        for (ClassClan* c : AllClans(*this, "sc_info.AddGlobalUnits")) {
            if (c->global_unit.empty()) {
                continue;
            }
            std::vector<ClassGlobalMapUnit>& armies = c->global_unit[0].global_unit;
            for (int k = 0; k < Size(armies.size()); ++k) {
                ClassGlobalMapUnit& r = armies[static_cast<std::size_t>(k)];
                // The numbers are written through a reference before the copy is made, so the
                // clan's record and its copy in the flat list agree. The size before push_back is
                // the position the copy is about to take.
                r.index_clan = c->index;
                r.index_unit = k;
                r.index = Size(global_unit.size());
                global_unit.push_back(r);
            }
        }
    } else {
        engine::log("DontLoadGlobalUnits");
        // The lists are emptied first, because the loop below appends; without this a second call
        // would register each army twice.
        for (ClassClan* c : AllClans(*this, "sc_info.AddGlobalUnits")) {
            if (!c->global_unit.empty()) {
                c->global_unit[0].global_unit.clear();
            }
        }
        for (int i = 0; i < Size(global_unit.size()); ++i) {
            ClassGlobalMapUnit& r = global_unit[static_cast<std::size_t>(i)];
            // Buildings get their flat index too, but they join no clan list and keep the
            // index_clan they came with.
            r.index = i;
            if (r.type != 0) {
                continue;
            }
            ClassClan* c = ClanAt(*this, r.clan);
            if (!c) {
                engine::log("sc_info.AddGlobalUnits: army " + std::to_string(i) + " of clan " +
                            std::to_string(r.clan) + ", which does not exist, joins no clan list");
                continue;
            }
            if (c->global_unit.empty()) {
                c->global_unit.resize(1);
            }
            // The clan's third army gets index_unit 2, the size of the list before it is added.
            // Set before the copy, so both records carry it.
            r.index_clan = r.clan;
            r.index_unit = Size(c->global_unit[0].global_unit.size());
            c->global_unit[0].global_unit.push_back(r);
        }
    }
    global_units_registered = true;
}

// Runs after AddGlobalUnits, whose index_unit values it reads, and before LinkUnits, which expects
// owners as positions. It overwrites owner in place, so it must run once per load: a second pass
// would take a position for a flat index.
void sc_info::SetGlobalOwners() {
    if (current_mod.load_global_units) {
        return;
    }
    const sc_add_global_builds* registry = engine().find_object_of_type<sc_add_global_builds>();
    sc_global_game* game = script_global_game.get();
    // The registry's list of points is preferred to the game's. With neither object in the scene
    // the pointer is null and no points are filled in.
    const std::vector<engine::Handle<engine::GameObject>>* points = registry ? &registry->building_points
                                                                    : game   ? &game->building_points
                                                                             : nullptr;
    for (int i = 0; i < Size(global_unit.size()); ++i) {
        ClassGlobalMapUnit& r = global_unit[static_cast<std::size_t>(i)];
        if (r.type == 0) {
            continue;
        }
        if (r.owner > 0) {
            if (InRange(global_unit, r.owner)) {
                // Example: owner 27 in the flat list, standing fourth in its clan's list, becomes
                // 3.
                r.owner = global_unit[static_cast<std::size_t>(r.owner)].index_unit;
                engine::log("sc_info.SetGlobalOwners: building " + std::to_string(i) + " owner " +
                            std::to_string(r.owner));
            } else {
                engine::log("sc_info.SetGlobalOwners: building " + std::to_string(i) + " names owner " +
                            std::to_string(r.owner) + ", which does not exist; none");
                r.owner = -1;
            }
        }
        // A point that is already set is kept.
        if (!r.transform_point && r.point >= 0 && points && InRange(*points, r.point)) {
            r.transform_point = (*points)[static_cast<std::size_t>(r.point)];
        }
    }
}

void sc_info::LoadPlayerUnits() {
    ClassGlobalMapUnit& army = player_global_unit();
    std::erase_if(army.unit, [&](const ClassGlobalTypeUnit& g) { return MayNotServe(*this, g); });
    // These are copies, not pointers, because the army's list is erased from and inserted into
    // while they are in use.
    std::vector<ClassGlobalTypeUnit> heroes;
    for (const ClassGlobalTypeUnit& g : army.unit) {
        if (GetClanUnit(g).hero) {
            heroes.push_back(g);
        }
    }
    for (const ClassUnitIndex& h : current_mod.hero) {
        // The hero leads to a clan unit, that to a character, and the character to its situation.
        // Each index is checked before the next step uses it.
        const int character = GetClanUnit(h).unit;
        if (!InRange(unit, character) ||
            !InRange(unit_info, unit[static_cast<std::size_t>(character)].unit_info)) {
            engine::log("sc_info.LoadPlayerUnits: hero " + std::to_string(h.type) + " of clan " +
                        std::to_string(h.clan) + " has no character or situation; skipped");
            continue;
        }
        ClassUnitInfo& state =
            unit_info[static_cast<std::size_t>(unit[static_cast<std::size_t>(character)].unit_info)];
        const bool present = std::any_of(heroes.begin(), heroes.end(), [&](const ClassGlobalTypeUnit& g) {
            return g.clan == h.clan && g.type == h.type;
        });
        // A hero found in the army is marked Отряд. One who is marked so but is not there goes to
        // Таверна; any other status is left alone.
        if (present) {
            state.status = EnumUnitStatus::Отряд;
        } else if (state.status == EnumUnitStatus::Отряд) {
            state.status = EnumUnitStatus::Таверна;
        }
    }
    const int factor = skill_info.skill.empty() ? 0 : skill_info.skill[0].factor;
    for (int j = 0; j < Size(heroes.size()); ++j) {
        ClassGlobalTypeUnit& h = heroes[static_cast<std::size_t>(j)];
        const ClassGlobalUnit& t = GetClanUnit(h);
        const int first_skill = t.skills.skill.empty() ? 0 : t.skills.skill[0].score;
        h.count = 1;
        // The first hero is always alive. The others need health of at least a third of their
        // first skill times the factor: a score of 10 and a factor of 6 give 20, so a hero with 20
        // lives and one with 19 does not.
        h.count_alive = j == 0 || t.health >= first_skill * factor / 3 ? 1 : 0;
        // Find the group again by its address: the list changes as heroes move.
        const auto it = std::find_if(army.unit.begin(), army.unit.end(), [&](const ClassGlobalTypeUnit& g) {
            return g.clan == h.clan && g.type == h.type && GetClanUnit(g).hero;
        });
        if (it == army.unit.end()) {
            continue;
        }
        const int at = static_cast<int>(it - army.unit.begin());
        // A hero already in place is overwritten with the updated copy, and the count of leading
        // characters is set to include him.
        if (at == j) {
            *it = h;
            army.character_counts = j + 1;
            continue;
        }
        army.unit.erase(it);
        // Taken after the erase, when the list is one shorter, so the position can at most be its
        // end. With one leading character and a hero at position 4, he moves to position 1 and the
        // count becomes 2.
        const int to = std::clamp(army.character_counts, 0, Size(army.unit.size()));
        army.unit.insert(army.unit.begin() + to, h);
        ++army.character_counts;
    }
}

namespace {

// The goods a computer army sets out with, rolled anew at every map start.
void RollGoods(sc_info& info, const ClassGlobalMapUnit& r, std::vector<ClassInventoryItem>& goods) {
    // Each item is drawn separately from spread neighbouring objects: object 84 with spread 3
    // gives 84, 85 or 86, and spread 1 always gives the object itself.
    const auto add = [&](int count, int object, int spread) {
        for (int n = 0; n < count; ++n) {
            goods.push_back(Functions::AddInvetoryItem(object + Random(info, 0, spread), -1, -1));
        }
    };
    const bool lord = r.king > 0;
    // Bandits skip this block, lords always enter it, and other armies do so one time in three.
    // Inside, a lord gets 5 to 14 items and another army 2 to 4.
    if (r.clan != kBanditClan && (Random(info, 0, 3) == 0 || lord)) {
        add(lord ? Random(info, 5, 15) : Random(info, 2, 5), 91, 2);
        if (Random(info, 0, 3) == 0 || lord) {
            add(lord ? Random(info, 5, 15) : Random(info, 1, 5), 87, 1);
        }
    }
    // This part is rolled for all armies: bandits get 0 or 1 item, the rest 1 to 4.
    add(r.clan == kBanditClan ? Random(info, 0, 2) : Random(info, 1, 5), 84, 3);
}

// The marker a building stands on; its map object may not exist yet.
std::optional<engine::Vec3> BuildingMarker(sc_info& info, const ClassGlobalMapUnit& b) {
    // The building's own point comes first, then the game's point of that number. Neither depends
    // on the building's map object, so this works for records that CreateUnits has not reached.
    if (engine::GameObject* o = b.transform_point.get()) {
        return o->transform().position();
    }
    sc_global_game* game = info.script_global_game.get();
    if (game && InRange(game->building_points, b.point)) {
        if (engine::GameObject* o = game->building_points[static_cast<std::size_t>(b.point)].get()) {
            return o->transform().position();
        }
    }
    return std::nullopt;
}

// Outlaw bands own no building and are at war with the clan whose land they start in:
// set down beside one of its towns they would meet its garrison and lords in their first
// seconds and be broken before the campaign begins. They start instead on land inside
// the map, out of the enemy search reach of every building of a clan at war with them
// (whose armies start within a few units of it) and of the hostile armies set down so far.
// A crowded land widens the ring a little with every try.
constexpr float kBandMinDistance = 45, kBandMaxDistance = 80, kBandWidening = 4, kBandClearance = 45;
constexpr int kBandTries = 40;

// Tries random spots in a ring around base and returns the first with enough clearance, else the
// one with the most. The result is empty when there is no game or map, or when no try hit dry land
// inside the map; DefaultPosition then stays near base.
std::optional<engine::Vec3> OutOfReach(sc_info& info, const ClassGlobalMapUnit& r, engine::Vec3 base) {
    sc_global_game* game = info.script_global_game.get();
    if (!game || !InRange(info.global_map, info.current_mod.global_map)) {
        return std::nullopt;
    }
    const ClassMap& map = info.global_map[static_cast<std::size_t>(info.current_mod.global_map)];
    // Half the side of the square map less a margin of 15, a third of the smallest distance. Ten
    // sectors of 100 give 485 to each side of the map's centre.
    const float half = static_cast<float>(map.sector_count * map.sector_size) / 2 - kBandMinDistance / 3;
    std::vector<engine::Vec3> hostile;
    for (const ClassGlobalMapUnit& o : info.global_unit) {
        if (o.index == r.index || !info.GetClanWar(r.clan, o.clan)) {
            continue;
        }
        if (o.type != 0) {
            if (const std::optional<engine::Vec3> at = BuildingMarker(info, o)) {
                hostile.push_back(*at);
            }
        } else if (const sc_global_unit* placed = o.script_unit.get()) {
            // Armies later in the list have not been placed yet, so the result depends on the
            // order in which CreateUnits goes through the records.
            hostile.push_back(placed->object().transform().position());  // an army set down before
        }
    }
    engine::QueryOptions ground;
    ground.mask = static_cast<engine::LayerMask>(game->lm_global_unit);
    engine::PhysicsWorld& physics = info.engine().service<engine::PhysicsWorld>();
    engine::Random& random = info.engine().random();
    std::optional<engine::Vec3> best;
    float best_clearance = 0;
    for (int t = 0; t < kBandTries; ++t) {
        const float angle = random.range(0.0f, 6.2831853f);
        // The ring's outer edge grows from 80 on the first try to 236 on the fortieth.
        const float d =
            random.range(kBandMinDistance, kBandMaxDistance + kBandWidening * static_cast<float>(t));
        const engine::Vec3 p{base.x + d * std::cos(angle), base.y, base.z + d * std::sin(angle)};
        if (std::abs(p.x - map.sector_position.x) >= half || std::abs(p.z - map.sector_position.z) >= half) {
            continue;
        }
        // The ray starts 500 above the base's height and reaches 500 below it. A spot with no
        // ground under it, or with water, is passed over.
        const auto hit = physics.raycast(p + engine::Vec3{0, 500, 0}, engine::Vec3{0, -1, 0}, 1000, ground);
        if (!hit || hit->tag == "global_water") {
            continue;
        }
        // With no hostile unit on the map the clearance stays at this maximum, so the first valid
        // spot is taken. Distances ignore height.
        float clearance = std::numeric_limits<float>::max();
        for (const engine::Vec3& h : hostile) {
            clearance = std::min(clearance, std::hypot(h.x - p.x, h.z - p.z));
        }
        // Remembers the best spot so far in case none reaches the wanted clearance; its height
        // comes from the ground that was hit.
        if (!best || clearance > best_clearance) {
            best = engine::Vec3{p.x, hit->point.y, p.z};
            best_clearance = clearance;
        }
        if (clearance >= kBandClearance) {
            break;
        }
    }
    return best;
}

// Where an army the save does not place stands: near its home, else near a building of
// its clan or of its friend clan, else near the origin.
engine::Vec3 DefaultPosition(sc_info& info, const ClassGlobalMapUnit& r) {
    const auto marker = [&](const ClassGlobalMapUnit& b) { return BuildingMarker(info, b); };
    const auto building_of = [&](int c) -> std::optional<engine::Vec3> {
        const ClassClan* clan = ClanAt(info, c);
        if (!clan) {
            return std::nullopt;
        }
        // The clan's building list is filled by LinkUnits, which has to run before armies are
        // placed.
        const std::optional<int> b = RandomEntry(info, clan->building);
        if (!b || !InRange(info.global_unit, *b)) {
            return std::nullopt;
        }
        return marker(info.global_unit[static_cast<std::size_t>(*b)]);
    };
    std::optional<engine::Vec3> base;
    // The branch is chosen by what the records name, not by whether a marker is found. A home
    // without a marker therefore leads to the origin, not on to the clan's other buildings.
    if (r.home >= 0 && InRange(info.global_unit, r.home)) {
        base = marker(info.global_unit[static_cast<std::size_t>(r.home)]);
    } else if (const ClassClan* own = ClanAt(info, r.clan); own && !own->building.empty()) {
        base = building_of(r.clan);
    } else if (const ClassClan* f = ClanAt(info, r.friend_); f && !f->building.empty()) {
        base = building_of(r.friend_);
        // Only a base borrowed from a friend clan that is at war with this one calls for a distant
        // start. The spot found is returned without the random shift below, since its clearance
        // was measured exactly there.
        if (base && info.GetClanWar(r.clan, r.friend_)) {
            if (const std::optional<engine::Vec3> away = OutOfReach(info, r, *base)) {
                return *away;
            }
        }
    }
    const engine::Vec3 b = base.value_or(engine::Vec3{0, 0, 0});
    // A shift of up to 10 on each axis spreads out armies that start from the same building.
    const float dx = info.engine().random().range(-10.0f, 10.0f);
    const float dz = info.engine().random().range(-10.0f, 10.0f);
    return {b.x + dx, b.y, b.z + dz};
}

void SetUpBuilding(sc_info& info, ClassGlobalMapUnit& r, sc_global_unit& u) {
    sc_global_game* game = info.script_global_game.get();
    engine::GameObject& o = u.object();
    if (game) {
        game->buildings.push_back(engine::handle_of(&u));
    }
    // A template may already carry the component; it is then reused, so the object does not get a
    // second one.
    sc_global_build& b = o.get_component<sc_global_build>() ? *o.get_component<sc_global_build>()
                                                            : o.add_component<sc_global_build>();
    // One flag for each of the game's businesses, none without a game.
    b.old_buisness.assign(game ? game->bisnes.size() : 0, false);
    b.create_buisness.assign(5, ClassBuildBuisnes{});
    b.script_unit = engine::handle_of(&u);
    b.script_info = engine::handle_of(&info);
    r.script_build = engine::handle_of(&b);
    u.script_build = r.script_build;
    engine::GameObject* point = nullptr;
    // The game's point of that number is tried first and the record's own point second, the
    // reverse of BuildingMarker.
    if (game && InRange(game->building_points, r.point)) {
        point = game->building_points[static_cast<std::size_t>(r.point)].get();
    }
    if (!point) {
        point = r.transform_point.get();
    }
    if (point) {
        if (const sc_global_build_set* set = point->get_component<sc_global_build_set>()) {
            b.build = set->build;
        }
        o.transform().set_position(point->transform().position());
        o.transform().set_rotation(point->transform().rotation());
        if (const sc_point_radius* marker = point->get_component<sc_point_radius>()) {
            // The fraction of the radius is dropped: 7.8 gives a scale of 7.
            r.scale = static_cast<int>(marker->radius);  // the building is as large as its marker
        }
    } else {
        engine::log("sc_info.CreateUnits: building " + std::to_string(r.index) + " has no building point");
    }
    u.power_index = 3;
    // Rolled before the level is looked at, so each building uses up one draw. One in three gets
    // 10 to 29 fire stones, and those of level 4 always do.
    const bool roll = Random(info, 0, 3) == 0;
    if (roll || r.type_level == 4) {
        u.fire_stone += Random(info, 10, 30);
    }
}

void SetUpArmy(sc_info& info, ClassGlobalMapUnit& r, sc_global_unit& u, int i,
               const std::optional<engine::Vec3>& saved) {
    engine::GameObject& o = u.object();
    sc_global_move& m = o.get_component<sc_global_move>() ? *o.get_component<sc_global_move>()
                                                          : o.add_component<sc_global_move>();
    u.script_move = engine::handle_of(&m);
    m.script_game = info.script_global_game;
    m.script_unit = engine::handle_of(&u);
    if (r.home > 0 && InRange(info.global_unit, r.home)) {
        const ClassGlobalMapUnit& home = info.global_unit[static_cast<std::size_t>(r.home)];
        if (home.name_index > 0 && info.language) {
            r.name_home = info.language->GetText(info.language->unit_name, home.name_index);
        }
        // An army follows the clan that holds its home. This must come before DefaultPosition,
        // which chooses the place by r.clan.
        if (r.clan != home.clan) {
            engine::log(r.name + "(" + std::to_string(i) + ") NEW CLAN " + std::to_string(home.clan));
            r.clan = home.clan;
        }
    }
    // A saved position is used exactly as it is; the default is worked out only without one.
    o.transform().set_position(saved ? *saved : DefaultPosition(info, r));
}

}  // namespace

void sc_info::CreateUnits() {
    sc_global_game* game = script_global_game.get();
    // Indexed by flat index below, so it needs one entry for each record, empty where the save
    // gives no position.
    const std::vector<std::optional<engine::Vec3>> saved = SavedPositions(*this);
    // Refilled in the order of the records, so entry i is the map object of record i.
    global_unit_transform.clear();
    for (int i = 0; i < Size(global_unit.size()); ++i) {
        ClassGlobalMapUnit& r = global_unit[static_cast<std::size_t>(i)];
        // Each map object is named after its record, so that it can be told apart and found.
        const std::string name = "GlobalUnit_" + std::to_string(i);
        // With no template set, a bare object is created without a log line; a template that
        // cannot be instantiated is logged first. Either way each record gets an object.
        engine::GameObject* o = global_unit_ob.empty() ? nullptr : engine().instantiate(global_unit_ob.path);
        if (o) {
            o->set_name(name);
        } else {
            if (!global_unit_ob.empty()) {
                engine::log("sc_info.CreateUnits: no map object template " + global_unit_ob.path);
            }
            o = &engine().create_object(name);
        }
        sc_global_unit& u = o->get_component<sc_global_unit>() ? *o->get_component<sc_global_unit>()
                                                               : o->add_component<sc_global_unit>();
        r.script_unit = engine::handle_of(&u);
        u.index = i;
        u.script_info = engine::handle_of(this);
        u.script_game = script_global_game;
        if (game) {
            game->unit.push_back(engine::handle_of(&u));
        }
        global_unit_transform.push_back(o->handle());
        if (r.type != 0) {
            SetUpBuilding(*this, r, u);
        } else {
            SetUpArmy(*this, r, u, i, saved[static_cast<std::size_t>(i)]);
        }
        // Record 0 is the player's army. It gets neither rolled goods nor a bot.
        if (i == 0) {
            u.player = true;
            if (game) {
                game->SetPlayer(o);
            }
            continue;
        }
        if (r.type != 0) {
            continue;
        }
        RollGoods(*this, r, u.inventory);
        // The bot needs the links to the unit and its movement, so it is added after SetUpArmy has
        // made the movement part.
        sc_global_bot& bot = o->get_component<sc_global_bot>() ? *o->get_component<sc_global_bot>()
                                                               : o->add_component<sc_global_bot>();
        bot.script_unit = engine::handle_of(&u);
        bot.script_move = u.script_move;
        bot.script_game = script_global_game;
        bot.script_info = engine::handle_of(this);
        u.script_bot = engine::handle_of(&bot);
        if (sc_global_move* m = u.script_move.get()) {
            m->script_bot = u.script_bot;
            m->script_game = script_global_game;
            m->script_unit = engine::handle_of(&u);
        }
        // Comes last, when the unit, its movement and its bot are already linked to each other.
        if (!r.attack) {
            u.LeaveMap();  // disbanded before the save
        }
    }
}
