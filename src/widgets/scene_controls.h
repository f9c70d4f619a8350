// Self-contained on-screen controls that scenes may carry: two simple buttons,
// a label that can act as a button, a stick, and an input gatherer that turns
// eight buttons and a drag into flags and a view rotation.
#pragma once

#include <string>

#include "engine/fields.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "widgets/widget_layout.h"

/// Placement shared by the simple buttons and the stick.
struct SceneControlRect {
    /// (world x × W, world y × H) of the object.
    static engine::Vec2 Center(const engine::Transform& t);
    /// Local scale × (W + H) × 0.5 on both axes.
    static engine::Vec2 Size(const engine::Transform& t);
    // The rectangle around Center with the sides of Size. At 1280 by 720, position (0.5, 0.5) and
    // scale 0.1 give the corner (590, 310) and sides of 100.
    static engine::Rect PixelInset(const engine::Transform& t);
};

/// The touch rule of the simple buttons; false when no touch is on `rect`.
struct SceneControlPress {
    bool pressed = false;
    // True only in the frames where the deciding touch is in its Began phase, so it implies
    // `pressed`.
    bool down_pressed = false;
    // In platform coordinates, not GUI pixels; meaningful only when `pressed` is true.
    engine::Vec2 point{0, 0};
    static SceneControlPress Test(engine::Engine& e, engine::Rect rect);
};

// A button that shows its state by opacity: the face is half transparent until it is touched.
// Touch test and drawing both use GetPixelInset, so the visible face is also the area that reacts.
class Button0 : public engine::Component {
public:
    bool draw_text = false;
    std::string text;
    // May be empty; the caption is then left out even when draw_text is set.
    WidgetStyle gui_style_0;
    engine::Texture image;
    bool pressed = false;
    bool downPressed = false;
    // Keeps the last touched position after the release, so read it together with `pressed`.
    engine::Vec2 pointPressed{0, 0};

    engine::Vec2 GetCenter() const { return SceneControlRect::Center(transform()); }
    engine::Vec2 GetSize() const { return SceneControlRect::Size(transform()); }
    // Worked out from the transform at each call, so a moved or rescaled object needs no refresh.
    engine::Rect GetPixelInset() const { return SceneControlRect::PixelInset(transform()); }
    bool IsPressed() const { return pressed; }
    bool IsDownPressed() const { return downPressed; }
    engine::Vec2 GetPointPressed() const { return pointPressed; }
    /// The tint of the face this frame.
    engine::Color FaceColor() const;

    void on_create() override { ClearFlags(); }
    void on_enable() override { ClearFlags(); }
    // Without this, a finger held down at the moment of disabling would leave the flags set for
    // anyone still reading them, such as InputManager.
    void on_disable() override { ClearFlags(); }
    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("draw_text", draw_text)("text", text)("gui_style_0", gui_style_0)("image", image)("pressed",
                                                                                            pressed);
        v("downPressed", downPressed)("pointPressed", pointPressed);
    }

private:
    // pointPressed is left as it is.
    void ClearFlags() { pressed = downPressed = false; }
};

// Shares placement, touch rule and drawing with Button0, but shows its state by colour: white at
// rest, grey while pressed or selected.
class Button2 : public engine::Component {
public:
    bool draw_text = false;
    // Keeps the face grey without a touch. A press does not change it; the owner has to set and
    // clear it.
    bool select = false;
    std::string text;
    WidgetStyle gui_style_0;
    engine::Texture image;
    bool pressed = false;
    bool downPressed = false;
    engine::Vec2 pointPressed{0, 0};

    engine::Vec2 GetCenter() const { return SceneControlRect::Center(transform()); }
    engine::Vec2 GetSize() const { return SceneControlRect::Size(transform()); }
    engine::Rect GetPixelInset() const { return SceneControlRect::PixelInset(transform()); }
    bool IsPressed() const { return pressed; }
    bool IsDownPressed() const { return downPressed; }
    engine::Vec2 GetPointPressed() const { return pointPressed; }
    engine::Color FaceColor() const;

    void on_create() override { ClearFlags(); }
    void on_enable() override { ClearFlags(); }
    void on_disable() override { ClearFlags(); }
    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("draw_text", draw_text)("select", select)("text", text)("gui_style_0", gui_style_0)("image", image);
        v("pressed", pressed)("downPressed", downPressed)("pointPressed", pointPressed);
    }

private:
    void ClearFlags() { pressed = downPressed = false; }
};

