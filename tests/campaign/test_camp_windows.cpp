// The camp menu: making camp, and the skill, item and ground checks of the four
// camp activities with their refusals; the generic button menu.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "campaign/sc_global_build.h"
#include "campaign/sc_global_move.h"
#include "campaign/windows/fgwn_camp_reading.h"
#include "campaign/windows/fgwn_siege.h"
#include "campaign/windows/gwn_camp.h"
#include "engine/log.h"
#include "shop_world.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"

namespace {

// Presses the buttons of the camp menu and of a generic button menu, then runs the reading and
// siege windows, each in a fixture built on ShopWorld. The camp tests set skills, bags, worn items
// and ground, press a button and read which background window opened or which notice came up.
// Reading and siege run by frames: both close when the army's camp flag drops, so their fixtures
// set it before opening. Reading progress is kept with the books and siege progress with the town,
// not in the windows.
constexpr int kBow = 20, kCrossbow = 21, kLongBow = 22, kBook = 30;  // catalogue objects of the fixture
constexpr int kThings = static_cast<int>(EnumInventoryType::Вещи);
constexpr int kOther = static_cast<int>(EnumInventoryType::Другое);

}  // namespace

class CampWorld : public ShopWorld {
protected:
    gwn_camp* menu = nullptr;
    sc_global_move* move = nullptr;

    CampWorld() {
        OpenMarket(200, 1);
        // One weapon type with three kinds; the table below accepts kinds 7 and 8 for hunting and
        // refuses 9.
        info.objects[kBow].type = info.objects[kCrossbow].type = info.objects[kLongBow].type = 5;
        info.objects[kBow].type2 = 7;
        info.objects[kCrossbow].type2 = 8;
        info.objects[kLongBow].type2 = 9;
        info.objects[kBook].type = 19;
        info.objects[gwn_camp::kFishingRod].type = 17;
        PutTexts(lang.menu_button, {{2, "Back"}});
        PutTexts(lang.gwn_other, {{74, "Set up camp"}, {78, "Camp"}, {82, "Rest here"}});
        // The star is replaced by the skill's name and the ampersand by the score required, as in
        // "Not enough skill Intelligence. It should be 3."
        PutTexts(lang.gwn_help_simple, {{15, "Not enough skill *. It should be &."}, {16, "On land."},
                                        {17, "On water."}, {18, "One of: "}, {19, "These: "}, {20, "No books."}});
        PutTexts(lang.skills, {{11, "Hunting/Fishing"}, {24, "Blacksmithing"}});
        PutTexts(lang.base_skills, {{2, "Intelligence"}});
        // The refusal for hunting names entries 7 and 51, not the fixture's weapons 20 to 22, so
        // these two names must be present for its text.
        PutTexts(lang.object_name, {{7, "Bow"}, {51, "Crossbow"}, {90, "Fishing rod"}, {91, "Anvil"},
                                    {92, "Instruments"}});
        move = &player->object().add_component<sc_global_move>();
        menu = &TableWindow<gwn_camp>(world, windows, EnumGWN::menu_camp, "Camp");
        // Each pair joins a handle field of the menu to the name of the child button that is put
        // into it, so a new button needs only a pair here.
        for (auto [field, name] : {std::pair{&menu->button_back, "Back"}, {&menu->button_camp, "Camp"},
                                   {&menu->button_hunting, "Hunting"}, {&menu->button_fishing, "Fishing"},
                                   {&menu->button_forging, "Forging"}, {&menu->button_reading, "Reading"}}) {
            *field = ChildWidget<gui_button2>(world, *menu, name);
        }
        menu->lab_name = ChildWidget<gui_label>(world, *menu, "Title");
        menu->lab_info = ChildWidget<gui_label>(world, *menu, "Info");
    }
    // Hunting and forging are ordinary skills, while intelligence sits in the separate base_skill
    // list.
    void Skills(int hunting, int forging, int intelligence) {
        ClassSkills& s = info.player_unit().skills;
        s.skill[static_cast<std::size_t>(EnumSkill::ОхотаРыбалка)].score = hunting;
        s.skill[static_cast<std::size_t>(EnumSkill::Ковка)].score = forging;
        s.base_skill[static_cast<std::size_t>(EnumBaseSkill::Интелект)].score = intelligence;
    }
    void Carry(int bag, int object) {
        ClassInventoryItem item;
        item.index = object;
        Bag(bag).push_back(item);
    }
    void Open() {
        // The menu is closed and the notice cleared before it opens again, so a table row starts
        // without the refusal of the row before.
        windows.ActivateWindow(false, 0, true);
        windows.HelpClose();
        windows.ActivateWindow(true, Gwn(EnumGWN::menu_camp), true);
        // Not camping and on the move, so a press that makes camp shows in both flags.
        move->camp = false;
        move->move = true;
        world.step();
    }
};

