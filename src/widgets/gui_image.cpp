// A picture scaled by the screen, centred on its placement: (1, 1) is the screen's centre.
#include "widgets/gui_image.h"

#include "engine/fields.h"
#include "widgets/widget_layout.h"

// Draws one or two textures into a single rectangle, recomputed in every on_gui call from the
// placement, the picture's pixel size and the screen's image scale.
ENGINE_COMPONENT(gui_image);

void gui_image::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    gui.set_depth(depth);
    if (texture.empty()) {
        return;
    }
    const float k = WidgetLayout::ImageScale();
    const engine::Vec2 p = WidgetLayout::PlacementPosition(transform());
    const engine::Vec2 s = WidgetLayout::PlacementScale(transform());
    const engine::Vec2 picture = WidgetLayout::PictureSize(texture);
    const engine::Vec2 size{s.x * picture.x * k, s.y * picture.y * k};
    const float half_w = static_cast<float>(WidgetLayout::ScreenWidth() / 2);
    const float half_h = static_cast<float>(WidgetLayout::ScreenHeight() / 2);
    // Subtracting half the size centres the picture: with half_w 960, p.x 1 and a width of 200 it
    // spans 860 to 1060.
    const engine::Rect at(p.x * half_w - size.x / 2, p.y * half_h - size.y / 2, size.x, size.y);
    gui.draw_texture(at, texture);
    if (!texture2.empty()) {
        gui.draw_texture(at, texture2);
    }
}
