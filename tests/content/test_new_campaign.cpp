// A new campaign over the game's own catalogue: the campaign data component takes
// it, and the campaign rules work it out without a missing object, text or relation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "campaign/windows/global_windows.h"
#include "campaign/windows/gwn_player_menu.h"
#include "data/catalogue.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "support/world.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_list.h"
#include "widgets/gui_mobile_label.h"

namespace {

const std::filesystem::path kContent = RAVEN_DEFAULT_CONTENT_DIR;

// Joins the log into one string, so a failed check on an empty log shows what was logged.
std::string LogText() {
    std::string out;
    for (const auto& l : engine::log_lines()) {
        out += l + "\n";
    }
    return out;
}

// The engine and the loaded catalogue are shared by the whole suite, while the language and
// campaign components are made anew for each test. Settings belong to the shared engine, so a
// value that one test stores is still there for the next.
class NewCampaign : public ::testing::Test {
protected:
    // Reads the catalogue once for the suite. The shared text tables are dropped first, so that
    // the ones used here are built from this content folder.
    static void SetUpTestSuite() {
        sc_language::ForgetBuiltTables();
        engine::EngineOptions o;
        o.data_dir = testing_support::fresh_temp_dir("campaign");
        o.content_dir = kContent;
        // A fixed seed makes the random draws repeatable from run to run when the tests run in the
        // same order.
        o.seed = 23;
        engine_ = std::make_unique<engine::Engine>(o);
        engine::FieldReport report;
        ASSERT_TRUE(LoadCatalogue(kContent / "catalogue", catalogue_, report));
    }
    static void TearDownTestSuite() {
        // The engine goes before the tables are forgotten, and is not left to static destruction
        // at program exit.
        engine_.reset();
        sc_language::ForgetBuiltTables();
    }

    // Each test starts from a fresh campaign: the scene's data component with the catalogue.
    void SetUp() override {
        lang_ = &engine_->create_object("Language").add_component<sc_language>();
        info_ = &engine_->create_object("Info").add_component<sc_info>();
        // The records must be in place before LoadMod sets up the current setting from them.
        info_->TakeCatalogue(catalogue_.campaign);
        info_->LoadMod();
        info_->player_name = "Ratibor";
        // The map builds the player's army; these tests only need it to exist.
        info_->clan[0].global_unit.resize(1);
        // The nested lists are sized from the outside in, because each level is indexed by the
        // next line. The unit at clan 0, army 0, place 0 is the one marked as the player.
        info_->clan[0].global_unit[0].global_unit.resize(1);
        info_->clan[0].global_unit[0].global_unit[0].player = true;
        // Six inventory sections; the tests below read section 0 for starting items and section 3
        // for ships.
        info_->inventory.resize(6);
        // Cleared last, so messages from the set-up do not count in tests that require an empty
        // log.
        engine::clear_log();
    }
    // Destroys in the reverse order of creation. Both objects must go, or the next test would add
    // a second "Info" and "Language" to the shared engine.
    void TearDown() override {
        engine_->destroy(&info_->object());
        engine_->destroy(&lang_->object());
    }

