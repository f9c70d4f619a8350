// The managers' item display: labels of an item or an empty slot, which bars show in
// which view, and the requirement label of the chosen unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/sc_info.h"
#include "data/sc_language.h"
#include "support/world.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_label.h"
#include "widgets/gui_new_button.h"
#include "widgets/sc_windows.h"

namespace {

// Wraps one list of texts as the sole language entry, so the tests read it with language = 0 and a
// text's place in the list is its index: in Table({"-", "Horse"}) "Horse" is text 1.
ClassLanguage Table(std::vector<std::string> texts) {
    ClassLanguage t;
    t.language.push_back(ClassString{std::move(texts)});
    return t;
}

}  // namespace

TEST(ScWindowsSetItem, BarsFollowTheViewAndTheEmptySlotShowsNotChosen) {
    struct Case {
        EnumGwnInventoryType view;
        int index;
        bool cond, health;
        std::string name, price;
    };
    // Condition shows in all three views, health in the inventory and booty but not in the shop.
    // The last case repeats the inventory view with index 0, so both bars vanish because of the
    // slot and not because of the view.
    const Case cases[] = {
        {EnumGwnInventoryType::shop, 1, true, false, "Horse", "40"},
        {EnumGwnInventoryType::inventory, 1, true, true, "Horse", "40"},
        {EnumGwnInventoryType::booty, 1, true, true, "Horse", "40"},
        {EnumGwnInventoryType::inventory, 0, false, false, "not chosen", "0"},
    };
    for (const Case& c : cases) {
        testing_support::World world;
        auto& lang = world->create_object("Language").add_component<sc_language>();
        lang.language = 0;
        lang.object_name = Table({"-", "Horse"});
        // Text 9 is the one expected as the name of an empty slot.
        lang.other = Table({"", "", "", "", "", "", "", "", "", "not chosen"});
        // 103 entries make index 102, the title expected on the condition bar, the last valid one.
        lang.gwn_other = Table(std::vector<std::string>(103, ""));
        lang.gwn_other.language[0].text[102] = "state";
        lang.object_health = Table({"", "life", "quantity"});
        auto& info = world->create_object("Info").add_component<sc_info>();
        // Index 0 is the empty slot, so the real item sits at 1, and its name_index of 1 leads to
        // "Horse".
        info.objects.assign(2, ClassObject{});
        info.objects[1].name_index = 1;
        info.objects[1].condition_type = EnumObjectConditionType::Костюм;
        info.objects[1].health_type = EnumObjectHealthType::Здоровье;
        auto& manager = world->create_object("Windows").add_component<sc_windows>();
        manager.language = engine::handle_of(&lang);
        manager.script_info = engine::handle_of(&info);
        manager.inventory_type = c.view;

        engine::GameObject& panel = world->create_object("Panel");
        auto& l_info = world->create_object("Info", &panel).add_component<gui_label>();
        auto& l_name = world->create_object("Name", &panel).add_component<gui_label>();
        auto& l_price = world->create_object("Price", &panel).add_component<gui_label>();
        auto& b_cond = world->create_object("Cond", &panel).add_component<gui_bar>();
        auto& b_health = world->create_object("Health", &panel).add_component<gui_bar>();
        // Old text in the label lets the empty-slot case prove that SetItem clears it, not merely
        // that nobody wrote to it.
        l_info.text = "stale";

        ClassInventoryItem item;
        item.index = c.index;
        item.condition = 70;
        item.health = 30;
        // The price stays 40 even for index 0, where the label must still read "0".
        item.price = 40;
        manager.SetItem(item, l_info, l_name, l_price, b_cond, b_health);
        // rfind from position 0 returns 0 when the text begins with the name, so SetItem may add
        // more words after it.
        EXPECT_EQ(l_name.text.rfind(c.name, 0), 0u) << l_name.text;
        EXPECT_EQ(l_price.text, c.price);
        if (c.index == 0) {
            EXPECT_EQ(l_info.text, "");
        }
        EXPECT_EQ(b_cond.enabled(), c.cond);
        EXPECT_EQ(b_health.enabled(), c.health);
        if (c.cond) {
            EXPECT_EQ(b_cond.text, "state");
            EXPECT_EQ(b_cond.count_1, 70);
        }
        if (c.health) {
            EXPECT_EQ(b_health.text, "life");
            EXPECT_EQ(b_health.count_1, 30);
        }
    }
}

TEST(ScWindowsCheckSkillPermission, LabelShowsTheRequirementInTheRulesColour) {
    testing_support::World world;
    auto& lang = world->create_object("Language").add_component<sc_language>();
    lang.language = 0;
    // The order matters: "Agility" is text 1, the same index as the base_skill entry that the
    // cases below change.
    lang.base_skills = Table({"Strength", "Agility"});
    lang.object_info = Table(std::vector<std::string>(15, ""));
    lang.object_info.language[0].text[14] = "Required";
    auto& info = world->create_object("Info").add_component<sc_info>();
    info.language = engine::handle_of(&lang);
    info.objects.assign(2, ClassObject{});
    info.objects[1].type = 5;  // a bow: agility
    // The fourth number is the required score, which appears as 12 at the end of the label.
    info.objects[1].info = {0, 0, 0, 12};
    info.difficulties.resize(1);
    // The rule is switched on in difficulty row 0, the row that info.difficulty selects.
    info.difficulties[0].item_permission = true;
    info.difficulty = 0;
    auto& manager = world->create_object("Windows").add_component<sc_windows>();
    manager.script_info = engine::handle_of(&info);
    auto& label = world->create_object("Requirement").add_component<gui_new_label>();

    struct Case {
        int agility;
        engine::Color color;
    };
    // The scores lie on both sides of the limit of 12: 11 is too low and gives red, while 12
    // itself is enough and gives green. The text stays the same in both cases.
    for (const Case c : {Case{11, engine::Color::red()}, Case{12, engine::Color::green()}}) {
        ClassGlobalUnit unit;
        unit.skills.base_skill[1].score = c.agility;
        ClassInventoryItem bow;
        bow.index = 1;
        // Both passes write to one label, so the second must replace the red left by the first.
        manager.CheckSkillPermission(bow, unit, label);
        EXPECT_EQ(label.text, "Required Agility - 12") << c.agility;
        EXPECT_EQ(label.text_params.gui_style.normal.text_color, c.color) << c.agility;
    }
}
