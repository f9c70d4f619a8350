// The equipment slot button.
#include "widgets/gui_inventory_button.h"

#include "data/sc_info.h"
#include "engine/input.h"
#include "engine/log.h"
#include "widgets/gui_inventory_kit.h"
#include "widgets/gui_list_kit.h"

// Works in two steps: on_late_update computes the rectangles and reads the touches, and on_gui
// draws from those stored values without changing the pressed state. The layout comes before the
// touch test because the test needs this frame's rect. Windows supply the item, its picture and
// `pressed`; the catalogue only decides which bars appear.
ENGINE_COMPONENT(gui_inventory_button);

namespace {

// The bar colours are fixed: every equipment window shows wear and health alike.
const engine::Color kBarBack{0, 0, 0, 0.5f};
const engine::Color kWearFill{0, 1, 0, 0.3f};
const engine::Color kHealthFill{1, 0, 0, 0.3f};

}  // namespace

// On a 1920 by 1080 screen a scale of (0.1, 0.1) gives 192 by 108 by default, 192 by 192 for
// horizontal, 108 by 108 for vertical and 100 by 100 for hor_ver.
engine::Vec2 gui_inventory_button::SizeOf(engine::Vec2 s, EnumOrintationSize orintation_size) {
    const engine::Vec2 screen = ListKit::Screen();
    switch (orintation_size) {
        case EnumOrintationSize::horizontal:
            return {s.x * screen.x, s.y * screen.x};
        case EnumOrintationSize::vertical:
            return {s.x * screen.y, s.y * screen.y};
        case EnumOrintationSize::hor_ver: {
            const float u = WidgetLayout::SimpleScale();
            return {s.x * u, s.y * u};
        }
        default:
            return {s.x * screen.x, s.y * screen.y};
    }
}

void gui_inventory_button::on_late_update() {
    // Cleared before the touches are read, so a tap stays visible to other code for one frame at
    // most.
    down_pressed = false;
    scale = WidgetLayout::SimpleScale();
    position = WidgetLayout::Position(WidgetLayout::PlacementPosition(transform()), {0, 0}, {0, 0}, {0, 0});
    size = SizeOf(WidgetLayout::PlacementScale(transform()), orintation_size);
    const WidgetRect r = WidgetLayout::Place(
        position, size, WidgetLayout::Anchor(size, true, orintation, false), font_position);
    center_pos = r.center_pos;
    rect = r.rect;
    font_pos = r.font_pos;
    // The inner rectangle shares the button's middle: a 200 by 100 button with offset_scale 0.8
    // gets 160 by 80, leaving margins of 20 and 10.
    const engine::Vec2 inner = size * offset_scale;
    const engine::Vec2 middle = WidgetLayout::Center(rect);
    rect2 = {middle.x - inner.x / 2, middle.y - inner.y / 2, inner.x, inner.y};

    // The first touch over the button decides; only one that has just begun toggles it.
    for (const engine::Touch& touch : engine().service<engine::Input>().touches()) {
        if (rect.contains(WidgetLayout::TouchToGui(touch.position))) {
            if (touch.phase == engine::TouchPhase::Began) {
                pressed = !pressed;
                down_pressed = true;
            }
            // Leaves the loop even when the touch is an older one, so a finger resting on the
            // button keeps a second finger from toggling it.
            break;
        }
    }
    if (down_pressed) {
        ListKit::PlayTap(*this);
    }
}

void gui_inventory_button::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    if (engine::SkinAsset* skin = gui_skin.get()) {
        gui.set_skin(&skin->skin);
    }
    const engine::Texture empty = WidgetLayout::Picture(texture_empty, res_texture_empty);
    const engine::Texture back = WidgetLayout::Picture(texture_backround, res_texture_backround);
    const engine::Texture frame = WidgetLayout::Picture(texture_select, res_texture_select);
    const engine::Texture blocked_mark = WidgetLayout::Picture(engine::Texture{}, res_texture_blocked);

    // `alpha` fades the background, the box and the item's picture. The empty-slot picture takes
    // normalColor and alpha_emty instead.
    gui.set_color(WidgetLayout::WithAlpha(engine::Color::white(), alpha));
    if (!back.empty()) {
        gui.draw_texture(rect, back);
    } else if (draw_box) {
        gui.box(rect);
    }
    if (!texture.empty()) {
        gui.draw_texture(rect2, texture);
    } else if (!empty.empty()) {
        gui.set_color(WidgetLayout::WithAlpha(normalColor, alpha_emty));
        gui.draw_texture(rect2, empty);
    }
    // Ends the fading: the blocked mark, the frame and the caption are drawn at full strength.
    gui.set_color(engine::Color::white());
    DrawBars(gui);
    // The blocked mark replaces the frame. A blocked button without that picture still shows the
    // frame when pressed.
    if (blocked && !blocked_mark.empty()) {
        gui.draw_texture(rect2, blocked_mark);
    } else if (pressed) {
        InventoryKit::Draw(gui, rect2, frame);
    }
    gui.set_color(engine::Color::white());
    if (gui_style_text) {
        gui_style_text->font_size = WidgetLayout::FontSize(font_size, scale);
        WidgetLayout::DrawText(gui, rect, font_pos, shadow_size, Shadow, text, text, *gui_style_text,
                               engine::Color::black(), engine::Color::white());
    }
}

// Runs inside on_gui, after the picture, so the bars lie over it. Both bar textures are needed for
// either bar to appear.
void gui_inventory_button::DrawBars(engine::Gui& gui) {
    sc_info* info = script_info.get();
    if (!info || texture_bar.empty() || texture_bar_back.empty()) {
        return;
    }
    // Index 0 is not skipped here, so catalogue entry 0 decides through its types whether bars are
    // drawn. The flag keeps a bad index from being logged on every draw.
    if (item.index < 0 || static_cast<std::size_t>(item.index) >= info->objects.size()) {
        if (!catalogue_logged_) {
            engine::log("gui_inventory_button: no catalogue entry " + std::to_string(item.index) + " on " +
                        object().name());
            catalogue_logged_ = true;
        }
        return;
    }
    const ClassObject& entry = info->objects[static_cast<std::size_t>(item.index)];
    const float b = rect2.height * bar_scale;
    // The wear bar sits on the bottom edge of the inner rectangle: at a height of 200 and
    // bar_scale 0.1 it is 20 high and starts 180 down.
    const engine::Rect wear{rect2.x, rect2.y + rect2.height - b, rect2.width, b};
    if (entry.condition_type != EnumObjectConditionType::Нет) {
        InventoryKit::Bar(gui, wear, item.condition / 100, texture_bar, texture_bar_back, kWearFill,
                          kBarBack);
    }
    if (entry.health_type != EnumObjectHealthType::Нет) {
        // Placed one bar height above the wear bar's position, even when no wear bar is drawn, so
        // the health bar does not shift between items.
        InventoryKit::Bar(gui, WidgetLayout::Moved(wear, {0, -b}), item.health / 100, texture_bar,
                          texture_bar_back, kHealthFill, kBarBack);
    }
}
