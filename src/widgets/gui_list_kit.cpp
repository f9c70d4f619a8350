// Shared scrolling and row helpers of the kit's lists.
#include "widgets/gui_list_kit.h"

#include "data/functions.h"
#include "engine/audio.h"
#include "engine/scene.h"
#include "widgets/widget_layout.h"
#include "widgets/window_host.h"

// Supplies the lists with screen measures, drag scrolling, tappable rows, shadowed text and the
// routing of a chosen row. No state is held here: the drag lives in the caller's
// ClassUpdateScroll, where UpdateScroll works it out before the list passes can_press to Row.
engine::Vec2 ListKit::Screen() {
    return {static_cast<float>(WidgetLayout::ScreenWidth()),
            static_cast<float>(WidgetLayout::ScreenHeight())};
}

void ListKit::UpdateScroll(ClassUpdateScroll& update_scroll, engine::Rect rect, engine::Vec2 bars,
                           float& scroll_y, float dt) {
    update_scroll.rect_without_scroll = {rect.x, rect.y, rect.width - bars.x, rect.height - bars.y};
    update_scroll.move_delta_temp = Functions::IsMoved(update_scroll.rect_without_scroll).y;
    // Without movement the last speed is kept and worn down, which makes the glide: a speed of 12
    // with dt at 0.02 drops by 2 to 10, and that 10 is added to the offset.
    if (update_scroll.move_delta_temp == 0) {
        update_scroll.move_delta = Functions::MoveTowards(update_scroll.move_delta, 0, kGlideDecay * dt);
    } else {
        update_scroll.move_delta = update_scroll.move_delta_temp;
    }
    if (update_scroll.move_delta != 0) {
        scroll_y += update_scroll.move_delta;
    }
    Functions::CanPress(update_scroll);
}

void ListKit::SetSkin(engine::Gui& gui, engine::GuiSkin* skin, engine::Vec2 bars) {
    if (!skin) {
        return;
    }
    gui.set_skin(skin);
    // These widths are written into the skin itself, so lists sharing a skin must each set them
    // before opening their own scroll view.
    skin->vertical_scrollbar.fixed_width = bars.x;
    skin->vertical_scrollbar_thumb.fixed_width = bars.x;
    skin->horizontal_scrollbar.fixed_height = bars.y;
    skin->horizontal_scrollbar_thumb.fixed_height = bars.y;
}

bool ListKit::Row(engine::Gui& gui, engine::Rect cell, bool can_press) {
    Functions::GUIEnabled(can_press);
    const bool tapped = gui.button(cell, engine::GuiContent{});
    // Leaves the GUI enabled whatever it was before, so the tap filter covers this one button
    // only.
    Functions::GUIEnabled(true);
    return tapped;
}

engine::Rect ListKit::Grow(engine::Rect rect, engine::Vec2 margin) {
    return {rect.x - margin.x, rect.y - margin.y, rect.width + 2 * margin.x, rect.height + 2 * margin.y};
}

void ListKit::Text(engine::Gui& gui, engine::Rect rect, float s, bool shadow, std::string_view text,
                   const engine::GuiStyle& style) {
    WidgetLayout::DrawText(gui, rect, {0, 0}, s, shadow, text, text, style, engine::Color::black(),
                           engine::Color::white());
}

void ListKit::SetTextColor(engine::GuiStyle& style, engine::Color color) {
    style.normal.text_color = {color.r, color.g, color.b, 1};
}

void ListKit::PlayTap(engine::Component& widget) {
    if (auto* sound = widget.get_component<engine::AudioSource>()) {
        sound->play();
    }
}

void ListKit::Report(const engine::Handle<WindowHost>& battle, const engine::Handle<WindowHost>& campaign,
                     int select_num, int select_index) {
    // A set battle handle ends the choice; the campaign handle is not consulted as well.
    if (WindowHost* host = battle ? battle.get() : campaign.get()) {
        host->SelectList(select_num, select_index);
    }
}
