// The game's own catalogue under content/catalogue: it loads cleanly, every index
// it holds points into its table, the objects the game asks for by number are of
// the kind it expects, and every clan in play can field, group and show an army.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "content/content_faults.h"
#include "data/catalogue.h"
#include "engine/engine.h"
#include "support/world.h"

namespace {

const std::filesystem::path kContent = RAVEN_DEFAULT_CONTENT_DIR;

// The catalogue under test: the shipped one, or the one RAVEN_TEST_CATALOGUE_DIR names
// (a catalogue edited by the authoring tool).
std::filesystem::path CatalogueFolder() {
    // An unset variable and an empty one both give the shipped folder. Only the catalogue moves:
    // the text tables are still read from kContent.
    const char* dir = std::getenv("RAVEN_TEST_CATALOGUE_DIR");
    return dir && *dir ? std::filesystem::path(dir) : kContent / "catalogue";
}

// Rows of a text table: the length of its first language's list.
int TextRows(const std::string& table) {
    // Parsing with exceptions off turns a missing or broken file into a discarded value, so it
    // ends as a recorded failure and 0 rows instead of a throw that would cut the test short. With
    // 0 rows, no index into that table can be valid.
    std::ifstream in(kContent / "texts" / (table + ".json"));
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.contains("languages") || j["languages"].empty() ||
        !j["languages"][0].is_array()) {
        ADD_FAILURE() << "text table " << table << " unreadable";
        return 0;
    }
    return static_cast<int>(j["languages"][0].size());
}

template <class T>
int Size(const std::vector<T>& v) {
    // Signed, so that sizes compare directly with the catalogue's int indices, where -1 is a legal
    // value in places.
    return static_cast<int>(v.size());
}

using content_checks::Faults;

// The catalogue is loaded once for the whole suite and shared through static members. Tests must
// only read it, since a change made by one would be seen by the next.
class CatalogueContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::EngineOptions o;
        o.data_dir = testing_support::fresh_temp_dir("content");
        o.content_dir = kContent;
        // Lives only until the end of this function while the catalogue stays, so the tests have
        // no engine to lean on.
        engine::Engine e(o);
        catalogue_ = std::make_unique<Catalogue>();
        engine::FieldReport report;
        // The outcome is stored and not asserted here; LoadsWithoutReport turns it into a failure
        // with the issues as its message.
        loaded_ = LoadCatalogue(CatalogueFolder(), *catalogue_, report);
        issues_ = report.issues();
    }
    static void TearDownTestSuite() { catalogue_.reset(); }

    static const CampaignCatalogue& c() { return catalogue_->campaign; }
    // Throws on a bad index, a negative one included, since the cast makes it huge. IsKind checks
    // the range first and so can take unchecked values from the data.
    static const ClassObject& object(int i) { return c().objects.at(static_cast<std::size_t>(i)); }
    // False for an index outside the table, so a check built on it reports a wild number the same
    // way as an object of the wrong kind.
    static bool IsKind(int object_index, int type) {
        return object_index >= 0 && object_index < Size(c().objects) && object(object_index).type == type;
    }

    static std::unique_ptr<Catalogue> catalogue_;
    static bool loaded_;
    static std::vector<std::string> issues_;
};

std::unique_ptr<Catalogue> CatalogueContent::catalogue_;
bool CatalogueContent::loaded_ = false;
std::vector<std::string> CatalogueContent::issues_;

TEST_F(CatalogueContent, LoadsWithoutReport) {
    std::string all;
    for (const auto& l : issues_) {
        all += l + "\n";
    }
    EXPECT_TRUE(loaded_) << all;
    EXPECT_TRUE(issues_.empty()) << all;
    EXPECT_FALSE(c().objects.empty());
    // The clan count must equal the name count, not merely stay below it: a name without a clan
    // fails too.
    EXPECT_EQ(c().clan.size(), static_cast<std::size_t>(TextRows("clan_name")));
}