    static std::unique_ptr<engine::Engine> engine_;
    static Catalogue catalogue_;
    sc_language* lang_ = nullptr;
    sc_info* info_ = nullptr;
};

std::unique_ptr<engine::Engine> NewCampaign::engine_;
Catalogue NewCampaign::catalogue_;

TEST_F(NewCampaign, TheSettingIsTheWholeWorld) {
    EXPECT_EQ(lang_->GetText(lang_->mod, static_cast<int>(info_->mod)), "WHOLE WORLD");
    EXPECT_EQ(info_->current_mod.clan_respect.size(), info_->mod_type[0].clan_respect.size());
    EXPECT_EQ(info_->GetClanName(1), "RUS");
    EXPECT_EQ(info_->GetClanName(26), "MERCENARIES");
}

TEST_F(NewCampaign, RecruitAndHeroPricesComeFromTheCatalogue) {
    EXPECT_EQ(info_->info.create_solder_price, 50);
    EXPECT_EQ(info_->hero_info.price, 1000);
    EXPECT_EQ(info_->hero_info.week_price, 100);
}

// Walks every unit of every clan. The empty log checked after the loop also catches a lookup that
// returned some text but complained on the way.
TEST_F(NewCampaign, EveryUnitTypeHasAName) {
    for (const auto& clan : info_->clan) {
        for (const auto& u : clan.units) {
            EXPECT_FALSE(info_->GetUnitName(u).empty()) << "clan " << clan.index << " type " << u.type;
        }
    }
    EXPECT_TRUE(engine::log_lines().empty()) << LogText();
    EXPECT_EQ(info_->GetUnitName(info_->clan[1].units[1]), "Swordsman - Rus");
    EXPECT_EQ(info_->GetUnitName(info_->clan[4].units[60]), "Ivan");  // the first hero
    // Clan 0 holds the player's own unit, so the name comes from player_name set in SetUp and not
    // from a type table.
    EXPECT_EQ(info_->GetUnitName(info_->clan[0].units[0]), "Ratibor");
    ClassGlobalTypeUnit group;
    group.clan = 15;
    group.type = 0;
    group.SetCount(12);
    // Written after SetCount, so 9 stands whatever SetCount does to it. With a count of 12 the
    // name ends in "(9/12)".
    group.count_alive = 9;
    EXPECT_EQ(info_->GetUnitName(group), "Recruit - Robber(9/12)");
}

// Prices every object on sale in clan 1 twice, once as a fresh item and once worn.
TEST_F(NewCampaign, ShopPricesFollowWearAndStock) {
    for (const auto& shop : info_->clan[1].shop) {
        for (const auto& list : shop.type) {
            for (int index : list.obj) {
                const ClassObject& o = info_->objects[static_cast<std::size_t>(index)];
                ClassInventoryItem item;
                item.index = index;
                // A newly made item with factor 1.0 must cost exactly the catalogue price.
                EXPECT_EQ(info_->CalculateItemPrice(item, 1.0f), o.price) << index;
                item.condition = 40;
                item.health = 50;
                int worn = info_->CalculateItemPrice(item, 1.0f);
                // Wear lowers the price only if the object has a condition type or a health type;
                // with Нет for both, condition 40 and health 50 must leave it unchanged.
                bool changes = o.condition_type != EnumObjectConditionType::Нет ||
                               o.health_type != EnumObjectHealthType::Нет;
                EXPECT_TRUE(changes ? worn < o.price : worn == o.price) << index;
            }
        }
    }
    // At its normal stock every goods class sells at the base price, a quarter more when sold out.
    for (const auto& cls : info_->product_price) {
        EXPECT_EQ(info_->GetPricePercent(cls.price_count, cls.price_count), 0);
        EXPECT_EQ(info_->GetPricePercent(0, cls.price_count), 25);
    }
    EXPECT_TRUE(engine::log_lines().empty()) << LogText();
}

TEST_F(NewCampaign, ArmourRisesUpEveryLadder) {
    for (int c : info_->mod_type[0].main_clans) {
        const auto& units = info_->clan[static_cast<std::size_t>(c)].units;
        SCOPED_TRACE("clan " + std::to_string(c));
        // Guards the fixed positions 0 and 16 read below.
        ASSERT_GT(units.size(), 20u);
        int recruit = info_->CalculateArmor(units[0], false);
        int elite = info_->CalculateArmor(units[16], false);
        EXPECT_GT(recruit, 0);
        EXPECT_GT(elite, recruit);
        EXPECT_GT(info_->CalculateArmor(units[16], true), elite);  // the weapons count as well
        EXPECT_GT(info_->GetUnitArmorPrice(units[16]), info_->GetUnitArmorPrice(units[0]));
    }
    // A hero's worn items count by their condition.
    ClassGlobalUnit hero = info_->clan[4].units[60];
    int fresh = info_->CalculateArmor(hero, false);
    // The hero was copied by value, so spoiling his item does not touch the clan's record.
    hero.item[1].condition = 0;
    EXPECT_LT(info_->CalculateArmor(hero, false), fresh);
    EXPECT_TRUE(engine::log_lines().empty()) << LogText();
}

TEST_F(NewCampaign, ItemsDescribeThemselves) {
    // Starts at 1, so object 0 is not asked for a description.
    for (int i = 1; i < static_cast<int>(info_->objects.size()); ++i) {
        const ClassObject& o = info_->objects[static_cast<std::size_t>(i)];
        ClassInventoryItem item;
        item.index = i;
        std::string text = info_->GetObjectInfo(item);
        // The types that must have a description: 0 to 11, 15, 16 and 19. The comparison below
        // works both ways, so a text for any other type fails as well.
        bool described = (o.type >= 0 && o.type <= 11) || o.type == 15 || o.type == 16 || o.type == 19;
        EXPECT_EQ(!text.empty(), described) << "object " << i << ": " << text;
        std::string wear = info_->GetItemCondition(item);
        // A wear text appears exactly when the object has a condition type, even for a freshly
        // made item.
        EXPECT_EQ(!wear.empty(), o.condition_type != EnumObjectConditionType::Нет) << "object " << i;
    }
    EXPECT_TRUE(engine::log_lines().empty()) << LogText();
    ClassInventoryItem sword;
    // Taken from the kit of the swordsman type, slot 4, so the test does not depend on the sword's
    // number in the catalogue.
    sword.index = info_->clan[1].units[1].armor[4].value[0];
    EXPECT_NE(info_->GetObjectInfo(sword).find("One-handed"), std::string::npos);
    ClassInventoryItem helmet;
    helmet.index = 379;
    helmet.condition = 10;
    // The leading space belongs to the returned text, so it can follow an item name directly.
    EXPECT_EQ(info_->GetItemCondition(helmet), " (Punched)");
}

// War between clan 15 and each main clan is asked with the arguments in both orders, because a
// relation stored for one side only would pass a single check. Clan 26 must be at war with none of
// them.
TEST_F(NewCampaign, RelationsReadFromTheSetting) {
    for (int c : info_->mod_type[0].main_clans) {
        EXPECT_TRUE(info_->GetClanWar(15, c)) << c;
        EXPECT_TRUE(info_->GetClanWar(c, 15)) << c;
        EXPECT_FALSE(info_->GetClanWar(26, c)) << c;
    }
    EXPECT_TRUE(info_->GetClanWar(1, 18));
    EXPECT_TRUE(info_->GetClanUnion(24, 14));
    EXPECT_TRUE(engine::log_lines().empty()) << LogText();
}

// The start of a campaign in one nation with one background: level, health, kit,
// starting bags, fleet and bag limits from the catalogue.
TEST_F(NewCampaign, PlayerStartsWithTheKitOfHisBackground) {
    const int nation = 10;
    const int history = 3;  // blacksmith
    const auto& kit = info_->clan[nation].player_history[history];
    const auto& background = info_->start_history[history];
    // A reference into the campaign data, so the level, skills and items set below are what the
    // later calculations read.
    ClassGlobalUnit& player = info_->player_unit();
    player.level = info_->difficulties[static_cast<std::size_t>(info_->difficulty)].level + background.level;
    for (std::size_t j = 0; j < background.skill.size(); ++j) {
        player.skills.skill[j].score += background.skill[j];
    }
    // Has to follow the skill bonuses: health comes out as the score of skill 0 times its factor,
    // so calling it earlier would leave the background's bonus out.
    info_->SetHealthUnit(player);
    EXPECT_EQ(player.health, player.skills.skill[0].score * info_->skill_info.skill[0].factor);
    for (int slot = 0; slot < kEquipmentSlots; ++slot) {
        // Each slot takes the first object of its list, so every slot of this kit needs at least
        // one entry.
        player.SetItemIndex(slot, kit.armor[static_cast<std::size_t>(slot)].value[0]);
    }
    for (std::size_t bag = 0; bag < kit.inventory_main.size(); ++bag) {
        for (int object : kit.inventory_main[bag].value) {
            info_->AddInventoryOld(static_cast<int>(bag), object, 90, 90);
        }
    }
    info_->AddInventoryOld(3, kit.ship, -1, 100);
    // Runs after the ship was put into section 3, because the fleet checked below, ships[0] and
    // overall_speed, is worked out from it.
    info_->ColculateShips();
    info_->ColculateInventoryMax();

    EXPECT_GT(info_->CalculateArmor(player, false), 0);
    EXPECT_TRUE(info_->CheckObjectInInventory(137) && info_->CheckObjectInInventory(138));  // forging tools
    EXPECT_EQ(info_->clan[0].ships[0], 93);
    // The kit's ship is object 93, so the overall speed must equal the first info value of that
    // object.
    EXPECT_FLOAT_EQ(info_->overall_speed, info_->objects[93].info[0]);
    int level = player.level;
    // Levels count from 1 and the table from 0, so level 1 uses entry 0. Adding exactly the
    // threshold must raise the level by one and no further.
    info_->AddExperience(player, info_->skill_info.experience_max[static_cast<std::size_t>(level - 1)]);
    EXPECT_EQ(player.level, level + 1);
    EXPECT_TRUE(engine::log_lines().empty()) << LogText();
}

}  // namespace

