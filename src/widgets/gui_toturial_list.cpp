// Tutorial page: drag scrolling, a page height learned while drawing, and links.
#include "widgets/gui_toturial_list.h"

#include <algorithm>

#include "data/functions.h"
#include "engine/log.h"
#include "engine/platform_services.h"

// Shows a page of entries stacked downwards, each with its text lines followed by a grid of link
// cells. on_update turns the placement into pixels and moves scrollPosition by the drag or its
// glide; on_gui draws with those numbers. temp_pos is the running height while drawing and, once a
// pass ends, the page height that the next pass scrolls over. Lines and cells share LinkButton and
// OpenLink, and update_scroll.can_press links the drag step to the taps.
ENGINE_COMPONENT(gui_toturial_list);

namespace {

/// The glide after a drag shrinks by this many pixels per second.
constexpr float kGlideDecay = 100;

}  // namespace

void gui_toturial_list::on_create() {
    // A handle set beforehand wins. The search by name runs once, at creation, so an object that
    // turns up later is not picked up here.
    if (!language) {
        if (engine::Handle<engine::GameObject> o = engine().find("Language")) {
            language = engine::handle_of(o->get_component<sc_language>());
        }
    }
}

std::string gui_toturial_list::LineText(const ClassTEText& line) {
    if (line.type < 0) {
        return line.text;
    }
    if (!language) {
        // on_gui asks for each line at every draw, so this message repeats for as long as the
        // language is missing. The line then shows as empty text.
        engine::log("gui_toturial_list: no sc_language for text " + std::to_string(line.type));
        return {};
    }
    return language->GetText(text, line.type);
}

void gui_toturial_list::on_update() {
    const auto w = static_cast<float>(WidgetLayout::ScreenWidth());
    const auto h = static_cast<float>(WidgetLayout::ScreenHeight());
    const engine::Vec2 lp = WidgetLayout::PlacementPosition(transform());
    const engine::Vec2 ls = WidgetLayout::PlacementScale(transform());
    temp_position = {lp.x * w, lp.y * h};
    temp_slot_size = {slot_size.x * w, slot_size.y * h};
    temp_scroll_size = {scroll_size.x * w, scroll_size.y * h};
    temp_size = {ls.x * w, ls.y * h};
    // The page width is split into scale columns: 900 pixels and a scale of 3 give cells of 300.
    // The test avoids dividing by zero, and on_gui likewise draws no rows then.
    temp_slot_scale = scale > 0 ? temp_size.x / static_cast<float>(scale) : 0;
    rect = {temp_position.x, temp_position.y, temp_scroll_size.x + temp_size.x,
            temp_scroll_size.y + temp_size.y};

    // rect includes the scroll bars, so their thickness is taken off again; a drag that starts on
    // a bar should not count as dragging the page.
    update_scroll.rect_without_scroll = {rect.x, rect.y, rect.width - temp_scroll_size.x,
                                         rect.height - temp_scroll_size.y};
    update_scroll.move_delta_temp = Functions::IsMoved(update_scroll.rect_without_scroll).y;
    if (update_scroll.move_delta_temp == 0) {
        // Without movement the last step fades to zero. At 0.02 seconds per frame it loses 2 each
        // time, so a step of 10 goes on as 8, 6, 4 and 2, which adds 20 pixels.
        update_scroll.move_delta =
            Functions::MoveTowards(update_scroll.move_delta, 0, Functions::GetDeltaTime() * kGlideDecay);
    } else {
        update_scroll.move_delta = update_scroll.move_delta_temp;
    }
    if (update_scroll.move_delta != 0) {
        scrollPosition.y += update_scroll.move_delta;
    }
    // Comes after the deltas are refreshed, because update_scroll with this frame's movement is
    // its only input.
    Functions::CanPress(update_scroll);
}

bool gui_toturial_list::LinkButton(engine::Gui& gui, engine::Rect area) {
    // Zero alpha hides the button itself; the callers draw their picture over the same spot
    // afterwards. Colour and enabled state are both put back, or the picture would be invisible
    // and later controls might stay disabled.
    gui.set_color({1, 1, 1, 0});
    Functions::GUIEnabled(update_scroll.can_press);
    const bool tapped = gui.button(area, engine::GuiContent{});
    Functions::GUIEnabled(true);
    gui.set_color(engine::Color::white());
    return tapped;
}

void gui_toturial_list::OpenLink(const std::string& link) {
    if (!link.empty()) {
        engine().service<engine::Platform>().open_url(link);
    }
}

