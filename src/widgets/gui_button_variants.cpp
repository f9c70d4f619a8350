// Toggle, invisible tap area, hint and link buttons, and the back-button size modifier.
#include "widgets/gui_button_variants.h"

#include <algorithm>
#include <cctype>

#include "data/records_menu.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform_services.h"
#include "engine/settings.h"
#include "widgets/gui_scroll_window.h"
#include "widgets/sc_gui_setting_font.h"

// The touch variants share one cycle: the late update sets scale and position, Place turns them
// into a rectangle, and the touches are tested against it. The GUI pass of those that draw then
// uses the same rectangle, so what is seen and what is touched agree. down_pressed lasts one
// frame, while pressed is a lasting state in the toggle and means a touch inside in the others.
// The back-button modifier stands apart and just sets its object's scale when enabled.
ENGINE_COMPONENT(gui_button_active);
ENGINE_COMPONENT(gui_button_empty);
ENGINE_COMPONENT(gui_button_help);
ENGINE_COMPONENT(gui_button_link);
ENGINE_COMPONENT(gui_button_back);

namespace {

// The placement is a fraction of the screen and the offset is in pixels: 0.5 on a screen 1000 wide
// with offset 20 gives 520.
engine::Vec2 PlacedAt(const engine::Transform& t, engine::Vec2 offset) {
    const engine::Vec2 p = WidgetLayout::PlacementPosition(t);
    return {p.x * WidgetLayout::ScreenWidth() + offset.x, p.y * WidgetLayout::ScreenHeight() + offset.y};
}

}  // namespace

// ---- shared -------------------------------------------------------------------------

void gui_button_variant::Place(engine::Vec2 pixel_size) {
    // Reads `position` and `scale`, so callers set both first. pixel_size is added after scaling
    // and stays in plain pixels.
    size = WidgetLayout::Size(WidgetLayout::PlacementScale(transform()), proporce, scale) + pixel_size;
    const WidgetRect r =
        WidgetLayout::Place(position, size, WidgetLayout::Anchor(size, false, {}, center), font_position);
    center_pos = r.center_pos;
    rect = r.rect;
    font_pos = r.font_pos;
}

// Tests against `rect`, so Place must have run this frame. The callers read the touch at once and
// do not store the pointer.
const engine::Touch* gui_button_variant::FirstTouchInside() const {
    for (const engine::Touch& touch : engine().service<engine::Input>().touches()) {
        if (rect.contains(WidgetLayout::TouchToGui(touch.position))) {
            return &touch;
        }
    }
    return nullptr;
}

// Leaves the face colour set in the GUI for the caller's next draw. The shadow goes first so that
// the image covers it, and its strength does not follow `alpha`.
void gui_button_variant::BeginFace(engine::Gui& gui, const engine::Texture& image, float s) const {
    if (!image.empty() && shadow_button) {
        gui.set_color({0, 0, 0, 0.5f});
        gui.draw_texture(WidgetLayout::Moved(rect, {s, s}), image);
    }
    gui.set_color(WidgetLayout::WithAlpha(pressed ? pressedColor : normalColor, alpha));
}

void gui_button_variant::DrawCaption(engine::Gui& gui, const WidgetText& t) const {
    // Drops the face colour, which would otherwise tint the caption.
    gui.set_color(engine::Color::white());
    if (!t.style) {
        return;
    }
    // Set again at each draw, because the scale follows the screen size.
    t.style->font_size = WidgetLayout::FontSize(t.font_size, scale);
    WidgetLayout::DrawText(gui, rect, font_pos, t.shadow, Shadow, text, text, *t.style,
                           engine::Color::black(), engine::Color::white());
}

void gui_button_variant::PlaySound(const std::string& sound) {
    // An audio source on the object wins, and `sound` is then ignored.
    if (auto* source = get_component<engine::AudioSource>()) {
        source->play();
    } else if (!sound.empty()) {
        engine::AudioSource::play_clip_at_point(sound, {0, 0, 0}, 1);
    }
}

// ---- toggle -------------------------------------------------------------------------

