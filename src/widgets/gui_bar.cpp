// Value bar and integer slider: layout in the frame step, drawing in every GUI pass.
#include "widgets/gui_bar.h"

#include <algorithm>
#include <cmath>

#include "data/functions.h"
#include "engine/fields.h"
#include "widgets/gui_scroll_window.h"
#include "widgets/sc_gui_setting_font.h"

ENGINE_COMPONENT(gui_bar);
ENGINE_COMPONENT(gui_slider);

namespace {

// Caption over its shadow copy; the shadow sits at `shadow_at`, the caption in `rect`.
void DrawCaption(engine::Gui& gui, engine::Rect rect, engine::Rect shadow_at, bool shadow,
                 const std::string& text, const engine::GuiStyle& style) {
    if (shadow) {
        gui.set_color(engine::Color::black());
        gui.label(shadow_at, {text}, &style);
    }
    gui.set_color(engine::Color::white());
    gui.label(rect, {text}, &style);
}

}  // namespace

void gui_bar::on_update() {
    scale = WidgetLayout::SimpleScale();
    const engine::Vec2 p = WidgetLayout::PlacementPosition(transform());
    const engine::Vec2 s = WidgetLayout::PlacementScale(transform());
    position = WidgetLayout::Position(p, {0, 0}, {0, 0}, pixel_position);
    size = WidgetLayout::Size(s, proporce, scale) + pixel_size;
    center_pos = center ? -size / 2.0f : engine::Vec2{0, 0};
    const engine::Vec2 v{size.x * bar_scale.x * 0.01f, size.y * bar_scale.y * 0.01f};
    rect = {position.x + center_pos.x, position.y + center_pos.y, size.x, size.y};
    const engine::Vec2 inset = v + border;
    // A maximum of 0 or less would divide by zero: such a bar shows no fill.
    const float fraction = count_0 > 0 ? std::clamp(count_1, 0.0f, count_0) / count_0 : 0.0f;
    rect1 = {rect.x + inset.x, rect.y + inset.y, (size.x - 2 * inset.x) * fraction, size.y - 2 * inset.y};
}

void gui_bar::DrawFill(engine::Gui& gui) {
    gui.set_color(WidgetLayout::WithAlpha(_color, alpha1));
    const engine::Texture picture = WidgetLayout::Picture(texture, res_texture);
    if (!picture.empty()) {
        gui.draw_texture(rect1, picture);
    } else if (engine::GuiSkin* skin = WidgetLayout::Skin(gui_skin, res_skin)) {
        gui.set_skin(skin);
        gui.box(rect1);
    }
}

void gui_bar::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    gui.set_depth(depth);
    if (!front) {
        DrawFill(gui);
    }
    gui.set_color(_color_back);
    const engine::Texture back = WidgetLayout::Picture(texture_back, res_texture_back);
    if (!back.empty()) {
        gui.draw_texture(rect, back);
    } else if (engine::GuiSkin* skin = WidgetLayout::Skin(gui_skin_back, res_skin_back)) {
        gui.set_skin(skin);
        gui.box(rect);
    }
    if (front) {
        DrawFill(gui);
    }
    const WidgetText t = WidgetLayout::ResolveText(gui_style, font_size, shadow_size, font_setting.get());
    if (!t.style) {
        return;
    }
    t.style->font_size = WidgetLayout::FontSize(t.font_size, scale);
    const engine::Vec2 mid = WidgetLayout::Center(rect);
    DrawCaption(gui, rect, {mid.x + t.shadow, mid.y + t.shadow, 0, 0}, Shadow, text, *t.style);
}

int gui_slider::StepValue(float raw, int min, int max) {
    const int lo = std::min(min, max);
    const int hi = std::max(min, max);
    return std::clamp(static_cast<int>(std::trunc(raw)), lo, hi);
}

void gui_slider::on_update() {
    if (gui_scroll_window* scroll = scroll_window.get()) {
        global_position = scroll->global_position;
    }
    scale = WidgetLayout::SimpleScale();
    const engine::Vec2 p = WidgetLayout::PlacementPosition(transform());
    const engine::Vec2 s = WidgetLayout::PlacementScale(transform());
    position = WidgetLayout::Position(p, {0, 0}, global_position, {0, 0});
    size = WidgetLayout::Size(s, proporce, scale);
    center_pos = center ? -size / 2.0f : engine::Vec2{0, 0};
    const WidgetRect r = WidgetLayout::Place(position, size, center_pos, font_position);
    rect = r.rect;
    font_pos = r.font_pos;
}

void gui_slider::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    gui.set_depth(depth);
    engine::GuiSkin& current = gui.skin();
    if (engine::GuiSkin* own = WidgetLayout::Skin(skin, res_skin)) {
        current.horizontal_slider = own->horizontal_slider;
        current.horizontal_slider_thumb = own->horizontal_slider_thumb;
    }
    engine::GuiStyle& track = current.horizontal_slider;
    engine::GuiStyle& thumb = current.horizontal_slider_thumb;
    if (fixed_height) {
        track.fixed_height = rect.height;
    }
    if (fixed_height_thumb) {
        thumb.fixed_height = rect.height * thumb_size.y;
        // Centres the thumb on the track.
        thumb.margin.top = -static_cast<int>(thumb.fixed_height * 0.5f - track.fixed_height * 0.5f);
    }
    if (fixed_width_thumb) {
        thumb.fixed_width = proporce_thumb ? rect.height * thumb_size.x : rect.width * 0.3f * thumb_size.x;
    }
    gui_scroll_window* scroll = scroll_window.get();
    if (scroll) {
        Functions::GUIEnabled(scroll->update_scroll.can_press_ver);
    }
    const float raw = gui.horizontal_slider(rect, static_cast<float>(value), static_cast<float>(min),
                                            static_cast<float>(max), &track, &thumb);
    value = StepValue(raw, min, max);
    if (scroll) {
        Functions::GUIEnabled(true);
    }
    gui.set_color(engine::Color::white());
    const WidgetText t =
        WidgetLayout::ResolveText(gui_style_text, font_size, shadow_size, font_setting.get());
    if (!t.style) {
        return;
    }
    t.style->font_size = WidgetLayout::FontSize(t.font_size, scale);
    const std::string caption = (draw_value ? std::to_string(value) : std::string()) + text;
    WidgetLayout::DrawText(gui, rect, font_pos, t.shadow, Shadow, caption, caption, *t.style,
                           engine::Color::black(), engine::Color::white());
}