// Problems are gathered in one Faults object and judged by a single expectation at the end, so one
// run lists every bad entry. A failed check does not stop the code after it, which is why loops
// run over actual sizes and never over the expected ones.
TEST_F(CatalogueContent, EveryIndexPointsIntoItsTable) {
    const int objects = Size(c().objects);
    const int clans = Size(c().clan);
    std::map<std::string, int> rows;
    // Tables are counted once, up front. The checks read them with rows.at, which throws for a
    // name not in this list, so a check against another text table needs its name added here.
    for (const char* table : {"object_name", "unit_name", "object_condition", "object_health", "product_type",
                              "gwn_bisnes", "gwn_profit", "gwn_difficulty", "gwn_start_history", "skills",
                              "skill_man_type", "clan_name", "unit_title", "unit_type", "unit_nation"}) {
        rows[table] = TextRows(table);
    }
    const int object_names = rows.at("object_name");
    const int unit_names = rows.at("unit_name");
    const int wear_words = rows.at("object_condition");
    Faults f;
    // Object 0, the empty one, passes here; lists that need a certain kind of object use IsKind
    // instead.
    auto object_list = [&](const std::string& where, const std::vector<int>& list) {
        for (std::size_t k = 0; k < list.size(); ++k) {
            f.Index(where + "[" + std::to_string(k) + "]", list[k], objects);
        }
    };

    for (int i = 0; i < objects; ++i) {
        const auto& o = object(i);
        std::string w = "objects[" + std::to_string(i) + "]";
        f.Index(w + ".name_index", o.name_index, object_names);
        // The extra -1 is the lowest value allowed, so an object may have no type; without it the
        // lowest is 0.
        f.Index(w + ".type", o.type, 20, -1);
        f.Index(w + ".price_type", static_cast<int>(o.price_type), Size(c().product_price));
        f.Index(w + ".condition_type", static_cast<int>(o.condition_type), Size(c().object_condition));
        f.Index(w + ".health_type", static_cast<int>(o.health_type), rows.at("object_health"));
        f.Index(w + ".global_type", static_cast<int>(o.global_type), 7);
        f.Check(o.price >= 0, w + ": negative price");
        // An army eats (price / 10) x 0.01 per point of an item's amount: a cheaper one never feeds.
        if (o.global_type == EnumObjectConditionGlobalType::Еда ||
            o.global_type == EnumObjectConditionGlobalType::Фураж) {
            // Integer division: a price of 9 gives 0 and is reported, 10 gives 1 and passes.
            f.Check(o.price / 10 > 0,
                    w + ": food or forage priced " + std::to_string(o.price) + " has no food value");
        }
        // One half of a two-way link: the object leads to a row of the book table, and the book
        // loop further down checks that each row leads back to its object.
        if (o.type == static_cast<int>(EnumObjectType::Книги)) {
            f.Index(w + ".type2 (book)", o.type2, Size(c().book));
        }
        // The item windows and the armour rules read info[0] of every kind, [1] to [3] of most.
        std::size_t need = o.type >= 0 && o.type <= 6
                               ? 4
                               : (o.type == 8 || o.type == 10 || o.type == 11 || o.type == 19 ? 2 : 1);
        // Type 4 needs four values, type 10 two, type 13 or -1 one. Longer lists pass.
        f.Check(o.info.size() >= need, w + ": info holds " + std::to_string(o.info.size()) + " values");
    }

    f.Check(Size(c().product_price) == rows.at("product_type"), "product_price: one entry per goods class");
    for (int t = 0; t < Size(c().product_price); ++t) {
        // Each entry's type must equal its position, because an object's price_type is checked as
        // an index into this table. Two swapped rows would keep every index in range and still
        // give the wrong goods class.
        f.Check(static_cast<int>(c().product_price[t].type) == t && c().product_price[t].price_count > 0,
                "product_price[" + std::to_string(t) + "]: out of order or no normal stock");
    }
    f.Check(Size(c().object_condition) == 32, "object_condition: one entry per wear kind");
    for (int t = 0; t < Size(c().object_condition); ++t) {
        const auto& k = c().object_condition[t];
        // The same position rule as for product_price, here for the objects' condition_type.
        f.Check(static_cast<int>(k.type) == t && k.condition.size() == 5,
                "object_condition[" + std::to_string(t) + "]: out of order or not five steps");
        for (auto word : k.condition) {
            f.Index("object_condition[" + std::to_string(t) + "].condition", static_cast<int>(word),
                    wear_words);
        }
    }
    for (int i = 0; i < Size(c().product); ++i) {
        object_list("product[" + std::to_string(i) + "].product", c().product[i].product);
    }
    f.Check(Size(c().culture_product) == 8, "culture_product: one entry per culture");
    for (int i = 0; i < Size(c().culture_product); ++i) {
        const auto& cp = c().culture_product[i];
        f.Check(static_cast<int>(cp.type) == i && cp.product.size() == 4,
                "culture_product[" + std::to_string(i) + "]: out of order or not four lists");
        for (std::size_t k = 0; k < cp.product.size(); ++k) {
            for (int o : cp.product[k].obj) {
                // The list number is the object type it may hold: list 2 takes only objects of
                // type 2. Object 0 gets no exemption here, unlike in the equipment slots.
                f.Check(IsKind(o, static_cast<int>(k)), "culture_product[" + std::to_string(i) + "] list " +
                                                            std::to_string(k) + ": object " +
                                                            std::to_string(o) + " of another kind");
            }
        }
    }
    for (int b = 0; b < Size(c().book); ++b) {
        const auto& book = c().book[b];
        std::string w = "book[" + std::to_string(b) + "]";
        // The round trip: book 3 must name an object of type 19 whose type2 is 3. IsKind comes
        // first, so object() is not reached with an index outside the table.
        f.Check(IsKind(book.index, 19) && object(book.index).type2 == b, w + ": its object is not this book");
        f.Index(w + ".skill_first", static_cast<int>(book.skill_first), 30);
        // A book may teach a single skill, so only the second may be -1.
        f.Index(w + ".skill_second", static_cast<int>(book.skill_second), 30, -1);
    }
    for (int b = 0; b < Size(c().buisnese_create); ++b) {
        const auto& k = c().buisnese_create[b];
        std::string w = "buisnese_create[" + std::to_string(b) + "]";
        f.Index(w + ".name_index", k.name_index, rows.at("gwn_bisnes"));
        f.Index(w + ".profit_index", k.profit_index, rows.at("gwn_profit"));
        f.Index(w + ".animals_index", k.animals_index, objects);
        // Workers are unit types of clan 4. With too few clans the limit becomes 0, so the index
        // is reported instead of a missing clan being read.
        f.Index(w + ".workers_index", k.workers_index, clans > 4 ? Size(c().clan[4].units) : 0);
        object_list(w + ".objects", k.objects);
        object_list(w + ".food", k.food);
        object_list(w + ".products", k.products);
        for (const auto& r : k.resources) {
            f.Index(w + ".resources", r.value, objects);
        }
    }
    for (int i = 0; i < Size(c().body_type); ++i) {
        for (int o : c().body_type[i].body) {
            f.Check(IsKind(o, 1),
                    "body_type[" + std::to_string(i) + "]: " + std::to_string(o) + " not body armour");
        }
    }
    f.Check(Size(c().difficulties) == rows.at("gwn_difficulty"), "difficulties: one per difficulty name");
    f.Check(Size(c().start_history) == rows.at("gwn_start_history"), "start_history: one per background");
    for (int h = 0; h < Size(c().start_history); ++h) {
        const auto& s = c().start_history[h];
        // The score lists may be shorter than 30 and 5, only not longer; units, checked further
        // down, need the exact sizes.
        f.Check(static_cast<int>(s.name) == h && s.skill.size() <= 30 && s.base_skill.size() <= 5,
                "start_history[" + std::to_string(h) + "]: out of order or too many scores");
    }

    const auto& si = c().skill_info;
    // The sizes are checked apart from the loops below, which follow the real sizes and so stay in
    // bounds when this fails.
    f.Check(si.base_skill.size() == 5 && si.skill.size() == 30 && si.skill_list.size() == 30,
            "skill_info: 5 base skills, 30 skills and 30 display entries");
    for (int s = 0; s < Size(si.skill); ++s) {
        f.Check(static_cast<int>(si.skill[s].name) == s,
                "skill_info.skill[" + std::to_string(s) + "] out of order");
        f.Index("skill_info.skill.name_index", si.skill[s].name_index, rows.at("skills"));
        f.Index("skill_info.skill.base_skill", si.skill[s].base_skill, 5);
        f.Index("skill_info.skill.type_man", si.skill[s].type_man, Size(si.skill_man_type));
    }
    // The set drops repeats, so 30 distinct values, with the list length of 30 checked above, mean
    // that each entry is a different skill.
    f.Check(std::set<EnumSkill>(si.skill_list.begin(), si.skill_list.end()).size() == 30,
            "skill_info.skill_list: not every skill once");
    for (int t = 0; t < Size(si.skill_man_type); ++t) {
        f.Check(static_cast<int>(si.skill_man_type[t].type) == t, "skill_man_type out of order");
        f.Index("skill_man_type.skill", si.skill_man_type[t].skill, 30);
    }
    f.Check(Size(si.skill_man_type) == rows.at("skill_man_type"), "skill_man_type: one per role name");
    // Needs a positive threshold for at least max_level levels, none lower than the one before.
    // Extra entries at the end do no harm.
    f.Check(Size(si.experience_max) >= si.max_level &&
                std::is_sorted(si.experience_max.begin(), si.experience_max.end()) &&
                std::all_of(si.experience_max.begin(), si.experience_max.end(), [](int x) { return x > 0; }),
            "skill_info.experience_max: fewer than max_level entries, or not rising");

    for (int u = 0; u < Size(c().unit); ++u) {
        // A unit record points two ways: to its name in the text table and to its row in
        // unit_info. Clan units reach it through their own unit field, checked below.
        f.Index("unit[" + std::to_string(u) + "].name_index", c().unit[u].name_index, unit_names);
        f.Index("unit[" + std::to_string(u) + "].unit_info", c().unit[u].unit_info, Size(c().unit_info));
    }
    f.Check(c().inventory.size() == 6, "inventory: six bags");

    for (int ci = 0; ci < clans; ++ci) {
        const auto& cl = c().clan[ci];
        std::string w = "clan[" + std::to_string(ci) + "]";
        // The clan's own index and its place in the list must agree, since other tables refer to
        // clans by position.
        f.Check(cl.index == ci, w + ".index is not its position");
        f.Index(w + ".name_index", cl.name_index, rows.at("clan_name"));
        f.Index(w + ".culture_product", static_cast<int>(cl.culture_product), Size(c().culture_product));
        // This index goes into the catalogue-wide squad_type table. The squad_type_* lists below
        // index the clan's own table of the same name.
        f.Index(w + ".squad_type_index", cl.squad_type_index, Size(c().squad_type));
        for (int t : cl.title) {
            f.Index(w + ".title", t, rows.at("unit_title"));
        }
        for (int s : cl.ships) {
            f.Check(IsKind(s, 11), w + ".ships: " + std::to_string(s) + " is not a ship");
        }
        for (const auto& shop : cl.shop) {
            for (const auto& list : shop.type) {
                object_list(w + ".shop " + shop.name + "/" + list.name, list.obj);
            }
        }
        for (const auto& list : cl.product) {
            object_list(w + ".product", list.value);
        }
        // The limit for every unit type number that belongs to this clan: soldier types, native
        // units, successors and game mode men.
        const int types = Size(cl.units);
        for (int s : cl.soldier_type) {
            f.Index(w + ".soldier_type", s, types);
        }
        for (const auto& list : cl.native_unit) {
            for (int t : list.value) {
                f.Index(w + ".native_unit", t, types);
            }
        }
        // Pointers to the six lists avoid copying them. An empty list passes here; that
        // squad_type_all is filled is checked for the clans in play by
        // EveryClanInPlayCanFieldAnArmy.
        for (const auto* list : {&cl.squad_type_all, &cl.squad_type_king, &cl.squad_type_warlord,
                                 &cl.squad_type_town, &cl.squad_type_castle, &cl.squad_type_village}) {
            for (int s : *list) {
                f.Index(w + ".squad_type_*", s, Size(cl.squad_type));
            }
        }
        for (const auto& sq : cl.squad_type) {
            for (const auto* part : {&sq.squad, &sq.lord}) {
                for (const auto& slot : *part) {
                    // A slot reaches its unit type in two steps. With soldier_type {5, 7, 9}, slot
                    // value 2 means units[9], so the limit is the length of soldier_type and not
                    // of units.
                    f.Index(w + ".squad_type " + sq.name + " slot", static_cast<int>(slot.unit),
                            Size(cl.soldier_type));
                }
            }
        }
        for (int t = 0; t < types; ++t) {
            const auto& u = cl.units[t];
            std::string wu = w + ".units[" + std::to_string(t) + "]";
            // A unit carries its own address: clan[3].units[5] must hold clan 3 and type 5.
            // Inserting a unit in the middle of a list breaks this for all that follow it.
            f.Check(u.clan == ci && u.type == t, wu + ": clan or type is not its place");
            f.Index(wu + ".name_index", u.name_index, unit_names);
            // -1 is allowed here: a unit may have no soldier type.
            f.Index(wu + ".soldier_type", static_cast<int>(u.soldier_type), rows.at("unit_type"), -1);
            f.Index(wu + ".squad_type", static_cast<int>(u.squad_type), 97);
            f.Index(wu + ".nation", static_cast<int>(u.nation), rows.at("unit_nation"));
            f.Index(wu + ".unit", u.unit, Size(c().unit));
            // Allowed values are 1 to 3; 0 is reported.
            f.Index(wu + ".price_index", u.price_index, 4, 1);
            f.Check(u.skills.skill.size() == 30 && u.skills.base_skill.size() == 5,
                    wu + ": not 30 skills and 5 base skills");
            f.Check(u.armor.size() == kEquipmentSlots && u.item.size() == kEquipmentSlots,
                    wu + ": not seven slots");
            // The shorter of the two lists sets the bound, because the slot count check above only
            // records a fault and both lists are read below.
            for (int s = 0; s < std::min(Size(u.armor), Size(u.item)); ++s) {
                const auto& cand = u.armor[s].value;
                // With candidates {12, 30} the worn item must be 12. An empty candidate list is
                // reported by the first half, which also keeps cand[0] from being read.
                f.Check(!cand.empty() && cand[0] == u.item[s].index,
                        wu + ": slot " + std::to_string(s) + " worn item is not its first candidate");
                for (int o : cand) {
                    // The slot number doubles as the object type, so slot 2 takes only objects of
                    // type 2. Object 0 stands for nothing worn and fits any slot.
                    f.Check(o == 0 || IsKind(o, s), wu + ": slot " + std::to_string(s) + " holds object " +
                                                        std::to_string(o) + " of another kind");
                }
            }
            for (int n : u.next_solder.list()) {
                f.Index(wu + ".next_solder", n, types);
            }
            object_list(wu + ".booty", u.booty.list());
            // Record 0 means none, so a character needs a higher one. Clan 0, the player's, is
            // exempt.
            if (u.character && ci != 0) {
                f.Check(u.unit > 0, wu + ": a character without its named record");
            }
        }
        // A starting kit follows the same slot rule as a unit, but also needs a ship. Its bags may
        // number fewer than six and hold objects of any kind.
        for (const auto& kit : cl.player_history) {
            std::string wk = w + ".player_history " + kit.name;
            f.Check(IsKind(kit.ship, 11), wk + ": the ship is not a ship");
            f.Check(kit.armor.size() == kEquipmentSlots && kit.inventory.size() <= 6 &&
                        kit.inventory_main.size() <= 6,
                    wk + ": not seven slots or more than six bags");
            for (int s = 0; s < Size(kit.armor); ++s) {
                for (int o : kit.armor[s].value) {
                    f.Check(o == 0 || IsKind(o, s),
                            wk + ": slot " + std::to_string(s) + " holds " + std::to_string(o));
                }
            }
            // Both sets of bags share one check, so a fault's text does not tell which of the two
            // it came from.
            for (const auto* bags : {&kit.inventory, &kit.inventory_main}) {
                for (const auto& bag : *bags) {
                    object_list(wk + " bag", bag.value);
                }
            }
        }
        for (const auto& mode : cl.game_mods.mod) {
            for (const auto& step : mode.man) {
                for (const auto& m : step.man) {
                    // The man is a unit type of this same clan. His race weapons must be of type
                    // 4, and the mode's horses, below, of type 6.
                    f.Index(w + ".game_mods man", m.man, types);
                    for (int o : m.weapon_race) {
                        f.Check(IsKind(o, 4), w + ".game_mods weapon_race: " + std::to_string(o));
                    }
                }
            }
            for (int h : mode.horse) {
                f.Check(IsKind(h, 6), w + ".game_mods horse: " + std::to_string(h));
            }
        }
    }

    for (const auto& mod : c().mod_type) {
        for (const auto* list : {&mod.all_clans, &mod.main_clans, &mod.save_clans, &mod.clans}) {
            for (int ci : *list) {
                f.Index("mod_type clan list", ci, clans);
            }
        }
        for (int n : mod.clan_name) {
            f.Index("mod_type.clan_name", n, rows.at("clan_name"));
        }
        for (const auto& r : mod.clan_respect) {
            f.Index("clan_respect " + r.name + " clan1", static_cast<int>(r.clan1), clans);
            f.Index("clan_respect " + r.name + " clan2", static_cast<int>(r.clan2), clans);
            // Leaves three states: -1, 0 and 1.
            f.Index("clan_respect " + r.name + " state", static_cast<int>(r.state), 2, -1);
        }
        for (const auto& h : mod.hero) {
            // The order matters: clan and type are proved in range before they are used as
            // indices, so a wrong pair is reported and not read.
            bool ok = h.clan >= 0 && h.clan < clans && h.type >= 0 && h.type < Size(c().clan[h.clan].units) &&
                      c().clan[h.clan].units[h.type].hero;
            f.Check(ok, "mod_type.hero " + std::to_string(h.clan) + "/" + std::to_string(h.type) +
                            " is not a hero");
        }
        // The map number is only checked for a mode that loads a map; in the others it may hold
        // anything.
        if (mod.load_map) {
            f.Index("mod_type.global_map", mod.global_map, Size(c().global_map));
        }
    }
    // The only expectation of this test about the catalogue itself; its message is the full list
    // of faults.
    EXPECT_EQ(f.count(), 0) << f.text();
}

