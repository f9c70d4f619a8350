// The item cell grids: hard, simple and anchored.
#include "widgets/gui_inventory_grids.h"

#include <string>

#include "data/sc_info.h"
#include "widgets/gui_inventory_kit.h"
#include "widgets/gui_list_kit.h"

// Draws three scrolling item grids in immediate mode: each on_gui pass turns screen fractions into
// pixels, opens a scroll view, walks rows by columns and puts record n = row * columns + column
// into its cell. The button of a cell is issued first and its result kept, then pictures and texts
// go on top, and the tap is recorded last. Two of the grids also run on_update, which feeds the
// view rectangle left by the latest on_gui to the touch scrolling; the result comes back as
// can_press and scrollPosition. Sorting and resetting change the record list in place, so the
// chosen index is a position in that list and not a link to a record.
ENGINE_COMPONENT(gui_inventory_hard);
ENGINE_COMPONENT(gui_inventory_simple);
ENGINE_COMPONENT(gui_inventory_simple1);

namespace {

/// U: (W + H) / 3 in whole pixels.
float U() {
    return WidgetLayout::SimpleScale();
}

/// A cell button, invisible unless `visible`, that takes no tap while `can_press` is false.
bool CellButton(engine::Gui& gui, engine::Rect cell, bool visible, bool can_press) {
    // A clear colour hides the button's drawing but leaves the control in place, so a grid without
    // cell backgrounds can still be tapped.
    if (!visible) {
        gui.set_color(engine::Color::clear());
    }
    const bool tapped = ListKit::Row(gui, cell, can_press);
    // The colour is gui state that outlives this call; without the return to white, the pictures
    // drawn next would stay invisible.
    gui.set_color(engine::Color::white());
    return tapped;
}

/// Where the hard and anchored grids write a record's price and two captions.
struct CellTexts {
    engine::Rect price, text_0, text_1;
    int price_font = 0;
    int caption_font = 0;
};

/// The price (only above 0) in `color`, then the captions in `color1` and `color2`,
/// each over a black copy moved by (s, s) when `shadow` is on.
template <class Record>
void DrawCellTexts(engine::Gui& gui, engine::GuiStyle& style, float s, bool shadow, const Record& record,
                   const CellTexts& at, engine::Color color, engine::Color color1, engine::Color color2) {
    const engine::Color black = engine::Color::black();
    // One style serves both sizes, so each size has to be set right before the texts that use it.
    // The style keeps the caption size afterwards.
    style.font_size = at.price_font;
    if (record.price > 0) {
        const std::string price = std::to_string(record.price);
        WidgetLayout::DrawText(gui, at.price, {0, 0}, s, shadow, price, price, style, black, color);
    }
    style.font_size = at.caption_font;
    WidgetLayout::DrawText(gui, at.text_0, {0, 0}, s, shadow, record.text_0, record.text_0, style, black,
                           color1);
    WidgetLayout::DrawText(gui, at.text_1, {0, 0}, s, shadow, record.text_1, record.text_1, style, black,
                           color2);
    gui.set_color(engine::Color::white());
}

/// A division by a count of rows or columns that scene data may leave at 0.
float PerCell(float pixels, float count) {
    return pixels / static_cast<float>(ListKit::Columns(count));
}

}  // namespace

// ---- gui_inventory_hard ----------------------------------------------------------

void gui_inventory_hard::Reset() {
    // The row and column counts in scale stay, so the grid goes on drawing that many empty cells.
    // The tap flags stay as well.
    objects = {};
    select_num = 0;
    scrollPosition = {0, 0};
}

// Reorders the records under an unchanged select_num: if cell 2 was chosen, cell 2 is still chosen
// afterwards, whichever record has moved there.
void gui_inventory_hard::Sort() {
    InventoryKit::SortHighFirst(objects);
}

void gui_inventory_hard::Sort2() {
    InventoryKit::SortLowFirst(objects);
}

