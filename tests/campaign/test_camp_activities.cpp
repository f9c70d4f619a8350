// The camp's forge, hunting and fishing: offers by skill and price, paying iron and
// wood, the queue and its speed, finishing into a full section; the seeded tries,
// the grounds and their game, a full provisions section.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/sc_global_input.h"
#include "campaign/sc_global_move.h"
#include "campaign/windows/fgwn_camp_forging.h"
#include "campaign/windows/fgwn_camp_hunting.h"
#include "engine/log.h"
#include "save/sc_info_simple.h"
#include "shop_world.h"

namespace {

// Drives the forging panel and the hunting and fishing windows of the camp through a simulated
// world and checks what they do to bags, saved progress, messages and skills. CampActivityWorld
// registers each window as an inactive background window that a test opens through the manager.
// Forging advances frame by frame, with its queue and progress in the saved state, so the work
// outlasts the window. Hunting is mostly rolled by direct calls to AddLoot on a seeded random
// source; one test leaves the tries to the timer. An army that breaks camp closes the window on
// the next frame.
constexpr int kThings = static_cast<int>(EnumInventoryType::Вещи);
constexpr int kProvisions = static_cast<int>(EnumInventoryType::Провиант);
constexpr int kOther = static_cast<int>(EnumInventoryType::Другое);

int Count(const std::vector<ClassInventoryItem>& bag, int object) {
    int n = 0;
    for (const ClassInventoryItem& i : bag) {
        n += i.index == object;
    }
    return n;
}

}  // namespace

// A camp with its window as background window `fon` of the manager.
class CampActivityWorld : public ShopWorld {
protected:
    sc_global_move* move = nullptr;

    CampActivityWorld() {
        OpenMarket(150, 1);
        PutTexts(lang.gwn_help_simple, {{2, "No place."}, {8, "Buy the necessary resources"}});
        move = &player->object().add_component<sc_global_move>();
        game.script_unit_move = engine::handle_of(move);
        move->camp = true;
        // Fon indexes this list by the enum's value, and derived fixtures call Fon from member
        // initialisers, which run after this constructor; the list must have its size here.
        windows.window_fon.resize(7);
    }
    template <class T>
    T& Fon(EnumGWindowFon fon, const char* name) {
        engine::GameObject& o = world->create_object(name);
        T& w = o.add_component<T>();
        o.set_active(false);
        windows.window_fon[static_cast<std::size_t>(fon)].window = o.handle();
        return w;
    }
    void Skill(EnumSkill s, int score) {
        info.player_unit().skills.skill[static_cast<std::size_t>(s)].score = score;
    }
    void Fill(int bag, int object, int count) {
        for (int k = 0; k < count; ++k) {
            Bag(bag).push_back(Functions::ReturnInvetoryItem(object, 100, 100));
        }
    }
    // Matches a part of each message, case included: "Successful hunting" is not found in
    // "Unsuccessful Hunt", so the two outcomes are counted apart.
    int Lines(const std::string& part) {
        int n = 0;
        for (const ClassGLS& l : game.list_info) {
            n += l.text.find(part) != std::string::npos;
        }
        return n;
    }
};

// ---- forging -------------------------------------------------------------------------------

class ForgingWorld : public CampActivityWorld {
protected:
    static constexpr int kIron = 112, kWood = 110;
    static constexpr int kSword = 100, kAxe = 101, kClub = 102, kFree = 103, kDear = 104;
    sc_info_simple& simple = world->create_object("InfoSimple").add_component<sc_info_simple>();
    fgwn_camp_forging& forge = Fon<fgwn_camp_forging>(EnumGWindowFon::camp_forging, "Forging");
    ui_inventory* grid = nullptr;