// Objects the game asks for by number, with the kind it treats them as.
struct FixedObject {
    int index;
    int type;
    // Shown in the trace of a failure, so the reader learns what the number is needed for.
    const char* use;
};

TEST_F(CatalogueContent, FixedObjectsAreOfTheirKind) {
    const FixedObject cases[] = {
        {84, 8, "ram"},
        {85, 8, "ram of the second kind"},
        {86, 9, "siege tower"},
        {91, 10, "catapult"},
        {92, 10, "catapult of the second kind"},
        {93, 11, "default fleet model"},
        {101, 2, "default boots"},
        {116, 13, "goods display"},
        {117, 13, "food display"},
        {139, 17, "fishing rod"},
        {379, 0, "helmet stand-in"},
        {380, 4, "bare hands"},
        {402, 4, "townsperson's weapon"},
        {404, 4, "townsperson's other weapon"},
        {817, 4, "banner of weak weapons"},
        {818, 4, "banner of middling weapons"},
        {819, 4, "banner of strong weapons"},
        {869, 2, "boots stand-in"},
        {968, 1, "body armour stand-in"},
        {1440, 4, "first-person hands"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.use);
        // Stops the test before object() would throw on an index past the end.
        ASSERT_LT(k.index, Size(c().objects));
        EXPECT_EQ(object(k.index).type, k.type) << "object " << k.index;
    }
    // Object 0 stands for "no object". It must be free and carry only zeros, because equipment
    // slots accept it in place of a real item.
    const auto& empty = object(0);
    EXPECT_EQ(empty.price, 0);
    EXPECT_EQ(empty.condition_type, EnumObjectConditionType::Нет);
    EXPECT_TRUE(std::all_of(empty.info.begin(), empty.info.end(), [](float v) { return v == 0; }));
    // The forging tools only have to exist; the siege check counts siege weapons only.
    EXPECT_LT(138, Size(c().objects));
    // Their types differ (8, 9 and 10 in the table above), so the shared global_type is what marks
    // them as siege weapons and needs its own check.
    for (int i : {84, 85, 86, 91, 92}) {
        EXPECT_EQ(object(i).global_type, EnumObjectConditionGlobalType::ОсадныеОрудия) << i;
    }
    EXPECT_EQ(object(380).physic_material, EnumWeaponMaterialType::Hand);
    EXPECT_GE(object(1440).res_objects.path.size(), 4u);  // left and right hand, left and right forearm
    // No ship may undercut the default fleet model, or the player's ship would never change.
    for (int i = 0; i < Size(c().objects); ++i) {
        // The default model is left out, as it cannot cost more than itself. The comparison is
        // strict: a ship at the same price fails too.
        if (object(i).type == 11 && i != 93) {
            EXPECT_GT(object(i).price, object(93).price) << "ship " << i;
        }
    }
}

