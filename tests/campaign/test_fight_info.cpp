// The battle record "FightInfo": kept across scene loads, owning its records,
// showing its messages once, and the visited building's content.
#include <gtest/gtest.h>

#include <set>

#include "campaign/sc_fight_info.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "campaign_world.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "support/world.h"

namespace {

// Switches between a small map scene and a battle scene to see what the "FightInfo" object carries
// across. Neither scene function creates that object, so the tests look it up by name once the map
// has run. Its armies, towers and messages must survive the load, while handles to map objects
// must go empty. The second fixture skips scenes and calls LoadBuildInfo directly on a campaign
// world, checking the random offer of a visited building and what a repeat visit keeps.
class FightInfoScenes : public ::testing::Test {
protected:
    testing_support::World world;

    FightInfoScenes() {
        world->register_scene("GlobalMap_2", [](engine::Engine& e) {
            e.create_object("Language").add_component<sc_language>();
            e.create_object("Info").add_component<sc_info>();
            e.create_object("GlobalGame").add_component<sc_global_game>();
            e.create_object("Army").add_component<sc_global_unit>();
        });
        world->register_scene("Fight_forest", [](engine::Engine& e) { e.create_object("Game"); });
    }
    void Load(const char* scene) {
        // A failed ASSERT in a helper leaves only the helper; the test itself goes on, so later
        // lookups may find nothing.
        ASSERT_TRUE(world->load_scene(scene));
        world.step(2);
    }
    // Looks the object up afresh and gives null when the scene has none. A pointer kept from
    // before a load must not be used in its place.
    sc_global_game* Game() {
        engine::GameObject* o = world->find("GlobalGame").get();
        return o ? o->get_component<sc_global_game>() : nullptr;
    }
    sc_fight_info* Record() {
        engine::GameObject* o = world->find("FightInfo").get();
        return o ? o->get_component<sc_fight_info>() : nullptr;
    }
};

TEST_F(FightInfoScenes, RecordSurvivesTheBattleAndItsArmiesOutliveTheMap) {
    Load("GlobalMap_2");
    sc_fight_info* record = Record();
    ASSERT_NE(record, nullptr);
    // Comparing ids after the loads shows that the same object survived, not a new one under the
    // same name.
    const std::uint64_t id = record->object().id();

    ClassGlobalMapUnit army;
    army.name = "player";
    army.unit.resize(3);
    army.script_unit = engine::handle_of(world->find("Army")->get_component<sc_global_unit>());
    record->FU_0 = {army};
    record->tower = {0, 2, 0, 1};

    Load("Fight_forest");
    EXPECT_EQ(Game(), nullptr);
    record = Record();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->object().id(), id);
    ASSERT_EQ(record->FU_0.size(), 1u);
    EXPECT_EQ(record->FU_0[0].name, "player");
    EXPECT_EQ(record->FU_0[0].unit.size(), 3u);
    EXPECT_FALSE(record->FU_0[0].script_unit);  // the map object is gone, and the handle says so
    EXPECT_EQ(record->tower[1], 2);

    Load("GlobalMap_2");
    ASSERT_NE(Game(), nullptr);
    // The new map's controller has to pick up the surviving record rather than work with a second
    // one.
    EXPECT_EQ(Game()->script_fight.get(), Record());
    EXPECT_EQ(Record()->object().id(), id);
}

TEST_F(FightInfoScenes, BattleMessagesAreShownAtOneMapStartOnly) {
    Load("GlobalMap_2");
    Record()->AddMessage(4, engine::Color::red());
    Load("Fight_forest");
    Load("GlobalMap_2");
    // The first map start after the battle turns the queued message into one info line; the next
    // start must find the queue empty.
    EXPECT_EQ(Game()->list_info.size(), 1u);
    Load("Fight_forest");  // a town visit and back
    Load("GlobalMap_2");
    EXPECT_TRUE(Game()->list_info.empty());
}

TEST_F(FightInfoScenes, QueuedWarsLeaveTheRecordOnePerFrame) {
    Load("GlobalMap_2");
    // Wars leave from the front: after one frame {1, 2} is gone and {3, 4} is first, after two
    // frames none is left.
    Record()->war = {ClassWar{1, 2, 0, ""}, ClassWar{3, 4, 1, ""}};
    world.step();
    ASSERT_EQ(Record()->war.size(), 1u);
    EXPECT_EQ(Record()->war[0].clan_0, 3);
    world.step();
    EXPECT_TRUE(Record()->war.empty());
}

class BuildInfo : public CampaignWorld {
protected:
    sc_fight_info& record = world->create_object("FightInfo").add_component<sc_fight_info>();

    void Books(int count) { info.book.assign(static_cast<std::size_t>(count), ClassBook{}); }
};

TEST_F(BuildInfo, OffersThreeToFiveDistinctBooksAndNoMoreThanTheCatalogueHolds) {
    struct Case {
        int books, least, most;
    };
    // The upper bound is the smaller of five and the catalogue size, and the lower bound drops
    // below three only when there are fewer books: 4 books allow 3 to 4, 2 books give exactly 2.
    const Case cases[] = {{10, 3, 5}, {4, 3, 4}, {2, 2, 2}, {0, 0, 0}};
    int building = 1;
    for (const Case& c : cases) {
        Books(c.books);
        // A new building number per case forces a new roll, because a repeat visit would keep the
        // previous books.
        record.LoadBuildInfo(building++, info);
        const std::vector<int>& books = record.build_info.books;
        EXPECT_GE(static_cast<int>(books.size()), c.least);
        EXPECT_LE(static_cast<int>(books.size()), c.most);
        EXPECT_EQ(std::set<int>(books.begin(), books.end()).size(), books.size());
        for (int b : books) {
            EXPECT_LT(b, c.books);
        }
    }
}

TEST_F(BuildInfo, SecondVisitKeepsTheRollAndRefreshesTheTavern) {
    Books(10);
    // The hero is reached through a chain of indexes: entry {0, 1} names unit type 1 of clan 0,
    // that names `unit[1]`, and that names `unit_info[0]`, which sits in the tavern of building 5.
    info.clan[0].units.resize(2);
    info.clan[0].units[1].unit = 1;
    info.unit.resize(2);
    info.unit[1].unit_info = 0;
    info.unit_info.resize(1);
    info.unit_info[0].status = EnumUnitStatus::Таверна;
    info.unit_info[0].building = 5;
    info.current_mod.hero = {ClassUnitIndex{0, 1}};

    record.LoadBuildInfo(5, info);
    // A copy, because the second LoadBuildInfo works on `record.build_info` in place.
    const ClassFIBuildInfo first = record.build_info;
    EXPECT_EQ(first.build_index, 5);
    ASSERT_EQ(first.heroes_info.size(), 1u);
    EXPECT_EQ(first.heroes, std::vector<int>{0});

    // Once the hero has left the tavern, `heroes` empties, but the entry in `heroes_info` stays
    // with its price, so leaving and returning cannot roll a new one.
    info.unit_info[0].status = EnumUnitStatus::Отряд;
    record.LoadBuildInfo(5, info);
    EXPECT_EQ(record.build_info.books, first.books);
    EXPECT_EQ(record.build_info.bookseller, first.bookseller);
    EXPECT_EQ(record.build_info.heroes_info[0].pay_price, first.heroes_info[0].pay_price);
    EXPECT_TRUE(record.build_info.heroes.empty());
}

}  // namespace
