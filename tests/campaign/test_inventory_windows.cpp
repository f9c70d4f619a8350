// The inventory menu (75) and the equipping window (15), built in code over the
// encounter map: putting on, swapping and taking off, the second weapon slot, the
// removal question, stepping through the army's characters and the menu's routes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/windows/gwn_inventory.h"
#include "encounter_windows_world.h"
#include "widgets/gui_inventory_button.h"
#include "widgets/gui_new_button.h"

namespace {

// Catalogue objects by kind: 1 helmet, 2 another helmet, 3 sword, 4 another sword,
// 5 food (kind 7), 6 kind 9, 7 a third sword.
constexpr int kHelmet = 1, kHelmet2 = 2, kSword = 3, kSword2 = 4, kFood = 5, kKind9 = 6, kSword3 = 7;

}  // namespace

// Drives the equipping window and the inventory menu the way a player would: items are laid into
// the section and on the hero, a button is pressed or a frame stepped, and the hero's slots, the
// section and the widgets are compared. The fixture shares one hero, one section and one object
// catalogue, and tests rewrite that data between presses. Open() builds the window and sets the
// pointer that PutOn() goes through, so it has to run before the first PutOn(). After that a test
// reopens the same window to show changed data.
class InventoryWindows : public EncounterWindowsWorld {
protected:
    gwn_inventory* equip = nullptr;

    InventoryWindows() {
        game.set_enabled(false);
        Put(lang.inventory, {{0, "put on"}, {1, "to remove"}, {2, "throw"}});
        Catalogue(7);
        // Indexed by object number, so the leading 0 is a filler for the missing object 0. For
        // example kSword is 3 and gets kind 4, kFood is 5 and gets kind 7.
        const int kinds[] = {0, 0, 0, 4, 4, 7, 9, 4};
        for (int i = 1; i <= 7; ++i) {
            info.objects[static_cast<std::size_t>(i)].type = kinds[i];
        }
        AddPlayer();
        ClassGlobalUnit& hero = info.clan[0].units[0];
        hero.character = true;
        hero.name_text = "Hero";
    }

    // A reference to the live section, so tests can refill or shrink it while the window is open.
    std::vector<ClassInventoryItem>& Things() { return info.inventory[0].item; }
    ClassGlobalUnit& Hero() { return info.clan[0].units[0]; }

    gwn_inventory& Open() {
        gwn_inventory& e = Window<gwn_inventory>(EnumGWN::inventory);
        e.button_back = Widget<gui_button2>(e, "Back");
        e.button_take = Widget<gui_button2>(e, "Take");
        e.button_out = Widget<gui_button2>(e, "Out");
        e.button_unit_next = Widget<gui_new_button>(e, "Next");
        e.button_unit_prev = Widget<gui_new_button>(e, "Prev");
        e.inventory = Widget<gui_inventory>(e, "Items");
        e.label_money = Widget<gui_label>(e, "Money");
        e.label_unit_name = Widget<gui_label>(e, "UnitName");
        // The bound is inclusive: the second weapon slot gets a widget too, even when the hero in
        // a case has fewer slots.
        for (int i = 0; i <= gwn_inventory::kSecondWeapon; ++i) {
            gwn_inventory::ClassArmorButton b;
            b.button = Widget<gui_inventory_button>(e, "Slot" + std::to_string(i));
            e.button_inventory.push_back(b);
        }
        windows.OpenWindow(EnumGWN::inventory, true);
        world.step();
        equip = &e;
        return e;
    }

    /// Puts on the section's item at `row`.
    void PutOn(int row) {
        // Writes the selected row straight into the list, with no range check, so the caller must
        // name a row that exists.
        equip->inventory->select_num = row;
        Press(equip->button_take);
    }
};

