// Campaign data component: start-up in a scene, unit-type lookups, armour values,
// item descriptions and wear words.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "campaign/sc_global_game.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "engine/log.h"
#include "info_world.h"

namespace {

using Info = InfoWorld;

TEST_F(Info, GetObjectInfoGoldenStringsByObjectType) {
    // The ship line reads an entry the small fixture of `other` does not reach.
    lang.other.language[0].text.resize(27);
    // Index 26 is the last entry after the resize to 27; the ship case below prints it as its
    // second label.
    lang.other.language[0].text[26] = "Capacity";
    // For type 19 the type2 value picks the book, and the item's stats pair with the book's two
    // skills in order. Book 0 has no second skill, so its line ends after "Packaging +3".
    info.book.resize(2);
    info.book[0].skill_first = EnumSkill::Упаковка;
    info.book[0].skill_second = EnumSkill::Нет;
    info.book[1].skill_first = EnumSkill::Торговля;
    info.book[1].skill_second = EnumSkill::Лидерство;

    struct Case {
        int type, type2;
        std::vector<float> stats;
        float condition, health;
        std::string expected;
    };
    // Type 10 scales both stats by wear: at condition 50, 90 gives 30 + 60 x 0.5 = 60 and 60 gives
    // 20 + 40 x 0.5 = 40. Type 16 has no stats, so its number of pieces does not come from them.
    // Types 12, 13, 14, 17 and 18 have a stat but no description, so the result is an empty
    // string.
    const Case cases[] = {
        {0, 0, {30}, 50, 100, "Defence - 20"},  // 30/3 + 20 x 0.5
        {2, 0, {30}, 0, 100, "Defence - 10"},   // a third is left at condition 0
        {3, 0, {40, 1.5f}, 100, 100, "Strength-40.       Scale-1.5"},
        {4, 1, {25, 1.2f}, 100, 100, "Damage-25.       Length-1.2m.        One-handed"},
        {4, 4, {25, 2}, 100, 100, "Damage-25.       Length-2m.        Two-handed"},
        {5, 0, {18}, 100, 100, "Damage-18"},
        {6, 0, {9, 12, 0.5f}, 100, 100, "Defence-9.       Speed-12.       Mobility-0.5."},
        {7, 0, {250}, 10, 100, "Calories-250"},  // raw stats ignore wear
        {8, 0, {300, 50}, 100, 100, "Strength-300.       Damage-50"},
        {9, 0, {500}, 100, 100, "Strength-500"},
        {10, 0, {90, 60}, 50, 100, "Strength-60.       Damage-40"},
        {11, 0, {12.5f, 40}, 100, 100, "Speed-12.5" + std::string(28, ' ') + "Capacity-40"},
        {15, 0, {20}, 100, 100, "Inventory capacity +20"},
        {16, 0, {}, 100, 99, "4 pcs."},
        {19, 0, {3, 0}, 100, 100, "Teaches:" + std::string(25, ' ') + "Packaging +3"},
        {19,
         1,
         {2, 1},
         100,
         100,
         "Teaches:" + std::string(25, ' ') + "Trade +2" + std::string(24, ' ') + "Leadership +1"},
        {12, 0, {5}, 100, 100, ""},
        {13, 0, {5}, 100, 100, ""},
        {14, 0, {5}, 100, 100, ""},
        {17, 0, {5}, 100, 100, ""},
        {18, 0, {5}, 100, 100, ""},
    };
    for (const auto& c : cases) {
        // Object 1 is set up anew for each case, so cases do not depend on their order. The
        // returned reference lets type2 be set on the stored entry.
        Object(1, c.type, c.stats).type2 = c.type2;
        EXPECT_EQ(info.GetObjectInfo(Item(1, c.condition, c.health)), c.expected) << "type " << c.type;
    }
}

TEST_F(Info, GetItemConditionStepsAndGender) {
    ClassObjectCondition suit;
    // Five words from worst to best, each covering 20 points of condition. 40 falls on the third
    // word, 79.9 on the fourth and 80 on the fifth.
    suit.condition = {EnumObjectCondition::Дырявый, EnumObjectCondition::Изношенный,
                      EnumObjectCondition::Потёртый, EnumObjectCondition::Поношенный,
                      EnumObjectCondition::Новый};
    ClassObjectCondition helmet = suit;
    // The words stay in their masculine form; only the gender differs, and the ending is changed
    // when the text is built.
    helmet.gender = EnumGender::Женский;
    // The blank first entry places the suit at index 1 and the helmet at index 2, so the order of
    // this list matters.
    info.object_condition = {ClassObjectCondition(), suit, helmet};
    Object(1, 1, {10}).condition_type = EnumObjectConditionType::Костюм;
    Object(2, 0, {10}).condition_type = EnumObjectConditionType::Шлем;
    Object(3, 7, {10});  // does not wear

    struct Case {
        int language, object;
        float condition;
        std::string expected;
    };
    // Out-of-range steps are held to the ends: 100 would be a sixth step and still reads as the
    // last word, and -5 reads as the first. Language 0 takes the English words, which have no
    // gender; language 1 shows the same step as "Новый" for the suit and "Новая" for the helmet.
    const Case cases[] = {
        {0, 1, 0, " (Leaky)"},    {0, 1, 40, " (Shabby)"},
        {0, 1, 79.9f, " (Worn)"}, {0, 1, 80, " (New)"},
        {0, 1, 100, " (New)"},    {0, 1, -5, " (Leaky)"},
        {0, 3, 100, ""},          {1, 1, 100, " (Новый)"},
        {1, 2, 100, " (Новая)"},  {1, 2, 60, " (Поношенная)"},
    };
    for (const auto& c : cases) {
        lang.language = c.language;
        EXPECT_EQ(info.GetItemCondition(Item(c.object, c.condition)), c.expected) << c.condition;
    }
}

TEST(GenderText, EndingsFollowTheGenderInOrder) {
    // The reflexive tail stays in place while the part before it changes: "ий" becomes "ая", "ее"
    // or "ие" in front of "ся".
    EXPECT_EQ(Functions::GenderText("Затупившийся", EnumGender::Женский), "Затупившаяся");
    EXPECT_EQ(Functions::GenderText("Затупившийся", EnumGender::Средней), "Затупившееся");
    EXPECT_EQ(Functions::GenderText("Затупившийся", EnumGender::Множественный), "Затупившиеся");
    // Both words change, although one ends in "ой" and the other in "ый".
    EXPECT_EQ(Functions::GenderText("Гнилой Новый", EnumGender::Средней), "Гнилое Новое");
    EXPECT_EQ(Functions::GenderText("Новый", EnumGender::Мужской), "Новый");
    // A value outside the named genders leaves the text unchanged, as the masculine does.
    EXPECT_EQ(Functions::GenderText("Новый", static_cast<EnumGender>(7)), "Новый");
}

TEST_F(Info, CalculateArmorSumsRealsAndTruncatesOnce) {
    for (int slot = 0; slot < kEquipmentSlots; ++slot) {
        // Slots 0 to 2 get 2.5 and the others 100, so a sum shows at once which slots were
        // counted. Prices rise by 10 per slot.
        Object(10 + slot, slot, {slot < 3 ? 2.5f : 100.0f}, 10 * (slot + 1));
        // The second choice for each slot has armour 1 and price 0, far enough from the first to
        // tell which one was used.
        Object(20 + slot, slot, {1}, 0);
    }
    ClassGlobalUnit soldier;
    for (int slot = 0; slot < kEquipmentSlots; ++slot) {
        // Each slot lists two possible pieces, while the worn item is the first of them at
        // condition 50. An ordinary soldier is valued by the list, so that wear does not count
        // yet.
        soldier.armor[slot].value = {10 + slot, 20 + slot};
        soldier.item[slot] = Item(10 + slot, 50);
    }
    EXPECT_EQ(info.CalculateArmor(soldier, false), 7);  // 7.5 truncated once, not 2 + 2 + 2
    // The true flag adds the remaining four slots: 7.5 + 4 x 100 = 407.5, cut to 407.
    EXPECT_EQ(info.CalculateArmor(soldier, true), 407);
    EXPECT_EQ(info.CalculateArmor(soldier, false, false), 7);
    // The prices of the first pieces add up over the seven slots: 10 + 20 + ... + 70 = 280.
    EXPECT_EQ(info.GetUnitArmorPrice(soldier), 280);

    // A hero counts what it wears, each slot's wear-scaled stat truncated first.
    soldier.hero = true;
    EXPECT_EQ(info.CalculateArmor(soldier, false), 3);  // 2.5 at condition 50 gives 1 per slot
    // At condition 50 a stat of 100 gives 33.3 + 66.7 x 0.5, about 66.7, cut to 66 in each of the
    // four slots.
    EXPECT_EQ(info.CalculateArmor(soldier, true), 3 + 4 * 66);

    // With the third argument true the pieces are drawn at random, even for a hero. Three first
    // choices make 7.5, cut to 7, and three second choices make 3, so results lie from 3 to 7.
    // Repeated draws are needed to meet both ends.
    std::set<int> drawn;
    for (int i = 0; i < 64; ++i) {
        drawn.insert(info.CalculateArmor(soldier, false, true));
    }
    EXPECT_TRUE(drawn.contains(7) && drawn.contains(3)) << drawn.size();
    EXPECT_TRUE(std::all_of(drawn.begin(), drawn.end(), [](int a) { return a >= 3 && a <= 7; }));
}

TEST_F(Info, GetClanUnitFormsAndAddressesOutsideTheLists) {
    info.clan.resize(2);
    info.clan[1].units.resize(3);
    info.clan[1].units[2].level = 9;
    ClassGlobalTypeUnit entry;
    entry.clan = 1;
    entry.type = 2;
    ClassUnitIndex address;
    address.clan = 1;
    address.type = 2;
    // Comparing addresses proves that the three forms return the stored unit itself, so a change
    // through the result reaches the campaign data.
    EXPECT_EQ(&info.GetClanUnit(1, 2), &info.clan[1].units[2]);
    EXPECT_EQ(&info.GetClanUnit(entry), &info.clan[1].units[2]);
    EXPECT_EQ(&info.GetClanUnit(address), &info.clan[1].units[2]);

    engine::clear_log();
    // An address outside the lists yields a unit of level 0 and a log line instead of a failed
    // access. Type 3 is one past the three units of clan 1, and clan 5 does not exist.
    EXPECT_EQ(info.GetClanUnit(1, 3).level, 0);
    EXPECT_EQ(info.GetClanUnit(5, 0).level, 0);
    EXPECT_TRUE(engine::log_contains("no unit type 3 in clan 1"));
    info.difficulty = 2;
    EXPECT_EQ(info.GetDifficultyInvert(), 3);
}

TEST(InfoStart, BindsTheSlotAtCreationAndFinishesTheMapLoadBeforeTheFirstFrame) {
    // The new and the saved campaign each get a world of their own, so no settings or objects
    // carry over.
    for (bool saved : {false, true}) {
        testing_support::World world;
        // The slot number prefixes the other keys: slot 3 reads "3mod" and "3save". They must be
        // stored before the component is built, because it reads them at creation.
        world->settings().set_int("save_index", 3);
        world->settings().set_int("3mod", 1);
        world->settings().set_int("3save", saved ? 1 : 0);
        // A value other than 60, so that the check below proves the start-up set the rate.
        world->set_target_frame_rate(120);
        // Language and global game must exist before the info object, which links to both while it
        // is created. No simple info object is made, so that link stays empty.
        world->create_object("Language").add_component<sc_language>();
        auto& game = world->create_object("GlobalGame").add_component<sc_global_game>();
        engine::GameObject& panel = world->create_object("InputPanel");
        // Starting hidden makes the rebuild visible: the panel is active afterwards only if the
        // map load ran to its end.
        panel.set_active(false);
        game.input_ob = panel.handle();

        engine::FieldReport report;
        auto built = world->build_objects(engine::Json::parse(R"({
            "name": "Info",
            "components": [{"type": "sc_info", "fields": {
                "player_name": "Ratibor",
                "mod_type": [{"year": 1350}, {"year": 1240}],
                "unit": [{}, {}],
                "clan": [{"name": "Воронов", "units": [{}], "global_unit": [{"global_unit": [{}]}]}]
            }}]
        })"),
                                          report);
        // The issue text is evaluated only when the assertion fails, so an empty issue list is
        // never indexed.
        ASSERT_TRUE(report.ok()) << report.issues()[0];
        sc_info& info = *built.at(0)->get_component<sc_info>();

        EXPECT_TRUE(info.script_global_game && info.language);
        EXPECT_FALSE(info.script_info_simple);
        EXPECT_EQ(info.save_index, 3);
        EXPECT_EQ(info.save_path, world.data_dir.string());
        EXPECT_EQ(info.mod, EnumMod::World_13th);
        // "3mod" is 1 and picks the second entry of mod_type, hence 1240 and not 1350.
        EXPECT_EQ(info.current_mod.year, 1240);
        EXPECT_EQ(world->time().target_frame_rate, 60);
        // A new campaign starts under the default names whatever the scene gave.
        const std::string name = saved ? "Ratibor" : "Player";
        EXPECT_EQ(info.player_unit().name_text, name);
        EXPECT_EQ(info.player_global_unit().name, name);
        EXPECT_EQ(info.unit[1].name_text, name);
        // The nation is cut from the clan's name, "Воронов" for a saved campaign and "Player" for
        // a new one. Cyrillic letters take two bytes in UTF-8, so a cut after three bytes would
        // split the second letter.
        EXPECT_EQ(info.clan[0].nation, saved ? "Вор" : "Pla");  // three characters, not three bytes

        // The checks above run before any frame and cover creation alone; those below need this
        // first step.
        world.step();
        // Only a saved campaign is rebuilt before the first frame; it ends with the
        // input panel shown and the fleet and bag limits worked out.
        EXPECT_EQ(panel.active_self(), saved);
        EXPECT_EQ(info.clan[0].ships, saved ? std::vector<int>{93} : std::vector<int>{});
        EXPECT_EQ(info.inventory_max[0], saved ? 60 : 0);
    }
}