// Clearing the flag here and setting it in on_gui gives other code the time until the next update
// to see a tap on the extra button. The scrolling works on rect and temp_scroll_size as the last
// on_gui left them, which is why both are fields.
void gui_inventory_hard::on_update() {
    button_pressed = false;
    ListKit::UpdateScroll(update_scroll, rect, temp_scroll_size, scrollPosition.y, Functions::GetDeltaTime());
}

void gui_inventory_hard::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    const engine::Texture back = WidgetLayout::Picture(texture, res_texture);
    const engine::Texture frame = WidgetLayout::Picture(texture_select, res_texture_select);
    const engine::Texture extra = WidgetLayout::Picture(texture_button, res_texture_button);
    engine::GuiSkin* skin = WidgetLayout::Skin(skin_0, res_skin_0);
    gui.set_depth(depth);

    const engine::Vec2 screen = ListKit::Screen();
    const float u = U();
    // On a 1920 x 1080 screen the basis is (1920, 1080) for none, (1920, 1920) for width and
    // (1080, 1080) for height.
    const engine::Vec2 v = axis == EnumAxis::width    ? engine::Vec2{screen.x, screen.x}
                           : axis == EnumAxis::height ? engine::Vec2{screen.y, screen.y}
                                                      : screen;
    // Offsets are given in tenths of the basis: a price_pos.x of 1 moves the price 192 pixels when
    // v.x is 1920.
    const engine::Vec2 price_offset = v * price_pos * 0.1f;
    const engine::Vec2 offset1 = v * text_pos1 * 0.1f;
    const engine::Vec2 offset2 = v * text_pos2 * 0.1f;
    // Both sides use v.y, so equal slot_size values give a square picture box on any axis: 0.24 of
    // 1080 is about 259 by 259. The cell pitch f uses both parts of the basis and would be about
    // 461 by 259.
    const engine::Vec2 q{v.y * slot_size.x, v.y * slot_size.y};
    const engine::Vec2 f = v * fon_size;
    temp_scroll_size = scroll_size * screen;
    const engine::Vec2 t = temp_scroll_size;
    const engine::Vec2 m = back_round_size * u;
    const float k = WidgetLayout::ShadowOffset(slot_step);  // the inset follows the screen like a shadow
    const float s = WidgetLayout::ShadowOffset(shadow_size);

    const engine::Vec2 p = WidgetLayout::PlacementPosition(transform()) * screen + pixel_position;
    const engine::Vec2 z = WidgetLayout::PlacementScale(transform()) * screen + pixel_size;
    // The scroll size is added to the width but taken off the height: with 0.1 on 1920 x 1080, the
    // view becomes 192 wider and 108 lower than the placement.
    rect = {p.x, p.y, z.x + t.x, z.y - t.y};
    const engine::Rect area = ListKit::Grow(rect, m);
    // A background picture takes precedence over the box; with neither, the grid has no backdrop.
    if (!back.empty()) {
        gui.draw_texture(area, back);
    } else if (box) {
        gui.box(area);
    }
    if (gui_style_text) {
        WidgetLayout::WrapBox(*gui_style_text, f, text_max_size);
    }
    // The grid's own skin must be in place before the next two statements, because they size the
    // scroll bars of whichever skin is current.
    if (skin) {
        gui.set_skin(skin);
    }
    ListKit::SetSkin(gui, &gui.skin(), t);
    gui.skin().vertical_scrollbar_thumb.fixed_height = scroll_height * u;
    // The view returns the position after this pass's input, and storing it is what makes
    // scrolling last. From here to end_scroll_view, rectangles are relative to the scrolled
    // content and not to the screen.
    scrollPosition = gui.begin_scroll_view(rect, scrollPosition, {0, 0, scale.x * q.x, scale.y * q.y});

    const int count = static_cast<int>(objects.size());
    const int columns = ListKit::Columns(scale.x);
    // The row count is compared as a float: 2.5 rows give three passes (0, 1, 2), and 0 rows give
    // none.
    for (int r = 0; static_cast<float>(r) < scale.y; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int n = r * columns + c;
            const engine::Rect cell = InventoryKit::Cell(c, r, f);
            // The button comes before the record check so that cells past the last record still
            // show their background. A tap on such a cell is dropped by the continue below.
            const bool tapped = CellButton(gui, cell, box_element, update_scroll.can_press);
            if (n >= count) {
                continue;
            }
            const ClassISObjectHard& o = objects[static_cast<std::size_t>(n)];
            if (image_color) {
                gui.set_color(o.color);
            }
            // Pulls the choice back after the list has shrunk: index 7 with 3 records becomes 2. A
            // record exists at this point, so count - 1 is at least 0; with an empty list the
            // index is left alone.
            if (select_num >= count) {
                select_num = count - 1;
            }
            const engine::Vec2 picture = q - engine::Vec2{2 * k, 2 * k};
            InventoryKit::Draw(gui, {k + cell.x, k + cell.y, picture.x, picture.y}, o.image);
            // The second picture is measured from the far side of the cell: with no inset, a pitch
            // of 460 and a picture 259 wide, it starts 201 pixels from the left. The two overlap
            // when the pitch is less than two pictures wide.
            InventoryKit::Draw(gui, {k + cell.x + f.x - picture.x, k + cell.y, picture.x, picture.y},
                               o.image2);
            // Ends the record's tint, which is meant for its pictures and must not colour the
            // texts or the next cell.
            gui.set_color(engine::Color::white());
            if (gui_style_text) {
                CellTexts at;
                at.price = {price_offset.x + cell.x, price_offset.y + cell.y, q.x, q.y};
                at.text_0 = {offset1.x + cell.x, offset1.y + cell.y, f.x, f.y};
                at.text_1 = {offset2.x + cell.x, offset2.y + cell.y, f.x, f.y};
                // The price factor multiplies the common one, so font_size scales price and
                // captions together: 1.5 with a price factor of 2 passes 3 for the price and 1.5
                // for the captions.
                at.price_font = WidgetLayout::ListFontSize(font_size_price * font_size);
                at.caption_font = WidgetLayout::ListFontSize(font_size);
                DrawCellTexts(gui, *gui_style_text, s, shadow, o, at, color, color1, color2);
            }
            // With select off the cells are still drawn as buttons, but no frame appears and taps
            // change nothing.
            if (select) {
                if (n == select_num) {
                    InventoryKit::Draw(gui, cell, frame);
                }
                // The frame test has already run for this cell, so a newly tapped cell gets its
                // frame on the next pass.
                if (tapped) {
                    ListKit::PlayTap(*this);
                    select_num = n;
                    selected = true;
                }
            }
        }
    }
    // A square with the side of one row, to the right of the last row: 4 columns and 3 rows of 100
    // x 80 cells put it at (400, 160), 80 x 80. Being inside the scroll view, it moves with the
    // cells. It does not look at can_press.
    if (!extra.empty() &&
        gui.button({f.x * scale.x, f.y * (scale.y - 1), f.y, f.y}, engine::GuiContent(extra))) {
        button_pressed = true;
    }
    gui.end_scroll_view();
}