void gui_button_active::on_late_update() {
    down_pressed = false;
    const int W = WidgetLayout::ScreenWidth();
    const int H = WidgetLayout::ScreenHeight();
    // On a 1080 by 1920 screen one_axis gives 1080 and the other way gives 1000.
    scale = one_axis ? static_cast<float>(std::min(W, H)) : static_cast<float>((W + H) / 3);
    position = PlacedAt(transform(), {0, 0}) + pixel_position;
    Place(pixel_size);
    // Only the beginning of a touch flips it, so a resting finger flips it once.
    const engine::Touch* touch = FirstTouchInside();
    if (touch && touch->phase == engine::TouchPhase::Began) {
        down_pressed = true;
        // Not cleared at the start of the frame as down_pressed is: this is the toggle's state and
        // holds until the next tap.
        pressed = !pressed;
    }
}

void gui_button_active::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    if (engine::GuiSkin* skin = WidgetLayout::Skin(gui_skin, res_gui_skin)) {
        // Set before drawing, since the branch without an image takes its style from the GUI's
        // current skin.
        gui.set_skin(skin);
    }
    gui.set_depth(depth);
    const WidgetText t =
        WidgetLayout::ResolveText(gui_style_text, font_size, shadow_size, font_setting.get());
    const engine::Texture image = WidgetLayout::Picture(texture, res_texture);
    BeginFace(gui, image, t.shadow);
    if (!image.empty()) {
        gui.draw_texture(rect, image);
    } else {
        engine::GuiSkin& skin = gui.skin();
        gui.box(rect, {}, skin_button ? &skin.button : &skin.box);
    }
    DrawCaption(gui, t);
}

// ---- invisible tap area -------------------------------------------------------------

void gui_button_empty::EnabledFalse() {
    // A disabled button gets no late update to clear its flags, so they are cleared here or a
    // poller would go on seeing the last press.
    pressed = false;
    down_pressed = false;
    set_enabled(false);
}

void gui_button_empty::on_late_update() {
    if (engine::Text* shown = ui_text.get()) {
        // This variant has no GUI pass of its own; its caption is shown by the linked text object,
        // refreshed each frame.
        shown->text = text;
    }
    pressed = false;
    down_pressed = false;
    button_pressed = false;
    scale = WidgetLayout::ButtonScale(false, false);
    position = PlacedAt(transform(), {0, 0});
    Place();
    if (const engine::Touch* touch = FirstTouchInside()) {
        if (touch->phase == engine::TouchPhase::Began) {
            down_pressed = true;
            button_pressed = true;
        }
        // Set for a touch in any phase, so a finger that slides in from outside counts as pressed
        // but gives neither down_pressed nor the sound.
        pressed = true;
    }
    if (down_pressed) {
        PlaySound(sound);
    }
}

// ---- hint ---------------------------------------------------------------------------

std::string gui_button_help::SettingsKey() const {
    // Hints with the same object name and suffix share one key, so a tap on one also retires the
    // other from its next start. Renaming the object brings the hint back.
    return object().name() + save_button_pressed;
}

void gui_button_help::EnabledFalse() {
    pressed = false;
    down_pressed = false;
    set_enabled(false);
}

void gui_button_help::on_start() {
    // Despite its name, true means not yet tapped. Only the key's presence counts, not its value.
    has_pressed = !engine().settings().has_key(SettingsKey());
}

void gui_button_help::on_late_update() {
    pressed = false;
    down_pressed = false;
    scale = WidgetLayout::ButtonScale(size_x, size_y);
    // With offset 5 and scale 300 the hint moves 150 pixels.
    position = PlacedAt(transform(), offset_position / 10.0f * scale);
    Place();
    // Does not look at `draw` or has_pressed, so taps register in the dark half of the blink too.
    if (const engine::Touch* touch = FirstTouchInside()) {
        if (touch->phase == engine::TouchPhase::Began) {
            down_pressed = true;
        }
        pressed = true;
    }
    if (down_pressed) {
        PlaySound(sound);
    }
    draw_timer += engine().time().delta_time;
    if (draw_timer > kBlinkPhase) {
        draw_timer = 0;
        draw = !draw;
    }
    if (down_pressed) {
        engine().settings().set_int(SettingsKey(), 1);
        // Hides the hint at once; the stored key keeps it hidden after later starts.
        has_pressed = false;
    }
}

