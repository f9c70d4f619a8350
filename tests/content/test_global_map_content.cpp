// The "WHOLE WORLD" campaign map under content/maps: its landscape, building set and
// armies read cleanly, every map unit stands where it can (land, or water for ports),
// belongs to a clan of the setting and names homes, owners and points that exist, and
// no two buildings share ground.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "campaign/sc_global_place.h"
#include "content/content_faults.h"
#include "data/catalogue.h"
#include "data/records_units.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "support/world.h"

namespace {

const std::filesystem::path kContent = RAVEN_DEFAULT_CONTENT_DIR;

// Ground and water are probed together so that the nearest surface wins and its tag tells land
// from sea. The climate colliders sit on a layer of their own, so they never answer this probe.
constexpr engine::LayerMask kGroundAndWater = engine::layer_bit(8) | engine::layer_bit(4);
constexpr engine::LayerMask kLandscapeTags = engine::layer_bit(9);

// The landscape tags accepted under a building; a tag outside this set counts as a fault even when
// the probe hits something.
const std::set<std::string> kLandscapeTagNames = {"ls_g",    "ls_s",    "ls_d",    "ls_em_g",
                                                  "ls_em_s", "ls_em_d", "ls_m_g",  "ls_m_s",
                                                  "ls_m_d",  "ls_g2",   "ls_em_g2"};

// Parsing runs without exceptions, so a missing or malformed file gives a discarded value that the
// caller must test for.
nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

// Counts the rows of the first language, so valid row indices run from 0 to the result minus one.
// An unreadable table gives 0, which makes the name checks built on it fail rather than pass
// unnoticed.
int TextRows(const std::string& table) {
    auto j = ReadJson(kContent / "texts" / (table + ".json"));
    return j.is_discarded() ? 0 : static_cast<int>(j["languages"][0].size());
}

using content_checks::Faults;

// One marker of the authored building set. `object` is "group/marker" and serves to name the
// building in fault messages; `unit` keeps its defaults if the marker has no `sc_global_build_set`
// component.
struct Building {
    std::string object;
    engine::Vec3 position{0};
    ClassGlobalMapUnit unit;
};

// Loads the catalogue, buildings, armies and landscape once and shares them through static
// members, since the tests only read them. Most checks gather faults over a whole list and assert
// on the count at the end, so one run reports every bad record they reach instead of stopping at
// the first.
class GlobalMapContent : public ::testing::Test {
protected:
    // Order matters here: the engine must exist before the building template is read or the
    // landscape is placed, and the catalogue must be loaded before it can name either of them.
    static void SetUpTestSuite() {
        engine::EngineOptions o;
        o.data_dir = testing_support::fresh_temp_dir("map-content");
        o.content_dir = kContent;
        engine_ = std::make_unique<engine::Engine>(o);
        catalogue_ = std::make_unique<Catalogue>();
        // One report collects the problems of the catalogue, the building records and the armies;
        // the first test expects it to be empty.
        engine::FieldReport report;
        LoadCatalogue(kContent / "catalogue", *catalogue_, report);

        // The first setting leads to both halves of the map: its `global_map` index picks the map
        // record, and its `buildings` names the template with the markers. An index out of range
        // throws here instead of reading past the list.
        const ClassMod& mod = catalogue_->campaign.mod_type.at(0);
        const ClassMap& map = catalogue_->campaign.global_map.at(static_cast<std::size_t>(mod.global_map));
        map_ = map;
        // The building set as authored: each marker's record, read through its fields.
        auto desc = engine_->template_description(mod.buildings, report);
        // If the template cannot be described, the building list stays empty, and the minimum
        // count in the first test reports it.
        if (desc) {
            for (const auto& group : (*desc)["children"]) {
                for (const auto& marker : group["children"]) {
                    Building b;
                    b.object = group["name"].get<std::string>() + "/" + marker["name"].get<std::string>();
                    const auto& p = marker["position"];
                    b.position = {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
                    for (const auto& comp : marker["components"]) {
                        if (comp["type"] == "sc_global_build_set") {
                            engine::read_record(comp["fields"]["unit"], b.unit, report, b.object);
                        }
                    }
                    buildings_.push_back(std::move(b));
                }
            }
        }
        engine::load_record_file(kContent / "maps/whole_world/armies.json", armies_, report);
        issues_ = report.issues();

        // The log is cleared just before the landscape is created, so the copied lines belong to
        // that step and not to the loading above.
        engine::clear_log();
        landscape_ = engine_->instantiate(map.global_map);
        landscape_log_ = engine::log_lines();
    }
    // Releases the engine while the suite ends rather than during static destruction. `landscape_`
    // points into that engine and is not valid afterwards.
    static void TearDownTestSuite() {
        engine_.reset();
        catalogue_.reset();
        buildings_.clear();
    }

    static const CampaignCatalogue& c() { return catalogue_->campaign; }
    static const std::vector<ClassGlobalMapUnit>& armies() { return armies_.global_unit; }
    // The lower bound also rejects negative clan numbers, so a number that passes can be used as
    // an index into the clan list.
    static bool ClanExists(int clan) { return clan >= 0 && clan < static_cast<int>(c().clan.size()); }

    // The first collider straight below a point, as the map's ground probes see it.
    static std::optional<engine::RaycastHit> Below(engine::Vec3 p, engine::LayerMask mask) {
        // The ray starts 500 above the point and runs 1000 down, so a point at height 10 is probed
        // from 510 to -490. Starting above lets a marker sunk into the ground still find the
        // surface over it. The result is empty when nothing on the mask is hit.
        engine::QueryOptions q;
        q.mask = mask;
        return engine_->service<engine::PhysicsWorld>().raycast(p + engine::Vec3(0, 500, 0),
                                                                engine::Vec3(0, -1, 0), 1000, q);
    }

    static std::unique_ptr<engine::Engine> engine_;
    static std::unique_ptr<Catalogue> catalogue_;
    static ClassMap map_;
    static std::vector<Building> buildings_;
    static ClassGlobalUnitList armies_;
    static std::vector<std::string> issues_;
    // Owned by `engine_`, and null if the landscape could not be created, so the tests that use it
    // check it first.
    static engine::GameObject* landscape_;
    static std::vector<std::string> landscape_log_;
};

std::unique_ptr<engine::Engine> GlobalMapContent::engine_;
std::unique_ptr<Catalogue> GlobalMapContent::catalogue_;
ClassMap GlobalMapContent::map_;
std::vector<Building> GlobalMapContent::buildings_;
ClassGlobalUnitList GlobalMapContent::armies_;
std::vector<std::string> GlobalMapContent::issues_;
engine::GameObject* GlobalMapContent::landscape_ = nullptr;
std::vector<std::string> GlobalMapContent::landscape_log_;

TEST_F(GlobalMapContent, TheSettingNamesTheMapAndItReadsCleanly) {
    // The messages are joined so that a failure prints the whole list at once.
    std::string all;
    for (const auto& l : issues_) {
        all += l + "\n";
    }
    EXPECT_TRUE(issues_.empty()) << all;
    const ClassMod& mod = c().mod_type.at(0);
    EXPECT_TRUE(mod.load_map);
    EXPECT_TRUE(engine_->has_template(mod.buildings)) << mod.buildings;
    ASSERT_NE(landscape_, nullptr) << map_.global_map;
    std::string log;
    for (const auto& l : landscape_log_) {
        log += l + "\n";
    }
    EXPECT_TRUE(landscape_log_.empty()) << log;  // unknown components, fields or broken references
    // The lower bounds keep the later loops from passing merely because a list came out empty or
    // cut short.
    EXPECT_GT(buildings_.size(), 300u);
    EXPECT_GT(armies().size(), 300u);
}

// The sector grid covers the terrain, so every map object can register in a sector,
// and the scale leaves room for the encounter radius and the camera range.
TEST_F(GlobalMapContent, SectorsCoverTheTerrain) {
    const engine::GameObject* ground = landscape_ ? landscape_->find_child("Ground") : nullptr;
    ASSERT_NE(ground, nullptr);
    const auto* terrain = ground->get_component<engine::TerrainCollider>();
    ASSERT_NE(terrain, nullptr);
    // The grid is centred on `sector_position`, so it reaches half its width to either side: 10
    // sectors of 200 would cover 1000 each way. The halving is done in floating point, so an odd
    // product loses nothing.
    const float half = static_cast<float>(map_.sector_count * map_.sector_size) / 2;
    const engine::Vec3 corner = ground->transform().position();
    // The terrain's position is its low corner and it extends by its size towards positive x and
    // z, so the low side is compared with the corner and the high side with corner plus size.
    EXPECT_LE(map_.sector_position.x - half, corner.x);
    EXPECT_LE(map_.sector_position.z - half, corner.z);
    EXPECT_GE(map_.sector_position.x + half, corner.x + terrain->size().x);
    EXPECT_GE(map_.sector_position.z + half, corner.z + terrain->size().z);
    // A sector is wider than the camera's reach and an encounter never spans two sectors' neighbours.
    EXPECT_GT(map_.sector_size, 150);
    EXPECT_GT(terrain->size().x, 20 * 150.0f);
}

TEST_F(GlobalMapContent, BuildingsStandOnTheirGroundInsideTheMap) {
    ASSERT_NE(landscape_, nullptr);
    const float half = static_cast<float>(map_.sector_count * map_.sector_size) / 2;
    Faults f;
    for (const Building& b : buildings_) {
        const engine::Vec3 p = b.position;
        // Measured from the centre of the grid on both axes; a building exactly on the border
        // counts as outside.
        f.Check(
            std::fabs(p.x - map_.sector_position.x) < half && std::fabs(p.z - map_.sector_position.z) < half,
            b.object + ": outside the map");
        auto ground = Below(p, kGroundAndWater);
        f.Check(ground.has_value(), b.object + ": no ground below");
        // Without a hit there is no tag or height to read, so the remaining checks are skipped for
        // this building.
        if (!ground) {
            continue;
        }
        const bool water = ground->tag == "global_water";
        // Ports leave the loop here, free of the water, height and climate checks, but they must
        // still lie inside the map and have a surface below.
        if (b.unit.type == 3) {
            continue;  // a port stands on the shore or the water
        }
        f.Check(!water, b.object + ": stands on water");
        // A gap of less than 3 in either direction is tolerated. The number in the message is
        // signed: positive means the marker floats, negative that it is sunk.
        f.Check(
            std::fabs(ground->point.y - p.y) < 3.0f,
            b.object + ": floats above or sinks into the ground by " + std::to_string(p.y - ground->point.y));
        // A second probe on the climate layer: it fails both when nothing is there and when the
        // tag is not a known one.
        auto kind = Below(p, kLandscapeTags);
        f.Check(kind && kLandscapeTagNames.contains(kind->tag), b.object + ": no landscape kind below");
    }
    EXPECT_EQ(f.count(), 0) << f.text();
}

TEST_F(GlobalMapContent, BuildingsBelongToClansAndNameOwnersThatExist) {
    const int names = TextRows("unit_name");
    const ClassMod& mod = c().mod_type.at(0);
    // A building's clan must belong to this setting, while its culture clan only has to exist in
    // the catalogue.
    const std::set<int> setting(mod.all_clans.begin(), mod.all_clans.end());
    // Position of each army inside its clan's army list (how world creation files them).
    std::map<int, int> clan_armies;
    for (const auto& a : armies()) {
        ++clan_armies[a.clan];
    }
    std::map<int, bool> has_town;
    Faults f;
    for (const Building& b : buildings_) {
        const ClassGlobalMapUnit& u = b.unit;
        const std::string& w = b.object;
        f.Check(ClanExists(u.clan) && setting.contains(u.clan), w + ": clan " + std::to_string(u.clan));
        f.Check(ClanExists(u.old_clan), w + ": culture clan " + std::to_string(u.old_clan));
        // Row 0 is refused as a building name, although armies may use it. For the near name, zero
        // or less is accepted without a lookup.
        f.Check(u.name_index > 0 && u.name_index < names, w + ": name " + std::to_string(u.name_index));
        f.Check(u.name_index_near <= 0 || u.name_index_near < names, w + ": near name");
        // Type and level are checked as a pair: type 1 goes with level 2 or 4, type 2 with level 3
        // and type 3 with level 8. Type 2 with level 4, for example, is a fault.
        const bool level_fits = (u.type == 1 && (u.type_level == 2 || u.type_level == 4)) ||
                                (u.type == 2 && u.type_level == 3) || (u.type == 3 && u.type_level == 8);
        f.Check(level_fits,
                w + ": kind " + std::to_string(u.type) + " level " + std::to_string(u.type_level));
        f.Check(u.min_units > 0 && u.min_units <= u.max_units, w + ": garrison bounds");
        f.Check(u.scale > 0 && u.profit > 0 && u.gate > 0, w + ": scale, profit or gate");
        f.Check(u.tower.size() == 4 && u.type_castle.size() == 4, w + ": towers or castle look");
        f.Check(u.squad == -1, w + ": squad is drawn at the start of a campaign");
        // A negative owner means none. Index 0 is the player's army and is refused along with
        // indices past the end of the list.
        if (u.owner >= 0) {
            const bool army = u.owner > 0 && u.owner < static_cast<int>(armies().size()) &&
                              armies()[static_cast<std::size_t>(u.owner)].type == 0;
            f.Check(army, w + ": owner " + std::to_string(u.owner) + " is no army");
            // The first half guards the lookup: when the index was already found bad, the army
            // list is not read and no second fault is added.
            f.Check(!army || armies()[static_cast<std::size_t>(u.owner)].clan == u.clan,
                    w + ": owner of another clan");
        }
        for (int pos : u.owners) {
            // These entries are positions within the clan's own armies, not indices into the full
            // list. In a clan with 3 armies 0 to 2 are valid; in a clan without armies the count
            // is 0 and any entry is a fault.
            f.Check(pos >= 0 && pos < clan_armies[u.clan], w + ": owners entry " + std::to_string(pos));
        }
        if (u.type == 1 && u.type_level == 4) {
            has_town[u.clan] = true;
        }
    }
    // A separate pass, because a clan's town may come after its other buildings in the list. Only
    // type 1 at level 4 has been counted as a town.
    for (const Building& b : buildings_) {
        f.Check(has_town[b.unit.clan], "clan " + std::to_string(b.unit.clan) + " has buildings but no town");
    }
    EXPECT_EQ(f.count(), 0) << f.text();
}

TEST_F(GlobalMapContent, NoTwoBuildingsOverlap) {
    Faults f;
    // The inner loop starts one past the outer, so a pair is compared once and a building never
    // with itself.
    for (std::size_t a = 0; a < buildings_.size(); ++a) {
        for (std::size_t b = a + 1; b < buildings_.size(); ++b) {
            const auto& p = buildings_[a];
            const auto& q = buildings_[b];
            const float dx = p.position.x - q.position.x;
            const float dz = p.position.z - q.position.z;
            const float reach = static_cast<float>(p.unit.scale + q.unit.scale);
            // Treats `scale` as a radius on the ground plane and compares squares to avoid a root.
            // Scales 10 and 12 give a reach of 22, or 484 squared: offsets of 20 and 10 give 500
            // and pass, while circles that just touch fail. Height plays no part.
            f.Check(dx * dx + dz * dz > reach * reach, p.object + " overlaps " + q.object);
        }
    }
    EXPECT_EQ(f.count(), 0) << f.text();
}

TEST_F(GlobalMapContent, ArmiesHaveCommandersAndAPlaceToStart) {
    const int names = TextRows("unit_name");
    std::map<int, int> owned;  // flat army index -> buildings naming it as owner
    std::set<int> clans_with_buildings;
    for (const Building& b : buildings_) {
        clans_with_buildings.insert(b.unit.clan);
        // Owner 0 and negative owners are left out, so the player's army never appears as owning a
        // building.
        if (b.unit.owner > 0) {
            ++owned[b.unit.owner];
        }
    }
    ASSERT_FALSE(armies().empty());
    // The player's army must come first and belong to clan 0; the loops that start at index 1 rely
    // on that to leave it out.
    EXPECT_TRUE(armies()[0].player);
    EXPECT_EQ(armies()[0].clan, 0);
    std::map<int, int> kings, warlords;
    Faults f;
    for (int i = 0; i < static_cast<int>(armies().size()); ++i) {
        const ClassGlobalMapUnit& a = armies()[static_cast<std::size_t>(i)];
        const std::string w = "army " + std::to_string(i) + " (" + a.name + ")";
        f.Check(a.type == 0, w + ": not an army");
        f.Check(ClanExists(a.clan) && ClanExists(a.old_clan) && ClanExists(a.friend_), w + ": clan");
        // The commander's clan is used as an index just below, so an unknown one ends the checks
        // for this army here.
        if (!ClanExists(a.clan) || !ClanExists(a.commander.clan)) {
            continue;
        }
        f.Check(a.name_index >= 0 && a.name_index < names, w + ": name");
        const auto& types = c().clan[static_cast<std::size_t>(a.commander.clan)].units;
        // A commander type is an index into the units of the commander's own clan, which may
        // differ from the army's clan. The result is kept to guard the lookup further down.
        const bool typed = a.commander.type >= 0 && a.commander.type < static_cast<int>(types.size());
        f.Check(typed, w + ": commander type " + std::to_string(a.commander.type));
        // The player's army is exempt from the rule that a commander is a single lord.
        if (i > 0) {
            f.Check(a.commander.lord && a.commander.count == 1, w + ": commander is no single lord");
            // A lord named after a character is led by that character.
            if (typed && a.commander.clan == 4) {
                f.Check(types[static_cast<std::size_t>(a.commander.type)].character,
                        w + ": commander no character");
            }
        }
        // A negative squad is not looked up. Otherwise the army's culture clan picks the squad set
        // and the squad is an index within that set; the set is tested first so that the second
        // lookup stays in range.
        if (a.squad >= 0) {
            const ClassClan& culture = c().clan[static_cast<std::size_t>(a.old_clan)];
            const int set = culture.squad_type_index;
            const bool ok =
                set >= 0 && set < static_cast<int>(c().squad_type.size()) &&
                a.squad < static_cast<int>(c().squad_type[static_cast<std::size_t>(set)].squad.size());
            f.Check(ok, w + ": squad " + std::to_string(a.squad));
        }
        // Without a home it starts beside a building of its own or its friend's clan, never at the origin.
        f.Check(owned.contains(i) || clans_with_buildings.contains(a.clan) ||
                    clans_with_buildings.contains(a.friend_),
                w + ": nowhere to start");
        // Values 1 and 2 of `king` are counted apart. A clan without either gets no entry, so the
        // later checks refuse a second king or warlord but do not demand a first.
        if (a.king == 1) {
            ++kings[a.clan];
        }
        if (a.king == 2) {
            ++warlords[a.clan];
        }
    }
    for (const auto& [clan, n] : kings) {
        f.Check(n == 1, "clan " + std::to_string(clan) + " has " + std::to_string(n) + " kings");
    }
    for (const auto& [clan, n] : warlords) {
        f.Check(n == 1, "clan " + std::to_string(clan) + " has " + std::to_string(n) + " warlords");
    }
    // An army in this map is named by at least one building, so the check means that no army owns
    // two.
    for (const auto& [army, n] : owned) {
        f.Check(n == 1, "army " + std::to_string(army) + " owns " + std::to_string(n) + " buildings");
    }
    EXPECT_EQ(f.count(), 0) << f.text();
}

// Where named characters stay: a character's clan must hold a town or castle of its
// own culture (world creation lists a clan's towns and castles by culture), and a lord
// whose army is on the map stays in the towns of that army's clan.
TEST_F(GlobalMapContent, CharactersStayInTownsOfAClanThatHasThem) {
    // Filed under the culture clan, not the present holder, so a conquered town still counts for
    // its original culture.
    std::set<int> culture_towns;
    for (const Building& b : buildings_) {
        if (b.unit.type == 1) {
            culture_towns.insert(b.unit.old_clan);
        }
    }
    std::map<int, int> army_clan;  // unit-name index of a lord -> his army's clan
    // Index 0, the player's army, is skipped. If two armies share a name index, `emplace` keeps
    // the clan of the first.
    for (std::size_t i = 1; i < armies().size(); ++i) {
        army_clan.emplace(armies()[i].name_index, armies()[i].clan);
    }
    const auto& entries = c().unit_info;
    ASSERT_GT(entries.size(), 1u);
    Faults f;
    // Entry 0 is skipped here, and units whose `unit_info` is 0 or less are skipped below, so no
    // character is checked against it.
    for (std::size_t i = 1; i < entries.size(); ++i) {
        const int clan = entries[i].building_clan;
        f.Check(culture_towns.contains(clan), "situation " + std::to_string(i) + ": clan " +
                                                  std::to_string(clan) + " has no town or castle");
    }
    int lords = 0;
    for (const ClassUnit& u : c().unit) {
        if (u.unit_info <= 0 || u.unit_info >= static_cast<int>(entries.size())) {
            continue;
        }
        const auto army = army_clan.find(u.name_index);
        // The order matters: the iterator is read only once it is known that an army was found.
        if (army == army_clan.end() || !culture_towns.contains(army->second)) {
            continue;  // a wanderer, or the lord of a clan without towns
        }
        ++lords;
        const int stays = entries[static_cast<std::size_t>(u.unit_info)].building_clan;
        f.Check(stays == army->second, u.name + ": stays with clan " + std::to_string(stays) +
                                           ", his army is of clan " + std::to_string(army->second));
    }
    // Units skipped above add no faults, so this minimum makes sure the comparison really ran on a
    // good number of lords.
    EXPECT_GT(lords, 100);
    EXPECT_EQ(f.count(), 0) << f.text();
}

// The stylised world keeps its seas and its climates where they are: a table of
// places by longitude and latitude with the ground the map's probes must find there.
TEST_F(GlobalMapContent, SeasAndClimatesLieWhereTheyAre) {
    ASSERT_NE(landscape_, nullptr);
    // One place to probe. An empty tag set does not mean that anything goes: it demands water
    // there.
    struct Case {
        const char* what;
        float lon, lat;
        std::set<std::string> tags;  // landscape tags allowed; empty: open water
    };
    const std::set<std::string> green = {"ls_g", "ls_em_g", "ls_m_g"};
    const std::set<std::string> desert = {"ls_d", "ls_em_d", "ls_m_d"};
    const std::set<std::string> snow = {"ls_s", "ls_em_s", "ls_m_s"};
    // Steppe has tags of its own, so plain green ground under a steppe place is a fault, and the
    // reverse as well.
    const std::set<std::string> steppe = {"ls_g2", "ls_em_g2"};
    const Case cases[] = {
        {"Black Sea", 34.0f, 43.0f, {}},        {"Caspian Sea", 51.0f, 42.0f, {}},
        {"Mediterranean", 18.0f, 34.5f, {}},    {"Baltic", 19.5f, 56.5f, {}},
        {"North Sea", 3.0f, 55.0f, {}},         {"Bay of Bengal", 88.0f, 15.0f, {}},
        {"Sea of Japan", 135.0f, 40.0f, {}},    {"Persian Gulf", 51.0f, 27.0f, {}},
        {"Red Sea", 38.0f, 20.5f, {}},          {"Sahara", 10.0f, 25.0f, desert},
        {"Arabia", 45.0f, 23.0f, desert},       {"Gobi", 105.0f, 43.0f, desert},
        {"Siberia", 100.0f, 66.0f, snow},       {"Paris basin", 2.4f, 48.0f, green},
        {"Russian plain", 38.0f, 55.0f, green}, {"Kazakh steppe", 70.0f, 49.0f, steppe},
        {"Ganges plain", 82.0f, 26.0f, green},  {"Great Britain", -1.5f, 52.5f, green},
        {"Honshu", 138.0f, 36.0f, green},       {"Sicily", 14.0f, 37.5f, green},
    };
    // Longitude 68, latitude 38 is the map's origin, with 22 units to a degree of longitude and 30
    // to a degree of latitude. The Paris basin at 2.4, 48 lands at x = -65.6 * 22 = -1443.2 and z
    // = 10 * 30 = 300. The landscape must follow the same scale or the table probes the wrong
    // places.
    auto map_point = [](float lon, float lat) { return engine::Vec3((lon - 68) * 22, 0, (lat - 38) * 30); };
    for (const Case& k : cases) {
        const engine::Vec3 p = map_point(k.lon, k.lat);
        auto ground = Below(p, kGroundAndWater);
        ASSERT_TRUE(ground.has_value()) << k.what;
        if (k.tags.empty()) {
            EXPECT_EQ(ground->tag, "global_water") << k.what;
            continue;
        }
        EXPECT_NE(ground->tag, "global_water") << k.what;
        // Probes from the ground point just found, so the ray's span is centred on the real
        // surface height instead of on 0.
        auto kind = Below(ground->point, kLandscapeTags);
        ASSERT_TRUE(kind.has_value()) << k.what;
        EXPECT_TRUE(k.tags.contains(kind->tag)) << k.what << ": " << kind->tag;
    }
}

// Target areas lie on land (armies drawn there must not walk into the sea), and every
// waypoint stands on land inside the map.
TEST_F(GlobalMapContent, PointsAndTargetAreasLieOnLand) {
    ASSERT_NE(landscape_, nullptr);
    const engine::GameObject* points = landscape_->find_child("Points");
    const engine::GameObject* targets = landscape_->find_child("Targets");
    ASSERT_NE(points, nullptr);
    ASSERT_NE(targets, nullptr);
    EXPECT_GT(points->children().size(), 50u);
    EXPECT_GT(targets->children().size(), 20u);
    // A point with nothing below it counts as off land, just like one over water.
    auto on_land = [&](engine::Vec3 p) {
        auto hit = Below(p, kGroundAndWater);
        return hit && hit->tag != "global_water";
    };
    Faults f;
    for (const engine::GameObject* p : points->children()) {
        f.Check(on_land(p->transform().position()), p->name() + ": waypoint off land");
    }
    for (const engine::GameObject* t : targets->children()) {
        const auto* place = t->get_component<sc_global_place>();
        // A child without the component is reported and then skipped, since its size is needed for
        // the probes.
        f.Check(place != nullptr, t->name() + ": no target area");
        if (!place) {
            continue;
        }
        const engine::Vec3 c0 = t->transform().position();
        // Nine probes per area: the centre, the middles of the sides and the corners. The size is
        // applied to both sides of the centre, so it acts as a half extent: 30 by 20 spans 60 by
        // 40. Its `y` runs along the map's z axis.
        for (float sx : {-1.0f, 0.0f, 1.0f}) {
            for (float sz : {-1.0f, 0.0f, 1.0f}) {
                f.Check(on_land(c0 + engine::Vec3(sx * place->size.x, 0, sz * place->size.y)),
                        t->name() + ": area reaches the sea");
            }
        }
    }
    EXPECT_EQ(f.count(), 0) << f.text();
}

}  // namespace
