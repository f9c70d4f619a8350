// The slot's characters file and its older keys, and what a load does after them.
#include <gtest/gtest.h>

#include "slot_world.h"

namespace {

using CharactersFile = SlotWorld;

TEST_F(CharactersFile, RoundTripKeepsWhereTheCharactersAreAndWhatTheyRemember) {
    for (bool keys : {false, true}) {
        SCOPED_TRACE(keys ? "keys" : "file");
        // Drops the keys of the pass before, including the "0save" flag, which SetSaved then sets
        // again.
        settings().delete_all();
        SetSaved();
        sc_info& info = Start([&](sc_info& i) { i.load_old_type = keys; });
        // The catalogue gives character 2 building 12, so finding 31 after the load proves it was
        // read back.
        info.unit_info[2].status = EnumUnitStatus::Отряд;
        info.unit_info[2].building = 31;
        info.unit_info[2].timer = 77;
        info.unit_info[3].status = EnumUnitStatus::Ушел;
        info.unit[1].dialog[4] = 1;
        info.unit[3].dialog[9] = 2;
        ASSERT_TRUE(info.SaveCharacters());
        EXPECT_EQ(keys, settings().has_key("0sch"));

        // A second component started from the catalogue alone, so it holds none of the changes
        // until LoadCharacters runs.
        sc_info& back = Start([&](sc_info& i) { i.load_old_type = keys; }, "Info2");
        back.LoadCharacters();
        EXPECT_EQ(engine::write_record(back)["unit_info"], engine::write_record(info)["unit_info"]);
        for (int i = 1; i < 4; ++i) {
            EXPECT_EQ(back.unit[i].dialog, info.unit[i].dialog) << i;
        }
    }
}

TEST_F(CharactersFile, MissingEntriesStayHomelessOnesGetATownAndNamesComeFromTheLanguage) {
    SetSaved();
    settings().set_string("0player_name", "Ratibor");
    // Character 1 is stored with building 0, character 2 with a real one, and character 3 has no
    // element.
    PutXml("SCH0.xml",
           "<root><ui_1 st=\"1\" bld=\"0\" t=\"5\" /><ui_2 st=\"2\" bld=\"44\" t=\"6\" /></root>");
    lang.unit_name.language.resize(1);
    lang.unit_name.language[0].text = {"", "", "Mirko", "Dobrava"};
    // Runs before the component starts, so these are scene values that the load replaces or keeps.
    sc_info& info = Start([](sc_info& i) {
        i.unit_info[1].building_clan = 1;
        i.clan[1].native_unit[1].value = {7, 8};
        i.unit_info[3].timer = 90;
        for (int u = 0; u < 4; ++u) {
            i.unit[u].name_index = u;
            i.unit[u].name_text = "old " + std::to_string(u);
        }
    });
    info.LoadCharacters();
    EXPECT_EQ(info.unit_info[1].status, EnumUnitStatus::Таверна);
    // Building 0 means homeless, so a town is picked from the list of clan 1, his building_clan;
    // either entry is right.
    EXPECT_TRUE(info.unit_info[1].building == 7 || info.unit_info[1].building == 8);
    EXPECT_EQ(info.unit_info[2].building, 44);
    EXPECT_EQ(info.unit_info[3].timer, 90);  // no element: as the scene gave it
    // The fixture gives character i building 10 + i, hence 13.
    EXPECT_EQ(info.unit_info[3].building, 13);
    EXPECT_EQ(info.unit[1].name_text, "Ratibor");  // the player keeps the typed name
    // Text 2 of the language, chosen by name_index, replaces "old 2".
    EXPECT_EQ(info.unit[2].name_text, "Mirko");
    EXPECT_EQ(info.unit[3].name_text, "Dobrava");
}

}  // namespace
