// The map's icon strips: layout after the screen every frame, icons and their hidden
// press areas in the GUI pass.
#include "battle/squad/gui_list_squad_type.h"

#include "engine/fields.h"
#include "widgets/widget_layout.h"

ENGINE_COMPONENT(gui_list_squad_type);

void gui_list_squad_type::Layout(float w, float h) {
    // The object's local position is a fraction of the screen: x 0.5 at 1920 pixels puts the
    // origin at 960.
    const engine::Vec3 at = transform().local_position();
    temp_position = {at.x * w, at.y * h};
    const auto k = static_cast<float>(element.size());
    // The strip as a whole may not run past max_slot_size of the side it runs along.
    if (axis == EnumGuiAxis::y) {
        temp_slot_size = slot_size * w;
        // Ten icons of 0.1 down a 1920 by 1080 screen would be 192 each, 1920 in all; with
        // max_slot_size 1 they shrink to 108. An empty strip must not reach the division.
        if (k > 0 && temp_slot_size * k > max_slot_size * h) {
            temp_slot_size = max_slot_size * h / k;
        }
    } else {
        temp_slot_size = slot_size * h;
        if (k > 0 && temp_slot_size * k > max_slot_size * w) {
            temp_slot_size = max_slot_size * w / k;
        }
    }
    // Taken after the shrinking, so the inset keeps its proportion to the icon.
    temp_slot_step = temp_slot_size * slot_step;
}

engine::Rect gui_list_squad_type::IconRect(int i) const {
    const float t = temp_slot_size;
    const float e = temp_slot_step;
    const float u = axis == EnumGuiAxis::x ? static_cast<float>(i) : 0;
    const float v = axis == EnumGuiAxis::x ? 0 : static_cast<float>(i);
    // Icons repeat every `t` and are inset on each side: size 100 with step 10 draws 80 pixels and
    // leaves 20 between neighbours.
    return {temp_position.x + e + t * u, temp_position.y + e + t * v, t - 2 * e, t - 2 * e};
}

void gui_list_squad_type::on_update() {
    Layout(static_cast<float>(WidgetLayout::ScreenWidth()), static_cast<float>(WidgetLayout::ScreenHeight()));
}

void gui_list_squad_type::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    for (int i = 0; i < static_cast<int>(element.size()); ++i) {
        const engine::Rect r = IconRect(i);
        // The clear colour hides the button but keeps its press area. White must be back before
        // the textures, or they would be drawn clear too.
        gui.set_color(engine::Color::clear());
        const bool pressed = gui.button(r, engine::GuiContent{});
        gui.set_color(engine::Color::white());
        if (pressed) {
            select = true;
            select_index = i;
        }
        // The press above is already stored, so the frame moves in the same pass.
        if (i == select_index) {
            if (engine::Handle<engine::TextureAsset> frame = texture_select.LoadAsync()) {
                gui.draw_texture(r, frame->texture());
            }
        }
        if (engine::Handle<engine::TextureAsset> icon =
                element[static_cast<std::size_t>(i)].res_texture.LoadAsync()) {
            gui.draw_texture(r, icon->texture());
        }
    }
}
