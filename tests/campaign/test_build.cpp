// Map buildings: the siege states with their progress and assault clock, the 300 s
// refills of the pools for hire, the shop stock and the stock counters, and the
// registration of the authored building markers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/sc_add_global_builds.h"
#include "campaign/sc_global_build.h"
#include "data/functions.h"
#include "engine/log.h"
#include "save/sc_info_simple.h"
#include "test_encounter_world.h"

namespace {

// Checks map buildings through their states and counters: a siege moves from Normal to Siege to
// Attack and back, the pools for hire refill on a long timer, and the stock is filled and counted
// by price class. The last test covers how building markers in the scene become map units. Timed
// behaviour is tested by stepping frames, usually of this length, while siege orders and pool
// draws are called directly. Many tests step one frame before writing fields, because the start of
// the components would overwrite values set earlier.
constexpr float kDt = 0.5f;

class Buildings : public EncounterWorld {
protected:
    Buildings() {
        // A catalogue of six objects: 1..4 are goods of classes 1..4, 5 has no class.
        info.objects.resize(6);
        // Object i gets price class i, so product_price[i] can be read in the tests as the number
        // of objects i in stock.
        for (int i = 1; i <= 4; ++i) {
            info.objects[static_cast<std::size_t>(i)].price_type = static_cast<EnumProductPriceType>(i);
        }
        // One entry for each product kind, so a test can set the count of a single kind by its
        // index.
        info.product.resize(sc_global_build::kProductKinds);
    }

    static sc_global_build& Build(sc_global_unit& u) { return *u.object().get_component<sc_global_build>(); }

