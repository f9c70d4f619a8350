// The what's-new list.
#include "widgets/gui_list_watsnew.h"

#include "data/functions.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/platform_services.h"
#include "widgets/gui_button_variants.h"
#include "widgets/gui_inventory_kit.h"
#include "widgets/gui_list_kit.h"

// Lays out and draws a scrolling column of releases, and opens a web address when a picture with
// one is pressed. on_update turns the transform and the relative sizes into pixels, and on_gui
// then reads those stored values, so the update has to run first. Arrange works out every line and
// cell without drawing, and on_gui walks its result. The height that layout reaches is kept in
// temp_pos and becomes the scroll range of the next pass.
ENGINE_COMPONENT(gui_list_watsnew);

int gui_list_watsnew::Rows(int pictures, int per_row) {
    // A row count below 1 is taken as 1, which keeps the division valid. The division rounds up: 7
    // pictures at 3 per row give (7 + 2) / 3 = 3 rows.
    const int n = per_row > 0 ? per_row : 1;
    return pictures > 0 ? (pictures + n - 1) / n : 0;
}

std::string gui_list_watsnew::BlockText(const ClassWNEText& block) const {
    if (block.type < 0) {
        return block.text;
    }
    // Without a language component the first language of the table is used.
    const int lang = language ? language->language : 0;
    if (lang < 0 || lang >= static_cast<int>(text.language.size())) {
        return {};
    }
    const auto& texts = text.language[static_cast<std::size_t>(lang)].text;
    if (block.type >= static_cast<int>(texts.size())) {
        return {};  // a type outside the table shows an empty line
    }
    return texts[static_cast<std::size_t>(block.type)];
}

gui_list_watsnew::Layout gui_list_watsnew::Arrange(float g, float d) const {
    Layout out;
    const int per_row = scale > 0 ? scale : 1;
    // Walks backwards because element is stored oldest first.
    for (auto e = element.rbegin(); e != element.rend(); ++e) {
        float pos = out.height + g * 0.5f;
        for (const ClassWNEText& block : e->text) {
            // The offset is applied before the line is placed, and the box starts one line height
            // above pos. With g = 20 at the top of the list, pos starts at 10; an offset of 1
            // moves it to 30 and the line lands at y = 10. An offset of 0 would overprint the
            // previous line.
            pos += g * static_cast<float>(block.offset);
            out.lines.push_back({BlockText(block), pos - g});
        }
        const int rows = Rows(static_cast<int>(e->armor.size()), per_row);
        // Turns the reverse iterator back into a forward index: with 3 releases the first step
        // gives 3 - 1 = 2, the last element.
        const int index = static_cast<int>(element.rend() - e) - 1;
        for (int r = 0; r < rows; ++r) {
            // Fills whole rows, so the last one may hold cells past the end of armor; on_gui draws
            // those as bare frames.
            for (int k = 0; k < per_row; ++k) {
                out.cells.push_back({index, r * per_row + k, {d * k, pos + d * r, d, d}});
            }
        }
        // The next release starts below the last picture row, or right below the text when there
        // are no pictures.
        out.height = pos + d * static_cast<float>(rows);
    }
    return out;
}

void gui_list_watsnew::on_create() {
    // A language that is already assigned is kept; otherwise it is looked up through the scene
    // object named "Language".
    if (!language) {
        if (engine::GameObject* o = engine().find_any("Language").get()) {
            language = engine::handle_of(o->get_component<sc_language>());
        }
    }
}