    ForgingWorld() {
        PutTexts(lang.gwn_info, {{26, "The product is ready"}});
        windows.script_info_simple = engine::handle_of(&simple);
        // The prices sit on either side of the limits under test: 3000 against 3001 for the
        // offers, and 0 for a weapon without a price.
        for (auto [object, price] : {std::pair{kSword, 3000}, {kAxe, 3001}, {kClub, 100}, {kFree, 0}, {kDear, 8000}}) {
            info.objects[object].price = price;
            info.objects[object].type = 4;
        }
        // Both material fields mark the club as wooden, the ground on which it is left out
        // although it costs only 100.
        info.objects[kClub].physic_material = EnumWeaponMaterialType::WoodWeapon;
        info.objects[kClub].physic_material2 = EnumWeaponMaterial::Wood;
        simple.armor.assign(5, {});
        // The list is not in price order, so the order of the offers has to come from the panel.
        simple.armor[4].value = {kClub, kSword, kAxe, kFree, kDear};
        grid = &world->create_object("Offers", &forge.object()).add_component<ui_inventory>();
        forge.inv_add_objects = engine::handle_of(grid);
    }
    void Open() {
        windows.OpenWindowFon(EnumGWindowFon::camp_forging);
        world.step();
    }
    std::vector<int> Offered() {
        std::vector<int> v;
        for (const ClassInventoryItem& i : forge.offer) {
            v.push_back(i.index);
        }
        return v;
    }
    // Picks `object` in the panel's grid and presses the forge button.
    void Queue(int object) {
        // If the object is not offered nothing new gets selected, but the forge button is still
        // pressed with the selection as it was.
        for (std::size_t i = 0; i < grid->item.size(); ++i) {
            if (grid->item[i].index == object) {
                grid->Select(static_cast<int>(i));
            }
        }
        // The frame between lets the panel take over the grid's selection before AddForgeWeapon
        // uses it.
        world.step();
        forge.AddForgeWeapon();
    }
};

TEST_F(ForgingWorld, OffersFollowTheSkillAndLeaveOutWoodenClubs) {
    struct Case {
        int forging;
        std::vector<int> offered;  // dearest first
    };
    // At skill 20 the limit falls between 3000 and 3001; from 99 to 100 nothing is added, so the
    // club is left out by its material and not by its price.
    const Case cases[] = {
        {20, {kSword, kFree}},
        {99, {kDear, kAxe, kSword, kFree}},
        {100, {kDear, kAxe, kSword, kFree}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.forging);
        Skill(EnumSkill::Ковка, c.forging);
        Open();
        EXPECT_EQ(Offered(), c.offered);
    }
}

TEST_F(ForgingWorld, QueueingPaysIronAndWoodByPrice) {
    struct Case {
        int price, iron, wood;
    };
    // The figures fit one iron per started 4000 of price and one wood per started 2000: 4000 gives
    // 1 and 2, 4001 gives 2 and 3, and a price of 1 still costs one of each.
    const Case cases[] = {{4000, 1, 2}, {4001, 2, 3}, {1, 1, 1}};
    Skill(EnumSkill::Ковка, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        info.objects[kDear].price = c.price;
        info.save_info.camp_forge_object.clear();
        Bag(kOther).clear();
        Fill(kOther, kIron, 3);
        Fill(kOther, kWood, 4);
        Fill(kOther, 5, 1);
        Open();
        Queue(kDear);
        EXPECT_EQ(forge.iron_count, c.iron);
        EXPECT_EQ(forge.wood_count, c.wood);
        EXPECT_EQ(Count(Bag(kOther), kIron), 3 - c.iron);
        EXPECT_EQ(Count(Bag(kOther), kWood), 4 - c.wood);
        EXPECT_EQ(Count(Bag(kOther), 5), 1);
        EXPECT_EQ(info.save_info.camp_forge_object, std::vector<int>{kDear});
        EXPECT_EQ(forge.slot.size(), 1u);
    }
}

