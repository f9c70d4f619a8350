// Scene on-screen controls: placement from the object, touch tests and drawing.
#include "widgets/scene_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/input.h"

// Turns the transforms of scene objects into screen rectangles, tests touches against them and
// draws the controls. In on_update the buttons, the label and the stick refresh their press state
// from the current touches; on_gui draws from that state. The input gatherer reads the flags of
// its linked buttons in its own on_update, while its on_late_update collects the drag that the
// next on_update turns into the view. Touches arrive in platform coordinates and are converted to
// GUI pixels before each hit test.
ENGINE_COMPONENT(Button0);
ENGINE_COMPONENT(Button2);
ENGINE_COMPONENT(Label);
ENGINE_COMPONENT(Joystick);
ENGINE_COMPONENT(InputManager);

namespace {

float W() {
    return static_cast<float>(WidgetLayout::ScreenWidth());
}
float H() {
    return static_cast<float>(WidgetLayout::ScreenHeight());
}

// The point is written only during a press, so after the release it still holds the last touched
// position.
void ApplyPress(const SceneControlPress& p, bool& pressed, bool& down, engine::Vec2& point) {
    pressed = p.pressed;
    down = p.down_pressed;
    if (p.pressed) {
        point = p.point;
    }
}

// The face and an optional caption over a black copy 2 px up-left.
void DrawFace(engine::Gui& gui, engine::Rect inset, const engine::Texture& image, engine::Color color,
              bool draw_text, const std::string& text, WidgetStyle& style) {
    gui.set_color(color);
    if (!image.empty()) {
        gui.draw_texture(inset, image);
    }
    if (draw_text && style) {
        // The font follows the geometric mean of the sides: a face of 100 by 100 gives 20, and the
        // caption is raised by 0.4 * 20 = 8 px to sit around the centre. The size is written into
        // the style at every draw, so a font_size set elsewhere does not last.
        const float font = std::ceil(std::sqrt(inset.width * inset.height) * 0.2f);
        style->font_size = static_cast<int>(font);
        const engine::Vec2 c = WidgetLayout::Center(inset);
        gui.set_color(engine::Color::black());
        gui.label({c.x - 2, c.y - 2 - 0.4f * font, 0, 0}, text, &*style);
        gui.set_color(color);
        gui.label({c.x, c.y - 0.4f * font, 0, 0}, text, &*style);
    }
    // The colour stays set in the Gui, so it goes back to white for whatever is drawn next.
    gui.set_color(engine::Color::white());
}

}  // namespace

engine::Vec2 SceneControlRect::Center(const engine::Transform& t) {
    const engine::Vec3 p = t.position();
    return {p.x * W(), p.y * H()};
}

// Both axes use the mean of screen width and height, so equal scales give a square at any aspect
// ratio. At 1280 by 720 the unit is 1000, and a scale of 0.1 becomes 100 px.
engine::Vec2 SceneControlRect::Size(const engine::Transform& t) {
    const engine::Vec3 s = t.local_scale();
    const float unit = (W() + H()) * 0.5f;
    return {s.x * unit, s.y * unit};
}

engine::Rect SceneControlRect::PixelInset(const engine::Transform& t) {
    const engine::Vec2 c = Center(t);
    const engine::Vec2 s = Size(t);
    return {c.x - s.x / 2, c.y - s.y / 2, s.x, s.y};
}

// The first touch in the input's order that lies on the rectangle decides alone. A later one in
// the list is not looked at, so it cannot raise down_pressed while the first is held.
SceneControlPress SceneControlPress::Test(engine::Engine& e, engine::Rect rect) {
    SceneControlPress result;
    for (const engine::Touch& t : e.service<engine::Input>().touches()) {
        if (rect.contains(WidgetLayout::TouchToGui(t.position))) {
            result.pressed = true;
            result.down_pressed = t.phase == engine::TouchPhase::Began;
            result.point = t.position;  // as the platform reports it, y up
            break;
        }
    }
    return result;
}

engine::Color Button0::FaceColor() const {
    return {1, 1, 1, pressed ? 1.0f : 0.5f};
}

void Button0::on_update() {
    ApplyPress(SceneControlPress::Test(engine(), GetPixelInset()), pressed, downPressed, pointPressed);
}

void Button0::on_gui() {
    DrawFace(engine().service<engine::Gui>(), GetPixelInset(), image, FaceColor(), draw_text, text,
             gui_style_0);
}

engine::Color Button2::FaceColor() const {
    return pressed || select ? engine::Color::gray() : engine::Color::white();
}

void Button2::on_update() {
    ApplyPress(SceneControlPress::Test(engine(), GetPixelInset()), pressed, downPressed, pointPressed);
}

void Button2::on_gui() {
    DrawFace(engine().service<engine::Gui>(), GetPixelInset(), image, FaceColor(), draw_text, text,
             gui_style_0);
}

void Label::on_update() {
    if (button) {
        // Tested against the rectangle of the last GUI pass.
        ApplyPress(SceneControlPress::Test(engine(), rect), pressed, downPressed, pointPressed);
    }
}

