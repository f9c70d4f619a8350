// The older map HUD's equipment grid: the cell column and its highlight, taking the
// picked inventory item into the slot of its kind (a swap, or a move into an empty
// slot), the rebuilt preview, presses that change nothing, and the cell pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/soldier/sc_body_screen.h"
#include "battle/soldier/sc_man_inventory.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/sc_gui.h"
#include "data/sc_info.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform_services.h"
#include "support/world.h"

namespace {

using engine::GameObject;

// The first five are places in the catalogue's `objects` list, and `kCatalogue` is the length of
// that list. Index 0 is left out because a 0 in an armour slot stands for nothing worn.
enum : int { kHelmetA = 1, kHelmetB = 2, kBoots = 3, kBody = 4, kPictured = 5, kCatalogue = 6 };

// Listed in cell order, which is also the order of the item types and armour slots: 0 helmet, 1
// body, 2 boots.
const char* const kEmpty[] = {"slot/helmet", "slot/body", "slot/boots"};
constexpr const char* kSelect = "slot/select";
constexpr const char* kItemPicture = "catalogue/assets/helmet";  // a picture of the fixtures

ClassObject Item(int type, const char* model) {
    ClassObject o;
    o.type = type;
    o.res_objects.path = {model};
    return o;
}

// Counts log lines, not occurrences: a line that holds the text twice still adds one.
int LogCount(const std::string& what) {
    int n = 0;
    for (const std::string& l : engine::log_lines()) {
        n += l.find(what) != std::string::npos;
    }
    return n;
}

// A soldier type of clan 0 in the catalogue, an army carrying items, the HUD root
// over a one-stand stage, and a grid of three cells at the screen's right edge.
struct Grid {
    testing_support::World w;
    sc_info* info = nullptr;
    sc_global_unit* army = nullptr;
    sc_gui* hud = nullptr;
    sc_body_screen* stage = nullptr;
    sc_man_inventory* grid = nullptr;
    // Edge of a square cell in pixels, a tenth of the screen's height: 72 on a screen 720 high.
    float side = 0;

    Grid() {
        engine::Engine& e = *w;
        // A whole person, with the head four levels down. `Wears` looks for the helmet under the
        // stage's head, so without this chain it could not tell one preview from another.
        e.register_template("t/body", [](GameObject& g) {
            g.set_name("body");
            GameObject& a = g.engine().create_object("abdomen", &g);
            GameObject& s = g.engine().create_object("spine", &a);
            GameObject& t = g.engine().create_object("thorax", &s);
            g.engine().create_object("head", &t);
        });
        // `leaf` is captured by value because the template runs later, when the loop variable is
        // gone.
        for (const char* leaf : {"helmet_a", "helmet_b", "boots"}) {
            e.register_template(std::string("t/") + leaf, [leaf](GameObject& g) { g.set_name(leaf); });
        }
        GameObject& io = e.create_object("Info");
        io.set_active(false);
        info = &io.add_component<sc_info>();
        info->objects.resize(kCatalogue);
        info->objects[kHelmetA] = Item(0, "t/helmet_a");
        info->objects[kHelmetB] = Item(0, "t/helmet_b");
        info->objects[kBoots] = Item(2, "t/boots");
        info->objects[kBody] = Item(1, "t/body");
        // The same type and model as helmet A, but the one item with a catalogue picture, so a
        // draw of `kItemPicture` can only come from this entry being worn.
        info->objects[kPictured] = Item(0, "t/helmet_a");
        info->objects[kPictured].image_res.path = kItemPicture;
        info->clan.resize(1);
        ClassGlobalUnit type;
        // Seven slots, each a list holding the single value 0. Slot 1 then gets the body, which is
        // the model the preview's head belongs to.
        type.armor.assign(7, ClassInt{});
        for (ClassInt& slot : type.armor) {
            slot.value = {0};
        }
        type.armor[1].value = {kBody};
        info->clan[0].units = {type};

        army = &e.create_object("Army").add_component<sc_global_unit>();
        GameObject& so = e.create_object("BodyScreen");
        stage = &so.add_component<sc_body_screen>();
        stage->script_info = engine::handle_of(info);
        stage->create_point.push_back(e.create_object("Stand", &so).handle());
        hud = &e.create_object("GUI").add_component<sc_gui>();

        GameObject& go = e.create_object("InventoryMan");
        grid = &go.add_component<sc_man_inventory>();
        grid->inventory.resize(3);
        for (int i = 0; i < 3; ++i) {
            grid->inventory[static_cast<std::size_t>(i)].texture_1.path = kEmpty[i];
        }
        // Anchored at the right edge and the top; the cells lie to the left of the anchor, as
        // `Cell` works out. `unit` {0, 0} is clan 0, unit 0, the same type that `Type` returns.
        grid->_position = {1, 0};
        grid->size = 0.1f;
        grid->unit = {0, 0};
        grid->script_unit = engine::handle_of(army);
        grid->script_gui = engine::handle_of(hud);
        grid->tex_select.path = kSelect;
        side = 0.1f * static_cast<float>(engine::screen_height());
    }