TEST(InfoStart, CatalogueFieldsLineUpWithTheCatalogueFiles) {
    testing_support::World world;
    Catalogue catalogue;
    engine::FieldReport report;
    ASSERT_TRUE(
        LoadCatalogue(std::filesystem::path(RAVEN_FIXTURES_DIR) / "catalogue/small", catalogue, report));
    // Written out before the move below, which hands the catalogue's contents over and leaves
    // nothing dependable to compare with.
    engine::Json expected = engine::write_record(catalogue.campaign);

    auto& info = world->create_object("Info").add_component<sc_info>();
    info.TakeCatalogue(std::move(catalogue.campaign));
    engine::Json taken = engine::write_record(info);
    // The loop runs over the catalogue's fields, so each must arrive under the same name with the
    // same value. Fields that the component has beyond them are not compared.
    for (const auto& [name, value] : expected.items()) {
        ASSERT_TRUE(taken.contains(name)) << name;
        EXPECT_EQ(taken[name], value) << name;
    }
    // Guards against a comparison that passes merely because both sides are empty.
    EXPECT_FALSE(info.objects.empty());
}

}  // namespace

TEST(InfoStart, DamagedSaveIndexFallsBackToSlotZero) {
    testing_support::World world;
    // 42 is not a usable slot, and the component replaces it at creation, with no frame needed.
    world->settings().set_int("save_index", 42);
    world->create_object("Language").add_component<sc_language>();
    auto& info = world->create_object("Info").add_component<sc_info>();
    EXPECT_EQ(info.save_index, 0);
}
