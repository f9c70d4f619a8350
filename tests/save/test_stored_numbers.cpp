// Numbers edited by hand in a slot's map units and clan unit types files: each loads
// pinned to its range with a log line, and the sums and products the map works out
// from them stay in range. Also built with the undefined-behaviour sanitizer, where
// an overflow stops the test.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "campaign/sc_global_unit.h"
#include "map_slot.h"

namespace fs = std::filesystem;
using map_slot::MapScene;

namespace {

// Decodes a slot file, changes it and writes it back, its generation kept.
void Edit(const fs::path& file, const std::function<void(pugi::xml_node root)>& change) {
    auto doc = DecodeSaveDocument(engine::read_file(file).value_or(""));
    ASSERT_NE(doc, nullptr) << file;
    change(doc->child("root"));
    ASSERT_TRUE(engine::write_file_atomic(file, EncodeSaveDocument(*doc)));
}

struct StoredCase {
    const char* what;
    const char* file;  // "SUNITS": a soldier group of army 1; "SCU": unit type 1 of clan 1
    const char* attribute;
    const char* value;
    std::function<void(sc_info&)> check;
};

ClassGlobalTypeUnit& Group(sc_info& info) {
    return info.global_unit[1].unit.at(1);
}

ClassGlobalUnit& Type(sc_info& info) {
    return info.clan[1].units[1];
}

TEST(StoredNumbers, OutOfRangeValuesLoadPinnedAndNothingOverflows) {
    const StoredCase cases[] = {
        {"count at the int's top", "SUNITS", "co", "2147483647",
         [](sc_info& i) { EXPECT_EQ(Group(i).count, kMaxStoredCount); }},
        {"negative count", "SUNITS", "co", "-3",
         [](sc_info& i) {
             EXPECT_EQ(Group(i).count, 0);
             EXPECT_EQ(Group(i).count_alive, 0);
         }},
        {"fit count at the int's bottom", "SUNITS", "al", "-2147483648",
         [](sc_info& i) { EXPECT_EQ(Group(i).count_alive, 0); }},
        {"more fit than soldiers", "SUNITS", "al", "99", [](sc_info& i) { EXPECT_EQ(Group(i).count_alive, 5); }},
        {"group experience at the int's top", "SUNITS", "ex", "2147483647",
         [](sc_info& i) { EXPECT_EQ(Group(i).experience, kMaxStoredExperience); }},
        {"negative group experience", "SUNITS", "ex", "-1", [](sc_info& i) { EXPECT_EQ(Group(i).experience, 0); }},
        {"level beyond the table", "SCU", "l", "2147483647",
         [](sc_info& i) { EXPECT_EQ(Type(i).level, i.skill_info.max_level); }},
        {"negative level", "SCU", "l", "-2147483647", [](sc_info& i) { EXPECT_EQ(Type(i).level, 0); }},
        {"skill at the int's top", "SCU", "sk_0", "2147483647",
         [](sc_info& i) { EXPECT_EQ(Type(i).skills.skill[0].score, i.skill_info.max_score); }},
        {"negative skill experience", "SCU", "skex_0", "-5",
         [](sc_info& i) { EXPECT_EQ(Type(i).skills.skill[0].experience, 0); }},
        {"unspent points at the int's top", "SCU", "sc", "2147483647",
         [](sc_info& i) { EXPECT_EQ(Type(i).skills.score, kMaxStoredCount); }},
    };
    const fs::path pristine = testing_support::fresh_temp_dir("stored-numbers");
    {
        MapScene s(pristine);
        s.info->CreateGlobalUnits();
        s.info->Save();
    }
    // Army 1 gets a second group: five fit soldiers of unit type 1 of its clan.
    Edit(pristine / "SUNITS0.xml", [](pugi::xml_node root) {
        pugi::xml_node u = root.child("cl_1").child("ut_0").child("u_0");
        u.attribute("co").set_value(2);
        pugi::xml_node g = u.insert_child_after("s_1", u.child("s_0"));
        for (const auto& [name, value] : {std::pair{"cl", 1}, {"ty", 1}, {"co", 5}, {"al", 5}, {"ex", 0}, {"l", 0}}) {
            g.append_attribute(name).set_value(value);
        }
    });
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = testing_support::fresh_temp_dir("stored-number");
        map_slot::CopyFolder(pristine, dir);
        Edit(dir / (std::string(c.file) + "0.xml"), [&](pugi::xml_node root) {
            pugi::xml_node n = std::string(c.file) == "SCU"
                                   ? root.child("cl_1").child("u_1")
                                   : root.child("cl_1").child("ut_0").child("u_0").child("s_1");
            ASSERT_TRUE(n.attribute(c.attribute)) << c.attribute;
            n.attribute(c.attribute).set_value(c.value);
        });
        engine::clear_log();
        MapScene s(dir);
        s.info->CreateGlobalUnits();
        ASSERT_EQ(s.info->global_unit[1].unit.size(), 2u);
        c.check(*s.info);
        EXPECT_TRUE(engine::log_contains("is outside")) << "one log line names the value";
        // What the map works out from the stored numbers.
        sc_global_unit& army = *s.info->global_unit[1].script_unit.get();
        army.ColculateSolders();
        EXPECT_GE(s.info->global_unit[1].unit_count, 0);
        EXPECT_GE(s.info->global_unit[1].unit_alive_count, 0);
        EXPECT_GE(army.power, 0);
    }
}

TEST(StoredNumbers, SumsOfManyFullGroupsStayInRange) {
    testing_support::World w;
    ClassGlobalMapUnit r;
    for (int k = 0; k < 3000; ++k) {
        ClassGlobalTypeUnit g;
        g.count = kMaxStoredCount;
        g.count_alive = kMaxStoredCount;
        r.unit.push_back(g);
    }
    r.ColculateSolders();
    EXPECT_EQ(r.unit_count, INT_MAX);
    EXPECT_EQ(r.unit_alive_count, INT_MAX);
}

}  // namespace
