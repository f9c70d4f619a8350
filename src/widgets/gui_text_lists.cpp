// Text box, message lists and scrolled label.
#include "widgets/gui_text_lists.h"

#include "data/functions.h"
#include "engine/fields.h"
#include "widgets/gui_list_kit.h"

// Draws text that can outgrow its rectangle, in four components. PlaceBox lays out the text box
// and the scrolled label, and DrawLines prints the records of both message lists. The text box and
// the scrolled list pass their rectangle and scroll.y to ListKit::UpdateScroll in on_update;
// on_gui then gives scroll to the scroll view and stores what comes back. The text box computes
// its rectangle just before the drag step, while the scrolled list relies on the one its last
// on_gui stored.
ENGINE_COMPONENT(gui_box_scroll);
ENGINE_COMPONENT(gui_info);
ENGINE_COMPONENT(gui_info_scroll);
ENGINE_COMPONENT(gui_label_scroll);

namespace {

/// Scroll bar and thumb sizes given in tenths of W and H.
void SizeVerticalBar(engine::GuiSkin& skin, engine::Vec2 bar, engine::Vec2 thumb) {
    // The division comes before the cast, so an integer width loses its remainder: 1085 gives 108,
    // not 108.5. The text box divides the same way in on_update, which keeps its drag bars equal
    // to the drawn ones.
    const float w10 = static_cast<float>(WidgetLayout::ScreenWidth() / 10);
    const float h10 = static_cast<float>(WidgetLayout::ScreenHeight() / 10);
    // The sizes go into the skin object itself, so they remain for whatever draws with that skin
    // next.
    skin.vertical_scrollbar.fixed_width = bar.x * w10;
    skin.vertical_scrollbar.fixed_height = bar.y * h10;
    skin.vertical_scrollbar_thumb.fixed_width = thumb.x * w10;
    skin.vertical_scrollbar_thumb.fixed_height = thumb.y * h10;
}

void PlaceBox(const engine::Transform& t, bool proporce, bool center, engine::Vec2& position,
              engine::Vec2& size, engine::Vec2& center_pos, float& scale) {
    scale = WidgetLayout::SimpleScale();
    position = WidgetLayout::PlacementPosition(t) * ListKit::Screen();
    size = WidgetLayout::Size(WidgetLayout::PlacementScale(t), proporce, scale);
    // With center set, the placement is the middle of the box: a size of 200 by 80 gives an offset
    // of -100, -40. Otherwise the placement is the corner and the offset is zero.
    center_pos = center ? -size / 2.0f : engine::Vec2{0, 0};
}

/// The coloured lines of a message list, in a vertical group.
void DrawLines(engine::Gui& gui, std::vector<ClassGLS>& element, engine::Color color, float alpha,
               WidgetStyle& style, float font_size) {
    gui.begin_vertical();
    for (const ClassGLS& line : element) {
        gui.set_color(WidgetLayout::WithAlpha(color, alpha));
        // A missing style skips the line but not the end_vertical below, so the group stays
        // balanced.
        if (!style) {
            continue;
        }
        style->font_size = WidgetLayout::ListFontSize(font_size);
        // One style serves the whole list, so the text colour has to be set again before each
        // label; afterwards the style keeps the last line's colour.
        ListKit::SetTextColor(*style, line.color);
        gui.begin_horizontal(gui.skin().find_style("Box"));
        gui.layout_label(line.text, &*style);
        gui.end_horizontal();
    }
    gui.end_vertical();
}

}  // namespace

// ---- text box -------------------------------------------------------------------------

void gui_box_scroll::on_update() {
    PlaceBox(transform(), proporce, center, position, size, center_pos, scale);
    rect = {position.x + center_pos.x, position.y + center_pos.y, size.x, size.y};
    if (gui_style) {
        WidgetLayout::WrapBox(*gui_style, size, text_max_size);
    }
    const engine::Vec2 bars{scroll_size.x * static_cast<float>(WidgetLayout::ScreenWidth() / 10),
                            scroll_size.y * static_cast<float>(WidgetLayout::ScreenHeight() / 10)};
    ListKit::UpdateScroll(update_scroll, rect, bars, scroll.y, Functions::GetDeltaTime());
}

void gui_box_scroll::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    gui.set_depth(depth);
    // When no skin is found the current one stays, and SizeVerticalBar below then resizes the bars
    // of that one.
    if (engine::GuiSkin* skin = WidgetLayout::Skin(skin_0, res_skin_0)) {
        gui.set_skin(skin);
    }
    if (box) {
        gui.box(rect);
    }
    if (gui_style) {
        gui_style->font_size = WidgetLayout::FontSize(font_size, scale);
    }
    SizeVerticalBar(gui.skin(), scroll_size, scroll_size_thumb);
    const float d = WidgetLayout::ShadowOffset(shadow_size);
    const engine::GuiStyle* style = gui_style ? &*gui_style : nullptr;
    const engine::Rect at[2] = {WidgetLayout::Moved(rect, {d, d}), rect};
    const engine::Color colours[2] = {engine::Color::black(), engine::Color::white()};
    // The black copy, shifted by d both ways, goes first so that the white text covers it. Both
    // passes hand on the same scroll value, which keeps the copies in step. Without a style the
    // views still open and close, and only the label is left out.
    for (int i = 0; i < 2; ++i) {
        gui.set_color(colours[i]);
        gui.begin_area(at[i]);
        scroll = gui.begin_layout_scroll_view(scroll);
        if (style) {
            gui.layout_label(text, style);
        }
        gui.end_layout_scroll_view();
        gui.end_area();
    }
}