TEST_F(ForgingWorld, MissingResourcesRefuseAndTakeNothing) {
    Skill(EnumSkill::Ковка, 100);
    info.objects[kDear].price = 4001;  // 2 iron, 3 wood
    // Iron is exactly enough and wood one short, so a payment that took iron before checking wood
    // would leave fewer than four items.
    Fill(kOther, kIron, 2);
    Fill(kOther, kWood, 2);
    Open();
    Queue(kDear);
    EXPECT_TRUE(windows.help);
    EXPECT_EQ(windows.help_simple_index, 8);
    EXPECT_EQ(Bag(kOther).size(), 4u);
    EXPECT_TRUE(info.save_info.camp_forge_object.empty());
}

TEST_F(ForgingWorld, TheFirstWeaponForgesAtItsPriceAndSkillThenTheNextStarts) {
    Skill(EnumSkill::Ковка, 50);                      // twice the base speed
    info.save_info.camp_forge_object = {kSword, kDear};  // 3000: a third of a point a second, doubled
    info.save_info.camp_forging = 90;
    Open();
    EXPECT_FLOAT_EQ(forge.speed_forge, 1000.0f / 3000);
    // Six seconds of 60 frames: 6 × 1/3 × 2 = 4 points, from 90 to 94. speed_forge holds the
    // price's part only; the skill's factor of two comes in as the work advances.
    world.step(60 * 6);
    EXPECT_NEAR(info.save_info.camp_forging, 94, 0.1f);
    // The missing 6 points take 9 s; the last second goes to the next weapon at 1/8 × 2, about
    // 0.25 points, hence the bound of 1.
    world.step(60 * 10);  // done after 9 s
    EXPECT_EQ(Count(Bag(kThings), kSword), 1);
    EXPECT_EQ(info.save_info.camp_forge_object, std::vector<int>{kDear});
    EXPECT_EQ(forge.slot.size(), 1u);
    EXPECT_FLOAT_EQ(forge.speed_forge, 1000.0f / 8000);
    EXPECT_LT(info.save_info.camp_forging, 1);
    EXPECT_EQ(Lines("The product is ready"), 1);
    EXPECT_EQ(info.player_unit().skills.skill[static_cast<std::size_t>(EnumSkill::Ковка)].experience, 3000 / 50);
}

TEST_F(ForgingWorld, AFullThingsSectionKeepsTheWeaponAndStartsItOver) {
    // One place, already taken by the item below, so the finished sword cannot go in.
    info.inventory_max[kThings] = 1;
    Fill(kThings, 5, 1);
    info.save_info.camp_forge_object = {kSword};
    // At the base speed a frame adds 1/180 of a point, so the missing 0.01 is made up in two.
    info.save_info.camp_forging = 99.99f;
    Open();
    world.step(10);
    EXPECT_TRUE(windows.help);
    EXPECT_EQ(windows.help_simple_index, 2);
    EXPECT_EQ(info.save_info.camp_forge_object, std::vector<int>{kSword});
    EXPECT_LT(info.save_info.camp_forging, 1);
    EXPECT_EQ(Bag(kThings).size(), 1u);
    EXPECT_EQ(Lines("The product is ready"), 0);
}

TEST_F(ForgingWorld, AWeaponPricedZeroTakesThePaceOfTheDearest) {
    Skill(EnumSkill::Ковка, 0);
    info.save_info.camp_forge_object = {kFree};
    Open();
    // A price of zero cannot be divided by, so the dearest weapon of the list, at 8000, sets the
    // pace: 1000 / 8000 = 0.125 points a second, which one second at skill 0 then adds unchanged.
    EXPECT_FLOAT_EQ(forge.speed_forge, 1000.0f / 8000);
    world.step(60);
    EXPECT_NEAR(info.save_info.camp_forging, 0.125f, 0.01f);
    simple.armor[4].value = {kFree};  // nothing priced: the speed a new window has
    EXPECT_FLOAT_EQ(forge.SpeedOf(0), 1);
}

TEST_F(ForgingWorld, QueueingIntoAnEmptyQueueStartsAtTheNewWeaponsSpeed) {
    Skill(EnumSkill::Ковка, 100);
    Fill(kOther, kIron, 1);
    Fill(kOther, kWood, 2);
    Open();
    forge.speed_forge = 7;
    Queue(kSword);
    EXPECT_FLOAT_EQ(forge.speed_forge, 1000.0f / 3000);
}

