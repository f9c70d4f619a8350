// Battle HUD indicators: popup timing, the kill feed's layout and the swing.
#include "widgets/gui_battle_hud.h"

#include "engine/log.h"

// Runs three independent HUD indicators that share only the WidgetLayout helpers. The hit popups
// form a queue: AddElement appends one and enables the component, on_update ages the entries and
// disables the component once the last has gone, and on_gui draws each at its current height and
// opacity. The kill feed keeps no layout between frames; its on_gui works everything out from the
// screen size and draws the lines held in element. The swinging picture prepares its rectangle in
// on_update, then advances the swing for the next frame, and on_gui only draws the result.
ENGINE_COMPONENT(gui_damage);
ENGINE_COMPONENT(gui_kills_list);
ENGINE_COMPONENT(gui_health_restore);

void gui_damage::AddElement(int icon, const std::string& line) {
    ClassGUIDamageElement e;
    // A bad index, negative included, costs only the picture: the popup is still queued with its
    // text.
    if (icon >= 0 && icon < static_cast<int>(texture.size())) {
        e.image = texture[icon];
    } else {
        engine::log("gui_damage: no icon " + std::to_string(icon) + " on '" + object().name() + "'");
    }
    e.text = line;
    e.alpha = 1;
    // Half a second of standing still, unless the next hit cuts it short.
    e.timer = 0.5f;
    // In a run of hits each popup starts rising as soon as the next one arrives.
    if (!element.empty()) {
        element.back().timer = 0;
    }
    element.push_back(std::move(e));
    // on_update disables the component when the queue runs empty, so every new popup has to wake
    // it.
    set_enabled(true);
}

void gui_damage::on_update() {
    scale = WidgetLayout::SimpleScale();
    position = WidgetLayout::Position(WidgetLayout::PlacementPosition(transform()), {0, 0}, {0, 0}, {0, 0});
    size = WidgetLayout::Size(WidgetLayout::PlacementScale(transform()), proporce, scale);
    const WidgetRect r =
        WidgetLayout::Place(position, size, WidgetLayout::Anchor(size, false, {}, center), font_position);
    center_pos = r.center_pos;
    rect = r.rect;
    font_pos = r.font_pos;
    // With update off the layout above stays current, but popups neither count down, rise nor
    // leave.
    if (!update) {
        return;
    }
    const float dt = engine().time().delta_time;
    // Removing the oldest entry shifts the rest down by one: the entry now at `i`
    // has not been handled yet, so the index only moves on when nothing was removed.
    std::size_t i = 0;
    while (i < element.size()) {
        ClassGUIDamageElement& e = element[i];
        // The frame that uses up the timer only counts down; the popup starts to rise on the
        // following one.
        if (e.timer > 0) {
            e.timer -= dt;
        } else {
            // Rise and fade share one speed: alpha loses 1.5 times what position gains, so a popup
            // is at about 0.25 opacity when it passes 0.5 and is removed. At speed 1 the rise
            // takes about half a second.
            e.position += speed * dt;
            if (e.alpha > 0) {
                e.alpha -= 1.5f * speed * dt;
            }
        }
        if (e.position > 0.5f) {
            // The front entry goes, whatever i is. This relies on the queue being ordered by age,
            // with the oldest popup highest. The reference e must not be used after this line.
            element.erase(element.begin());
            if (element.empty()) {
                set_enabled(false);
            }
        } else {
            ++i;
        }
    }
}

void gui_damage::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    gui.set_depth(depth);
    const float d = WidgetLayout::ShadowOffset(shadow_size);
    for (const ClassGUIDamageElement& e : element) {
        const float r = e.position * scale;
        // GUI y grows downward, so a rise is a negative offset: position 0.25 at scale 400 lifts
        // the popup by 100 pixels.
        const engine::Rect at = WidgetLayout::Moved(rect, {0, -r});
        gui.set_color(WidgetLayout::WithAlpha(color, e.alpha));
        if (!e.image.empty()) {
            gui.draw_texture(at, e.image);
        }
        if (gui_style) {
            gui_style->font_size = WidgetLayout::FontSize(font_size, scale);
            WidgetLayout::DrawText(gui, at, font_pos, d, Shadow, e.text, e.text, *gui_style,
                                   WidgetLayout::WithAlpha(engine::Color::black(), e.alpha),
                                   WidgetLayout::WithAlpha(engine::Color::white(), e.alpha));
        }
    }
    gui.set_color(engine::Color::white());
}