// Clans and unit types the game addresses by number.
TEST_F(CatalogueContent, FixedClansAndUnitTypes) {
    // Asserted first because clans 4, 8, 15 and 19 are read below by number without a range check.
    ASSERT_GE(c().clan.size(), 27u);
    const auto& player = c().clan[0];
    ASSERT_FALSE(player.units.empty());
    EXPECT_TRUE(player.units[0].player && player.units[0].character);
    ASSERT_FALSE(player.ships.empty());
    // The same object 93 that FixedObjectsAreOfTheirKind expects as the default fleet model.
    EXPECT_EQ(player.ships[0], 93);
    EXPECT_GE(c().unit.size(), 2u);  // 0 none, 1 the player's own

    const auto& town = c().clan[4].units;
    // Guards the loops below, which read town types up to 399.
    ASSERT_GE(town.size(), 400u);
    const std::pair<int, EnumDialog> staff[] = {{0, EnumDialog::РаботникПроизводства},
                                                {1, EnumDialog::РаботникПроизводства},
                                                {2, EnumDialog::РаботникПроизводства},
                                                {8, EnumDialog::Путешественник},
                                                {9, EnumDialog::ПродавецКниг}};
    // Each pair ties a town type to the dialogue it opens, so moving a type to another place in
    // the list fails here even when all indices stay valid.
    for (auto [type, dialog] : staff) {
        EXPECT_EQ(town[type].dialog, dialog) << "town type " << type;
    }
    for (int t = 50; t < 400; ++t) {
        EXPECT_TRUE(town[t].character) << "town type " << t;
        // Types 50 to 69 must be heroes and 70 to 399 must not, while all of them are characters.
        EXPECT_EQ(town[t].hero, t < 70) << "town type " << t;
    }
    // Type 380 is compared with 360, and so on up to 399 with 379. Only level and name must match.
    for (int k = 0; k < 20; ++k) {  // the commanders of the second army list copy the first
        EXPECT_EQ(town[380 + k].level, town[360 + k].level);
        EXPECT_EQ(town[380 + k].name_index, town[360 + k].name_index);
    }
    EXPECT_FALSE(c().clan[8].units.empty());  // the arena's fighters
    EXPECT_TRUE(c().clan[15].bandits);
    EXPECT_TRUE(c().clan[19].bandits);
}