// A picture with a text that can also react to touches. on_gui works out the rectangle and
// on_update tests against it, so a moved label reacts at its new place only after it has been
// drawn there.
class Label : public engine::Component {
public:
    engine::Texture texture;
    // While false, on_update does nothing and the three press fields keep their values.
    bool button = false;
    // Chooses the scale of the sides. At 1280 by 720, a scale of 0.1 on both axes gives 100 by 100
    // px when true and 128 by 72 px when false.
    bool proporce = false;
    // When true, the object's position is the middle of the rectangle instead of its corner.
    bool center = false;
    bool Shadow = false;
    float shadow_size = 0.3f;  // plain pixels
    // Added to 1 before scaling, so 0 is the normal size and 1 doubles it.
    float font_size = 0;
    std::string text;
    // Where the text starts, as a fraction of the rectangle: (0, 0) is its corner, (0.5, 0.5) its
    // middle.
    engine::Vec2 label_position{0, 0};
    WidgetStyle gui_stile;
    bool pressed = false;
    bool downPressed = false;
    engine::Vec2 pointPressed{0, 0};
    // In GUI pixels, overwritten by every on_gui; a value set from outside lasts only until then.
    engine::Rect rect;

    bool IsPressed() const { return pressed; }
    bool IsDownPressed() const { return downPressed; }

    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("texture", texture)("button", button)("proporce", proporce)("center", center)("Shadow", Shadow);
        v("shadow_size", shadow_size)("font_size", font_size)("text", text)("label_position", label_position);
        v("gui_stile", gui_stile)("pressed", pressed)("downPressed", downPressed)("pointPressed",
                                                                                  pointPressed);
        v("rect", rect);
    }
};

// A stick without memory of which finger took hold: each frame the first touch within reach moves
// it, wherever that touch began.
class Joystick : public engine::Component {
public:
    // How far the knob can travel, in units of half the stick's mean side; 1 lets its centre reach
    // the edge of a square stick.
    float minRadius = 1;
    // How far from the centre a touch still counts, in the same units. With 3, a finger may slide
    // well outside the picture before the stick lets go.
    float maxRadius = 3;
    engine::Texture image;
    engine::Texture background;
    engine::Color normalColor = engine::Color::white();
    // Tints the background and the knob together.
    engine::Color pressedColor = engine::Color::gray();
    bool pressed = false;
    // Knob displacement in GUI pixels, at most minRadius units long. Its length depends on the
    // screen size; GetOffset gives the bare direction.
    engine::Vec2 offset{0, 0};

    bool IsPressed() const { return pressed; }
    /// `offset` scaled to length 1; (0, 0) stays (0, 0).
    engine::Vec2 GetOffset() const;

    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("minRadius", minRadius)("maxRadius", maxRadius)("image", image)("background", background);
        v("normalColor", normalColor)("pressedColor", pressedColor)("pressed", pressed)("offset", offset);
    }
};

// Gathers the buttons and the drag for readers that want plain flags. Whether a button's flag
// arrives in the same frame or the next depends on which on_update runs first.
class InputManager : public engine::Component {
public:
    engine::Handle<engine::GameObject> pause_menu;  // not used
    // Chooses the source in on_late_update: touches when true, the left mouse button and the
    // pointer when false. The button flags do not depend on it.
    bool mobile = false;
    // Shared by every instance and readable without one.
    static inline engine::Vec2 movement{0, 0};  // not used
    // With several instances, the one updated last decides this value. The static members are not
    // passed to fields().
    static inline engine::Vec2 view{0, 0};
    static inline engine::Vec2 touch_position{0, 0};
    // The first three follow downPressed and mark the start of a press; `fire` and the four
    // directions follow `pressed` and last as long as the finger stays.
    bool pause = false, resume = false, exit = false, fire = false;
    bool up = false, down = false, left = false, right = false, touch = false;
    engine::Handle<Button0> pauseButton, resumeButton, exitButton, fireButton;
    engine::Handle<Button0> upButton, downButton, leftButton, rightButton;
    // Raw drag in pixels from the last late update, with z written as 0; GetRotation scales and
    // limits it.
    engine::Vec3 rotation{0, 0, 0};

    /// The drag of the last frame as view input, each axis within −2..2.
    engine::Vec2 GetRotation() const;

    void on_update() override;
    void on_late_update() override;

    template <class V>
    void fields(V& v) {
        v("pause_menu", pause_menu)("mobile", mobile)("pause", pause)("resume", resume)("exit", exit);
        v("fire", fire)("up", up)("down", down)("left", left)("right", right)("touch", touch);
        v("pauseButton", pauseButton)("resumeButton", resumeButton)("exitButton", exitButton);
        v("fireButton", fireButton)("upButton", upButton)("downButton", downButton)("leftButton", leftButton);
        v("rightButton", rightButton)("rotation", rotation);
    }
};