    ClassGlobalUnit& Type() { return info->clan[0].units[0]; }

    // Replaces the whole inventory but leaves the HUD's pick alone, so a standing pick then refers
    // to whatever item now has that entry number.
    void Carry(std::vector<int> items) {
        army->inventory.clear();
        for (int index : items) {
            ClassInventoryItem item;
            item.index = index;
            army->inventory.push_back(item);
        }
    }

    // Sets the HUD's state directly. The entry is not checked against the inventory, which lets a
    // case pick one that does not exist.
    void Pick(int entry) {
        hud->inventory_select = true;
        hud->inventory_select_num = entry;
    }

    // Cell i's rectangle: left of the anchor at the screen's top-right corner, i cells down.
    engine::Rect Cell(int i) const {
        // On a 1280 by 720 screen, with a side of 72, cell 2 starts at x 1208 and y 144.
        const float w = static_cast<float>(engine::screen_width());
        return {w - side, static_cast<float>(i) * side, side, side};
    }

    void Press(int cell) {
        const engine::Rect r = Cell(cell);
        auto& input = w->service<engine::Input>();
        // Rectangles count y from the top and touches from the bottom, so the cell's centre is
        // flipped: for cell 0 on a screen 720 high, 36 becomes 684.
        const engine::Vec2 at{r.x + r.width / 2, static_cast<float>(engine::screen_height()) - (r.y + r.height / 2)};
        input.feed_touch_down(0, at);
        // Down and up go into separate frames, so one press costs two steps of the world.
        w.step();
        input.feed_touch_up(0, at);
        w.step();
    }

    // The pointers lead into the Gui's own list of draws, so read them before the next step.
    std::vector<const engine::DrawCommand*> Draws(const std::string& path) {
        std::vector<const engine::DrawCommand*> out;
        for (const engine::DrawCommand& d : w->service<engine::Gui>().draws()) {
            if (d.kind == engine::DrawKind::Texture && d.texture.path == path) {
                out.push_back(&d);
            }
        }
        return out;
    }

