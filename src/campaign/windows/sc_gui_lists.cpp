// The older map HUD's inventory grid and caption list.
#include "campaign/windows/sc_gui_lists.h"

#include <algorithm>
#include <cmath>

#include "campaign/sc_global_unit.h"
#include "campaign/windows/sc_gui.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/platform_services.h"
#include "widgets/gui_list_kit.h"

ENGINE_COMPONENT(sc_inventory);
ENGINE_COMPONENT(sc_gui_scroll);

namespace {

const engine::Color kYellow{1, 0.92f, 0.016f, 1};

}  // namespace

// ---- the inventory grid --------------------------------------------------------------

int sc_inventory::Cells(float count) {
    // Cells are counted by the whole numbers below the scale: 2.5 columns draw three.
    if (!(count > 0)) {
        // Zero, negative and NaN scales all end here, since NaN fails the comparison too; the grid
        // then has no cells.
        return 0;
    }
    const float whole = std::ceil(count);
    // The limit is tested while the value is still a float, because converting a float too large
    // for an int is undefined. 3.0 gives 3, 0.2 gives 1 and 500 is cut to 64.
    if (whole > static_cast<float>(kMaxCells)) {
        // `on_gui` asks for both counts on each pass, so one shared flag keeps the log to a single
        // line that names both sizes.
        if (!size_logged_) {
            engine::log("sc_inventory on " + object().name() + ": a grid of " + std::to_string(scale.x) + " x " +
                        std::to_string(scale.y) + " cells is cut to " + std::to_string(kMaxCells));
            size_logged_ = true;
        }
        return kMaxCells;
    }
    return static_cast<int>(whole);
}

int sc_inventory::Columns() {
    return Cells(scale.x);
}

int sc_inventory::Rows() {
    return Cells(scale.y);
}

// An assigned `unit` settles the matter: if it has no army component the result is null, and the
// HUD's army is not tried.
sc_global_unit* sc_inventory::Army() {
    if (engine::GameObject* o = unit.get()) {
        return o->get_component<sc_global_unit>();
    }
    // Without one, the HUD's army: the player's, made at run time.
    sc_gui* gui = script_gui.get();
    return gui ? gui->Army() : nullptr;
}

// The kind's picture also stands in whenever `LoadAsync` yields nothing for the item's own. An
// item whose kind is outside `texture_kind` gets an empty texture, which the caller skips.
engine::Texture sc_inventory::Picture(sc_info& info, int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= info.objects.size()) {
        return {};
    }
    ClassObject& o = info.objects[static_cast<std::size_t>(index)];
    if (auto t = o.image_res.LoadAsync()) {
        return t->texture();
    }
    if (o.type >= 0 && static_cast<std::size_t>(o.type) < texture_kind.size()) {
        return texture_kind[static_cast<std::size_t>(o.type)];
    }
    return {};
}

void sc_inventory::on_gui() {
    if (!script_gui) {
        script_gui = engine::handle_of(object().get_component_in_parent<sc_gui>());
    }
    if (!script_info) {
        if (engine::GameObject* o = engine().find("Info").get()) {
            script_info = engine::handle_of(o->get_component<sc_info>());
        }
    }
    sc_info* info = script_info.get();
    sc_global_unit* army = Army();
    const engine::Vec2 screen = ListKit::Screen();
    // The transform holds fractions of the screen: on a screen 1920 wide, a local x of 0.1 puts
    // the grid at 192 and a local scale of 0.5 makes the view 960 wide.
    const engine::Vec3 p = transform().local_position();
    const engine::Vec3 s = transform().local_scale();
    const engine::Vec2 position{p.x * screen.x, p.y * screen.y};
    const float slot = slot_size.x * screen.x;
    const engine::Vec2 bar = scroll_size * screen;
    const engine::Vec2 border = back_round_size * screen;
    const engine::Vec2 view{s.x * screen.x, s.y * screen.y};

    engine::Gui& gui = engine().service<engine::Gui>();
    gui.set_color(engine::Color::white());
    if (!texture.empty()) {
        // Drawn before the scroll view opens, so it lies behind the cells and does not scroll. The
        // rectangle includes the bars, then grows by the border.
        gui.draw_texture(ListKit::Grow({position.x, position.y, view.x + bar.x, view.y + bar.y}, border), texture);
    }
    ListKit::SetSkin(gui, skin_0 ? &skin_0->skin : nullptr, bar);
    const int columns = Columns(), rows = Rows();
    // The position returned here has to be stored and passed in again on the next pass, or the
    // grid would jump back. Nothing may return before the matching `end_scroll_view`.
    scrollPosition = gui.begin_scroll_view({position.x, position.y, view.x + bar.x, view.y + bar.y}, scrollPosition,
                                           {0, 0, scale.x * slot, scale.y * slot});
    const sc_gui* picker = script_gui.get();
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            // Entries are numbered along rows although the loops run down columns: with 4 columns,
            // column 1 of row 2 is entry 2 * 4 + 1 = 9. Entries beyond columns × rows have no
            // cell.
            const int entry = j * columns + i;
            const engine::Rect cell{static_cast<float>(i) * slot, static_cast<float>(j) * slot, slot, slot};
            const bool has = army && static_cast<std::size_t>(entry) < army->inventory.size();
            engine::Texture picture;
            if (has && info) {
                picture = Picture(*info, army->inventory[static_cast<std::size_t>(entry)].index);
            }
            // An empty cell is a button too, but a press there picks nothing.
            if (gui.button(cell, engine::GuiContent{}) && has) {
                select_num = entry;
                if (sc_gui* g = script_gui.get()) {
                    g->SelectInventory(true, entry);
                }
            }
            // Drawn after the button so that the picture covers the button's face; the selection
            // mark below goes over both.
            if (!picture.empty()) {
                gui.draw_texture(cell, picture);
            }
            // `select_num` starts at 0, so the HUD's flag is needed to keep the first entry from
            // looking picked before any press.
            if (has && picker && picker->inventory_select && entry == select_num && !texture_select.empty()) {
                gui.draw_texture(cell, texture_select);
            }
        }
    }
    gui.end_scroll_view();
}