void gui_kills_list::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    gui.set_depth(depth);
    if (engine::GuiSkin* skin = WidgetLayout::Skin(skin_0, res_skin_0)) {
        gui.set_skin(skin);
    }
    const auto w = static_cast<float>(WidgetLayout::ScreenWidth());
    const auto h = static_cast<float>(WidgetLayout::ScreenHeight());
    const engine::Vec2 lp = WidgetLayout::PlacementPosition(transform());
    const engine::Vec2 p{lp.x * w, lp.y * h};
    // The pitch separates the centres of neighbouring lines, and slot_step is the part of it a box
    // fills. On a screen 1000 pixels high, slot_size.y 0.1 and slot_step 0.8 give a pitch of 100,
    // boxes of 80 and gaps of 20.
    const float pitch = slot_size.y * h;
    const engine::Vec2 box{slot_size.x * w, slot_size.y * h * slot_step};
    const float d = WidgetLayout::ShadowOffset(shadow_size);
    const int font = WidgetLayout::ListFontSize(font_size);
    for (std::size_t f = 0; f < element.size(); ++f) {
        const ClassGKL_Element& line = element[f];
        const float y = p.y + pitch * static_cast<float>(f);
        gui.set_color(WidgetLayout::WithAlpha(color, alpha));
        gui.box({p.x, y - box.y / 2, box.x, box.y});
        // The backing and the horse belong to the weapon picture: a line without a texture draws
        // neither.
        if (!line.texture.empty()) {
            gui.set_color(engine::Color::white());
            // Both sides come from the box height, so the picture keeps its shape when the box
            // width changes.
            const engine::Vec2 s = box.y * weapon_size;
            const engine::Vec2 q{p.x + box.x / 2 - s.x / 2, y - s.y / 2};
            if (!tex_weapon_fon.empty()) {
                gui.draw_texture({q.x, q.y, s.x, s.y}, tex_weapon_fon);
            }
            if (!tex_horse.empty() && line.horse) {
                gui.draw_texture({q.x, q.y, s.x, s.y}, tex_horse);
            }
            // A black copy, shifted left and down by a thirtieth of the box height, serves as the
            // picture's shadow.
            gui.set_color(engine::Color::black());
            gui.draw_texture({q.x - box.y / 30, q.y + box.y / 30, s.x, s.y}, line.texture);
            gui.set_color(engine::Color::white());
            gui.draw_texture({q.x, q.y, s.x, s.y}, line.texture);
        }
        // Names sit centred on the box's edges, moved outward by text_offset.
        const float outward = box.x * text_offset;
        const auto name = [&](WidgetStyle& style, engine::Color c, const std::string& text, float x) {
            if (!style) {
                return;
            }
            // The line's colour travels in the style, since DrawText is given plain black and
            // white. The style is rewritten for each name, so a text colour set on it beforehand
            // does not last.
            style->normal.text_color = WidgetLayout::WithAlpha(c, alpha);
            style->font_size = font;
            WidgetLayout::DrawText(gui, {x, y - box.y / 2, box.x, box.y}, {0, 0}, d, shadow, text, text,
                                   *style, engine::Color::black(), engine::Color::white());
        };
        // The text area is as wide as the box and centred on its edge. With p.x 100, box.x 200 and
        // text_offset 0.1 it spans -20 to 180: its centre, 80, lies 20 pixels left of the edge.
        name(gui_style_text, line.color1, line.text1, p.x - box.x / 2 - outward);
        name(gui_style_text1, line.color2, line.text2, p.x + box.x / 2 + outward);
    }
    gui.set_color(engine::Color::white());
}

namespace {

// One frame of the swing: shrinking to −1 then growing back to 1. Both halves run
// in one frame, so the frame that reaches an end also takes a step back.
void Swing(float& factor, bool& growing, float speed) {
    if (!growing) {
        if (factor > -1) {
            factor -= speed;
        }
        if (factor <= -1) {
            growing = true;
        }
    }
    // Growing is tested after shrinking, so only the lower end turns within the same frame. From 1
    // with speed 0.5, successive frames end at 0.5, 0, -0.5, -0.5 (by way of -1), 0, 0.5 and 1;
    // the upper turn shows on the next frame.
    if (growing) {
        if (factor < 1) {
            factor += speed;
        }
        if (factor >= 1) {
            growing = false;
        }
    }
}

}  // namespace

void gui_health_restore::on_update() {
    const auto w = static_cast<float>(WidgetLayout::ScreenWidth());
    const auto h = static_cast<float>(WidgetLayout::ScreenHeight());
    scale = WidgetLayout::SimpleScale();
    size = WidgetLayout::Size(WidgetLayout::PlacementScale(transform()), proporce, scale);
    center_pos = center ? -size / 2.0f : engine::Vec2{0, 0};
    const engine::Vec2 lp = WidgetLayout::PlacementPosition(transform());
    // Must use size before the swing is multiplied in below. Shifting by half the swung width
    // keeps the middle fixed: with size.x 100, texture_size.x 1 and factor 0.5, the picture starts
    // 25 pixels in and is 50 wide, so its middle stays at 50. At factor -0.5 it starts at 75 with
    // width -50.
    position = {lp.x * w + size.x / 2 - size.x * texture_size.x * temp_scale.x / 2,
                lp.y * h + size.y / 2 - size.y * texture_size.y * temp_scale.y / 2};
    if (horisontal) {
        size.x *= temp_scale.x;
    }
    if (vertical) {
        size.y *= temp_scale.y;
    }
    rect = {position.x + center_pos.x, position.y + center_pos.y, size.x * texture_size.x,
            size.y * texture_size.y};
    // Advanced after rect is built, so the frame shows the factor its position was computed with.
    if (horisontal) {
        Swing(temp_scale.x, direction1, speed);
    }
    if (vertical) {
        Swing(temp_scale.y, direction2, speed);
    }
}

void gui_health_restore::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    gui.set_depth(depth);
    gui.set_color(WidgetLayout::WithAlpha(color, alpha));
    if (!texture.empty()) {
        gui.draw_texture(rect, texture);
    }
    gui.set_color(engine::Color::white());
}