    // Also false while the stage has no preview at all, not only when the head lacks the model.
    bool Wears(const char* model) {
        GameObject* person = stage->unit.get();
        GameObject* head = stage->head.get();
        return person && head && head->find_child(model) != nullptr;
    }
};

TEST(ManInventory, APressOnTheFittingCellTakesThePickedItemIntoItsSlot) {
    struct Case {
        const char* what;
        int worn;                     // in the helmet slot before
        std::vector<int> carried;     // the army's inventory
        int picked;                   // entry picked; -1 nothing
        int pressed;                  // cell
        int worn_after;
        std::vector<int> carried_after;
        bool still_picked;
    };
    // In the swap, entry 1 of {3, 2} is helmet B (2). It goes to the slot, and helmet A (1) takes
    // its place in the list, giving {3, 1}. With an empty slot nothing comes back, so the entry is
    // removed and {3} remains.
    const Case cases[] = {
        {"a swap with the worn helmet", kHelmetA, {kBoots, kHelmetB}, 1, 0, kHelmetB, {kBoots, kHelmetA}, false},
        {"into an empty slot the item moves", 0, {kBoots, kHelmetB}, 1, 0, kHelmetB, {kBoots}, false},
        {"the boots cell keeps a picked helmet", kHelmetA, {kHelmetB}, 0, 2, kHelmetA, {kHelmetB}, true},
        {"nothing picked", kHelmetA, {kHelmetB}, -1, 0, kHelmetA, {kHelmetB}, false},
        {"a pick outside the inventory", kHelmetA, {kHelmetB}, 5, 0, kHelmetA, {kHelmetB}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, so no pick, worn item or preview carries over from the one
        // before.
        Grid g;
        g.Type().armor[0].value = {c.worn};
        g.Carry(c.carried);
        if (c.picked >= 0) {
            g.Pick(c.picked);
        }
        g.Press(c.pressed);
        EXPECT_EQ(g.Type().armor[0].value, std::vector<int>{c.worn_after});
        std::vector<int> carried;
        for (const ClassInventoryItem& item : g.army->inventory) {
            carried.push_back(item.index);
        }
        EXPECT_EQ(carried, c.carried_after);
        EXPECT_EQ(g.hud->inventory_select, c.still_picked);
        // Helmet B should show only in the two cases that put it on; the others leave helmet A in
        // the slot.
        EXPECT_EQ(g.Wears("helmet_b"), c.worn_after == kHelmetB && c.worn_after != c.worn)
            << "the preview is rebuilt wearing it";
    }
    EXPECT_EQ(LogCount("picked inventory entry 5"), 1) << "said once, though read every frame";
}

TEST(ManInventory, AnEmptySlotListAndAMissingSlotAreSafe) {
    Grid g;
    // A slot with no value at all, unlike the usual {0}: taking the item has to create the value,
    // not overwrite one.
    g.Type().armor[0].value.clear();
    g.Carry({kHelmetB});
    g.Pick(0);
    g.Press(0);
    EXPECT_EQ(g.Type().armor[0].value, std::vector<int>{kHelmetB});
    EXPECT_TRUE(g.army->inventory.empty());

    // A type with no helmet slot: the press changes nothing and the pick stays.
    g.Type().armor.clear();
    // The first press used up both the item and the pick, so both are set again.
    g.Carry({kHelmetA});
    g.Pick(0);
    g.Press(0);
    EXPECT_EQ(g.army->inventory.size(), 1u);
    EXPECT_TRUE(g.hud->inventory_select);
    EXPECT_EQ(LogCount("no equipment slot 0"), 1);
}

TEST(ManInventory, TheColumnHighlightsTheFittingCellAndShowsWhatIsWorn) {
    Grid g;
    g.Type().armor[0].value = {kPictured};
    // These boots have no catalogue picture and the cell loses its own below, which leaves cell 2
    // nothing to draw.
    g.Type().armor[2].value = {kBoots};
    g.grid->inventory[2].texture_1 = {};  // a cell without its picture shows none
    g.Carry({kHelmetB});
    g.Pick(0);
    g.w.step();

    const auto highlight = g.Draws(kSelect);
    ASSERT_EQ(highlight.size(), 1u);
    EXPECT_EQ(highlight[0]->rect, g.Cell(0));
    const auto worn = g.Draws(kItemPicture);
    ASSERT_EQ(worn.size(), 1u) << "the worn helmet's catalogue picture";
    EXPECT_EQ(worn[0]->rect, g.Cell(0));
    // The catalogue picture replaces the empty slot's picture; it is not drawn over it.
    EXPECT_EQ(g.Draws(kEmpty[0]).size(), 0u);
    const auto body = g.Draws(kEmpty[1]);
    ASSERT_EQ(body.size(), 1u) << "the body armour has no picture: the cell keeps its own";
    EXPECT_EQ(body[0]->rect, g.Cell(1));
    // Searched by rectangle, since no path is expected here. It relies on the pick being a helmet,
    // which keeps the highlight off cell 2.
    for (const engine::DrawCommand& d : g.w->service<engine::Gui>().draws()) {
        EXPECT_FALSE(d.kind == engine::DrawKind::Texture && d.rect == g.Cell(2))
            << "boots worn, but the cell has no picture: " << d.texture.path;
    }

    // Highlight follows the picked kind; none once the pick ends.
    g.Carry({kBoots});
    // Entry 0 is still picked but is now the boots, type 2, so the highlight moves from cell 0 to
    // cell 2.
    g.w.step();
    ASSERT_EQ(g.Draws(kSelect).size(), 1u);
    EXPECT_EQ(g.Draws(kSelect)[0]->rect, g.Cell(2));
    // Only the flag is cleared. The entry number still points at the boots, so the flag alone must
    // put the highlight out.
    g.hud->inventory_select = false;
    g.w.step();
    EXPECT_TRUE(g.Draws(kSelect).empty());
}

}  // namespace
