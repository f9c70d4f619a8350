// The squad strip: background, slot buttons with their pictures and badges, the frame
// of the selected slot and the plus slot after the last one.
#include "battle/squad/sc_squad_list.h"

#include <algorithm>

#include "data/sc_info.h"
#include "engine/audio.h"
#include "engine/fields.h"
#include "engine/linked.h"
#include "widgets/widget_layout.h"

// Draws the squad strip in immediate mode and records which slot the player picks. Each GUI pass
// turns the object's local position and scale, which are screen fractions, into pixels, then
// paints the background, the slots from left to right and the plus picture after the last filled
// slot. A press is passed on through shared state: select_num holds the slot and select is raised
// for the map to clear.
ENGINE_COMPONENT(sc_squad_list);

void sc_squad_list::on_create() {
    engine::Linked(engine(), script_info, "Info");
}

engine::Rect sc_squad_list::SlotRect(int n, float w, float h) const {
    const engine::Vec3 at = transform().local_position();
    const float zx = slot_size.x * w;
    // Both sides scale with the width, so equal fractions give a square on any screen: 0.24 by
    // 0.24 at width 1000 is 240 by 240, and slot 2 starts 480 pixels right of slot 0.
    return {at.x * w + zx * static_cast<float>(n), at.y * h, zx, slot_size.y * w};
}

void sc_squad_list::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    const auto w = static_cast<float>(WidgetLayout::ScreenWidth());
    const auto h = static_cast<float>(WidgetLayout::ScreenHeight());
    const engine::Vec3 at = transform().local_position();
    const engine::Vec3 extent = transform().local_scale();
    const engine::Vec2 p{at.x * w, at.y * h};
    const engine::Vec2 s{scroll_size.x * w, scroll_size.y * h};
    const engine::Vec2 m{back_round_size.x * w, back_round_size.y * h};
    const engine::Vec2 q{extent.x * w, extent.y * h};
    if (!texture.empty()) {
        gui.draw_texture({p.x - m.x, p.y - m.y, 2 * m.x + q.x + s.x, 2 * m.y + q.y + s.y}, texture);
    }
    if (engine::GuiSkin* skin = WidgetLayout::Skin(skin_0, res_skin_0)) {
        gui.set_skin(skin);
        skin->vertical_scrollbar.fixed_width = s.x;
        skin->vertical_scrollbar_thumb.fixed_width = s.x;
        skin->horizontal_scrollbar.fixed_height = s.y;
        skin->horizontal_scrollbar_thumb.fixed_height = s.y;
    }
    const int count = static_cast<int>(objects.size());
    // With slot_step 10 on a 1920 by 1080 screen this is 10 * 3000 * 0.0005 = 15 pixels.
    const float inset = slot_step * (w + h) * 0.0005f;
    for (int n = 0; n < scale; ++n) {
        const engine::Rect r = SlotRect(n, w, h);
        const bool pressed = gui.button(r, engine::GuiContent{});
        if (n >= count) {
            continue;  // an extra button: drawn empty, pressing it does nothing
        }
        // Here n < count, so count is at least 1 and the clamp bounds are in order.
        select_num = std::clamp(select_num, 0, count - 1);
        ClassSLObject& slot = objects[static_cast<std::size_t>(n)];
        const engine::Rect inner{r.x + inset, r.y, r.width - 2 * inset, r.height - 2 * inset};
        if (engine::Handle<engine::TextureAsset> picture = slot.res_image.LoadAsync()) {
            gui.draw_texture(inner, picture->texture());
        }
        if (!slot.image_active.empty()) {
            gui.draw_texture({inner.x, inner.y, inner.width / 3, inner.height / 3}, slot.image_active);
        }
        if (n == select_num && !texture_select.empty()) {
            gui.draw_texture(r, texture_select);
        }
        if (pressed) {
            if (auto* sound = get_component<engine::AudioSource>()) {
                sound->play();
            }
            // The frame test for this slot has already run, so the frame reaches it on the next
            // pass.
            select_num = n;
            select = true;
        }
    }
    if (!texture_plus.empty()) {
        const engine::Rect r = SlotRect(count, w, h);
        gui.button(r, engine::GuiContent{});
        gui.draw_texture(r, texture_plus);
    }
}