namespace {

// Every nation the set-up lists has a starting kit for each background.
TEST_F(NewCampaign, EveryListedNationHasAKitForEachBackground) {
    const auto& clans = info_->current_mod.clans;
    ASSERT_GT(clans.size(), 1u) << "a nation to start in besides the player's state";
    // Position 0 is the player's own state and needs no kit, so the check begins at 1.
    for (std::size_t pos = 1; pos < clans.size(); ++pos) {
        const int c = clans[pos];
        // The range is checked with ASSERT first, because the number indexes the clan table just
        // below.
        ASSERT_GE(c, 0);
        ASSERT_LT(static_cast<std::size_t>(c), info_->clan.size());
        // More kits than backgrounds are allowed; fewer would leave a background that can be
        // chosen without its kit.
        EXPECT_GE(info_->clan[static_cast<std::size_t>(c)].player_history.size(), info_->start_history.size())
            << "clan " << c;
    }
    EXPECT_EQ(info_->start_history.size(), 9u);
}

// The set-up window on the catalogue: the choices of its pages, then PlayGame.
class CampaignSetUp : public NewCampaign {
protected:
    static constexpr int kNation = 10;
    static constexpr int kBlacksmith = 3;

    // Builds on the base set-up, which must run first because the handles below point to info_ and
    // lang_. Just the parts these tests need are made: the window manager, an inactive object in
    // the skills slot, and the menu with its four widgets.
    void SetUp() override {
        NewCampaign::SetUp();
        engine::GameObject& manager = engine_->create_object("GlobalWindows");
        windows_ = &manager.add_component<global_windows>();
        windows_->script_info = engine::handle_of(info_);
        // Sized to the full count, so each EnumGWN value is a valid position even though only the
        // skills slot is filled.
        windows_->window.resize(kGwnCount);
        skills_ = &engine_->create_object("SkillsStandIn");
        skills_->set_active(false);
        windows_->window[Gwn(EnumGWN::menu_skills)].window = skills_->handle();
        menu_object_ = &engine_->create_object("PlayerMenu");
        menu_ = &menu_object_->add_component<gwn_player_menu>();
        menu_->script_info = engine::handle_of(info_);
        menu_->script_windows = engine::handle_of(windows_);
        menu_->language = engine::handle_of(lang_);
        // Widgets are created under the menu object, so TearDown names only that object and not
        // each widget.
        const auto widget = [&](const char* name) -> engine::GameObject& {
            return engine_->create_object(name, menu_object_);
        };
        menu_->slider_difficulty = engine::handle_of(&widget("Slider").add_component<gui_slider>());
        menu_->lab_name = engine::handle_of(&widget("Name").add_component<gui_mobile_label>());
        menu_->lab_clan_name = engine::handle_of(&widget("State").add_component<gui_mobile_label>());
        menu_->list_clan = engine::handle_of(&widget("Nations").add_component<gui_list>());
        info_->global_unit.resize(1);  // the player's army as the map holds it before the world is made
    }
    // The menu and windows hold handles to the campaign data, so they are destroyed before the
    // base class destroys it.
    void TearDown() override {
        engine_->destroy(menu_object_);
        engine_->destroy(skills_);
        engine_->destroy(&windows_->object());
        NewCampaign::TearDown();
    }
    // The choices a player makes on the four pages.
    void Choose(int difficulty, int nation, int history) {
        // Comes first because it fills menu_->clan, which the nation lookup below searches.
        menu_->Activate();
        menu_->slider_difficulty->value = difficulty;
        info_->difficulty = difficulty;  // the difficulty page follows the slider
        menu_->lab_name->text = "Ratibor";
        menu_->lab_clan_name->text = "Ravenmark";
        // The list is selected by row, not by clan number, so the nation has to be turned into its
        // position in menu_->clan.
        const auto row = std::find(menu_->clan.begin(), menu_->clan.end(), nation);
        // A failure here returns from Choose only; the calling test goes on with whatever was set
        // so far.
        ASSERT_NE(row, menu_->clan.end());
        menu_->list_clan->select_num = static_cast<int>(row - menu_->clan.begin());
        menu_->history = history;
    }
    int Items(int section) { return static_cast<int>(info_->inventory[static_cast<std::size_t>(section)].item.size()); }

