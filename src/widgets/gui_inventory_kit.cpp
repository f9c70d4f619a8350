// Shared steps of the item grids.
#include "widgets/gui_inventory_kit.h"

#include <cmath>

#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "widgets/gui_list_kit.h"
#include "widgets/widget_layout.h"

// Gives item grids a common frame and common drawing steps. ReScale has to run before
// OpenSquareGrid when the number of items changes, because the height of the scroll content is
// taken from scale.y. RowShown then tells which rows are worth drawing, and the remaining steps
// fill the cells. No grid state is kept here: scroll offset, scale and data handle belong to the
// caller and are updated through references.
int InventoryKit::ReScale(int capacity, int count, engine::Vec2& scale) {
    const int slots = std::max(capacity, count);
    const int columns = ListKit::Columns(scale.x);
    // Adding columns - 1 makes the integer division round up, so a partly filled last row counts:
    // 12 slots in 5 columns give 16 / 5 = 3.
    scale.y = static_cast<float>((slots + columns - 1) / columns);
    return slots;
}

void InventoryKit::FindInfo(engine::Component& widget, engine::Handle<sc_info>& ref) {
    // A set handle is kept, so the search by name stops once it has succeeded. Without an "Info"
    // object the handle stays empty and the next call searches again.
    if (ref) {
        return;
    }
    if (engine::GameObject* o = widget.engine().find("Info").get()) {
        ref = engine::handle_of(o->get_component<sc_info>());
    }
}

InventoryKit::SquareGrid InventoryKit::OpenSquareGrid(engine::Gui& gui, const engine::Transform& transform,
                                                      const SquareGridFields& f,
                                                      const engine::Texture& background,
                                                      engine::GuiSkin* skin, engine::Vec2& scroll) {
    SquareGrid g;
    const engine::Vec2 screen = ListKit::Screen();
    const engine::Vec2 p = WidgetLayout::PlacementPosition(transform) * screen + f.pixel_position;
    const engine::Vec2 z = WidgetLayout::PlacementScale(transform) * screen + f.pixel_size;
    g.bars = f.scroll_size * screen;
    const engine::Vec2 m = f.back_round_size * screen;
    g.columns = ListKit::Columns(f.scale.x);
    // The extra pixels are shared among the columns: 100 pixels per slot, pixel_size.x 20 and 4
    // columns give an edge of 105. Height uses the same edge, which keeps the cells square.
    g.edge = f.slot_size * screen.x + f.pixel_size.x / static_cast<float>(g.columns);
    g.border_scale = g.edge - 2 * f.border;
    g.rect = {p.x, p.y, z.x + g.bars.x, z.y + g.bars.y};

    const engine::Rect back = ListKit::Grow(g.rect, m);
    Draw(gui, back, background);
    if (skin) {
        ListKit::SetSkin(gui, skin, g.bars);
        if (background.empty() && f.draw_texture) {
            gui.box(back);
        }
    }
    // A thickness of 0 removes that bar: the empty style takes no room.
    static const engine::GuiStyle kNoBar;
    // The y part is the thickness of the horizontal bar, the x part that of the vertical one.
    const engine::GuiStyle* horizontal = f.scroll_size.y != 0 ? nullptr : &kNoBar;
    const engine::GuiStyle* vertical = f.scroll_size.x != 0 ? nullptr : &kNoBar;
    const engine::Rect content{0, 0, g.edge * g.columns, g.edge * f.scale.y};
    scroll = gui.begin_scroll_view(g.rect, scroll, content, f.scroll_hor, f.scroll_ver, horizontal, vertical);
    return g;
}

bool InventoryKit::RowShown(int row, float edge, float scroll_y, float view_height) {
    // With edge 100, scroll 250 and a view 300 high, row 2 starts at -50 and is shown, while row 6
    // starts at 350 and is not.
    const float top = row * edge - scroll_y;
    return top >= -edge && top < view_height;
}

void InventoryKit::Draw(engine::Gui& gui, engine::Rect at, const engine::Texture& texture) {
    if (!texture.empty()) {
        gui.draw_texture(at, texture);
    }
}

void InventoryKit::Draw(engine::Gui& gui, engine::Rect at, ResourcesTexture& holder) {
    if (holder.path.empty()) {
        return;
    }
    if (engine::Handle<engine::TextureAsset> picture = holder.LoadAsync()) {
        gui.draw_texture(at, picture->texture());
    }
}

void InventoryKit::Bar(engine::Gui& gui, engine::Rect back_rect, float fill, const engine::Texture& bar,
                       const engine::Texture& back, engine::Color bar_color, engine::Color back_color) {
    gui.set_color(back_color);
    gui.draw_texture(back_rect, back);
    gui.set_color(bar_color);
    gui.draw_texture({back_rect.x, back_rect.y, back_rect.width * fill, back_rect.height}, bar);
    gui.set_color(engine::Color::white());
}

void InventoryKit::CrossText(engine::Gui& gui, engine::Rect rect, float s, bool shadow, std::string_view text,
                             const engine::GuiStyle& style) {
    const engine::GuiContent content{text};
    if (shadow) {
        // The black copies come first so that the white text lies on top.
        gui.set_color(engine::Color::black());
        for (const engine::Vec2 by :
             {engine::Vec2{s, 0}, engine::Vec2{-s, 0}, engine::Vec2{0, s}, engine::Vec2{0, -s}}) {
            gui.label(WidgetLayout::Moved(rect, by), content, &style);
        }
    }
    gui.set_color(engine::Color::white());
    gui.label(rect, content, &style);
}

int InventoryKit::FontSize(float factor) {
    // A 1280 x 720 screen gives 2000 / 300 = 6, so factor 2.5 yields 15.
    const float size =
        factor * static_cast<float>((WidgetLayout::ScreenWidth() + WidgetLayout::ScreenHeight()) / 300);
    // Toward zero; a factor no font size can hold gives no text rather than an undefined size.
    return size > -1e6f && size < 1e6f ? static_cast<int>(size) : 0;
}