void gui_list_watsnew::on_update() {
    const engine::Vec2 screen = ListKit::Screen();
    const engine::Vec3 p = transform().local_position();
    const engine::Vec3 s = transform().local_scale();
    temp_position = engine::Vec2{p.x, p.y} * screen;
    temp_slot_size = slot_size * screen;
    temp_scroll_size = scroll_size * screen;
    temp_size = engine::Vec2{s.x, s.y} * screen;
    // Divides the width among the pictures of a row, with the same lower limit of 1 that Arrange
    // uses, so a row fills temp_size.x exactly.
    temp_slot_scale = temp_size.x / static_cast<float>(scale > 0 ? scale : 1);
    rect = {temp_position.x, temp_position.y, temp_scroll_size.x + temp_size.x,
            temp_scroll_size.y + temp_size.y};
    ListKit::UpdateScroll(update_scroll, rect, temp_scroll_size, scrollPosition.y, Functions::GetDeltaTime());
}

void gui_list_watsnew::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    const engine::Vec2 screen = ListKit::Screen();
    const float s = shadow_size * (screen.x + screen.y) * 0.0005f;
    const float g = temp_size.y * 0.15f;
    const float v = temp_size.y * 0.05f;
    const float d = temp_slot_scale;
    if (skin_0) {
        ListKit::SetSkin(gui, &skin_0->skin, temp_scroll_size);
    }
    // The content height is the one reached in the previous pass.
    scrollPosition = gui.begin_scroll_view(rect, scrollPosition, {0, 0, 1, temp_pos});
    const Layout layout = Arrange(g, d);
    static const engine::GuiStyle kPlain;
    const engine::GuiStyle& style = gui_style_text ? *gui_style_text : kPlain;
    for (const Layout::Line& line : layout.lines) {
        const engine::Rect box{0, line.y, temp_size.x, temp_slot_size.y};
        if (shadow) {
            gui.set_color(engine::Color::black());
            gui.label(WidgetLayout::Moved(box, {s, s}), engine::GuiContent{line.text}, &style);
        }
        gui.set_color(engine::Color::white());
        gui.label(box, engine::GuiContent{line.text}, &style);
    }
    for (const Layout::Cell& cell : layout.cells) {
        gui.box(cell.frame);
        ClassWhatsNewElement& e = element[static_cast<std::size_t>(cell.element)];
        // The bounds test must come first, since padding cells carry an index beyond armor.
        if (cell.picture >= static_cast<int>(e.armor.size()) ||
            e.armor[static_cast<std::size_t>(cell.picture)].path.empty()) {
            continue;  // only the frame
        }
        ResourcesTexture& picture = e.armor[static_cast<std::size_t>(cell.picture)];
        const engine::Rect at{cell.frame.x + v / 2, cell.frame.y + v / 2, d - v, d - v};
        // Drawn in a clear colour, the press area stays invisible under the picture; the colour
        // has to be set again before anything visible is drawn.
        gui.set_color(engine::Color::clear());
        const bool pressed = ListKit::Row(gui, at, update_scroll.can_press);
        if (shadow_image) {
            gui.set_color(engine::Color::black());
            InventoryKit::Draw(gui, WidgetLayout::Moved(at, {-s, s}), picture);
        }
        gui.set_color(engine::Color::white());
        InventoryKit::Draw(gui, at, picture);
        // link may be shorter than armor; a picture without an entry there can be pressed but
        // opens nothing.
        if (pressed && cell.picture < static_cast<int>(e.link.size())) {
            const std::string& address = e.link[static_cast<std::size_t>(cell.picture)];
            if (address.empty()) {
                continue;
            }
            if (gui_button_link::IsWebLink(address)) {
                engine().service<engine::Platform>().open_url(address);
            } else {
                engine::log("gui_list_watsnew: link \"" + address + "\" is not a web address; not opened");
            }
        }
    }
    temp_pos = layout.height;
    if (gui_style_text) {
        // The labels are already drawn, so a new size shows from the next pass. The screen sum is
        // divided as integers: 1280 x 720 gives 2000 / 300 = 6, and a font_size of 1 then yields
        // 12.
        gui_style_text->font_size = static_cast<int>((font_size + 1) * static_cast<float>(
                                                         (static_cast<int>(screen.x) + static_cast<int>(screen.y)) / 300));
    }
    gui.end_scroll_view();
}
