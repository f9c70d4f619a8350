// The slot's main file and its older keys: round trip, lists that a load replaces,
// items without wear, the older level and indices the catalogue does not hold.
#include <gtest/gtest.h>

#include <string>

#include "engine/codec.h"
#include "slot_world.h"

namespace {

using MainFile = SlotWorld;

// Condition comes before health, and both are floats, so swapped arguments would compile
// unnoticed. Item(1, 80, 100) is object 1 at condition 80 and health 100.
ClassInventoryItem Item(int index, float condition, float health) {
    ClassInventoryItem i;
    i.index = index;
    i.condition = condition;
    i.health = health;
    return i;
}

ClassGlobalTypeUnit Prisoner(int clan, int type, int count) {
    ClassGlobalTypeUnit g;
    g.clan = clan;
    g.type = type;
    g.count = count;
    // A loaded prisoner group has no living count, so the expected one must hold 0 as well or the
    // compared states would differ.
    g.count_alive = 0;
    return g;
}

// Everything the main file keeps, as the component's record writer gives it.
engine::Json MainState(sc_info& info) {
    // The full record is written first and then narrowed to chosen names, so comparing two states
    // ignores fields that the main file does not keep.
    const engine::Json all = engine::write_record(info);
    engine::Json state;
    // A field missing from this list is never compared. A new value in the main file needs its
    // name here before the round trip can notice its loss.
    for (const char* name : {"money", "money_current", "dept", "fame", "respect", "throne", "lord_support",
                             "spirit", "spirit_count", "squad_stamina", "max_price_level", "save_info",
                             "book", "inventory", "inventory_not_sell_index", "flag"}) {
        state[name] = all[name];
    }
    // The player is read by fixed place, clan 0 and unit type 0. Level and skills are left out of
    // the comparison; the round trip also checks that no level is written to the main file.
    const engine::Json& player = all["clan"][0]["units"][0];
    for (const char* name : {"man", "body", "item", "armor"}) {
        state["player"][name] = player[name];
    }
    const engine::Json& army = all["clan"][0]["global_unit"][0]["global_unit"][0];
    state["army_flag"] = army["flag"];
    state["prisoner"] = army["prisoner"];
    state["ships"] = all["clan"][0]["ships"];
    return state;
}

TEST_F(MainFile, RoundTripKeepsThePlayersStateInTheFileAndInTheKeys) {
    for (bool keys : {false, true}) {
        SCOPED_TRACE(keys ? "keys" : "file");
        settings().delete_all();
        SetSaved();
        sc_info& info = Start([&](sc_info& i) { i.load_old_type = keys; });
        ClassSaveInfo& si = info.save_info;
        si.mail_trainers = si.advisor = true;
        si.trainers = 7;
        // Angle brackets, an ampersand and quotes have to be escaped in XML, so this text would
        // break or change if it were written raw.
        si.task_info = "Take <Dun> & \"hold\" it";
        si.task_type = 2;
        si.task_castle = 7;
        si.task_num = 1;
        si.player_nation = 3;
        si.kills = 40;
        si.deaths_crossbow = 2;
        si.camp_book = 1;
        // 12.7 is stored as 12, and 37.8 and 99.9 below as 37 and 99. Each fraction is above one
        // half, so rounding in place of cutting would fail the test.
        si.camp_forging = 12.7f;
        si.camp_forge_object = {1, 2};
        si.trade_factor = 88;
        info.AddMoney(25000);
        // A negative amount checks that the sign survives in both forms.
        info.dept = -300;
        info.fame = 40;
        info.spirit = 700;
        info.max_price_level = 3;
        info.book[1].readed = true;
        info.book[1].process = 37.8f;
        info.flag[1].buyed = true;
        info.player_unit().man = 1;
        info.player_unit().body[2].value[0] = 10;
        info.player_unit().SetItem(Item(1, 99.9f, 57), 0);
        // Two separate inventory lists are filled and those between them are left alone, so items
        // that land in the wrong list or in the wrong order show up.
        info.inventory[0].item = {Item(1, 80, 100), Item(2, 50, 90)};
        info.inventory[3].item = {Item(2, 100, 100)};
        info.inventory_not_sell_index = {1, 0, 0, 0, 0, 0};
        info.player_global_unit().prisoner = {Prisoner(1, 0, 5), Prisoner(1, 1, 2)};
        info.player_global_unit().flag = 2;
        info.player_clan().ships = {2};
        ASSERT_TRUE(info.SaveMain());

        if (!keys) {
            const auto doc = Doc("SM0.xml");
            ASSERT_TRUE(doc);
            const pugi::xml_node root = doc->child("root");
            EXPECT_STREQ(root.first_attribute().name(), "mail_trainers");
            // Money is kept as base64 text in the file and in the keys alike, so it is decoded
            // before the comparison.
            EXPECT_EQ(engine::base64_decode(root.attribute("money").value()), "25000");
            EXPECT_STREQ(root.attribute("camp_bp1").value(), "37");
            EXPECT_STREQ(root.attribute("camp_f").value(), "12");
            EXPECT_STREQ(root.child("unit_0").child_value("arm_c_0"), "99");
            EXPECT_FALSE(root.attribute("level"));
        } else {
            EXPECT_EQ(settings().get_int("0st_k"), 40);
            EXPECT_EQ(engine::base64_decode(settings().get_string("0money")), "25000");
        }

        // Fractions are kept as whole numbers.
        si.camp_forging = 12;
        info.book[1].process = 37;
        info.player_unit().GetItem(0).condition = 99;
        // Start has already loaded the slot when it returns, so no LoadMain call is needed. The
        // second instance has its own name and info stays usable for the comparison.
        sc_info& back = Start([&](sc_info& i) { i.load_old_type = keys; }, "Info2");
        EXPECT_EQ(back.money, 25000);
        EXPECT_EQ(back.save_info.task_info, "Take <Dun> & \"hold\" it");
        EXPECT_EQ(MainState(back), MainState(info));
    }
}

TEST_F(MainFile, ALoadReplacesTheItemsForgeQueueAndPrisonersTheSceneGives) {
    for (bool keys : {false, true}) {
        SCOPED_TRACE(keys ? "keys" : "file");
        settings().delete_all();
        SetSaved();
        // Each list starts with one entry. A load that appended would give three items in the
        // first inventory, the scene's one plus the two saved, instead of two.
        const auto scene = [&](sc_info& i) {
            i.load_old_type = keys;
            i.inventory[0].item = {Item(1, 100, 100)};
            i.save_info.camp_forge_object = {1};
            i.clan[0].global_unit[0].global_unit[0].prisoner = {Prisoner(1, 0, 3)};
            i.inventory_not_sell_index.assign(6, 0);
            i.clan[0].ships = {2};
        };
        sc_info& saved = Start(scene);
        saved.AddMoney(10);
        saved.inventory[0].item = {Item(2, 60, 100), Item(2, 70, 100)};
        saved.save_info.camp_forge_object = {2};
        saved.player_global_unit().prisoner = {Prisoner(1, 1, 4)};
        ASSERT_TRUE(saved.SaveMain());

        sc_info& info = Start(scene, "Info2");
        // The state after the first load is kept as a record, so the second LoadMain is compared
        // with a snapshot and not with the instance it changes.
        const engine::Json once = MainState(info);
        info.LoadMain();
        EXPECT_EQ(MainState(info), once);
        // Loading twice alike is not enough, since both loads could be wrong in the same way; this
        // ties the result to what was saved.
        EXPECT_EQ(MainState(info), MainState(saved));
    }
}

TEST_F(MainFile, AnItemWithoutHealthOrConditionIsAsNew) {
    SetSaved();
    // "co" 4 with items 0, 1 and 3 only: the missing item is skipped.
    PutXml("SM0.xml",
           "<root prc=\"0\"><inv_type_0 co=\"4\" nsi=\"0\"><inv_0 c=\"40\">1</inv_0><inv_1 h=\"30\">2</inv_1>"
           "<inv_3>1</inv_3></inv_type_0></root>");
    sc_info& file = Start();
    // The count of 4 says how many places to look at, not how many items result. Place 2 has no
    // element, so items 0, 1 and 3 close up into a list of three.
    ASSERT_EQ(file.inventory[0].item.size(), 3u);
    EXPECT_EQ(file.inventory[0].item[0].health, 100);
    EXPECT_EQ(file.inventory[0].item[0].condition, 40);
    EXPECT_EQ(file.inventory[0].item[1].condition, 100);
    EXPECT_EQ(file.inventory[0].item[2].condition, 100);

    // The keys: an index of 0 or none is no item; missing health and condition read 100.
    settings().set_int("0ic0", 4);
    // Of the four places counted, place 0 holds object 2, place 1 holds 0, place 2 has no key and
    // place 3 holds object 1, which leaves two items.
    settings().set_int("0i0_0", 2);
    settings().set_int("0ih0_0", 30);
    settings().set_int("0i0_1", 0);
    settings().set_int("0i0_3", 1);
    sc_info& keys = Start([](sc_info& i) { i.load_old_type = true; }, "Info2");
    ASSERT_EQ(keys.inventory[0].item.size(), 2u);
    EXPECT_EQ(keys.inventory[0].item[0].health, 30);
    EXPECT_EQ(keys.inventory[0].item[0].condition, 100);
    // This item comes from place 3 and moves up to position 1, because empty places leave no gap.
    EXPECT_EQ(keys.inventory[0].item[1].index, 1);
    EXPECT_EQ(keys.inventory[0].item[1].health, 100);
    EXPECT_EQ(keys.inventory[0].item[1].condition, 100);
}

TEST_F(MainFile, TheOlderLevelIsGrantedOnceInTheFileAndInTheKeys) {
    // The fixture's player has level 1 and 2 unspent points.
    SetSaved();
    PutXml("SM0.xml", "<root level=\"30\" prc=\"0\" />");
    sc_info& file = Start();
    // The stored 30 is granted as 15, while the 8 in the keys below is granted in full.
    EXPECT_EQ(file.player_unit().level, 15);
    // The points fit two for each granted level on top of the 2 already held: 2 + 2 * 15 = 32
    // here, and 2 + 2 * 8 = 18 for the keys.
    EXPECT_EQ(file.player_unit().skills.score, 32);
    // The load removes the level from the stored file itself. If it stayed there, the next
    // LoadMain would grant the points a second time.
    EXPECT_FALSE(Doc("SM0.xml")->child("root").attribute("level"));
    file.LoadMain();
    EXPECT_EQ(file.player_unit().skills.score, 32);

    settings().set_int("0level", 8);
    // A new instance begins again at level 1 with 2 points, so the file's grant does not add to
    // the one from the keys.
    sc_info& keys = Start([](sc_info& i) { i.load_old_type = true; }, "Info2");
    EXPECT_EQ(keys.player_unit().level, 8);
    EXPECT_EQ(keys.player_unit().skills.score, 18);
    EXPECT_FALSE(settings().has_key("0level"));
    keys.LoadMain();
    EXPECT_EQ(keys.player_unit().skills.score, 18);
}

TEST_F(MainFile, TheTrainerCountIsReadInRangeAndAnOlderSaveHasNone) {
    struct Case {
        const char* stored;  // nullptr: an older save without the count
        int kept;
        bool logged;
    };
    int made = 0;
    // The kept range is 0 to 10. The limit 10 passes silently, 14 becomes 10 and -3 becomes 0 with
    // a log line, and a missing count is 0 without one.
    for (const Case& c : {Case{nullptr, 0, false}, Case{"10", 10, false}, Case{"14", 10, true},
                          Case{"-3", 0, true}}) {
        for (bool keys : {false, true}) {
            SCOPED_TRACE(std::string(c.stored ? c.stored : "none") + (keys ? " keys" : " file"));
            settings().delete_all();
            // The log outlives an instance, so a message from an earlier case would make a silent
            // case look as if it had logged.
            engine::clear_log();
            SetSaved();
            std::string root = "<root prc=\"0\" ";
            if (c.stored && !keys) {
                root += std::string("trainers=\"") + c.stored + "\" ";
            }
            // The file is written in the keys pass too, but without the count, so there the value
            // can only come from the key.
            PutXml("SM0.xml", root + "/>");
            if (c.stored && keys) {
                settings().set_int("0trainers", std::stoi(c.stored));
            }
            sc_info& info = Start([&](sc_info& i) {
                i.load_old_type = keys;
                i.save_info.trainers = 5;  // the scene's count goes: the slot's is the one kept
            }, "Info" + std::to_string(++made));
            EXPECT_EQ(info.save_info.trainers, c.kept);
            EXPECT_EQ(engine::log_contains("trainers stored"), c.logged);
        }
    }
}

TEST_F(MainFile, IndicesTheCatalogueDoesNotHoldAreSkippedAndTheRestIsRead) {
    // Three objects (0 to 2), three banners, two body types, two clans of one and two unit types.
    SetSaved();
    // Each wrong index lies outside its own list: banner 3 of 0 to 2, unit type 2 of a clan with
    // two. Valid values stand among them, so stopping at the first bad one would lose those.
    PutXml("SM0.xml",
           "<root player_man=\"5\" flag=\"3\" icon_ship=\"9\" fame=\"12\" camp_foc=\"2\" camp_fo0=\"7\" "
           "camp_fo1=\"2\" prc=\"3\">"
           "<unit_0><arm_0>7</arm_0><arm_h_0>40</arm_h_0><arm_4>2</arm_4></unit_0>"
           "<inv_type_0 co=\"2\" nsi=\"0\"><inv_0>9</inv_0><inv_1>1</inv_1></inv_type_0>"
           "<pr_0 cl=\"9\" ty=\"0\" co=\"2\" /><pr_1 cl=\"1\" ty=\"2\" co=\"2\" /><pr_2 cl=\"1\" ty=\"1\" "
           "co=\"6\" />"
           "</root>");
    // The scene gives the man, ship and banner values other than zero. Finding them unchanged
    // shows that a bad index is skipped and not replaced by a default.
    sc_info& info = Start([](sc_info& i) {
        i.player_unit().man = 1;
        i.clan[0].ships = {1};
        i.clan[0].global_unit[0].global_unit[0].flag = 1;
    });
    EXPECT_EQ(info.fame, 12);
    EXPECT_EQ(info.player_unit().man, 1);
    EXPECT_EQ(info.player_global_unit().flag, 1);
    EXPECT_EQ(info.player_clan().ships, std::vector<int>{1});
    // The queue announces two entries, 7 and 2. The first is dropped and the second moves to the
    // front.
    EXPECT_EQ(info.save_info.camp_forge_object, std::vector<int>{2});
    EXPECT_EQ(info.player_unit().GetItem(0).index, 1);  // the catalogue's helmet stays as it was
    // The stored health of 40 belonged to the refused object 7, so it must not be applied to the
    // helmet that stays.
    EXPECT_EQ(info.player_unit().GetItem(0).health, 100);
    EXPECT_EQ(info.player_unit().GetItem(4).index, 2);
    ASSERT_EQ(info.inventory[0].item.size(), 1u);
    EXPECT_EQ(info.inventory[0].item[0].index, 1);
    // Clan 9 does not exist and clan 1 has no unit type 2, so only the third group, six of type 1,
    // is left.
    ASSERT_EQ(info.player_global_unit().prisoner.size(), 1u);
    EXPECT_EQ(info.player_global_unit().prisoner[0].type, 1);
    EXPECT_EQ(info.player_global_unit().prisoner[0].count_alive, 0);
    EXPECT_TRUE(engine::log_contains("\"icon_ship\" = 9 names no catalogue object"));
    EXPECT_TRUE(engine::log_contains("names unit type 0 of clan 9, which does not exist"));
}

TEST_F(MainFile, ANewCampaignTakesTheDefaultNamesAndTheSlotsDifficulty) {
    settings().set_string("0player_name", "Ratibor");
    settings().set_string("0clan_name", "Ravens");
    settings().set_int("0difficulty", 4);
    // The campaign is marked as not saved, so the names set above are passed over, and fame stays
    // 0 although the file says 99. The difficulty is still taken from its key.
    settings().set_int("0save", 0);
    PutXml("SM0.xml", "<root fame=\"99\" prc=\"0\" />");
    sc_info& info = Start();
    EXPECT_EQ(info.player_name, "Player");
    EXPECT_EQ(info.player_clan().name, "Player State");
    EXPECT_EQ(info.difficulty, 4);
    EXPECT_EQ(info.fame, 0);
    EXPECT_TRUE(info.save_info.mail_trainers);
    EXPECT_EQ(info.player_unit().body[2].value[0], 10);
    EXPECT_EQ(info.spirit, 900);
}

}  // namespace