void Label::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    const engine::Vec3 lp = transform().local_position();
    const engine::Vec3 ls = transform().local_scale();
    // Unlike the buttons, the label is placed by its local position, and that point is the
    // rectangle's corner unless `center` is set.
    const engine::Vec2 position{lp.x * W(), lp.y * H()};
    const float unit = (W() + H()) * 0.5f;
    const engine::Vec2 size =
        proporce ? engine::Vec2{ls.x * unit, ls.y * unit} : engine::Vec2{ls.x * W(), ls.y * H()};
    const engine::Vec2 half = center ? size / 2.0f : engine::Vec2{0, 0};
    rect = {position.x - half.x, position.y - half.y, size.x, size.y};
    if (!texture.empty()) {
        gui.draw_texture(rect, texture);
    }
    if (!gui_stile) {
        return;
    }
    const engine::Vec2 at = position - half + size * label_position;
    // At 1280 by 720 a font_size of 0 gives 20 and 0.5 gives 30.
    gui_stile->font_size = static_cast<int>((W() + H()) / 100 * (font_size + 1));
    if (Shadow) {
        gui.set_color(engine::Color::black());
        gui.label({at.x - shadow_size, at.y - shadow_size, 100, 100}, text, &*gui_stile);
    }
    gui.set_color(engine::Color::white());
    gui.label({at.x, at.y, 100, 100}, text, &*gui_stile);
}

engine::Vec2 Joystick::GetOffset() const {
    const float length = glm::length(offset);
    // The test avoids a division by zero while the stick is at rest.
    return length > 0 ? offset / length : engine::Vec2{0, 0};
}

void Joystick::on_update() {
    const engine::Vec2 size = SceneControlRect::Size(transform());
    const engine::Vec2 centre = SceneControlRect::Center(transform());
    // Half the mean side, the unit of both radii: a stick of 100 by 100 px gives 50.
    const float u = (size.x + size.y) * 0.25f;
    // State is rebuilt from nothing each frame, so the stick springs back as soon as no touch is
    // in range.
    pressed = false;
    offset = {0, 0};
    for (const engine::Touch& t : engine().service<engine::Input>().touches()) {
        const engine::Vec2 v = WidgetLayout::TouchToGui(t.position) - centre;
        const float length = glm::length(v);
        if (length <= maxRadius * u) {
            pressed = true;
            const float travel = minRadius * u;
            // With u = 50 and minRadius 1, a touch 100 px to the right is scaled by 50 / 100 to an
            // offset of (50, 0); one 30 px away is kept as it is.
            offset = length > travel ? v * (travel / length) : v;
            break;
        }
    }
}

void Joystick::on_gui() {
    engine::Gui& gui = engine().service<engine::Gui>();
    const engine::Rect r = SceneControlRect::PixelInset(transform());
    gui.set_color(pressed ? pressedColor : normalColor);
    if (!background.empty()) {
        gui.draw_texture(r, background);
    }
    if (!image.empty()) {
        // Only the knob follows the offset; the background stays in place.
        gui.draw_texture(pressed ? WidgetLayout::Moved(r, offset) : r, image);
    }
    gui.set_color(engine::Color::white());
}

engine::Vec2 InputManager::GetRotation() const {
    // At 1280 wide, a drag of 3.2 px gives 1 and anything from 6.4 px on gives 2. At 720 high, 7.2
    // px gives 1 and 14.4 px reaches the limit.
    return {std::clamp(rotation.x * 400 / W(), -2.0f, 2.0f), std::clamp(rotation.y * 100 / H(), -2.0f, 2.0f)};
}

void InputManager::on_update() {
    // A handle without a button reads as not pressed, so any of the eight may be left unset.
    const auto down_of = [](const engine::Handle<Button0>& b) { return b && b->downPressed; };
    const auto held_of = [](const engine::Handle<Button0>& b) { return b && b->pressed; };
    pause = down_of(pauseButton);
    resume = down_of(resumeButton);
    exit = down_of(exitButton);
    view = GetRotation();
    fire = held_of(fireButton);
    up = held_of(upButton);
    down = held_of(downButton);
    left = held_of(leftButton);
    right = held_of(rightButton);
}

void InputManager::on_late_update() {
    // Cleared first, so the view stops turning once the drag ends; in mouse mode it stays zero.
    rotation = {0, 0, 0};
    const engine::Input& input = engine().service<engine::Input>();
    if (!mobile) {
        touch = input.mouse_pressed(engine::kMouseLeft);
        touch_position = input.mouse_position();
        return;
    }
    const int w = WidgetLayout::ScreenWidth();
    const int edge = w / 5;
    // The first touch in the middle zone supplies the drag and ends the search. At 1280 wide that
    // zone lies strictly between x = 256 and x = 1024.
    for (const engine::Touch& t : input.touches()) {
        touch_position = t.position;
        touch = t.phase == engine::TouchPhase::Began;
        // The outer fifths are left to the buttons there.
        if (t.position.x > static_cast<float>(edge) && t.position.x < static_cast<float>(w - edge)) {
            rotation = {t.delta_position.x, t.delta_position.y, 0};
            break;
        }
    }
}