TEST_F(CatalogueContent, EveryClanInPlayCanFieldAnArmy) {
    ASSERT_FALSE(c().mod_type.empty());
    // Only the first mode is looked at; clans listed by other modes alone are not covered.
    const auto& mod = c().mod_type[0];
    for (int ci : mod.all_clans) {
        SCOPED_TRACE("clan " + std::to_string(ci));
        // Throws on a clan number outside the table, so a bad list fails here as well as in the
        // index test.
        const auto& cl = c().clan.at(static_cast<std::size_t>(ci));
        EXPECT_FALSE(cl.units.empty());
        EXPECT_FALSE(cl.squad_type.empty());
        EXPECT_FALSE(cl.squad_type_all.empty());
        EXPECT_FALSE(cl.icon_man.empty());
        EXPECT_FALSE(cl.icon_camp.empty());
    }
    // Every nation the player may start in has a kit for every background.
    for (std::size_t p = 1; p < mod.clans.size(); ++p) {
        const auto& cl = c().clan.at(static_cast<std::size_t>(mod.clans[p]));
        EXPECT_EQ(cl.player_history.size(), c().start_history.size()) << "clan " << mod.clans[p];
    }
}

// Each clan holds, for each clan, the number of an entry in the mode's clan_respect. Both sides
// must hold the same number: if clan 2 has entry 9 for clan 5, clan 5 must have 9 for clan 2, so a
// change of that one entry is seen from both.
TEST_F(CatalogueContent, RelationsAreSharedSymmetricEntries) {
    ASSERT_FALSE(c().mod_type.empty());
    const auto& respect = c().mod_type[0].clan_respect;
    const int clans = Size(c().clan);
    Faults f;
    for (int a = 0; a < clans; ++a) {
        const auto& ra = c().clan[a].respect_clan;
        // A row of the wrong length is reported once and skipped, since ra[b] below relies on its
        // length.
        if (Size(ra) != clans) {
            f.Add("clan " + std::to_string(a) + ": respect_clan does not hold every clan");
            continue;
        }
        for (int b = 0; b < clans; ++b) {
            int e = ra[b];
            // Checked before the entry is read; -1 for "no relation" is not accepted, even for a
            // clan with itself.
            if (e < 0 || e >= Size(respect)) {
                f.Add("clan " + std::to_string(a) + "/" + std::to_string(b) + ": no relation entry");
                continue;
            }
            const auto& r = respect[e];
            // A set makes the order of clan1 and clan2 irrelevant. For a clan with itself it
            // shrinks to one value, so clan 3 needs an entry with 3 on both sides.
            std::set<int> pair{static_cast<int>(r.clan1), static_cast<int>(r.clan2)};
            // The other clan's row length is tested before its element a is read, as that row may
            // not have been checked yet.
            f.Check(pair == std::set<int>{a, b} && Size(c().clan[b].respect_clan) == clans &&
                        c().clan[b].respect_clan[a] == e,
                    "clans " + std::to_string(a) + " and " + std::to_string(b) + " do not share entry " +
                        std::to_string(e));
        }
    }
    EXPECT_EQ(f.count(), 0) << f.text();
}

}  // namespace
