// Hires of the town dialogues: the player's army in the map units file or its older
// keys, the army in memory on the running map, and refusals that leave all as it was.
#include <gtest/gtest.h>

#include <string>

#include "campaign/sc_global_game.h"
#include "slot_world.h"

namespace {

// The player's army: the commander, four soldiers of clan 1's recruits stored without
// an alive count, and a group left beyond the count by a battle.
const char* const kUnits =
    "<root><cl_0><ut_0><u_0 cl=\"0\" ki=\"0\" co=\"2\" re=\"0\" sq=\"-1\" ga=\"1\" gw=\"0\" sl=\"-1\">"
    "<s_0 cl=\"0\" ty=\"0\" co=\"1\" al=\"1\" ex=\"0\" l=\"1\" /><s_1 cl=\"1\" ty=\"0\" co=\"4\" ex=\"3\" "
    "l=\"0\" />"
    "<s_2 cl=\"1\" ty=\"1\" co=\"9\" al=\"9\" ex=\"5\" l=\"0\" /><t_0>1</t_0></u_0></ut_0></cl_0></root>";

class Hires : public SlotWorld {
protected:
    Hires() {
        SetSaved();
        PutXml("SUNITS0.xml", kUnits);
        catalogue.campaign.clan[1].units[1].unit = 2;  // the swordsman is character 2's hero type
    }
    pugi::xml_node Army(const pugi::xml_document& doc) {
        return doc.child("root").child("cl_0").child("ut_0").child("u_0");
    }
    std::string Attributes(pugi::xml_node node) {
        std::string s;
        for (pugi::xml_attribute a : node.attributes()) {
            s += std::string(a.name()) + "=" + a.value() + " ";
        }
        return s;
    }
    std::string Content(const std::string& file) {
        return engine::read_file(world.data_dir / file).value_or("");
    }
};

TEST_F(Hires, AddSolderJoinsItsGroupOrStartsOneInTheFile) {
    sc_info& info = Start();
    ASSERT_TRUE(info.AddSolder(1, 0));
    ASSERT_TRUE(info.AddSolder(1, 1));
    ASSERT_TRUE(info.AddSolder(1, 1));
    const auto doc = Doc("SUNITS0.xml");
    const pugi::xml_node army = Army(*doc);
    EXPECT_STREQ(army.attribute("co").value(), "3");
    EXPECT_EQ(Attributes(army.child("s_1")), "cl=1 ty=0 co=5 al=5 ex=3 l=0 ");
    // The group left by the battle gives way to the new one, before the tower slots.
    EXPECT_EQ(Attributes(army.child("s_2")), "cl=1 ty=1 co=2 al=2 ex=0 l=0 ");
    EXPECT_EQ(army.child("s_2").next_sibling().name(), std::string("t_0"));
    EXPECT_FALSE(army.child("s_2").next_sibling("s_2"));
    EXPECT_EQ(info.GetSaveMaxSolders(), 8);
    EXPECT_TRUE(info.CheckHero(1, 1));
    // Off the map the army in memory is the catalogue's until the map reads the file.
    EXPECT_EQ(info.player_global_unit().unit.size(), 2u);
}

TEST_F(Hires, AddSolderInTheOlderKeys) {
    settings().set_int("0uc0_0_0", 0);
    settings().set_int("0ul0_0_0", 1);
    settings().set_int("0sc0_0_0_0", 1);
    settings().set_int("0sl0_0_0_0", 4);
    sc_info& info = Start([](sc_info& i) { i.load_old_type = true; });
    ASSERT_TRUE(info.AddSolder(1, 0));
    ASSERT_TRUE(info.AddSolder(1, 1));
    ASSERT_TRUE(info.AddSolder(1, 1));
    EXPECT_EQ(settings().get_int("0sl0_0_0_0"), 5);
    EXPECT_EQ(settings().get_int("0sal0_0_0_0"), 5);
    EXPECT_EQ(settings().get_int("0ul0_0_0"), 2);
    for (const auto& [key, value] : std::vector<std::pair<std::string, int>>{{"0sc0_0_0_1", 1},
                                                                             {"0st0_0_0_1", 1},
                                                                             {"0sl0_0_0_1", 2},
                                                                             {"0sal0_0_0_1", 2},
                                                                             {"0se0_0_0_1", 0}}) {
        EXPECT_EQ(settings().get_int(key, -1), value) << key;
    }
    EXPECT_EQ(Xml("SUNITS0.xml").find("co=\"3\""), std::string::npos);  // the file is left alone
}

TEST_F(Hires, AddHeroJoinsOnceAndPutsTheCharacterInTheSquad) {
    sc_info& info = Start();
    ASSERT_TRUE(info.AddHero(1, 1));
    const auto doc = Doc("SUNITS0.xml");
    EXPECT_EQ(Attributes(Army(*doc).child("s_2")), "cl=1 ty=1 co=1 al=1 ex=0 l=0 ");
    EXPECT_EQ(info.unit_info[2].status, EnumUnitStatus::Отряд);
    EXPECT_GE(info.unit_info[2].timer, 60);
    EXPECT_LT(info.unit_info[2].timer, 120);
    const auto characters = Doc("SCH0.xml");
    ASSERT_TRUE(characters);
    EXPECT_STREQ(characters->child("root").child("ui_2").attribute("st").value(), "2");

    const std::string units = Content("SUNITS0.xml");
    const std::string chars = Content("SCH0.xml");
    EXPECT_FALSE(info.AddHero(1, 1));
    EXPECT_EQ(Content("SUNITS0.xml"), units);
    EXPECT_EQ(Content("SCH0.xml"), chars);
}

TEST_F(Hires, AHireWithNoArmyToJoinIsRefusedAndChangesNothing) {
    struct Case {
        const char* what;
        std::function<void()> setup;
        int clan, type;
    };
    const Case cases[] = {
        {"slot without a saved campaign", [&] { settings().set_int("0save", 0); }, 1, 0},
        {"file without the player's army",
         [&] { PutXml("SUNITS0.xml", "<root><cl_0><ut_0 /></cl_0></root>"); }, 1, 0},
        {"empty file and no army in the keys", [&] { PutXml("SUNITS0.xml", ""); }, 1, 0},
        {"no such unit type", [] {}, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetSaved();
        PutXml("SUNITS0.xml", kUnits);
        c.setup();
        sc_info& info = Start();
        const std::string before = Content("SUNITS0.xml");
        EXPECT_FALSE(info.AddSolder(c.clan, c.type));
        EXPECT_FALSE(info.AddHero(c.clan, c.type));
        EXPECT_EQ(Content("SUNITS0.xml"), before);
        EXPECT_EQ(info.unit_info[2].status, EnumUnitStatus::Нет);
        EXPECT_FALSE(settings().has_key("0ul0_0_0"));
    }
}

TEST_F(Hires, OnTheRunningMapAHireAlsoJoinsTheArmyInMemoryThatTheNextSaveWrites) {
    world->create_object("GlobalGame").add_component<sc_global_game>();
    sc_info& info = Start();
    // The fixture's army: the commander and 12 recruits of clan 1, 9 of them fit.
    ASSERT_TRUE(info.AddSolder(1, 0));
    ASSERT_TRUE(info.AddHero(1, 1));
    const ClassGlobalMapUnit& army = info.player_global_unit();
    ASSERT_EQ(army.unit.size(), 3u);
    EXPECT_EQ(army.unit[1].count, 13);
    EXPECT_EQ(army.unit[1].count_alive, 10);
    EXPECT_EQ(army.unit[2].clan, 1);
    EXPECT_EQ(army.unit[2].type, 1);
    EXPECT_EQ(army.unit_count, 15);
    EXPECT_EQ(Army(*Doc("SUNITS0.xml")).attribute("co").as_int(), 3);

    // A campaign not saved yet has no army in the file: the one in memory takes the hire.
    settings().set_int("0save", 0);
    ASSERT_TRUE(info.AddSolder(1, 0));
    EXPECT_EQ(info.player_global_unit().unit[1].count, 14);
    EXPECT_FALSE(info.AddHero(1, 1));
}

}  // namespace