TEST_F(ForgingWorld, MovingTheArmyStopsTheWorkAndCampingAgainResumesIt) {
    info.save_info.camp_forge_object = {kSword};
    Open();
    world.step(60 * 3);  // one point in 3 s
    move->camp = false;
    world.step();
    EXPECT_EQ(windows.current_window_fon, EnumGWindowFon::none);
    const float stopped = info.save_info.camp_forging;
    EXPECT_NEAR(stopped, 1, 0.05f);
    world.step(600);
    EXPECT_EQ(info.save_info.camp_forging, stopped);
    // Camp has to be back before the window opens, or the next frame would close it again.
    move->camp = true;
    Open();
    // Progress lives in the saved state, so three more seconds carry on from 1 to 2 instead of
    // starting over.
    world.step(60 * 3);
    EXPECT_NEAR(info.save_info.camp_forging, 2, 0.05f);
}

TEST_F(ForgingWorld, SavedWorkOutsideTheCatalogueIsDroppedAndProgressClamped) {
    info.save_info.camp_forge_object = {kSword, 9999, kAxe};
    info.save_info.camp_forging = 250;
    // With the game paused the frame in Open does no work; at a clamped 100 the sword would
    // otherwise be finished at once.
    game.pause = true;
    Open();
    EXPECT_EQ(info.save_info.camp_forge_object, (std::vector<int>{kSword, kAxe}));
    EXPECT_EQ(info.save_info.camp_forging, 100);
    int said = 0;
    for (const std::string& line : engine::log_lines()) {
        said += line.find("9999") != std::string::npos;
    }
    EXPECT_EQ(said, 1);
}

TEST_F(ForgingWorld, TheAddPanelMovesTheMapsTouchMargin) {
    sc_global_input& input = world->create_object("Input").add_component<sc_global_input>();
    windows.global_input = engine::handle_of(&input);
    engine::GameObject& panel = world->create_object("AddPanel", &forge.object());
    forge.window_add_object = engine::handle_of(&panel.add_component<engine::RectTransform>());
    panel.set_active(false);
    Open();
    forge.ButtonAddObject();
    EXPECT_TRUE(panel.active_self());
    // While the panel is open the limit's x is 0.6; it is back at 0.3 after closing, checked a few
    // frames later.
    EXPECT_FLOAT_EQ(input.current_touch_limit_x.x, 0.6f);
    forge.ButtonAddObjectClose();
    EXPECT_FALSE(panel.active_self());
    world.step(3);
    EXPECT_FLOAT_EQ(input.current_touch_limit_x.x, 0.3f);
}

// ---- hunting and fishing -------------------------------------------------------------------

class HuntingWorld : public CampActivityWorld {
protected:
    static constexpr int kMeat = 24, kFish = 5;
    fgwn_camp_hunting& hunt = Fon<fgwn_camp_hunting>(EnumGWindowFon::camp_hunting, "Hunting");

    HuntingWorld() {
        PutTexts(lang.gwn_info, {{22, "Unsuccessful Hunt"}, {23, "Successful hunting"}});
        hunt.objects = {kMeat};
        world->random().seed(71);
        game.set_enabled(false);  // the tries are driven here
        // Room for far more than the tests catch, so only the one that lowers it meets a full
        // section.
        info.inventory_max[kProvisions] = 1000;
    }
    void Open(engine::Vec3 at = {0, 0, 0}) {
        // The position comes first, because opening the window chooses the hunting ground from it.
        player->object().transform().set_position(at);
        windows.OpenWindowFon(EnumGWindowFon::camp_hunting);
    }
    // Needs an opened window, since Current() refers to the ground chosen on opening.
    void Population(int p) { hunt.Current()->population = p; }
    int Experience() {
        return info.player_unit().skills.skill[static_cast<std::size_t>(EnumSkill::ОхотаРыбалка)].experience;
    }
};

