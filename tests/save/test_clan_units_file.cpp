// The slot's clan unit types file and its older keys.
#include <gtest/gtest.h>

#include "slot_world.h"

namespace {

using ClanUnitsFile = SlotWorld;

// The parts of clan 1's swordsman (type 1) that a campaign changes.
void Grow(ClassGlobalUnit& u) {
    // All four flags go on together because each part of a unit type is stored only when its own
    // flag is set. The scenes below raise the same flags on the loading side.
    u.save = u.save_skills = u.save_body = u.save_armor = true;
    u.level = 7;
    u.health = 140;
    u.skills.score = 3;
    u.skills.experience = 55;
    u.skills.base_skill[2].score = 6;
    u.skills.base_skill[2].score_skills = 1;
    u.skills.skill[4].score = 9;
    u.skills.skill[4].experience = 12;
    // Three entries match the list the scene assigns. Only the middle one is non-zero, so an entry
    // read into the wrong place would show.
    u.body.assign(3, ClassInt{{0}});
    u.body[1].value[0] = 4;
    ClassInventoryItem sword;
    sword.index = 2;
    // Storage cuts fractions instead of rounding them: 57.8 must come back as 57, where rounding
    // would give 58.
    sword.health = 57.8f;
    sword.condition = 99.2f;
    u.SetItem(sword, 4);
}

TEST_F(ClanUnitsFile, RoundTripKeepsWhatTheSavedUnitTypesGainedInTheFileAndInTheKeys) {
    for (bool keys : {false, true}) {
        SCOPED_TRACE(keys ? "keys" : "file");
        // Clearing the settings keeps the first pass's keys from answering for the second.
        // SetSaved follows the clearing, because the mark of a saved campaign is read from the
        // settings too.
        settings().delete_all();
        SetSaved();
        // Both the saving and the loading instance start from this scene, so flags and list
        // lengths agree and a later difference can only come from the stored data.
        const auto scene = [&](sc_info& i) {
            i.load_old_type = keys;
            i.clan[1].units[1].save = i.clan[1].units[1].save_skills = true;
            i.clan[1].units[1].save_body = i.clan[1].units[1].save_armor = true;
            i.clan[1].units[1].body.assign(3, ClassInt{{0}});
            i.clan[1].units[1].armor.assign(7, ClassInt{{0}});
        };
        sc_info& info = Start(scene);
        Grow(info.clan[1].units[1]);
        info.clan[1].units[0].level = 5;  // not saved: comes back from the catalogue
        ASSERT_TRUE(info.SaveClanUnits());
        if (!keys) {
            const pugi::xml_node u = Doc("SCU0.xml")->child("root").child("cl_1").child("u_1");
            EXPECT_STREQ(u.first_attribute().name(), "l");
            EXPECT_STREQ(u.attribute("a_h_4").value(), "57");
            EXPECT_STREQ(u.attribute("a_c_4").value(), "99");
            // Type 0 has no save flag, so it gets no element at all, although its level was
            // changed.
            EXPECT_FALSE(Doc("SCU0.xml")->child("root").child("cl_1").child("u_0"));
        } else {
            EXPECT_EQ(settings().get_int("0scu"), 1);
            EXPECT_EQ(settings().get_int("0c1u1bsk2"), 6);
        }

        sc_info& back = Start(scene, "Info2");
        back.LoadClanUnits();
        // The saved instance becomes the expected record: its item is cut to 57 and 99, as storage
        // does, before the whole records are compared.
        ClassGlobalUnit& grown = info.clan[1].units[1];
        grown.item[4].health = 57;
        grown.item[4].condition = 99;
        EXPECT_EQ(back.clan[1].units[1].health_restore, 140);  // health, as stored
        grown.health_restore = 140;
        EXPECT_EQ(engine::write_record(back.clan[1].units[1]), engine::write_record(grown));
        EXPECT_EQ(back.clan[1].units[0].level, 0);
    }
}

TEST_F(ClanUnitsFile, ATypeWhoseEquipmentAnOlderSaveNeverHeldKeepsItsCatalogueKit) {
    for (bool keys : {false, true}) {
        SCOPED_TRACE(keys ? "keys" : "file");
        settings().delete_all();
        SetSaved();
        if (keys) {
            settings().set_int("0scu", 1);
        } else {
            // The element for the unit type is there but has no attributes, so the load finds the
            // type and no equipment for it.
            PutXml("SCU0.xml", "<root><cl_1><u_1 /></cl_1></root>");
        }
        const auto scene = [&](sc_info& i) {
            i.load_old_type = keys;
            i.clan[1].units[1].save = i.clan[1].units[1].save_armor = true;
            // The scene sets object 2 in slot 4 on each start. Reading 1 at the end therefore
            // proves that the stored choice overrides the scene's kit.
            i.clan[1].units[1].SetItemIndex(4, 2);
        };
        sc_info& info = Start(scene, keys ? "Keys" : "File");
        info.LoadClanUnits();
        EXPECT_EQ(info.clan[1].units[1].item[4].index, 2);
        EXPECT_EQ(info.clan[1].units[1].armor[4].value[0], 2);

        // What the player chose instead is kept from then on.
        info.clan[1].units[1].SetItemIndex(4, 1);
        ASSERT_TRUE(info.SaveClanUnits());
        sc_info& back = Start(scene, keys ? "Keys2" : "File2");
        back.LoadClanUnits();
        EXPECT_EQ(back.clan[1].units[1].item[4].index, 1);
    }
}

TEST_F(ClanUnitsFile, AnObjectPastTheCatalogueLeavesItsSlotAndTheRestIsRead) {
    SetSaved();
    std::string slots;
    for (int b = 0; b < 7; ++b) {
        const std::string n = std::to_string(b);
        // Slot 0 becomes a_0="9" a_h_0="20" a_c_0="30". The other six hold index 0 with the same
        // health and condition.
        slots += " a_" + n + "=\"" + (b == 0 ? "9" : "0") + "\" a_h_" + n + "=\"20\" a_c_" + n + "=\"30\"";
    }
    PutXml("SCU0.xml", "<root><cl_0><u_0 l=\"6\" h=\"80\" sc=\"1\" ex=\"0\"" + slots + " /></cl_0></root>");
    sc_info& info = Start([](sc_info& i) { i.clan[0].units[0].save = i.clan[0].units[0].save_armor = true; });
    info.LoadClanUnits();
    const ClassGlobalUnit& player = info.player_unit();
    EXPECT_EQ(player.level, 1);  // the skills are not saved for this unit type
    EXPECT_EQ(player.GetItem(0).index, 1);
    // The refused index takes its whole slot with it: condition stays 50 and the stored 30 is not
    // applied. Slot 4 has the acceptable index 0 and does take the 30.
    EXPECT_EQ(player.GetItem(0).condition, 50);
    EXPECT_EQ(player.GetItem(4).index, 0);
    EXPECT_EQ(player.GetItem(4).condition, 30);
    EXPECT_TRUE(engine::log_contains("a_0 = 9 names no catalogue object"));
}

}  // namespace