    global_windows* windows_ = nullptr;
    gwn_player_menu* menu_ = nullptr;
    engine::GameObject* menu_object_ = nullptr;
    engine::GameObject* skills_ = nullptr;
};

// The list must be one shorter than the setting's clans, must lack clans[0], and must show one
// name for each entry.
TEST_F(CampaignSetUp, TheNationsListLeavesOutThePlayersState) {
    menu_->Activate();
    const auto& clans = info_->current_mod.clans;
    ASSERT_EQ(menu_->clan.size(), clans.size() - 1);
    EXPECT_EQ(std::find(menu_->clan.begin(), menu_->clan.end(), clans[0]), menu_->clan.end());
    EXPECT_EQ(menu_->list_clan->names.size(), menu_->clan.size());
    EXPECT_FALSE(menu_->list_clan->names[0].empty());
}

TEST_F(CampaignSetUp, PlayGameOverTheDifficulties) {
    for (int d = 0; d <= 4; ++d) {
        SCOPED_TRACE("difficulty " + std::to_string(d));
        // PlayGame refuses to start a campaign twice, so every difficulty needs a fresh campaign.
        // The first pass also replaces the one the fixture has just made.
        TearDown();
        SetUp();
        // Only one random list, of one object: the attempts show as items.
        ClassClanPlayerHistory& kit = info_->clan[kNation].player_history[kBlacksmith];
        kit.inventory = {ClassInt{{5}}};
        kit.inventory_main = {};
        Choose(d, kNation, kBlacksmith);
        menu_->PlayGame();

        const ClassDifficulty& rules = info_->difficulties[static_cast<std::size_t>(d)];
        const ClassGlobalUnit& me = info_->player_unit();
        // Starting money falls by 5000 per step: 25000 at difficulty 0, 5000 at difficulty 4.
        EXPECT_EQ(info_->money, (5 - d) * 5000);
        EXPECT_EQ(me.skills.score, 2 * rules.level);
        EXPECT_EQ(me.level, rules.level + info_->start_history[kBlacksmith].level);
        // The number of attempts falls with the difficulty too: 25 at 0, 5 at 4.
        const int attempts = 5 * (5 - d);
        // The draws are random, so the count is only bounded. At difficulty 0 it must lie between
        // 8 and 25, at difficulty 4 between 1 and 5, since attempts / 3 rounds down.
        EXPECT_LE(Items(0), attempts);
        EXPECT_GE(Items(0), attempts / 3) << "two attempts in three succeed";
        engine::Settings& s = engine_->settings();
        EXPECT_EQ(s.get_string("0player_name"), "Ratibor");
        EXPECT_EQ(s.get_string("0clan_name"), "Ravenmark");
        EXPECT_EQ(s.get_int("0difficulty"), d);
        EXPECT_EQ(info_->save_info.player_nation, kNation);
        EXPECT_EQ(info_->save_info.player_history, kBlacksmith);
        EXPECT_EQ(info_->global_unit[0].friend_, kNation);
        EXPECT_TRUE(info_->world_loaded);
        EXPECT_EQ(windows_->window_num, Gwn(EnumGWN::menu_skills));
        EXPECT_TRUE(windows_->history.empty()) << "leaving the skills window returns to the map";
        const auto& head = me.body[0].value[0];
        EXPECT_EQ(me.body[4].value[0], me.body[5].value[0]) << "hair and beard share one colour";
        EXPECT_GE(head, 0);
    }
    // A second start is refused: no second world, no second starting money.
    const int money = info_->money;
    // Called on the campaign of the last pass, which is already loaded, so the money must stay as
    // it was.
    menu_->PlayGame();
    EXPECT_EQ(info_->money, money);
}

TEST_F(CampaignSetUp, TheSameSeedGivesTheSameKitAndAFullShipSectionRefusesTheShip) {
    // Plain copies of the results, so the first start can still be compared after its campaign has
    // been destroyed.
    struct Kit {
        std::vector<int> body, items;
        std::vector<int> inventory;
    };
    // Seeds right before the choices, so draws made while the fixture was built cannot shift the
    // result. The campaign must be fresh, because PlayGame does nothing on a loaded one.
    const auto start = [&](std::uint64_t seed) {
        engine_->random().seed(seed);
        Choose(1, kNation, kBlacksmith);
        menu_->PlayGame();
        Kit k;
        for (const ClassInt& b : info_->player_unit().body) {
            // An empty list is recorded as -1, so the positions of the two results stay aligned.
            k.body.push_back(b.value.empty() ? -1 : b.value[0]);
        }
        for (const ClassInventoryItem& i : info_->player_unit().item) {
            // Packs object and condition into one number: object 93 at condition 50 becomes 93050.
            // The two parts stay apart while the condition is from 0 to 999.
            k.items.push_back(i.index * 1000 + static_cast<int>(i.condition));
        }
        for (const ClassInventory& bag : info_->inventory) {
            for (const ClassInventoryItem& i : bag.item) {
                k.inventory.push_back(i.index * 1000 + static_cast<int>(i.condition));
            }
        }
        return k;
    };
    const Kit a = start(99);
    TearDown();
    SetUp();
    const Kit b = start(99);
    EXPECT_EQ(a.body, b.body);
    EXPECT_EQ(a.items, b.items);
    EXPECT_EQ(a.inventory, b.inventory);
    // Without this, two empty inventories would pass as equal.
    EXPECT_FALSE(a.inventory.empty());

    TearDown();
    SetUp();
    for (int i = 0; i < 9; ++i) {  // the ships' section holds nine
        info_->inventory[3].item.push_back(Functions::ReturnInvetoryItem(93, 50, 100));
    }
    // Cleared after the section is filled, so the message searched for below must come from the
    // start itself.
    engine::clear_log();
    Choose(1, kNation, kBlacksmith);
    menu_->PlayGame();
    // Still nine: the kit's ship was neither added nor put in place of another.
    EXPECT_EQ(Items(3), 9);
    bool said = false;
    for (const auto& line : engine::log_lines()) {
        said = said || line.find("section 3 is full") != std::string::npos;
    }
    EXPECT_TRUE(said) << LogText();
    EXPECT_TRUE(info_->world_loaded) << "the campaign starts all the same";
}

// Row 500 and background 40 are both past their tables. The start must still go through, with the
// first listed nation and the ship of a default-made ClassClanPlayerHistory, and must leave
// something in the log.
TEST_F(CampaignSetUp, BadChoicesFallBackToTheFirstNationAndTheDefaultKit) {
    menu_->Activate();
    menu_->list_clan->select_num = 500;
    menu_->history = 40;  // past the backgrounds
    engine::clear_log();
    menu_->PlayGame();
    EXPECT_EQ(info_->global_unit[0].friend_, menu_->clan[0]);
    EXPECT_EQ(info_->clan[0].ships[0], ClassClanPlayerHistory().ship);
    EXPECT_TRUE(info_->world_loaded);
    EXPECT_FALSE(engine::log_lines().empty());
}

// The difficulty records run from 0 to 4, so a stored 7 loads as 4, -2 as 0, and 2 is kept. The
// log is checked after the first case, where it must not be empty.
TEST_F(NewCampaign, AStoredDifficultyPastTheRecordsIsClampedOnLoad) {
    engine_->settings().set_int("0difficulty", 7);
    engine::clear_log();
    info_->LoadMain();
    EXPECT_EQ(info_->difficulty, 4);
    EXPECT_FALSE(engine::log_lines().empty());
    engine_->settings().set_int("0difficulty", -2);
    info_->LoadMain();
    EXPECT_EQ(info_->difficulty, 0);
    // Also leaves a value in range in the settings, which the later tests of the suite share.
    engine_->settings().set_int("0difficulty", 2);
    info_->LoadMain();
    EXPECT_EQ(info_->difficulty, 2);
}

}  // namespace