void gui_toturial_list::DrawCells(engine::Gui& gui, const ClassTotElement& entry, int rows, float l, float m,
                                  float e) {
    const float cell = temp_slot_scale;
    const int count = static_cast<int>(entry.chanel_link.size());
    for (int j = 0; j < rows; ++j) {
        for (int k = 0; k < scale; ++k) {
            // Cells fill row by row. Seven links in three columns make three rows, and in the last
            // one the indices 7 and 8 are skipped.
            const int i = j * scale + k;
            if (i >= count) {
                continue;
            }
            const ClassTotLink& link = entry.chanel_link[i];
            // temp_pos is the top of the grid and is not changed here; on_gui adds the height of
            // the rows afterwards. The margin m on each side leaves a gap of l between neighbours.
            const engine::Vec2 corner{m + cell * static_cast<float>(k),
                                      temp_pos + m + cell * static_cast<float>(j)};
            const engine::Rect area{corner.x, corner.y, cell - l, cell - l};
            if (!link.image.empty()) {
                if (LinkButton(gui, area)) {
                    OpenLink(link.link);
                }
                // Centres the shrunken picture: a cell of 100 at element_scale 0.8 is inset by 10
                // and drawn 80 - l wide. The tap area above keeps the full cell.
                const float inset = (cell - cell * element_scale) / 2;
                const float side = cell * element_scale - l;
                gui.draw_texture({corner.x + inset, corner.y + inset, side, side}, link.image);
            }
            if (!link.yt_logo.empty()) {
                const float shift = cell * yt_logo_offset;
                const float side = cell * yt_logo_scale - l;
                gui.draw_texture({corner.x + shift, corner.y + shift, side, side}, link.yt_logo);
            }
            if (gui_style_text_element) {
                WidgetLayout::DrawText(gui, area, {0, 0}, e, shadow, link.lang, link.lang,
                                       *gui_style_text_element, engine::Color::black(),
                                       engine::Color::white());
            }
            if (gui_style_text_element2) {
                WidgetLayout::DrawText(gui, area, {0, 0}, e, shadow, link.name, link.name,
                                       *gui_style_text_element2, engine::Color::black(),
                                       engine::Color::white());
            }
            // Resets the tint so that the next cell's images do not take on a colour used for
            // text.
            gui.set_color(engine::Color::white());
        }
    }
}

void gui_toturial_list::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    if (skin_0) {
        engine::GuiSkin& skin = skin_0->skin;
        gui.set_skin(&skin);
        skin.vertical_scrollbar.fixed_width = temp_scroll_size.x;
        skin.vertical_scrollbar_thumb.fixed_width = temp_scroll_size.x;
        skin.horizontal_scrollbar.fixed_height = temp_scroll_size.y;
        skin.horizontal_scrollbar_thumb.fixed_height = temp_scroll_size.y;
    }
    // The page height is only known once drawn: scroll over the last pass's.
    scrollPosition = gui.begin_scroll_view(rect, scrollPosition, {0, 0, 1, temp_pos});
    // Restarts the running height, which must wait until begin_scroll_view has read the old value.
    // On the very first pass that value is 0.
    temp_pos = 0;
    const float f = temp_size.y * 0.15f;
    const float d = WidgetLayout::ShadowOffset(shadow_size);
    const float e = WidgetLayout::ShadowOffset(shadow_size_element);
    const float l = temp_size.y * element_border;
    const float m = l / 2;
    float g = 0;
    for (const ClassTotElement& entry : element) {
        temp_pos = g + f / 2;
        for (const ClassTEText& line : entry.text) {
            // Advances before drawing, so the line's top is temp_pos - f. With f = 30 the first
            // entry starts at 15, moves to 45 and draws its first line at 15.
            temp_pos += f;
            const std::string shown = LineText(line);
            if (!line.link_texture.empty()) {
                // A sixth as high as wide, then scaled: a cell of 300 gives 300 by 50 at
                // link_scale 1. The picture adds nothing to temp_pos, so the line's text is drawn
                // over it.
                const engine::Vec2 size = engine::Vec2{temp_slot_scale, temp_slot_scale / 6} * link_scale;
                const engine::Rect picture{(temp_size.x - size.x) / 2, temp_pos - f, size.x, size.y};
                if (LinkButton(gui, picture)) {
                    OpenLink(line.link_text);
                }
                gui.draw_texture(picture, line.link_texture);
            }
            if (gui_style_text) {
                WidgetLayout::DrawText(gui, {0, temp_pos - f, temp_size.x, temp_slot_size.y}, {0, 0}, d,
                                       shadow, shown, shown, *gui_style_text, engine::Color::black(),
                                       engine::Color::white());
                gui.set_color(engine::Color::white());
            }
        }
        const int links = static_cast<int>(entry.chanel_link.size());
        // Rounds up to whole rows: 7 links in 3 columns give 9 / 3 = 3, and no links give 2 / 3 =
        // 0.
        const int rows = scale > 0 ? (links + scale - 1) / scale : 0;
        DrawCells(gui, entry, rows, l, m, e);
        // g carries the bottom of this entry to the next one, and temp_pos takes the same value so
        // that after the last entry it holds the full height.
        g = temp_pos + temp_slot_scale * static_cast<float>(rows);
        temp_pos = g;
    }
    if (gui_style_text) {
        // Set after the drawing above, so a changed font size first shows on the next pass.
        const int line_font = WidgetLayout::ListFontSize(font_size);
        const int cell_font = WidgetLayout::ListFontSize(font_size_element);
        gui_style_text->font_size = line_font;
        if (gui_style_text_element) {
            gui_style_text_element->font_size = cell_font;
        }
        if (gui_style_text_element2) {
            gui_style_text_element2->font_size = cell_font;
        }
    }
    gui.end_scroll_view();
}