// ---- the caption list ----------------------------------------------------------------

void sc_gui_scroll::on_update() {
    // The order matters: the size needs the scale, the centring needs the size, and the rectangle
    // used by `on_gui` needs them all. A centred list of 400 x 300 is moved by -200, -150.
    const engine::Vec2 screen = ListKit::Screen();
    scale = WidgetLayout::SimpleScale();
    position = WidgetLayout::PlacementPosition(transform()) * screen;
    size = WidgetLayout::Size(WidgetLayout::PlacementScale(transform()), proporce, scale);
    center_pos = center ? -size / 2.0f : engine::Vec2{0, 0};
    rect = {position.x + center_pos.x, position.y + center_pos.y, size.x, size.y};
    if (gui_skin) {
        // These widths are written into the skin asset itself, so other users of the same skin see
        // them as well.
        gui_skin->skin.vertical_scrollbar.fixed_width = scroll_size;
        gui_skin->skin.vertical_scrollbar_thumb.fixed_width = scroll_size;
    }
    if (gui_style_text) {
        gui_style_text->font_size = WidgetLayout::FontSize(font_size, scale);
    }
}

void sc_gui_scroll::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    gui.set_skin(gui_skin ? &gui_skin->skin : nullptr);
    float row = button_size;
    if (!(row > 0)) {
        // Rows of no height would all lie on the first one.
        if (!row_logged_) {
            engine::log("sc_gui_scroll on " + object().name() + ": button_size " + std::to_string(button_size) +
                        " taken as 30");
            row_logged_ = true;
        }
        row = 30;
    }
    // The bar's width is taken off so that rows do not run under it: 400 with a bar of 30 leaves
    // 370.
    const float width = size.x - scroll_size;
    const float rows = row * static_cast<float>(button.size());
    // The content is half as wide as a row, which leaves nothing to scroll sideways. Its height is
    // at least that of the view: 5 rows of 30 in a list 300 high give 300, while 20 rows give 600.
    scrollPosition =
        gui.begin_scroll_view(rect, scrollPosition, {0, 0, width / 2, std::max(size.y, rows)}, false, true);
    static const engine::GuiStyle kPlain;
    for (std::size_t i = 0; i < button.size(); ++i) {
        const float y = row * static_cast<float>(i);
        // The colour is set before the button is tested, so a newly pressed row turns yellow on
        // the next pass. A `select` of -1 highlights no row.
        gui.set_color(static_cast<int>(i) == select ? kYellow : engine::Color::white());
        if (gui.button({0, y, width, row}, engine::GuiContent{}, gui_style ? &*gui_style : nullptr)) {
            select = static_cast<int>(i);
        }
        const engine::GuiStyle& text = gui_style_text ? *gui_style_text : kPlain;
        // The black copy, 3 pixels down and right, must come first so that the white caption lies
        // on top of its shadow.
        gui.set_color(engine::Color::black());
        gui.label({0, y + 3, width + 3, row}, button[i], &text);
        gui.set_color(engine::Color::white());
        gui.label({0, y, width, row}, button[i], &text);
    }
    // The colour stays set in the shared `Gui`, so it is put back to white for whatever draws
    // next.
    gui.set_color(engine::Color::white());
    gui.end_scroll_view();
}