TEST_F(HuntingWorld, TheChanceAndTheYieldFollowSkillAndPopulation) {
    struct Case {
        const char* name;
        int skill, population;
        int tries;
        bool always, never;
        int most;  // items a success may yield
    };
    const Case cases[] = {
        {"skill 0", 0, 100, 50, false, true, 0},
        {"skill 10", 10, 100, 50, false, false, 1},
        {"skill 19", 19, 100, 50, false, false, 1},
        {"skill 100, population 100", 100, 100, 50, true, false, 9},
        {"population 0", 100, 0, 50, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Skill(EnumSkill::ОхотаРыбалка, c.skill);
        Open();
        int successes = 0;
        for (int k = 0; k < c.tries; ++k) {
            // Bag, messages and population are reset before each try; otherwise one catch would
            // thin the ground for the next and its messages would be counted again.
            Bag(kProvisions).clear();
            game.list_info.clear();
            Population(c.population);
            hunt.AddLoot();
            const int caught = static_cast<int>(Bag(kProvisions).size());
            ASSERT_LE(caught, c.most);
            if (caught > 0) {
                ++successes;
                // Each item taken costs the ground 5: a catch of 9 leaves 55 of 100. A failed try
                // costs nothing.
                EXPECT_EQ(hunt.Current()->population, std::max(0, c.population - 5 * caught));
                EXPECT_EQ(Lines("Successful hunting"), 1);
                EXPECT_EQ(Lines(" +" + std::to_string(caught)), 1);
            } else {
                EXPECT_EQ(hunt.Current()->population, c.population);
                EXPECT_EQ(Lines("Unsuccessful Hunt"), 1);
            }
            EXPECT_GE(hunt.timer, 5);
            EXPECT_LE(hunt.timer, 10);
        }
        if (c.always) {
            EXPECT_EQ(successes, c.tries);
        }
        if (c.never) {
            EXPECT_EQ(successes, 0);
        }
        if (!c.always && !c.never) {
            EXPECT_GT(successes, 0);
            EXPECT_LT(successes, c.tries);
        }
    }
}

TEST_F(HuntingWorld, ASuccessGrantsExperienceAndThinsTheGroundToZero) {
    Skill(EnumSkill::ОхотаРыбалка, 99);
    Open();
    Population(3);
    int caught = 0;
    // A failure leaves the population at 3, so the loop can repeat until the first catch, which
    // then drops it to 0 and not below.
    while (Bag(kProvisions).empty()) {
        hunt.AddLoot();
    }
    caught = static_cast<int>(Bag(kProvisions).size());
    EXPECT_EQ(hunt.Current()->population, 0);
    EXPECT_EQ(Experience(), 5 * caught);
    EXPECT_EQ(hunt.slot.size(), 0u);  // no slot template here: the catch still goes in
    EXPECT_EQ(Bag(kProvisions)[0].index, kMeat);
}

TEST_F(HuntingWorld, AGroundNearerThan50UnitsIsReusedFartherANewOneIsMade) {
    Open({100, 0, 0});
    ASSERT_EQ(hunt.population.size(), 1u);
    const int first = hunt.population[0].population;
    EXPECT_GE(first, 10);
    EXPECT_LE(first, 99);
    Population(42);
    hunt.ButtonClose();
    Open({149, 0, 0});
    EXPECT_EQ(hunt.population.size(), 1u);
    EXPECT_EQ(hunt.current_population, 0);
    EXPECT_EQ(hunt.Current()->population, 42);
    // Distance is taken from the ground's own position at 100, not from the last camp at 149: 49
    // units keep ground 0, exactly 50 make ground 1.
    Open({150, 0, 0});
    EXPECT_EQ(hunt.population.size(), 2u);
    EXPECT_EQ(hunt.current_population, 1);
    EXPECT_EQ(hunt.population[1].position.x, 150);
}

TEST_F(HuntingWorld, OneFreePlaceTakesOneItemAndChangesNothingElse) {
    Skill(EnumSkill::ОхотаРыбалка, 99);
    Open();
    info.inventory_max[kProvisions] = 1;
    // Seeds until a success would yield at least two.
    for (std::uint64_t seed = 1;; ++seed) {
        world->random().seed(seed);
        Bag(kProvisions).clear();
        game.list_info.clear();
        windows.help = false;
        Population(100);
        hunt.AddLoot();
        // A one-item catch fits and raises no notice, so the loop goes on to another seed; the
        // notice marks the catch that was too big for one place.
        if (windows.help) {
            break;
        }
        ASSERT_LT(seed, 200u);
    }
    EXPECT_EQ(Bag(kProvisions).size(), 1u);
    EXPECT_EQ(windows.help_simple_index, 2);
    // Although one item went in, the population, the messages and the experience are left as they
    // were.
    EXPECT_EQ(hunt.Current()->population, 100);
    EXPECT_TRUE(game.list_info.empty());
    EXPECT_EQ(Experience(), 0);
}

TEST_F(HuntingWorld, TriesComeOnTheTimerOnlyWhileTheMapRunsAndTheArmyCamps) {
    game.DeltaTime = 1.0f / 60;  // the controller's frame time, held here
    Skill(EnumSkill::ОхотаРыбалка, 0);   // every try fails and says so
    Open();
    // Four seconds stay below the shortest wait of 5.
    world.step(60 * 4);
    EXPECT_EQ(Lines("Unsuccessful Hunt"), 0);
    // With waits of 5 to 10 s, 30 s hold at most 30 / 5 = 6 tries and at least 30 / 10 = 3.
    world.step(60 * 26);  // 30 s: three to six tries
    EXPECT_GE(Lines("Unsuccessful Hunt"), 3);
    EXPECT_LE(Lines("Unsuccessful Hunt"), 6);
    game.list_info.clear();
    game.pause = true;
    world.step(60 * 20);
    EXPECT_EQ(Lines("Unsuccessful Hunt"), 0);
    game.pause = false;
    move->camp = false;
    world.step();
    EXPECT_EQ(windows.current_window_fon, EnumGWindowFon::none);
}

TEST_F(HuntingWorld, FishingTakesItsOwnTextsAndCatchOutsideTheCatalogueIsLeftOut) {
    fgwn_camp_hunting& fish = Fon<fgwn_camp_hunting>(EnumGWindowFon::camp_fishing, "Fishing");
    PutTexts(lang.gwn_other, {{78, "Camp"}, {105, "Fishing"}, {107, "fish population"}});
    PutTexts(lang.gwn_info, {{24, "Unsuccessful fishing"}, {25, "Successful fishing"}});
    fish.type = fgwn_camp_hunting::EnumType::fishing;
    // The first entry is not in the catalogue; it is dropped and logged once, and the fish alone
    // makes up the catch.
    fish.objects = {9999, kFish};
    engine::GameObject& title = world->create_object("Title", &fish.object());
    fish.text_name = engine::handle_of(&title.add_component<engine::Text>());
    Skill(EnumSkill::ОхотаРыбалка, 100);
    windows.OpenWindowFon(EnumGWindowFon::camp_fishing);
    EXPECT_EQ(fish.text_name->text, "Camp - Fishing");
    fish.Current()->population = 100;
    fish.AddLoot();
    // Filled up again because the first catch thinned the ground; at skill 100 and population 100
    // a try succeeds.
    fish.Current()->population = 100;
    fish.AddLoot();
    ASSERT_FALSE(Bag(kProvisions).empty());
    EXPECT_EQ(Count(Bag(kProvisions), kFish), static_cast<int>(Bag(kProvisions).size()));
    EXPECT_EQ(Lines("Successful fishing"), 2);
    int said = 0;
    for (const std::string& line : engine::log_lines()) {
        said += line.find("catch object 9999") != std::string::npos;
    }
    EXPECT_EQ(said, 1);
    EXPECT_TRUE(hunt.population.empty());  // each window keeps its own grounds
}