    /// Steps whole frames of kDt until `seconds` have passed.
    void Run(float seconds) { world.step(static_cast<int>(seconds / kDt + 0.5f), kDt); }
};

// ---- sieges ----

TEST_F(Buildings, SiegeProgressOpensTheAssaultByEngineering) {
    struct Case {
        int engineering;
        float seconds;  // until the assault opens
    };
    // Progress runs to 100 at a rate of engineering / 50 + 1 per second: 0 gives 1 and 100 s, 50
    // gives 2 and 50 s.
    for (const Case c : {Case{0, 100}, Case{50, 50}}) {
        sc_global_unit& town = Add(1, 1, {0, 0, 0}, {G(1, kFoot, 5)});
        sc_global_unit& army = Add(2, 0, {5, 0, 0}, {G(2, kFoot, 5)});
        world.step(1, kDt);
        R(army).engineering = c.engineering;  // after the start, which takes squad skills from characters
        sc_global_build& b = Build(town);
        const std::size_t lines = game.list_info.size();
        // The speed is taken from the besieging army here, so engineering has to be set before
        // this call.
        b.Siege(army);
        EXPECT_EQ(b.status, EnumBuildStatus::Siege);
        EXPECT_EQ(b.siege.clan, 2);
        EXPECT_EQ(b.siege.unit, army.index);
        EXPECT_FLOAT_EQ(b.siege.speed, static_cast<float>(c.engineering) / 50 + 1);
        EXPECT_EQ(game.list_info.size(), lines + 1) << "the siege is reported on the map";
        // Stops one frame early, so the two checks pin the opening to a single frame: with
        // engineering 0 it is still a siege at 99.5 s and an assault at 100 s.
        Run(c.seconds - kDt);
        EXPECT_EQ(b.status, EnumBuildStatus::Siege) << c.engineering;
        Run(kDt);
        EXPECT_EQ(b.status, EnumBuildStatus::Attack) << c.engineering;
        // The assault uses the same field as its own clock, so the siege progress must not carry
        // over.
        EXPECT_FLOAT_EQ(b.siege.process, 0);
    }
}

TEST_F(Buildings, SiegeOfThePlayersTownWritesToHimOnlyUnderATitle) {
    AddPlayer();
    info.global_units_registered = true;  // the player's army is map unit 0
    sc_global_unit& town = Add(0, 1);
    sc_global_unit& army = Add(2, 0, {5, 0, 0});
    world.step(1, kDt);
    Build(town).Siege(army);
    EXPECT_NE(LastWindow(), 25) << "no letter without a title";
    // Returns the building to Normal. Without this the second Siege would be refused and the
    // letter could not appear.
    Build(town).SiegeFalse();
    info.global_unit[0].king = 1;
    Build(town).Siege(army);
    EXPECT_EQ(LastWindow(), 25);
    // The letter carries the besieging clan and the besieged building, not the besieging army.
    EXPECT_EQ(windows.mail.clan, 2);
    EXPECT_EQ(windows.mail.unit.get(), &town);
}

TEST_F(Buildings, OnlyANormalBuildingAcceptsASiege) {
    sc_global_unit& town = Add(1, 1);
    sc_global_unit& first = Add(2, 0, {5, 0, 0});
    sc_global_unit& second = Add(3, 0, {5, 0, 0});
    world.step(1, kDt);
    sc_global_build& b = Build(town);
    b.Siege(first);
    // A refused siege leaves the record of the first besieger as it was, both during the siege and
    // during the assault further down.
    b.Siege(second);
    EXPECT_EQ(b.siege.unit, first.index);
    b.SiegeAttack();
    b.Siege(second);
    EXPECT_EQ(b.status, EnumBuildStatus::Attack);
    EXPECT_EQ(b.siege.clan, 2);
    b.SiegeFalse();
    EXPECT_EQ(b.status, EnumBuildStatus::Normal);
    // Going back to Normal clears the besieger as well, after which another clan can start its own
    // siege.
    EXPECT_EQ(b.siege.clan, 0);
    EXPECT_EQ(b.siege.unit, 0);
    b.Siege(second);
    EXPECT_EQ(b.siege.clan, 3);
}

TEST_F(Buildings, AssaultLapsesAfter30sWithoutAMapFight) {
    sc_global_unit& town = Add(1, 1);
    sc_global_unit& army = Add(2, 0, {5, 0, 0});
    world.step(1, kDt);
    sc_global_build& b = Build(town);
    b.Siege(army);
    b.SiegeAttack();
    // The clock starts at SiegeAttack; at 29.5 s the assault still stands, and one more frame ends
    // it.
    Run(30 - kDt);
    EXPECT_EQ(b.status, EnumBuildStatus::Attack);
    Run(kDt);
    EXPECT_EQ(b.status, EnumBuildStatus::Normal);

    // A map fight holds the clock at 0; it runs again from the fight's end.
    b.Siege(army);
    b.SiegeAttack();
    // Lets 20 of the 30 s pass before the fight begins, so a clock that merely paused would have
    // 10 s left afterwards.
    Run(20);
    engine::GameObject& fight = world->create_object("Fight");
    fight.set_active(false);  // stands for a fight that goes on for as long as the test needs
    town.fight = engine::handle_of(&fight.add_component<sc_global_fight>());
    // Twice the lapse time, to show that the assault outlasts it while town.fight is set.
    Run(60);
    EXPECT_EQ(b.status, EnumBuildStatus::Attack);
    EXPECT_FLOAT_EQ(b.siege.process, 0);
    town.fight = {};
    // The full 30 s are needed again, since the 20 s from before the fight were dropped.
    Run(30 - kDt);
    EXPECT_EQ(b.status, EnumBuildStatus::Attack);
    Run(kDt);
    EXPECT_EQ(b.status, EnumBuildStatus::Normal);
}

TEST_F(Buildings, AssaultEndsWhenTheBesiegersTakeTheBuilding) {
    sc_global_unit& town = Add(1, 1);
    sc_global_unit& army = Add(2, 0, {5, 0, 0});
    world.step(1, kDt);
    sc_global_build& b = Build(town);
    b.Siege(army);
    Run(10);
    // Hands the town to the besiegers' clan by changing its record directly, with no fight
    // involved.
    R(town).clan = 2;
    Run(10);
    EXPECT_EQ(b.status, EnumBuildStatus::Siege) << "only the assault watches the owner";
    b.SiegeAttack();
    // One frame is enough: the change of owner ends the assault long before its 30 s are up.
    world.step(1, kDt);
    EXPECT_EQ(b.status, EnumBuildStatus::Normal);
}

TEST_F(Buildings, EndOfAMapFightEndsTheSiegeState) {
    sc_global_unit& town = Add(1, 1);
    sc_global_unit& army = Add(2, 0, {5, 0, 0});
    world.step(1, kDt);
    Build(town).Siege(army);
    // The end of the fight is reported to the map unit, which has to pass it on to its building;
    // no assault was opened here.
    town.FightFalse();
    EXPECT_EQ(Build(town).status, EnumBuildStatus::Normal);
}

// ---- pools ----

TEST_F(Buildings, PoolsRefillOnTheFirstUnpausedFrameThenAbout300sLater) {
    sc_global_unit& town = Add(1, 1);
    sc_global_build& b = Build(town);
    windows.window.clear();  // no notice pauses the map meanwhile
    game.pause = true;
    world.step(3, kDt);
    EXPECT_FLOAT_EQ(b.timer_300, 0) << "a paused map refills nothing";
    game.pause = false;
    world.step(1, kDt);
    const float next = b.timer_300;
    // The timer counts down from a drawn value of 290 to 310. The frame that drew it may already
    // have taken its own half second off, hence the lower bound.
    EXPECT_GE(next, 290 - kDt);
    EXPECT_LE(next, 310);
    // Stops about one second before the refill. Because Run rounds to whole frames, the time left
    // is not exactly 1, so the check below allows up to 1.5.
    Run(next - 1);
    EXPECT_GT(b.timer_300, 0) << "no refill before its time";
    EXPECT_LT(b.timer_300, 1.5f);
    Run(1.5f);
    // The timer has passed 0 and drawn a new value, from which at most the 1.5 s just run can be
    // missing.
    EXPECT_GE(b.timer_300, 290 - 1.5f) << "the next refill was drawn";
}

TEST_F(Buildings, RecruitPoolHoldsOneGroupOfTheCultureClan) {
    sc_global_unit& town = Add(1, 1);
    sc_global_unit& village = Add(1, 2);
    // The owner is clan 1 but old_clan is 3, so the clan of the recruits shows which of the two
    // fields decides.
    R(town).old_clan = 3;
    world.step(1, kDt);
    sc_global_build& b = Build(town);
    bool arena = false;
    // The arena value is random; sixty draws make it practically certain that a tournament turns
    // up, while the village must stay at 0 in all of them.
    for (int i = 0; i < 60; ++i) {
        b.AddRecruit();
        Build(village).AddRecruit();
        EXPECT_GE(b.arena, 0);
        EXPECT_LE(b.arena, 4);
        arena = arena || b.arena > 0;
        EXPECT_EQ(Build(village).arena, 0) << "only towns and castles hold tournaments";
    }
    EXPECT_TRUE(arena);
    // After sixty calls there is still one group: a new draw replaces the old group instead of
    // adding to it.
    ASSERT_EQ(b.recruit.unit.size(), 1u);
    const ClassGlobalTypeUnit& g = b.recruit.unit[0];
    EXPECT_EQ(g.clan, 3);
    EXPECT_EQ(g.type, 0);
    EXPECT_GE(g.count, 3);
    EXPECT_LE(g.count, 9);
    EXPECT_EQ(g.count_alive, g.count);
}

TEST_F(Buildings, FullMercenaryPoolBlocksThePlayersClanPool) {
    AddType(2, 0);
    AddType(3, 0);
    sc_global_unit& town = Add(1, 1);
    world.step(1, kDt);
    sc_global_build& b = Build(town);
    // This one group is enough to make the pool count as full. The sixty calls must then leave it
    // alone and must not fill my_soldiers either.
    b.mercenary.unit = {G(1, kFoot, 2)};
    b.my_soldiers.unit.clear();
    for (int i = 0; i < 60; ++i) {
        b.AddMercenary();
    }
    EXPECT_EQ(b.mercenary.unit.size(), 1u);
    EXPECT_TRUE(b.my_soldiers.unit.empty());

    // Emptied pools fill again: mercenaries of the culture clan, soldiers of the
    // player's clan from its second unit type on.
    bool filled = false;
    for (int i = 0; i < 60 && !filled; ++i) {
        // Emptied before each call, since a group drawn in one round would block the soldiers'
        // pool in the next. The draw is random, so the loop goes on until soldiers appear.
        b.mercenary.unit.clear();
        b.AddMercenary();
        filled = !b.my_soldiers.unit.empty();
    }
    ASSERT_TRUE(filled);
    for (const ClassGlobalTypeUnit& g : b.mercenary.unit) {
        EXPECT_EQ(g.clan, 1);
        EXPECT_GE(g.count, 1);
        EXPECT_LE(g.count, 4);
    }
    for (const ClassGlobalTypeUnit& g : b.my_soldiers.unit) {
        EXPECT_EQ(g.clan, 0);
        EXPECT_GE(g.type, 1) << "never the player himself";
        EXPECT_GE(g.count, 1);
        EXPECT_LE(g.count, 4);
    }
}

TEST_F(Buildings, TournamentMarksTheLabel) {
    sc_global_unit& town = Add(1, 1, {0, 0, 0}, {G(1, kFoot, 5)});
    world.step(1, kDt);
    Build(town).arena = 0;
    // rfind with position 0 can match at the very start only, so npos means the mark is not a
    // prefix and 0 means that it is.
    EXPECT_EQ(town.LabelText().rfind("\u265E ", 0), std::string::npos);
    Build(town).arena = 2;
    EXPECT_EQ(town.LabelText().rfind("\u265E ", 0), 0u);
}

// ---- stock ----

TEST_F(Buildings, StockIsBuiltShortlyAfterStartAndCounted) {
    ClassListInt goods;
    goods.value = {1, 2};
    info.clan[1].product.assign(sc_global_build::kProductKinds, ClassListInt());
    // Clan 1's culture offers objects 1 and 2 for kind 5, and the shop list below adds object 3 to
    // the same kind, so the source of a stock item can be told from its index.
    info.clan[1].product[5] = goods;
    info.product[5].count = 4;
    engine::GameObject& simple_ob = world->create_object("InfoSimple");
    sc_info_simple& simple = simple_ob.add_component<sc_info_simple>();
    simple.buy_products.assign(sc_global_build::kProductKinds, ClassListInt());
    simple.buy_products[5].value = {3};
    info.script_info_simple = engine::handle_of(&simple);
    sc_global_unit& town = Add(1, 1);
    sc_global_build& b = Build(town);
    // Frames of 0.04 s are used because kDt would jump past the 0.05 s delay. The first frame
    // falls short of it, and the next seven take the time to 0.32 s.
    world.step(1, 0.04f);
    EXPECT_TRUE(b.product[5].item.empty()) << "not before 0.05 s";
    world.step(7, 0.04f);
    const std::vector<ClassInventoryItem>& stock = b.product[5].item;
    ASSERT_FALSE(stock.empty());
    ASSERT_EQ(stock.back().index, 3) << "the shop objects come last";
    EXPECT_FLOAT_EQ(stock.back().condition, 100);
    const int culture = static_cast<int>(stock.size()) - 1;
    // The kind's count is 4 and the drawn number may differ from it by up to 2, without the shop
    // object.
    EXPECT_GE(culture, 2);
    EXPECT_LE(culture, 6);
    for (int i = 0; i < culture; ++i) {
        EXPECT_TRUE(stock[static_cast<std::size_t>(i)].index == 1 ||
                    stock[static_cast<std::size_t>(i)].index == 2);
        // Culture goods come used, at 50 to just under 100, while the shop object is in full
        // condition.
        EXPECT_GE(stock[static_cast<std::size_t>(i)].condition, 50);
        EXPECT_LT(stock[static_cast<std::size_t>(i)].condition, 100);
    }
    EXPECT_EQ(b.product_price[1] + b.product_price[2], culture) << "shop objects are not counted";
    EXPECT_EQ(b.product_price[3], 0);
}

TEST_F(Buildings, AllProductsListsEachCultureObjectOnce) {
    info.clan[1].product.assign(sc_global_build::kProductKinds, ClassListInt());
    info.clan[1].product[2].value = {1, 2, 4};
    // With all_products set, neither this count of 50 nor a random draw matters: the list holds
    // three objects, in the order of the culture list and in full condition.
    info.product[2].count = 50;
    game.all_products = true;
    sc_global_unit& town = Add(1, 1);
    world.step(1, kDt);
    sc_global_build& b = Build(town);
    // The half-second frame above is already past the 0.05 s after which stock is built, so this
    // call must not leave any object listed or counted twice.
    b.AddProducts();
    std::vector<int> got;
    for (const ClassInventoryItem& it : b.product[2].item) {
        got.push_back(it.index);
        EXPECT_FLOAT_EQ(it.condition, 100);
    }
    EXPECT_EQ(got, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(b.product_price[1], 1);
    EXPECT_EQ(b.product_price[2], 1);
    EXPECT_EQ(b.product_price[4], 1);
}

TEST_F(Buildings, StockCountersSkipObjectsWithoutAValidPriceClass) {
    info.objects.resize(8);
    // The two bad classes sit right outside the valid range, one past the last class and one below
    // the first.
    info.objects[6].price_type = static_cast<EnumProductPriceType>(sc_global_build::kPriceClasses);
    info.objects[7].price_type = static_cast<EnumProductPriceType>(-1);
    sc_global_unit& town = Add(1, 1);
    world.step(1, kDt);
    sc_global_build& b = Build(town);
    const std::vector<int> before = b.product_price;
    engine::clear_log();
    // 6 and 7 exist but have an invalid class; 99 and -1 are not in the catalogue at all. All four
    // must leave the counters unchanged and be logged.
    for (int object : {6, 7, 99, -1}) {
        b.AddProductPrice(Functions::ReturnInvetoryItem(object, 100, 100), 5);
    }
    EXPECT_EQ(b.product_price, before);
    EXPECT_TRUE(engine::log_contains("sc_global_build.AddProductPrice"));
    b.AddProductPrice(Functions::ReturnInvetoryItem(3, 100, 100), 5);
    // A negative amount takes goods off the counter: 5 - 2 leaves 3.
    b.AddProductPrice(Functions::ReturnInvetoryItem(3, 100, 100), -2);
    EXPECT_EQ(b.product_price[3], 3);
    b.AddProduct(Functions::ReturnInvetoryItem(6, 100, 100));
    // The whole vector is compared, so a write to a wrong class would show as well. AddProduct
    // with object 6 must not have counted anything.
    EXPECT_EQ(b.product_price,
              (std::vector<int>{0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// ---- registration of the authored buildings ----

TEST_F(Buildings, RegistryEntersActiveMarkersInChildOrder) {
    engine::GameObject& root = world->create_object("GlobalBuilds");
    sc_add_global_builds& registry = root.add_component<sc_add_global_builds>();
    // Builds a marker under a clan group. The clan is passed separately from the group, so a
    // marker can belong to another clan than the group it sits in.
    auto marker = [&](engine::GameObject& group, const char* name, int clan) -> engine::GameObject& {
        engine::GameObject& m = world->create_object(name, &group);
        sc_global_build_set& set = m.add_component<sc_global_build_set>();
        set.unit.clan = clan;
        set.unit.type = 1;
        set.unit.name_text = name;
        return m;
    };
    engine::GameObject& g1 = world->create_object("Clan_01", &root);
    engine::GameObject& g2 = world->create_object("Clan_02", &root);
    engine::GameObject& g3 = world->create_object("Clan_03", &root);
    marker(g1, "A", 1);
    // B is switched off itself, while E further down is active inside a group that is switched
    // off; both must be left out.
    marker(g1, "B", 1).set_active(false);
    marker(g1, "C", 2);
    marker(g2, "D", 2);
    marker(g3, "E", 3);
    g3.set_active(false);
    // Makes room for type 1, the type given to the markers, whose list of units is read at the
    // end.
    info.clan[2].global_unit.resize(2);
    const std::size_t before = info.global_unit.size();
    registry.AddBuilds();
    ASSERT_EQ(info.global_unit.size(), before + 3);
    const char* names[] = {"A", "C", "D"};
    for (int i = 0; i < 3; ++i) {
        const ClassGlobalMapUnit& r = info.global_unit[before + static_cast<std::size_t>(i)];
        EXPECT_EQ(r.name_text, names[i]);
        // The point number counts registered markers only, so D gets 2 although B stands between A
        // and C.
        EXPECT_EQ(r.point, i);
        EXPECT_EQ(r.index_type, 1);
        EXPECT_EQ(r.index_clan, r.clan);
        ASSERT_TRUE(r.transform_point);
        EXPECT_EQ(r.transform_point->name(), names[i]);
    }
    // index_unit counts within clan and type: C is 0 and D is 1 for clan 2, although they come
    // from different groups.
    EXPECT_EQ(info.global_unit[before + 1].index_unit, 0) << "C is clan 2's first building";
    EXPECT_EQ(info.global_unit[before + 2].index_unit, 1);
    EXPECT_EQ(info.clan[2].global_unit[1].global_unit.size(), 2u);
    EXPECT_EQ(game.building_points.size(), 3u);
}

}  // namespace