TEST_F(CampWorld, CaptionsComeFromTheTextTables) {
    Open();
    EXPECT_EQ(menu->button_back->text, "Back");
    EXPECT_EQ(menu->button_camp->text, "Set up camp");
    EXPECT_EQ(menu->lab_name->text, "Camp");
    EXPECT_EQ(menu->lab_info->text, "Rest here");
}

TEST_F(CampWorld, SettingUpCampStopsTheArmyAndClosesTheWindows) {
    Open();
    Press(menu->button_camp.get());
    EXPECT_TRUE(move->camp);
    EXPECT_FALSE(move->move);
    EXPECT_FALSE(menu->object().active_self());
    EXPECT_EQ(windows.current_window_fon, EnumGWindowFon::none);
}

TEST_F(CampWorld, EachActivityChecksSkillItemsAndGroundInTurn) {
    struct Case {
        const char* name;
        // A pointer to member lets a row name its button; the press below applies it to the menu.
        engine::Handle<gui_button2> gwn_camp::*button;
        int hunting, forging, intelligence;
        std::vector<std::pair<int, int>> bags;  // (bag, object)
        int worn;                               // object in the first equipment slot, -1 none
        bool water;
        // Also decides the other expectations: a value other than none means camp made, army
        // halted, menu hidden and no notice.
        EnumGWindowFon opens;  // none: refused
        std::string notice;
    };
    using F = EnumGWindowFon;
    // Each refused row fails one condition only, so its notice points at that condition. The rows
    // also fix where items count: a hunting weapon in either of two bags but not when worn, a rod
    // when worn too, the forging tools split between bag and equipment, and a book in the kOther
    // bag but not in kThings.
    const Case cases[] = {
        {"hunting at 10", &gwn_camp::button_hunting, 10, 0, 0, {{kThings, kBow}}, -1, false, F::camp_hunting, ""},
        {"hunting at 9", &gwn_camp::button_hunting, 9, 0, 0, {{kThings, kBow}}, -1, false, F::none,
         "Not enough skill Hunting/Fishing. It should be 10."},
        {"crossbow", &gwn_camp::button_hunting, 10, 0, 0, {{kOther, kCrossbow}}, -1, false, F::camp_hunting, ""},
        {"bow of another kind", &gwn_camp::button_hunting, 10, 0, 0, {{kThings, kLongBow}}, -1, false, F::none,
         "One of: Bow, Crossbow"},
        {"bow only worn", &gwn_camp::button_hunting, 10, 0, 0, {}, kBow, false, F::none, "One of: Bow, Crossbow"},
        {"hunting on water", &gwn_camp::button_hunting, 10, 0, 0, {{kThings, kBow}}, -1, true, F::none,
         "On land."},
        {"fishing on water", &gwn_camp::button_fishing, 10, 0, 0, {{kOther, gwn_camp::kFishingRod}}, -1, true,
         F::camp_fishing, ""},
        {"fishing rod worn", &gwn_camp::button_fishing, 10, 0, 0, {}, gwn_camp::kFishingRod, true, F::camp_fishing,
         ""},
        {"fishing at 9", &gwn_camp::button_fishing, 9, 0, 0, {{kOther, gwn_camp::kFishingRod}}, -1, true, F::none,
         "Not enough skill Hunting/Fishing. It should be 10."},
        {"fishing without a rod", &gwn_camp::button_fishing, 10, 0, 0, {}, -1, true, F::none, "These: Fishing rod"},
        {"fishing on land", &gwn_camp::button_fishing, 10, 0, 0, {{kOther, gwn_camp::kFishingRod}}, -1, false,
         F::none, "On water."},
        {"forging", &gwn_camp::button_forging, 0, 10, 0, {{kOther, gwn_camp::kAnvil}}, gwn_camp::kInstruments, true,
         F::camp_forging, ""},
        {"forging at 9", &gwn_camp::button_forging, 0, 9, 0,
         {{kOther, gwn_camp::kAnvil}, {kOther, gwn_camp::kInstruments}}, -1, false, F::none,
         "Not enough skill Blacksmithing. It should be 10."},
        {"anvil alone", &gwn_camp::button_forging, 0, 10, 0, {{kOther, gwn_camp::kAnvil}}, -1, false, F::none,
         "These: Anvil, Instruments"},
        {"reading", &gwn_camp::button_reading, 0, 0, 3, {{kOther, kBook}}, -1, true, F::camp_reading, ""},
        {"reading at 2", &gwn_camp::button_reading, 0, 0, 2, {{kOther, kBook}}, -1, false, F::none,
         "Not enough skill Intelligence. It should be 3."},
        {"book in the wrong bag", &gwn_camp::button_reading, 0, 0, 3, {{kThings, kBook}}, -1, false, F::none,
         "No books."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (ClassInventory& bag : info.inventory) {
            bag.item.clear();
        }
        for (auto [bag, object] : c.bags) {
            Carry(bag, object);
        }
        info.player_unit().armor[0].value = {c.worn};
        Skills(c.hunting, c.forging, c.intelligence);
        // A row that was accepted leaves its activity open, which a refused row after it would
        // read as its own result.
        windows.current_window_fon = F::none;
        Open();
        move->icon_index = c.water ? EnumGlobalMove::Water : EnumGlobalMove::Ground;
        Press((menu->*c.button).get());
        EXPECT_EQ(windows.current_window_fon, c.opens);
        EXPECT_EQ(move->camp, c.opens != F::none);
        EXPECT_EQ(move->move, c.opens == F::none);
        EXPECT_EQ(menu->object().active_self(), c.opens == F::none);
        // The two ground notices are plain table entries and are checked by index; the others are
        // compared by their finished text.
        if (c.notice == "On land." || c.notice == "On water.") {
            EXPECT_EQ(windows.help_simple_index, c.notice == "On land." ? 16 : 17);
        } else {
            EXPECT_EQ(windows.help_simple_text, c.notice);
        }
        EXPECT_EQ(windows.help, c.opens == F::none);
    }
}

// ---- the generic button menu ---------------------------------------------------------------

class OpenWindowWorld : public ShopWorld {
protected:
    gwn_open_window* menu = nullptr;

    OpenWindowWorld() {
        OpenMarket(10, 1);
        PutTexts(lang.gwn_open_windows[1], {{0, "Level"}, {1, "Info"}, {2, "Flags"}, {3, "Squad"}});
        PutTexts(lang.gwn_other, {{78, "Camp"}});
        PutTexts(lang.menu_button, {{2, "Back"}});
        menu = &TableWindow<gwn_open_window>(world, windows, EnumGWN::player_menu, "Menu");
        menu->index = 1;
        for (int i = 0; i < 4; ++i) {
            menu->button.push_back(ChildWidget<gui_button2>(world, *menu, "Button" + std::to_string(i)));
        }
        menu->button_back = ChildWidget<gui_button2>(world, *menu, "Back");
        // The label is given its text source, table and entry, instead of a text; opening the
        // window fills it.
        ClassGuiLabel entry;
        entry.label = ChildWidget<gui_label>(world, *menu, "Title");
        entry.language_type = EnumLanguageType::gwn_other;
        entry.language_index = 78;
        menu->label = {entry};
        // Fewer targets than buttons: button 3 has no entry, and the entry of button 2 lies past
        // the window table.
        menu->window = {Gwn(EnumGWN::menu_skills), Gwn(EnumGWN::info), kGwnCount + 5};
        // Step 0 does nothing and step 1 selects the player's army. These lists may be shorter
        // than the button list: button 1 has no section entry below and leaves the section as it
        // was.
        menu->function = {0, 1};
        menu->inventory_type = {3};
        info.global_unit[0].index = 0;
        // A value that step 1 has to overwrite with 0, and that button 0 must leave alone.
        windows.global_unit = 7;
        windows.ActivateWindow(true, Gwn(EnumGWN::player_menu), true);
        world.step();
    }
};

TEST_F(OpenWindowWorld, OpeningLocalisesTheLabelsAndTheButtonsTakeTheirTable) {
    EXPECT_EQ(menu->label[0].label->text, "Camp");
    EXPECT_EQ(menu->button[3]->text, "Squad");
    EXPECT_EQ(menu->button_back->text, "Back");
}

TEST_F(OpenWindowWorld, AButtonRunsItsStepThenOpensItsWindow) {
    Press(menu->button[0].get());  // no step, an inventory section
    EXPECT_EQ(windows.window_num, Gwn(EnumGWN::menu_skills));
    // Button 0 has the one section entry, so opening also selects section 3 and sets shop_sale.
    EXPECT_EQ(windows.inventory_index, 3);
    EXPECT_TRUE(windows.shop_sale);
    EXPECT_EQ(windows.global_unit, 7);

    windows.Back();  // opened with history
    world.step();
    EXPECT_EQ(windows.window_num, Gwn(EnumGWN::player_menu));
    // Back to 0 so the check below can tell that button 1, which has no section entry, does not
    // write one.
    windows.inventory_index = 0;
    Press(menu->button[1].get());  // shows the player's army first, keeps the section
    EXPECT_EQ(windows.window_num, Gwn(EnumGWN::info));
    EXPECT_EQ(windows.global_unit, 0);
    EXPECT_EQ(windows.inventory_index, 0);
}

TEST_F(OpenWindowWorld, AButtonWithoutAWindowOrPastTheTableDoesNothing) {
    const int openings = WindowOpenings(windows);
    Press(menu->button[3].get());  // no window entry
    Press(menu->button[2].get());  // a number outside the table
    EXPECT_EQ(windows.window_num, Gwn(EnumGWN::player_menu));
    // The counter would catch a window opened again even where window_num stays the same.
    EXPECT_EQ(WindowOpenings(windows), openings);
    EXPECT_TRUE(menu->object().active_self());
}

// ---- reading -------------------------------------------------------------------------------

class ReadingWorld : public ShopWorld {
protected:
    static constexpr int kFirst = 0, kSecond = 1, kStray = 2;  // books of the fixture's catalogue objects
    fgwn_camp_reading* reading = nullptr;
    sc_global_move* move = nullptr;

    ReadingWorld() {
        OpenMarket(50, 1);
        PutTexts(lang.gwn_info, {{27, "The book is read"}});
        // Two books exist, so the stray object's type2 of 7 lies outside this list.
        info.book.resize(2);
        for (int k = 0; k < 3; ++k) {  // objects 40.. are books 0, 1 and one the catalogue lacks
            ClassObject& o = info.objects[static_cast<std::size_t>(40 + k)];
            o.type = static_cast<int>(EnumObjectType::Книги);
            // type2 is the book's number, by which an item finds its entry in info.book.
            o.type2 = k == kStray ? 7 : k;
            o.info = {10};
        }
        move = &player->object().add_component<sc_global_move>();
        move->camp = true;
        windows.window_fon.resize(7);
        engine::GameObject& o = world->create_object("Reading");
        reading = &o.add_component<fgwn_camp_reading>();
        o.set_active(false);
        windows.window_fon[static_cast<std::size_t>(EnumGWindowFon::camp_reading)].window = o.handle();
    }
    void Carry(int book) {
        ClassInventoryItem item;
        item.index = 40 + book;
        Bag(EnumInventoryType::Другое).push_back(item);
    }
    // Opens and runs one frame, so a little reading may already have happened on return; the test
    // that needs exact figures opens the window directly.
    void Open() {
        windows.OpenWindowFon(EnumGWindowFon::camp_reading);
        world.step();
    }
    void Intellect(int score) {
        info.player_unit().skills.base_skill[static_cast<std::size_t>(EnumBaseSkill::Интелект)].score = score;
    }
    int Skill(int s) { return info.player_unit().skills.skill[static_cast<std::size_t>(s)].score; }
    int Lines(const std::string& part) {
        int n = 0;
        for (const ClassGLS& l : game.list_info) {
            n += l.text.find(part) != std::string::npos;
        }
        return n;
    }
};

TEST_F(ReadingWorld, TheSelectedBookAdvancesByIntellectAndTheRowIsKeptInTheList) {
    Carry(kFirst);
    Carry(kSecond);
    info.save_info.camp_book = 5;  // past the list: the last row
    Intellect(40);                 // one point a second
    Open();
    EXPECT_EQ(info.save_info.camp_book, 1);
    // Two seconds at 40 intellect give 2 points; the 300 frames further down last 5 s and at a
    // fifth give 1.
    world.step(120);
    EXPECT_NEAR(info.book[kSecond].process, 2.0f, 0.05f);
    EXPECT_EQ(info.book[kFirst].process, 0);

    // Below the list the row becomes the first, as a number past the end became the last.
    info.save_info.camp_book = -3;
    Intellect(0);  // a fifth of a point a second
    Open();
    EXPECT_EQ(info.save_info.camp_book, 0);
    world.step(300);
    EXPECT_NEAR(info.book[kFirst].process, 1.0f, 0.05f);
    EXPECT_NEAR(info.book[kSecond].process, 2.0f, 0.05f);
}

TEST_F(ReadingWorld, SavedProgressIsClampedAndAStrayBookIsLeftOut) {
    // Carried first, so leaving it out shifts the rows: row 0 is then the item of the next book.
    Carry(kStray);
    Carry(kFirst);
    Carry(kSecond);
    info.book[kFirst].process = -20;
    info.book[kSecond].process = 250;
    windows.OpenWindowFon(EnumGWindowFon::camp_reading);  // no frame yet: nothing read
    ASSERT_EQ(reading->books.size(), 2u);
    EXPECT_EQ(reading->books[0].index, 40 + kFirst);
    EXPECT_EQ(info.book[kFirst].process, 0);
    EXPECT_EQ(info.book[kSecond].process, 100);
    int said = 0;
    for (const std::string& line : engine::log_lines()) {
        said += line.find("item 42 names no catalogue book") != std::string::npos;
    }
    EXPECT_EQ(said, 1);
}

TEST_F(ReadingWorld, AFinishedBookRaisesItsSkillsOnce) {
    struct Case {
        const char* name;
        int second;       // -1 none
        float points;
        int before;       // both skills
        int after_first, after_second;
        int raises;       // "increased skill" messages
    };
    constexpr int kA = 3, kB = 7;
    const Case cases[] = {
        {"one skill", -1, 10, 50, 60, 50, 1},
        {"two skills", kB, 10, 50, 60, 60, 2},
        {"capped at 100", kB, 10, 95, 100, 100, 2},
        {"a skill at 100", -1, 10, 100, 100, 100, 0},
        {"a book of no points", kB, 0, 50, 50, 50, 0},
    };
    Carry(kFirst);
    Intellect(40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.list_info.clear();
        ClassBook& book = info.book[kFirst];
        // A fresh book clears the readed flag of the case before, so that it can be finished
        // again.
        book = ClassBook();
        book.skill_first = static_cast<EnumSkill>(kA);
        book.skill_second = static_cast<EnumSkill>(c.second);
        // Half a point short: at one point a second it is done in 0.5 s, and the remaining 1.5 s
        // show that the skills are raised once.
        book.process = 99.5f;
        // The points apply to each named skill and stop at 100: 95 + 10 gives 100. A skill already
        // there, or a book of 0 points, raises nothing and brings no message.
        info.objects[40 + kFirst].info = {c.points};
        info.player_unit().skills.skill[kA].score = info.player_unit().skills.skill[kB].score = c.before;
        Open();
        world.step(120);  // finishes, then stays at 100
        EXPECT_EQ(book.process, 100);
        EXPECT_TRUE(book.readed);
        EXPECT_EQ(Skill(kA), c.after_first);
        EXPECT_EQ(Skill(kB), c.after_second);
        EXPECT_EQ(Lines("The book is read"), 1);
        // One message for the read book and one for each skill that rose.
        EXPECT_EQ(static_cast<int>(game.list_info.size()), 1 + c.raises);
    }
}

TEST_F(ReadingWorld, BreakingCampClosesTheWindowAndStopsReading) {
    Carry(kFirst);
    Intellect(40);
    Open();
    move->camp = false;
    world.step(60);
    EXPECT_EQ(windows.current_window_fon, EnumGWindowFon::none);
    // One second would add a full point; under 0.1 allows for the frame in Open, about 1/60.
    EXPECT_LT(info.book[kFirst].process, 0.1f);
}

// ---- the siege camp ------------------------------------------------------------------------

class SiegeWorld : public ShopWorld {
protected:
    fgwn_siege* siege = nullptr;
    sc_global_move* move = nullptr;
    engine::GameObject* attack = nullptr;

    SiegeWorld() {
        OpenMarket(10, 1);
        move = &player->object().add_component<sc_global_move>();
        game.script_unit_move = engine::handle_of(move);
        windows.window_fon.resize(7);
        engine::GameObject& o = world->create_object("Siege");
        siege = &o.add_component<fgwn_siege>();
        for (auto [field, name] : {std::pair{&siege->bar, "Bar"}, {&siege->bar_camp, "BarCamp"},
                                   {&siege->bar_weapon, "BarWeapon"}}) {
            *field = engine::handle_of(&world->create_object(name, &o).add_component<engine::RectTransform>());
        }
        attack = &world->create_object("Attack", &o);
        siege->but_attack = attack->handle();
        o.set_active(false);
        windows.window_fon[static_cast<std::size_t>(EnumGWindowFon::siege)].window = o.handle();
    }
    // The player's army (or map unit `besieger`) besieges the town at `process`.
    void Besiege(EnumBuildStatus status, float process, int besieger = 0) {
        // Status, besieger and progress are put straight into the town before opening; the camp
        // flag must be set too, or the frame would close the window and lift the player's siege.
        town->status = status;
        town->siege.unit = besieger;
        town->siege.process = process;
        move->camp = true;
        windows.OpenWindowFon(EnumGWindowFon::siege);
        world.step();
    }
    static float ScaleOf(const engine::Handle<engine::RectTransform>& r) {
        return r->object().transform().local_scale().x;
    }
};

TEST_F(SiegeWorld, TheBarsShowTheWholeSiegeAndEachHalf) {
    Besiege(EnumBuildStatus::Siege, 25);
    // At 25 the whole bar shows 25 / 100. The camp bar counts the first half, 25 / 50 = 0.5, and
    // the weapon bar the second, (25 - 50) / 50 = -0.5. The tolerance leaves room for progress
    // made in the opening frame.
    EXPECT_NEAR(ScaleOf(siege->bar), 0.25f, 0.01f);
    EXPECT_NEAR(ScaleOf(siege->bar_camp), 0.5f, 0.01f);
    EXPECT_NEAR(ScaleOf(siege->bar_weapon), -0.5f, 0.01f);
    EXPECT_FALSE(attack->active_self());
}

TEST_F(SiegeWorld, CompletionShowsTheAttackButtonWhichStaysWhileTheWindowIsOpen) {
    Besiege(EnumBuildStatus::Siege, 80);
    const float camp = ScaleOf(siege->bar_camp);
    town->SiegeAttack();
    world.step();
    EXPECT_TRUE(attack->active_self());
    EXPECT_EQ(ScaleOf(siege->bar_camp), camp);  // the bars keep their last values
    town->SiegeFalse();                         // the storm lapsed
    world.step();
    // The storm is over for the town, but the button, once shown, is not hidden again.
    EXPECT_TRUE(attack->active_self());
}

TEST_F(SiegeWorld, ClosingLiftsOnlyASiegeInProgressThatThePlayerLays) {
    struct Case {
        const char* name;
        EnumBuildStatus status;
        int besieger;
        EnumBuildStatus after;
    };
    // The second and third rows change one thing each: who besieges, or whether the siege is still
    // running. Only a running siege laid by unit 0 is lifted.
    const Case cases[] = {
        {"the player's siege", EnumBuildStatus::Siege, 0, EnumBuildStatus::Normal},
        {"another army's siege", EnumBuildStatus::Siege, 1, EnumBuildStatus::Siege},
        {"after the siege is complete", EnumBuildStatus::Attack, 0, EnumBuildStatus::Attack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Besiege(c.status, 10, c.besieger);
        siege->ButtonClose();
        EXPECT_EQ(town->status, c.after);
        // The camp ends and the window closes in every row, whether or not the siege was lifted.
        EXPECT_FALSE(move->camp);
        EXPECT_EQ(windows.current_window_fon, EnumGWindowFon::none);
    }
}

TEST_F(SiegeWorld, MovingTheArmyAwayEndsTheCampAndTheSiege) {
    Besiege(EnumBuildStatus::Siege, 30);
    // No button is pressed: the next frame notices the broken camp and ends the siege as closing
    // does.
    move->camp = false;
    world.step();
    EXPECT_EQ(town->status, EnumBuildStatus::Normal);
    EXPECT_EQ(windows.current_window_fon, EnumGWindowFon::none);
}

TEST_F(SiegeWorld, StormingAtOnceCompletesTheSiegeAndKeepsIt) {
    Besiege(EnumBuildStatus::Siege, 10);
    siege->Attack();
    // Closing leaves a town in the Attack status alone, as the table above shows, so the completed
    // siege outlasts the window.
    EXPECT_EQ(town->status, EnumBuildStatus::Attack);
    EXPECT_EQ(windows.current_window_fon, EnumGWindowFon::none);
}