// ---- gui_inventory_simple --------------------------------------------------------

void gui_inventory_simple::Reset() {
    // The select flag is not touched, so a tap that has not been handled yet outlives the reset.
    objects = {};
    select_num = 0;
    scrollPosition = {0, 0};
}

void gui_inventory_simple::Sort() {
    InventoryKit::SortHighFirst(objects);
}

void gui_inventory_simple::Sort2() {
    InventoryKit::SortLowFirst(objects);
}

void gui_inventory_simple::on_create() {
    InventoryKit::FindInfo(*this, script_info);
}

void gui_inventory_simple::on_update() {
    ListKit::UpdateScroll(update_scroll, rect, temp_scroll_size, scrollPosition.y, Functions::GetDeltaTime());
}

void gui_inventory_simple::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    const engine::Texture frame = WidgetLayout::Picture(texture_select, res_texture_select);
    engine::GuiSkin* skin = WidgetLayout::Skin(skin_0, res_skin_0);
    const engine::Vec2 screen = ListKit::Screen();
    // Both sides are fractions of the screen width; the width also takes its share of
    // pixel_size.x. At 1920 wide, 0.24 gives 460.8, and 40 extra pixels over 4 columns make the
    // cell 470.8 by 460.8.
    const engine::Vec2 f{slot_size.x * screen.x + PerCell(pixel_size.x, scale.x), slot_size.y * screen.x};
    const float k = WidgetLayout::ShadowOffset(slot_step);
    const float s = WidgetLayout::ShadowOffset(shadow_size);
    temp_scroll_size = scroll_size * screen;
    ListKit::SetSkin(gui, skin, temp_scroll_size);

    const engine::Vec2 p = WidgetLayout::PlacementPosition(transform()) * screen + pixel_position;
    const engine::Vec2 z = WidgetLayout::PlacementScale(transform()) * screen + pixel_size;
    // Unlike in the hard grid, the scroll size enlarges the view in both directions.
    rect = {p.x, p.y, z.x + temp_scroll_size.x, z.y + temp_scroll_size.y};
    // Content and cells use the same step f, so with whole counts the cells fill the content
    // exactly.
    scrollPosition = gui.begin_scroll_view(rect, scrollPosition, {0, 0, scale.x * f.x, scale.y * f.y});

    const int count = static_cast<int>(objects.size());
    const int columns = ListKit::Columns(scale.x);
    for (int r = 0; static_cast<float>(r) < scale.y; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int n = r * columns + c;
            const engine::Rect cell = InventoryKit::Cell(c, r, f);
            const bool tapped = ListKit::Row(gui, cell, update_scroll.can_press);
            if (n >= count) {
                continue;
            }
            ClassISObject& o = objects[static_cast<std::size_t>(n)];
            if (select_num >= count) {
                select_num = count - 1;
            }
            InventoryKit::Draw(gui, {k + cell.x, k + cell.y, f.x - 2 * k, f.y - 2 * k},
                               WidgetLayout::Picture(o.image, o.res_image));
            // Price and caption have a style each, and either may be missing without affecting the
            // other. Both are laid over the whole cell, with no offsets of their own.
            if (gui_style_text && o.price > 0) {
                gui_style_text->font_size = WidgetLayout::ListFontSize(font_size);
                ListKit::Text(gui, cell, s, shadow, std::to_string(o.price), *gui_style_text);
            }
            if (gui_style_text1) {
                gui_style_text1->font_size = WidgetLayout::ListFontSize(font_size);
                ListKit::Text(gui, cell, s, shadow, o.text_0, *gui_style_text1);
            }
            // Here select is the tap flag and not a switch as in the other two grids, so the
            // chosen cell is marked whatever its value.
            if (n == select_num) {
                if (!frame.empty()) {
                    gui.draw_texture(cell, frame);
                } else if (select_box) {
                    gui.box(cell);
                }
            }
            if (tapped) {
                ListKit::PlayTap(*this);
                select_num = n;
                select = true;
            }
        }
    }
    gui.end_scroll_view();
}