// ---- message list ---------------------------------------------------------------------

void gui_info::Reset() {
    // Drops the lines and leaves the component enabled, unlike the clear button's path in
    // on_update.
    element = {};
}

void gui_info::on_enable() {
    // The clear button is switched on and off with the list. The handle may be empty, hence the
    // test.
    if (gui_new_button* b = button_clear.get()) {
        b->set_enabled(true);
    }
}

void gui_info::on_disable() {
    if (gui_new_button* b = button_clear.get()) {
        b->set_enabled(false);
    }
}

void gui_info::on_update() {
    gui_new_button* b = button_clear.get();
    if (b && b->down_pressed) {
        // The flag is lowered here so that one press counts once; left up, it would wipe new lines
        // as soon as the list was enabled again.
        b->down_pressed = false;
        element.clear();
        set_enabled(false);
    }
}

void gui_info::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    gui.set_depth(depth);
    if (engine::GuiSkin* skin = WidgetLayout::Skin(skin_0, res_skin_0)) {
        gui.set_skin(skin);
    }
    const engine::Vec2 screen = ListKit::Screen();
    const engine::Vec2 p = WidgetLayout::PlacementPosition(transform()) * screen;
    const engine::Vec2 s = WidgetLayout::PlacementScale(transform()) * screen;
    const engine::Rect area{p.x, p.y, s.x, s.y};
    if (!texture.empty()) {
        // Drawn before begin_area, in screen coordinates, so the backdrop can reach past the area
        // and lies under the lines.
        gui.draw_texture(ListKit::Grow(area, back_round_size * screen), texture);
    }
    gui.begin_area(area);
    DrawLines(gui, element, color, alpha, gui_style_text, font_size);
    gui.end_area();
}

// ---- scrolled message list --------------------------------------------------------------

void gui_info_scroll::Reset() {
    element = {};
}

void gui_info_scroll::on_update() {
    // The rectangle and bar sizes come from the previous on_gui. Both are zero until the first
    // draw.
    ListKit::UpdateScroll(update_scroll, rect, temp_scroll_size, scroll.y, Functions::GetDeltaTime());
}

void gui_info_scroll::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    gui.set_depth(depth);
    const engine::Vec2 screen = ListKit::Screen();
    const engine::Vec2 p = WidgetLayout::PlacementPosition(transform()) * screen;
    const engine::Vec2 s = WidgetLayout::PlacementScale(transform()) * screen;
    // Bars are measured in tenths of the screen: 0.1 on a width of 1000 gives 0.1 × 1000 × 0.1 =
    // 10 pixels.
    temp_scroll_size = scroll_size * screen * 0.1f;
    rect = {p.x, p.y, s.x, s.y};
    ListKit::SetSkin(gui, WidgetLayout::Skin(skin_0, res_skin_0), temp_scroll_size);
    if (!texture.empty()) {
        gui.draw_texture(ListKit::Grow(rect, back_round_size * screen), texture);
    }
    gui.begin_area(rect);
    scroll = gui.begin_layout_scroll_view(scroll);
    DrawLines(gui, element, color, alpha, gui_style_text, font_size);
    gui.end_layout_scroll_view();
    gui.end_area();
}

// ---- scrolled label -------------------------------------------------------------------

float gui_label_scroll::ContentHeight() const {
    if (!gui_style) {
        return 0;
    }
    // Counts bytes, so a character stored in several bytes weighs more. The wide type keeps n * f
    // * f from overflowing an int. For 700 bytes, font 20 and scale 0.5 the result is 280000 / 700
    // = 400.
    const long long n = static_cast<long long>(text.size());
    const long long f = gui_style->font_size;
    const float ls = WidgetLayout::PlacementScale(transform()).x;
    // A zero scale would divide by zero: such a label has nothing to scroll.
    return ls == 0 ? 0 : static_cast<float>(n * f * f) / (ls * 1400);
}

void gui_label_scroll::on_update() {
    PlaceBox(transform(), proporce, center, position, size, center_pos, scale);
    if (gui_style) {
        gui_style->font_size = WidgetLayout::FontSize(font_size, scale);
        // Fixed sizes are written only for a wrapping style; turning word_wrap off later leaves
        // the last ones in place.
        if (gui_style->word_wrap) {
            gui_style->fixed_width = text_max_size.x * size.x - scroll_size.x;
            gui_style->fixed_height = text_max_size.y * size.y;
        }
    }
}

void gui_label_scroll::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    rect = {position.x + center_pos.x, position.y + center_pos.y, size.x, size.y};
    if (gui_skin) {
        SizeVerticalBar(gui_skin->skin, scroll_size, scroll_size_thumb);
    }
    // Called even for an empty handle, then with null, whereas the text box skips the call and
    // keeps the current skin.
    gui.set_skin(gui_skin ? &gui_skin->skin : nullptr);
    if (!gui_style) {
        return;
    }
    const engine::Rect content{0, 0, (size.x - scroll_size.x) * 0.5f, ContentHeight()};
    scrollPosition = gui.begin_scroll_view(rect, scrollPosition, content);
    const float h = size.y + static_cast<float>(height);
    gui.set_color(engine::Color::black());
    // The shadow is a black copy 3 pixels right and down, whatever the scale, drawn first so the
    // white one lands on top.
    gui.label({3, 3, size.x, h}, {text}, &*gui_style);
    gui.set_color(engine::Color::white());
    gui.label({0, 0, size.x, h}, {text}, &*gui_style);
    gui.end_scroll_view();
}
