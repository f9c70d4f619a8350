// Text strips and icon lists: cell layout, drawing and taps.
#include "widgets/gui_strips.h"

// Lays out and draws two kinds of strip made of equal cells, and turns taps on cells into a
// selected index. In both, on_update derives the cell size from the screen and the element count,
// CellRect places a cell from it, and on_gui draws each cell and checks its button. The sizes are
// cached, so elements added after an update are drawn with the old size until the next one.
// gui_inventory_clamp divides a length among its cells, while gui_inv_list keeps a preferred cell
// size and shrinks it only when the row would pass a limit.
ENGINE_COMPONENT(gui_inventory_clamp);
ENGINE_COMPONENT(gui_inv_list);

namespace {

// A transparent, text-less button over a cell; returns its tap.
bool CellButton(engine::Gui& gui, engine::Rect cell, bool visible) {
    // Zero alpha hides the button while it still takes the tap. White is set again before
    // returning, or what is drawn next in the cell would be invisible too.
    gui.set_color(visible ? engine::Color::white() : engine::Color{1, 1, 1, 0});
    const bool tapped = gui.button(cell, engine::GuiContent{});
    gui.set_color(engine::Color::white());
    return tapped;
}

}  // namespace

void gui_inventory_clamp::on_update() {
    const auto w = static_cast<float>(WidgetLayout::ScreenWidth());
    const auto h = static_cast<float>(WidgetLayout::ScreenHeight());
    const engine::Vec2 lp = WidgetLayout::PlacementPosition(transform());
    const engine::Vec2 ls = WidgetLayout::PlacementScale(transform());
    position = {lp.x * w, lp.y * h};
    size = {ls.x * w, ls.y * h};
    current_size_shadow = WidgetLayout::ShadowOffset(shadow_size);
    const float length = axis == EnumAxis::horizontal ? size.x : size.y;
    // Counts an empty strip as one cell, which avoids a division by zero.
    const auto m = static_cast<float>(std::max<std::size_t>(element.size(), 1));
    // Both sides of a cell come from the length along the axis: 800 pixels, 4 elements and
    // slot_size (1, 0.5) give cells of 200 by 100.
    current_slot_size = {slot_size.x * length / m, slot_size.y * length / m};
    current_text_offset_pos = current_slot_size * text_offset_pos;
    if (gui_style_text) {
        // A twentieth of the cell width for each step, starting at one: a 200 wide cell gives 10
        // for font_size 0 and 20 for 1.
        gui_style_text->font_size = static_cast<int>(current_slot_size.x / 20 * (font_size + 1));
    }
}

// Anchors the strip as a whole and then steps to the cell, so the chosen anchor point stays put
// when the number of cells changes. With cells 200 wide, cell 2 starts 400 pixels from the strip's
// corner.
engine::Rect gui_inventory_clamp::CellRect(int i) const {
    const auto m = static_cast<float>(element.size());
    const bool horizontal = axis == EnumAxis::horizontal;
    const engine::Vec2 strip = horizontal ? engine::Vec2{current_slot_size.x * m, current_slot_size.y}
                                          : engine::Vec2{current_slot_size.x, current_slot_size.y * m};
    const engine::Vec2 anchor = Functions::GetOrintation(orintation, strip);
    const auto fi = static_cast<float>(i);
    const engine::Vec2 step =
        horizontal ? engine::Vec2{fi * current_slot_size.x, 0} : engine::Vec2{0, fi * current_slot_size.y};
    const engine::Vec2 corner = position + anchor + step;
    return {corner.x, corner.y, current_slot_size.x, current_slot_size.y};
}

void gui_inventory_clamp::on_gui() {
    const engine::Texture frame = WidgetLayout::Picture(texture_select, res_texture_select);
    engine::GuiSkin* own_skin = WidgetLayout::Skin(gui_skin, res_gui_skin);
    engine::Gui& gui = engine().service<engine::Gui>();
    gui.set_depth(depth);
    if (own_skin) {
        gui.set_skin(own_skin);
    }
    const int m = static_cast<int>(element.size());
    if (m == 0) {
        return;
    }
    // The list may have shrunk since the last pass: with 3 elements, index 5 becomes 2. The empty
    // case has to return first, or this would give -1.
    if (select_index >= m) {
        select_index = m - 1;
    }
    for (int i = 0; i < m; ++i) {
        const engine::Rect cell = CellRect(i);
        if (CellButton(gui, cell, false)) {
            selected = true;
            // Saved before the index changes; tapping the selected cell again makes both equal.
            select_index_old = select_index;
            select_index = i;
        }
        gui.box(cell);
        if (!frame.empty() && i == select_index) {
            gui.set_color(element[i].color);
            gui.draw_texture(cell, frame);
            gui.set_color(engine::Color::white());
        }
        if (gui_style_text) {
            WidgetLayout::DrawText(gui, cell, current_text_offset_pos, current_size_shadow, shadow,
                                   element[i].text, element[i].text, *gui_style_text, color_shadow,
                                   element[i].color);
            gui.set_color(engine::Color::white());
        }
    }
}