TEST_F(InventoryWindows, PuttingOnFillsTheSlotOfTheKindAndSwapsWhatTheSlotHeld) {
    struct Case {
        const char* what;
        int slots;                        // the character's slot count
        std::vector<int> worn;            // objects in slots 0..6 beforehand (0 empty)
        std::vector<int> things;          // the section
        int row;                          // row put on
        int slot;                         // slot expected to hold it
        std::vector<int> things_after;    // the section afterwards
    };
    // In the second case slot 4 already holds object 3, so object 4 goes to slot 7 and the section
    // empties. In the third, row 1 gives up helmet 2 and receives helmet 1, turning {3, 2, 5} into
    // {3, 1, 5}. With seven slots there is no slot 7, so the last case swaps in slot 4.
    const Case cases[] = {
        {"a sword into an empty weapon slot", 8, {}, {kSword}, 0, 4, {}},
        {"a second sword into the second weapon slot", 8, {0, 0, 0, 0, kSword}, {kSword2}, 0, 7, {}},
        {"a helmet over a helmet swaps in place", 7, {kHelmet}, {kSword, kHelmet2, kFood}, 1, 0, {kSword, kHelmet, kFood}},
        {"without a second slot a sword swaps with the first", 7, {0, 0, 0, 0, kSword}, {kSword2}, 0, 4, {kSword}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClassGlobalUnit& hero = Hero();
        // Both arrays are rebuilt at the same length, which drops the gear of the previous case
        // and lets the mirrored value be read at the same slot index.
        hero.item.assign(static_cast<std::size_t>(c.slots), ClassInventoryItem{});
        hero.armor.assign(static_cast<std::size_t>(c.slots), ClassInt{});
        for (std::size_t i = 0; i < c.worn.size(); ++i) {
            hero.SetItem(Item(c.worn[i]), static_cast<int>(i));
        }
        Things().clear();
        for (int o : c.things) {
            Things().push_back(Item(o));
        }
        const int put = c.things[static_cast<std::size_t>(c.row)];
        // Only the first case builds the window. The pointer stays set for the rest of the test,
        // so later cases reopen that window over their new gear.
        if (!equip) {
            Open();
        } else {
            windows.OpenWindow(EnumGWN::inventory, true);
            world.step();
        }
        PutOn(c.row);
        EXPECT_EQ(hero.item[static_cast<std::size_t>(c.slot)].index, put);
        EXPECT_EQ(hero.armor[static_cast<std::size_t>(c.slot)].value[0], put) << "the worn object mirrored";
        // Comparing the whole list of object numbers checks the order as well, which a size check
        // would miss for the swap in place.
        std::vector<int> after;
        for (const ClassInventoryItem& i : Things()) {
            after.push_back(i.index);
        }
        EXPECT_EQ(after, c.things_after);
        EXPECT_EQ(equip->button_inventory[static_cast<std::size_t>(c.slot)].button->item.index, put)
            << "the slot widget shows it";
    }
}

TEST_F(InventoryWindows, ObjectsWithoutASlotAreNotPutOn) {
    Things() = {Item(kFood), Item(kKind9)};
    Open();
    // A copy taken before the presses. A reference would compare the slots with themselves.
    const std::vector<ClassInventoryItem> worn = Hero().item;
    for (int row : {0, 1}) {
        PutOn(row);
    }
    EXPECT_EQ(Things().size(), 2u);
    for (std::size_t i = 0; i < worn.size(); ++i) {
        EXPECT_EQ(Hero().item[i].index, worn[i].index) << "slot " << i;
    }
}

TEST_F(InventoryWindows, TakingOffReturnsTheItemUnlessTheSectionIsFull) {
    Hero().SetItem(Item(kSword), 4);
    Things() = {Item(kHelmet)};
    gwn_inventory& e = Open();
    // Selects the slot that the Out button takes from; slot 4 holds the sword put there above.
    e.current_inventory = 4;
    const int limit = info.inventory_max[0];
    // With a limit of 1 the section would still be full after it is cut to one item below, and the
    // second half would prove nothing.
    ASSERT_GT(limit, 1);
    Things().assign(static_cast<std::size_t>(limit), Item(kHelmet));
    Press(e.button_out);
    EXPECT_TRUE(windows.help);
    EXPECT_EQ(windows.help_simple_index, 2);
    EXPECT_EQ(Hero().item[4].index, kSword) << "a full section leaves it on";
    EXPECT_EQ(static_cast<int>(Things().size()), limit);

    // Reset by hand, so that the later check shows the successful removal raised no help of its
    // own.
    windows.help = false;
    Things().resize(1);
    Press(e.button_out);
    EXPECT_FALSE(windows.help);
    EXPECT_EQ(Hero().item[4].index, 0);
    ASSERT_EQ(Things().size(), 2u);
    // The returned item is appended: the one helmet left stays in row 0 and the sword lands in row
    // 1.
    EXPECT_EQ(Things()[1].index, kSword);
    Press(e.button_out);
    EXPECT_EQ(Things().size(), 2u) << "an empty slot gives nothing";
}

TEST_F(InventoryWindows, AnItemTheCharacterIsTooWeakForIsRefusedWithItsRequirement) {
    info.difficulties.resize(1);
    info.difficulties[0].item_permission = true;
    // The requirement sits in the fourth number of the object's info; the helmet keeps its own
    // values and serves as the counterexample.
    info.objects[kSword].info = {0, 0, 0, 500};  // strength 500
    Put(lang.object_info, {{14, "needs"}});
    Things() = {Item(kSword), Item(kHelmet)};
    Open();
    PutOn(0);
    EXPECT_EQ(Hero().item[4].index, 0) << "not put on";
    ASSERT_EQ(Things().size(), 2u);
    EXPECT_EQ(Things()[0].index, kSword);
    EXPECT_TRUE(windows.help);
    EXPECT_NE(windows.help_simple_text.find("needs"), std::string::npos) << windows.help_simple_text;
    EXPECT_NE(windows.help_simple_text.find("500"), std::string::npos);
    // The refused sword kept row 0, so the helmet is still in row 1. It also shows that a refusal
    // does not block the next attempt.
    PutOn(1);  // no requirement
    EXPECT_EQ(Hero().item[0].index, kHelmet);
}

TEST_F(InventoryWindows, TheRemovalQuestionRemovesOnlyTheAskedItemAndLapsesOnAnEmptySection) {
    Things() = {Item(kHelmet), Item(kFood), Item(kSword)};
    Open();
    windows.SelectObject(0, Things(), 1);  // the food was asked about
    // Remembers which item the question was about. The two fields set next stand in for a
    // confirmed question, and the following step carries it out.
    windows.apply_item = windows.select_item;
    windows.apply = true;
    windows.apply_index = 2;
    world.step();
    ASSERT_EQ(Things().size(), 2u);
    EXPECT_EQ(Things()[0].index, kHelmet);
    EXPECT_EQ(Things()[1].index, kSword);
    EXPECT_FALSE(windows.apply);

    // The row moved on since the question: nothing of another item goes.
    windows.SelectObject(0, Things(), 0);
    windows.apply_item = windows.select_item;
    // The question was about the helmet in row 0, but that row now holds object 7. The mismatch
    // must leave both items in place.
    Things()[0] = Item(kSword3);
    windows.apply = true;
    windows.apply_index = 2;
    world.step();
    EXPECT_EQ(Things().size(), 2u);

    // The remembered row no longer exists. The step has to clear the question as well as skip the
    // removal, or it would stay pending for whatever is put in the section next.
    Things().clear();
    windows.apply = true;
    windows.apply_index = 2;
    world.step();
    EXPECT_FALSE(windows.apply);
    EXPECT_EQ(windows.apply_index, 0) << "the pending question is dropped";
}

TEST_F(InventoryWindows, NextAndPreviousStepThroughTheArmysCharactersAndWrap) {
    gwn_inventory& one = Open();
    EXPECT_FALSE(one.button_unit_next->enabled()) << "one character only";
    EXPECT_FALSE(one.button_unit_prev->enabled());

    // Copied from the hero, so it keeps the character flag that makes it eligible for stepping;
    // only the player flag and the name differ.
    ClassGlobalUnit companion = Hero();
    companion.player = false;
    companion.name_text = "Companion";
    info.clan[0].units.push_back(companion);
    // An army entry refers to a unit record by its index in the clan's list, so the new entry must
    // carry the index of the companion just appended.
    const int type = static_cast<int>(info.clan[0].units.size()) - 1;
    ClassGlobalTypeUnit soldiers = info.global_unit[0].unit[0];
    soldiers.type = type;
    info.global_unit[0].unit.push_back(soldiers);
    windows.OpenWindow(EnumGWN::inventory, true);
    world.step();
    ASSERT_TRUE(one.button_unit_next->enabled());
    EXPECT_EQ(one.label_unit_name->text, "Hero");
    one.button_unit_next->down_pressed = true;
    world.step();
    EXPECT_EQ(one.label_unit_name->text, "Companion");
    Things() = {Item(kHelmet)};
    // Reopening starts again at the first character. Stepping back from there therefore has to
    // wrap, while stepping back from the companion would give "Hero".
    windows.OpenWindow(EnumGWN::inventory, true);
    world.step();
    one.UnitPrev();
    EXPECT_EQ(one.label_unit_name->text, "Companion") << "back from the first wraps to the last";
    PutOn(0);
    EXPECT_EQ(info.clan[0].units[static_cast<std::size_t>(type)].item[0].index, kHelmet) << "the companion wears it";
    EXPECT_EQ(Hero().item[0].index, 0);
}

TEST_F(InventoryWindows, TheMenuHandsOverTheSectionAndOpensTheWindowOfItsKind) {
    gwn_menu_inventory& m = Window<gwn_menu_inventory>(EnumGWN::menu_inventory);
    for (int i = 0; i < gwn_menu_inventory::kSections; ++i) {
        m.button_inv.push_back(Widget<gui_button2>(m, "Section" + std::to_string(i)));
    }
    struct Case {
        int section;
        bool sale;
        EnumGWN opens;
    };
    // Section 0 opens the equipping window, sections 3 and 5 share one shop window, and the sale
    // flag overrides the section: section 0 then opens the selling window.
    for (const Case c : {Case{0, false, EnumGWN::inventory}, Case{3, false, EnumGWN::shop2},
                         Case{5, false, EnumGWN::shop2}, Case{0, true, EnumGWN::sell}}) {
        // Two items are placed in the tested section so that the count of two below shows its
        // contents were handed over.
        info.inventory[static_cast<std::size_t>(c.section)].item = {Item(kHelmet), Item(kSword)};
        windows.shop_sale = c.sale;
        m.OpenSection(c.section);
        EXPECT_EQ(windows.window_num, Gwn(c.opens)) << "section " << c.section << " sale " << c.sale;
        EXPECT_EQ(windows.inventory_index, c.section);
        EXPECT_EQ(windows.inventory_type, EnumGwnInventoryType::inventory);
        EXPECT_EQ(windows.inventory_max, info.inventory_max[static_cast<std::size_t>(c.section)]);
        EXPECT_EQ(windows.sh_objects.size(), 2u);
    }
}