void gui_button_help::on_gui() {
    if (!has_pressed || !draw) {
        return;
    }
    engine::Gui& gui = engine().service<engine::Gui>();
    gui.set_depth(depth);
    const WidgetText t = WidgetLayout::ResolveText(gui_style_text, font_size, shadow_size, nullptr);
    BeginFace(gui, texture, t.shadow);
    // The selection frame is drawn once, under the image with select_back and over it without.
    const bool frame = select && !texture_select.empty();
    if (frame && select_back) {
        gui.draw_texture(rect, texture_select);
    }
    if (!texture.empty()) {
        gui.draw_texture(rect, texture);
    }
    if (frame && !select_back) {
        gui.draw_texture(rect, texture_select);
    }
    DrawCaption(gui, t);
}

// ---- external link ------------------------------------------------------------------

bool gui_button_link::IsWebLink(std::string_view link) {
    // Eight characters are enough for the longer scheme prefix, and a shorter or empty link just
    // fails the comparison. Lowering the case lets HTTPS in capitals pass.
    std::string lower(link.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool web = lower.starts_with("http://") || lower.starts_with("https://");
    // Rejects spaces and control characters anywhere in the link. Comparing as unsigned char lets
    // bytes from 0x80 up through, which a signed char would make negative and so reject.
    const bool clean =
        std::none_of(link.begin(), link.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
    return web && clean;
}

void gui_button_link::EnabledFalse() {
    pressed = false;
    down_pressed = false;
    set_enabled(false);
}

void gui_button_link::on_late_update() {
    pressed = false;
    down_pressed = false;
    scale = WidgetLayout::ButtonScale(size_x, size_y);
    // Whole units of the scale here, not tenths as in the hint: offset 0.5 at scale 300 is 150
    // pixels.
    position = PlacedAt(transform(), offset_position * scale);
    Place();
    if (const engine::Touch* touch = FirstTouchInside()) {
        if (touch->phase == engine::TouchPhase::Began) {
            down_pressed = true;
        }
        pressed = true;
    }
    if (rotate_speed != 0) {
        // Scaled by frame time, so the turning speed does not depend on the frame rate.
        rotate += engine().time().delta_time * rotate_speed;
    }
}

void gui_button_link::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    if (skin_0) {
        gui.set_skin(&skin_0->skin);
    }
    if (rotate != 0) {
        // Turns everything drawn from here on, so the opposite turn at the end must stay paired
        // with it or later widgets would be drawn rotated.
        gui.rotate_around_pivot(rotate, WidgetLayout::Center(rect));
    }
    gui.set_depth(depth);
    const WidgetText t = WidgetLayout::ResolveText(gui_style_text, font_size, shadow_size, nullptr);
    BeginFace(gui, texture, t.shadow);
    if (!texture.empty()) {
        gui.draw_texture(rect, texture);
    } else if (box) {
        gui.box(rect);
    }
    const engine::Color face = gui.color();
    // The button is there for its click alone; the clear colour keeps its own look from covering
    // the face.
    gui.set_color(engine::Color::clear());
    // Opening follows the GUI's click, not down_pressed, which is set by the touch test in the
    // late update.
    if (gui.button(rect, engine::GuiContent{})) {
        if (IsWebLink(link)) {
            engine().service<engine::Platform>().open_url(link);
        } else {
            engine::log("gui_button_link: " + object().name() + ": not a web link, not opened: " + link);
        }
    }
    gui.set_color(face);
    DrawCaption(gui, t);
    if (rotate != 0) {
        gui.rotate_around_pivot(-rotate, WidgetLayout::Center(rect));
    }
}

// ---- back-button size -----------------------------------------------------------------

float gui_button_back::ScaleFor(int bb_scale, bool canvas) {
    // Step 3 gives 1.3 on a canvas and 0.11 elsewhere.
    return canvas ? 1 + 0.1f * bb_scale : 0.08f + 0.01f * bb_scale;
}

void gui_button_back::on_enable() {
    // A RectTransform on the object marks it as a canvas button.
    const bool canvas = get_component<engine::RectTransform>() != nullptr;
    const float f = ScaleFor(run_controll_info.bb_scale, canvas);
    // Replaces the scale instead of multiplying it, so enabling the button repeatedly does not
    // make it grow.
    transform().set_local_scale({f, f, f});
}