// Clearing select matters as well as the index, because on_gui draws the selection frame only
// while select is true.
void gui_inv_list::Reset() {
    element.clear();
    select = false;
    select_index = 0;
}

void gui_inv_list::on_update() {
    const auto w = static_cast<float>(WidgetLayout::ScreenWidth());
    const auto h = static_cast<float>(WidgetLayout::ScreenHeight());
    const engine::Vec2 lp = WidgetLayout::PlacementPosition(transform());
    temp_position = {lp.x * w, lp.y * h};
    const auto m = static_cast<float>(element.size());
    const bool along_height = axis == EnumGuiAxis::y;
    // The preferred cell size is a fraction of the screen side across the strip, and the limit a
    // fraction of the side along it. On a 1000 by 500 screen, a row with slot_size 0.2 and
    // max_slot_size 0.8 has 100 pixel cells and room for 800, so 10 elements shrink to 80 each.
    temp_slot_size = slot_size * (along_height ? w : h);
    const float limit = max_slot_size * (along_height ? h : w);
    if (m > 0 && temp_slot_size * m > limit) {
        temp_slot_size = limit / m;
    }
    // Taken after the shrinking, so the margin keeps its proportion to the cell.
    temp_slot_step = temp_slot_size * slot_step;
}

// Cells repeat every s pixels and are inset by t on each side. With s 100 and t 5 they are 90 wide
// and start at 5, 105 and 205, which leaves gaps of 10.
engine::Rect gui_inv_list::CellRect(int i) const {
    const float s = temp_slot_size;
    const float t = temp_slot_step;
    const float along = s * static_cast<float>(i);
    const engine::Vec2 p = temp_position;
    if (Row()) {
        return {p.x + t + along, p.y + t, s - 2 * t, s - 2 * t};
    }
    return {p.x + t, p.y + t + along, s - 2 * t, s - 2 * t};
}

void gui_inv_list::on_gui() {
    const engine::Texture frame = WidgetLayout::Picture(texture_select, res_texture_select);
    engine::GuiSkin* own_skin = WidgetLayout::Skin(skin, res_skin);
    engine::Gui& gui = engine().service<engine::Gui>();
    if (own_skin) {
        gui.set_skin(own_skin);
    }
    const int m = static_cast<int>(element.size());
    if (m == 0) {
        return;
    }
    const float s = temp_slot_size;
    const float t = temp_slot_step;
    const engine::Vec2 p = temp_position;
    const auto fm = static_cast<float>(m);
    if (box) {
        // The background reaches t beyond the cells' full area on each side: three cells with s
        // 100 and t 5 give a row box 310 long.
        gui.box(Row() ? engine::Rect{p.x - t, p.y - t, 2 * t + s * fm, 2 * t + s}
                      : engine::Rect{p.x - t, p.y - t, 2 * t + s, 2 * t + s * fm});
    }
    const float d = WidgetLayout::ShadowOffset(shadow_size);
    for (int i = 0; i < m; ++i) {
        const engine::Rect cell = CellRect(i);
        const ClassGiuInvList& e = element[i];
        if (CellButton(gui, cell, button_element)) {
            select = true;
            select_index = i;
        }
        // texture_select_back decides the order: when set, the frame goes under the element's
        // picture, otherwise over it.
        if (!texture_select_back && !e.texture.empty()) {
            gui.draw_texture(cell, e.texture);
        }
        if (select && i == select_index && !frame.empty()) {
            gui.draw_texture(cell, frame);
        }
        if (texture_select_back && !e.texture.empty()) {
            gui.draw_texture(cell, e.texture);
        }
        // Draws one caption over the whole cell and skips it when its style is missing. The font
        // size follows the cell: factor 1 with a 100 pixel slot gives 20.
        const auto caption = [&](WidgetStyle& style, float factor, const std::string& text) {
            if (!style) {
                return;
            }
            style->font_size = static_cast<int>(factor * s / 5);
            WidgetLayout::DrawText(gui, cell, {0, 0}, d, shadow, text, text, *style, engine::Color::black(),
                                   engine::Color::white());
        };
        caption(gui_style_text_0, font_size_0, e.text_0);
        caption(gui_style_text_1, font_size_1, e.text_1);
    }
    gui.set_color(engine::Color::white());
}
