// Window bases: the item-selection slots of the managers and the hand-over when a
// manager opens a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/scene/windows.h"
#include "campaign/windows/global_windows.h"
#include "data/sc_language.h"
#include "engine/canvas.h"
#include "engine/input.h"
#include "menu/sc_main_menu.h"
#include "support/world.h"
#include "widgets/gwnui_language_elements.h"
#include "widgets/sc_window.h"
#include "widgets/sc_windows.h"

namespace {

ClassInventoryItem item(int index) {
    ClassInventoryItem i;
    i.index = index;
    // Differs from the 100 of a default item, so a cleared slot can be told from one that still
    // holds a listed item.
    i.condition = 50;
    return i;
}

TEST(ScWindows, SelectObjectClampsTheRowClearsOnAnEmptyListAndIgnoresABadSlot) {
    testing_support::World world;
    auto& m = world->create_object("Windows").add_component<sc_windows>();
    const std::vector<ClassInventoryItem> three{item(11), item(12), item(13)};

    // Row 7 of three rows is clamped to the last, row 2. The object index is then the item's own
    // index, 13, not its row.
    m.SelectObject(0, three, 7);
    EXPECT_TRUE(m.select_object);
    EXPECT_EQ(m.select_index, 2);
    EXPECT_EQ(m.object_index, 13);
    EXPECT_EQ(m.select_item.index, 13);

    // Fills the second slot with item 12 first, so that the empty list has something to clear.
    m.SelectObject(1, three, 1);
    // Lowered by hand to show that a selection from an empty list raises the flag again.
    m.select_object1 = false;
    m.SelectObject(1, {}, 0);
    EXPECT_TRUE(m.select_object1);
    EXPECT_EQ(m.select_index1, 0);
    EXPECT_EQ(m.object_index1, 0);
    EXPECT_EQ(m.select_item1.index, 0);  // the item no longer listed is not kept
    EXPECT_EQ(m.select_item1.condition, 100);

    // Both flags are lowered so that a raise by the bad slot would show. The first slot must also
    // keep row 2 and item 13 from the earlier call.
    m.select_object = false;
    m.select_object1 = false;
    m.SelectObject(2, three, 0);
    EXPECT_FALSE(m.select_object);
    EXPECT_FALSE(m.select_object1);
    EXPECT_EQ(m.select_index, 2);
    EXPECT_EQ(m.object_index, 13);
}

// A window that notes what it finds when its own filling step runs.
class ProbeWindow : public sc_window {
public:
    std::string localised;
    bool pointer_free = false;
    int runs = 0;
    // Records the state at the moment of the call, so the test can prove that localising and
    // freeing the pointer came earlier. The window needs a child named Caption with a Text
    // component, because neither lookup is checked.
    void Activate() override {
        ++runs;
        localised = object().find_child("Caption")->get_component<engine::Text>()->text;
        pointer_free = engine().service<engine::Input>().cursor_lock() == engine::CursorLock::None;
    }
};

TEST(ScWindow, ActivateTakesTheReferencesLocalisesFreesThePointerThenFills) {
    enum class Manager { battle, campaign, menu };
    for (Manager kind : {Manager::battle, Manager::campaign, Manager::menu}) {
        testing_support::World world;
        auto& lang = world->create_object("Language").add_component<sc_language>();
        engine::GameObject& mo = world->create_object("Windows");
        // Held as the base type, as Activate receives it, so the window itself has to find out
        // which kind of manager opened it.
        sc_windows* manager = nullptr;
        switch (kind) {
            case Manager::battle:
                manager = &mo.add_component<windows>();
                break;
            case Manager::campaign:
                manager = &mo.add_component<global_windows>();
                break;
            case Manager::menu:
                manager = &mo.add_component<sc_main_menu>();
                break;
        }

        engine::GameObject& wo = world->create_object("Window");
        auto& caption = world->create_object("Caption", &wo).add_component<engine::Text>();
        // Both texts start with a visible wrong value, so an element that was passed over cannot
        // look localised.
        caption.text = "stale";
        auto& blank = world->create_object("Blank", &wo).add_component<engine::Text>();
        blank.text = "stale";
        auto& texts = wo.add_component<gwnui_language_elements>();
        texts.element.resize(3);
        texts.element[0].text = engine::handle_of(&caption);
        texts.element[0].language_type = EnumLanguageType::other;
        // Entry 1 of this type is expected to come out as "No".
        texts.element[0].language_index = 1;
        texts.element[1].language_type = EnumLanguageType::other;  // no canvas text: skipped
        texts.element[2].text = engine::handle_of(&blank);         // kind none: the empty text
        auto& window = wo.add_component<ProbeWindow>();
        // Locked beforehand, so finding the pointer free inside the probe proves that the opening
        // step released it.
        world->service<engine::Input>().set_cursor_lock(engine::CursorLock::Locked);

        // The probe's own Activate() hides the four-argument overload of the base, hence the cast.
        // The call still reaches the probe's version, because that one is virtual.
        static_cast<sc_window&>(window).Activate(&lang, nullptr, nullptr, manager);

        const int k = static_cast<int>(kind);
        EXPECT_EQ(window.runs, 1) << k;
        EXPECT_EQ(window.localised, "No") << k;
        EXPECT_EQ(blank.text, "") << k;
        EXPECT_TRUE(window.pointer_free) << k;
        EXPECT_EQ(window.language.get(), &lang) << k;
        EXPECT_EQ(window.parent_windows.get(), manager) << k;
        EXPECT_EQ(window.script_info.get(), nullptr) << k;
        // The typed references are filled by manager kind: battle sets this one, campaign the
        // next, and the menu leaves both null. The parent_windows reference is set for all three.
        EXPECT_EQ(window.script_windows.get() != nullptr, kind == Manager::battle) << k;
        EXPECT_EQ(window.script_global_windows.get() != nullptr, kind == Manager::campaign) << k;
        EXPECT_FALSE(texts.language) << k;  // the switcher keeps its own reference
    }
}

}  // namespace