// ---- gui_inventory_simple1 -------------------------------------------------------

void gui_inventory_simple1::Reset() {
    objects = {};
    select_num = 0;
    scrollPosition = {0, 0};
}

void gui_inventory_simple1::Sort() {
    InventoryKit::SortHighFirst(objects);
}

void gui_inventory_simple1::Sort2() {
    InventoryKit::SortLowFirst(objects);
}

void gui_inventory_simple1::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    const engine::Texture back = WidgetLayout::Picture(texture, res_texture);
    const engine::Texture frame = WidgetLayout::Picture(texture_select, res_texture_select);
    engine::GuiSkin* skin = WidgetLayout::Skin(skin_0, res_skin_0);
    gui.set_depth(depth);

    const engine::Vec2 screen = ListKit::Screen();
    const float u = U();
    // One length serves both directions, so equal fractions stay square apart from the pixel share
    // added per cell.
    const float basis = height_scale ? screen.y : screen.x;
    const engine::Vec2 per_cell{PerCell(pixel_size.x, scale.x), PerCell(pixel_size.y, scale.y)};
    const engine::Vec2 f = fon_size * basis + per_cell;
    const engine::Vec2 q = slot_size * basis + per_cell;
    const engine::Vec2 price_offset = price_pos * basis * 0.1f;
    const engine::Vec2 offset1 = text_pos1 * basis * 0.1f;
    const engine::Vec2 offset2 = text_pos2 * basis * 0.1f;
    // Taken from U for both sides: 1920 x 1080 gives U = 1000, so a scroll_size of 0.1 is 100
    // pixels each way.
    const engine::Vec2 t{scroll_size * u, scroll_size * u};
    const engine::Vec2 m = back_round_size * u;
    const float k = WidgetLayout::ShadowOffset(slot_step);
    const float s = WidgetLayout::ShadowOffset(shadow_size);

    // The anchor of the last pass: the first pass after enabling draws unanchored.
    const engine::Vec2 p =
        WidgetLayout::PlacementPosition(transform()) * screen + center_pos + pixel_position;
    size = WidgetLayout::PlacementScale(transform()) * screen + pixel_size;
    // Stored for the next pass, as p above has already used the old value; a change of size
    // therefore moves the grid one pass later. The block of cells is counted from scale and not
    // from the records: 4 by 3 cells of 100 x 80 anchor as 400 x 240 even when half are empty.
    center_pos = Functions::GetOrintation(
        orintation, slots_orintation ? engine::Vec2{f.x * scale.x, f.y * scale.y} : size);
    const engine::Rect view{p.x, p.y, size.x + t.x, size.y - t.y};
    const engine::Rect area = ListKit::Grow(view, m);
    if (!back.empty()) {
        gui.draw_texture(area, back);
    } else if (box) {
        gui.box(area);
    }
    if (gui_style_text) {
        WidgetLayout::WrapBox(*gui_style_text, q, text_max_size);
    }
    // Without a skin of its own this grid leaves the scroll bar sizes as they are, whereas the
    // hard grid adjusts the current skin.
    if (skin) {
        ListKit::SetSkin(gui, skin, t);
        skin->vertical_scrollbar_thumb.fixed_height = scroll_height * u;
    }
    scrollPosition = gui.begin_scroll_view(view, scrollPosition, {0, 0, scale.x * q.x, scale.y * q.y});

    const int count = static_cast<int>(objects.size());
    const int columns = ListKit::Columns(scale.x);
    for (int r = 0; static_cast<float>(r) < scale.y; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int n = r * columns + c;
            const engine::Rect cell = InventoryKit::Cell(c, r, f);
            const bool tapped = CellButton(gui, cell, box_element, true);
            if (n >= count) {
                continue;
            }
            const ClassISObject& o = objects[static_cast<std::size_t>(n)];
            if (image_color) {
                gui.set_color(o.color);
            }
            // Same clamp as in the hard grid; it relies on the continue above, which keeps an
            // empty list from turning the index into -1.
            if (select_num >= count) {
                select_num = count - 1;
            }
            InventoryKit::Draw(gui, {k + c * q.x, k + r * f.y, q.x - 2 * k, q.y - 2 * k}, o.image);
            gui.set_color(engine::Color::white());
            if (gui_style_text) {
                const engine::Vec2 at{c * q.x, r * q.y};
                CellTexts texts;
                texts.price = {price_offset.x + at.x, price_offset.y + at.y, q.x, q.y};
                texts.text_0 = {offset1.x + at.x, offset1.y + at.y, q.x, q.y};
                texts.text_1 = {offset2.x + at.x, offset2.y + at.y, q.x, q.y};
                texts.price_font = WidgetLayout::ListFontSize(font_size);
                // This grid has no price factor, so price and captions share one size.
                texts.caption_font = texts.price_font;
                DrawCellTexts(gui, *gui_style_text, s, shadow, o, texts, color, color1, color2);
            }
            if (select) {
                if (n == select_num) {
                    InventoryKit::Draw(gui, cell, frame);
                }
                // Recording the tap after the frame test keeps one choice per pass for the cells
                // already drawn; selected then stays set until the window clears it.
                if (tapped) {
                    ListKit::PlayTap(*this);
                    select_num = n;
                    selected = true;
                }
            }
        }
    }
    gui.end_scroll_view();
}
