// Campaign rules: clan relations, the king's and warlord's titles with their map
// markers, the throne business and display names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/sc_global_unit.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "info_world.h"

namespace {

class Relations : public InfoWorld {
protected:
    std::vector<sc_global_unit*> armies;

    // Clan 0 holds map unit 0 (the player's army) and 1; clan 3 holds 2 to 5.
    Relations() {
        info.clan.resize(4);
        info.clan[0].unit = {0, 1};
        info.clan[3].unit = {2, 3, 4, 5};
        info.clan[3].building = {9};  // a clan with buildings shows its king's crown
        for (int i = 0; i < 6; ++i) {
            ClassGlobalMapUnit u;
            u.index = i;
            u.clan = i < 2 ? 0 : 3;
            info.global_unit.push_back(u);
            engine::GameObject& o = world->create_object("Army" + std::to_string(i));
            sc_global_unit& army = o.add_component<sc_global_unit>();
            army.index = i;
            army.king_ob = world->create_object("Crown", &o).handle();
            army.star_ob = world->create_object("Star", &o).handle();
            info.global_unit_transform.push_back(o.handle());
            armies.push_back(&army);
        }
    }

    int King(int i) const { return info.global_unit[static_cast<std::size_t>(i)].king; }
    bool Crown(int i) const { return armies[static_cast<std::size_t>(i)]->king_ob->active_self(); }
    bool Star(int i) const { return armies[static_cast<std::size_t>(i)]->star_ob->active_self(); }
};

TEST_F(Relations, SetKingPassesTitlesToTheFirstUntitledArmy) {
    info.SetKing(*armies[3], 1);  // clan 3 has no king yet: nobody else changes
    EXPECT_EQ(info.clan[3].king, 3);
    EXPECT_EQ((std::vector<int>{King(2), King(3), King(4), King(5)}), (std::vector<int>{0, 1, 0, 0}));
    EXPECT_TRUE(Crown(3));
    EXPECT_FALSE(Star(3));

    info.SetKing(*armies[4], 2);
    EXPECT_EQ(info.clan[3].warlord, 4);
    EXPECT_TRUE(Star(4));

    // The king steps down: map unit 2 is the first army without a title.
    info.SetKing(*armies[3], 0);
    EXPECT_EQ(info.clan[3].king, 2);
    EXPECT_EQ(King(2), 1);
    EXPECT_TRUE(Crown(2));
    EXPECT_FALSE(Crown(3));

    // A new king takes the crown from the old one; the warlord's title passes to
    // the first army without one, skipping the king who still holds his.
    info.SetKing(*armies[4], 1);
    EXPECT_EQ(info.clan[3].king, 4);
    EXPECT_EQ(King(2), 0);
    EXPECT_FALSE(Crown(2));
    EXPECT_EQ(info.clan[3].warlord, 3);
    EXPECT_TRUE(Star(3));
    EXPECT_TRUE(Crown(4));
    EXPECT_FALSE(Star(4));

    // With every other army titled there is no heir: the title falls vacant. The
    // player's army never inherits, even when listed.
    info.global_unit[2].king = 2;
    info.global_unit[5].king = 2;
    info.clan[3].unit.insert(info.clan[3].unit.begin(), 0);
    info.SetKing(*armies[4], 0);
    EXPECT_EQ(info.clan[3].king, -1);
    EXPECT_EQ(King(4), 0);

    // The player's clan never passes a title on.
    info.SetKing(*armies[1], 1);
    EXPECT_EQ(info.clan[0].king, 1);
    EXPECT_FALSE(Crown(1));  // clan 0 owns no buildings
    info.SetKing(*armies[1], 0);
    EXPECT_EQ(info.clan[0].king, -1);
    EXPECT_EQ(King(0), 0);
}

TEST_F(Relations, WarUnionThroneAndPlayerName) {
    info.current_mod.clan_respect.resize(2);
    info.current_mod.clan_respect[1].state = EnumClanRespectType::War;
    info.clan[0].respect_clan = {0, 0, 0, 1};
    info.clan[3].respect_clan = {1, 0, 0, 0};
    EXPECT_TRUE(info.GetClanWar(0, 3));
    EXPECT_TRUE(info.GetClanWar(3, 0));
    EXPECT_FALSE(info.GetClanUnion(3, 0));
    info.current_mod.clan_respect[1].state = EnumClanRespectType::Union;
    EXPECT_FALSE(info.GetClanWar(3, 0));
    EXPECT_TRUE(info.GetClanUnion(0, 3));
    info.current_mod.clan_respect[1].state = EnumClanRespectType::War;
    EXPECT_TRUE(
        info.GetClanWarGlobalUnits({engine::Handle<sc_global_unit>(), engine::handle_of(armies[2])}, 0));
    EXPECT_FALSE(info.GetClanWarGlobalUnits({engine::handle_of(armies[1])}, 0));

    info.throne = 5;
    info.lord_support = 2;
    info.global_unit[2].dialog = {1, 1, 1, 1, 1, 1};
    info.global_unit[3].dialog = {1, 1, 1, 1, 1};  // a short memory keeps what it has
    info.unit.resize(1);
    info.unit[0].dialog[4] = 1;
    info.ResetLordDialog();
    EXPECT_EQ(info.throne + info.lord_support, 0);
    EXPECT_EQ(info.global_unit[2].dialog, (std::vector<int>{1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(info.global_unit[3].dialog, (std::vector<int>{1, 1, 1, 1, 0}));
    EXPECT_EQ(info.unit[0].dialog[4], 0);

    info.save_index = 4;
    info.SetPlayerName("Ragna");
    EXPECT_EQ(info.player_name, "Ragna");
    EXPECT_EQ(info.player_global_unit().name_text, "Ragna");
    EXPECT_EQ(world->settings().get_string("4player_name"), "Ragna");
    EXPECT_FALSE(world->settings().has_key("0player_name"));
}

TEST_F(Relations, UnitNamesShowFitAndTotalCounts) {
    lang.unit_name.language = {ClassString{{"", "Ulf", "Hall of Ravens", "Scout"}}};
    lang.unit_type.language = {ClassString{{"Recruit", "Swordsman"}}};
    lang.unit_nation.language = {ClassString{{"", "Robber"}}};
    lang.clan_name.language = {ClassString{{"", "", "", "Norrland"}}};
    info.clan[3].nation = "Norse";
    info.clan[3].name_index = 3;
    info.clan[0].name = "Ravens";
    info.player_name = "Ragna";
    info.unit.resize(2);
    info.unit[1].name_index = 1;
    auto& units = info.clan[3].units;
    units.resize(4);
    units[0].soldier_type = EnumSoldierTypes::мечник;
    units[1].soldier_type = EnumSoldierTypes::мечник;
    units[1].nation = EnumUnitNation::грабитель;
    units[2].unit = 1;  // a named character
    units[3].soldier_type = EnumSoldierTypes::нет;
    units[3].name_index = 3;
    info.clan[0].units[0].player = true;

    struct Case {
        int clan, type, count, alive;
        bool lord;
        std::string plain, in_army;
    };
    const Case cases[] = {
        {3, 0, 1, 1, false, "Swordsman - Norse", "Swordsman - Norse"},
        {3, 0, 3, 3, false, "Swordsman - Norse(3)", "Swordsman - Norse(3)"},
        {3, 0, 3, 2, false, "Swordsman - Norse(2/3)", "Swordsman - Norse(2/3)"},
        {3, 0, 5, 0, false, "Swordsman - Norse(0/5)", "Swordsman - Norse(0/5)"},
        {3, 1, 2, 2, false, "Swordsman - Robber(2)", "Swordsman - Robber(2)"},
        {3, 3, 1, 1, false, "Scout", "Scout"},
        {3, 0, 1, 1, true, "Swordsman - Norse", "Hall of Ravens"},  // the army's commander
        {3, 2, 1, 0, true, "Ulf(0/1)", "Ulf(0/1)"},                 // a named commander keeps his name
        {0, 0, 1, 0, false, "Ragna", "Ragna"},                      // the player: no numbers
    };
    ClassGlobalMapUnit army;
    army.name_index = 2;
    for (const auto& c : cases) {
        ClassGlobalTypeUnit e;
        e.clan = c.clan;
        e.type = c.type;
        e.count = c.count;
        e.count_alive = c.alive;
        e.lord = c.lord;
        EXPECT_EQ(info.GetUnitName(e), c.plain);
        EXPECT_EQ(info.GetUnitName(e, army), c.in_army);
    }
    ClassGlobalTypeUnitSimple lost{3, 0, 4};
    EXPECT_EQ(info.GetUnitName(lost), "Swordsman - Norse(4)");
    lost.count = 1;
    EXPECT_EQ(info.GetUnitName(lost), "Swordsman - Norse");
    EXPECT_EQ(info.GetUnitName(units[2]), "Ulf");
    EXPECT_EQ(info.GetGlobalUnitName(army), "Hall of Ravens");
    EXPECT_EQ(info.GetClanName(0), "Ravens");
    EXPECT_EQ(info.GetClanName(3), "Norrland");
}

}  // namespace
