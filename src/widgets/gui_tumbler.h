// On/off toggles of the touch kit: a check-box toggle and a lock toggle.
#pragma once

#include <string>

#include "data/assets_holders.h"
#include "engine/assets.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"
#include "widgets/widget_layout.h"

// Declares the settings and state of two toggles that share one scheme: scene data fills the
// settings, the update method derives pixel rectangles and flips the state, and the GUI method
// draws from both. The on state lasts until the next flip or until EnabledFalse, whereas
// down_pressed is cleared at each update, so code that reacts to a flip has to read it in the same
// frame. The field lists expose settings and derived values alike, but an update overwrites the
// derived ones.
class gui_scroll_window;
class sc_gui_setting_font;

/// A toggle: a face with its caption and a check box at the right end; a tap flips `pressed`.
class gui_tumbler : public engine::Component {
public:
    bool proporce = false;
    // Places the middle of the widget on its position; otherwise the position is the corner from
    // which the rectangle extends.
    bool center = false;
    // Shadow of the caption; the face has its own switch below.
    bool Shadow = false;
    bool shadow_button = false;
    // Hides the face alone; the box, the check mark and the caption are still drawn and touches
    // still count.
    bool draw_button = true;
    float shadow_size = 0.3f;
    float font_size = 0;
    // A fraction of the box: 1 fills it, 0.5 covers the middle half of each side.
    float tumbler_scale = 1;  // the check mark within the box
    float alpha = 1;
    int depth = 0;
    // Shift of the caption as a fraction of the whole widget, box included: 0.1 on a 300 wide
    // toggle is 30 pixels.
    engine::Vec2 font_position{0, 0};
    engine::Vec2 pixel_position{0, 0};
    // Added after scaling, so it stays the same number of pixels on every screen.
    engine::Vec2 pixel_size{0, 0};
    engine::Texture texture;
    engine::Texture texture_box;
    // Drawn over the box while the toggle is on; without a picture here or in its resource the on
    // state shows through pressedColor alone.
    engine::Texture texture_true;
    ResourcesTexture res_texture;
    ResourcesTexture res_texture_box;
    ResourcesTexture res_texture_true;
    WidgetStyle gui_style_text;
    engine::Handle<engine::SkinAsset> skin;
    ResourcesSkin res_skin;
    // Optional; supplies the scroll offset and can cancel a tap once the list is being dragged.
    engine::Handle<gui_scroll_window> scroll_window;
    // Handed to the text lookup together with the font and shadow sizes above.
    engine::Handle<sc_gui_setting_font> font_setting;
    engine::Color normalColor = engine::Color::white();
    engine::Color pressedColor = engine::Color::white();
    std::string text;
    bool pressed = false;       // the on state
    bool down_pressed = false;  // a tap flipped the state this frame
    // Carries the start of a tap over to its release; a drag of the scroll window clears it.
    bool touched = false;
    // Scroll offset copied each update; it keeps the last value if the scroll window goes away.
    engine::Vec2 global_position{0, 0};
    engine::Vec2 position{0, 0};
    engine::Vec2 size{0, 0};
    engine::Vec2 center_pos{0, 0};
    engine::Vec2 font_pos{0, 0};
    float scale = 0;
    engine::Rect rect;        // caption and face
    engine::Rect rect_press;  // whole widget
    // Square at the right end, with the widget's height as its side.
    engine::Rect rect_box;

    // Clears the on state and the tap flag, then disables the component.
    void EnabledFalse();
    void on_update() override;
    void on_gui() override;

    static void methods(engine::Methods<gui_tumbler>& m) {
        m.add("EnabledFalse", &gui_tumbler::EnabledFalse);
    }

    template <class V>
    void fields(V& v) {
        v("proporce", proporce)("center", center)("Shadow", Shadow)("shadow_button", shadow_button);
        v("draw_button", draw_button)("shadow_size", shadow_size)("font_size", font_size);
        v("tumbler_scale", tumbler_scale)("alpha", alpha)("depth", depth)("font_position", font_position);
        v("pixel_position", pixel_position)("pixel_size", pixel_size)("texture", texture);
        v("texture_box", texture_box)("texture_true", texture_true)("res_texture", res_texture);
        v("res_texture_box", res_texture_box)("res_texture_true", res_texture_true);
        v("gui_style_text", gui_style_text)("skin", skin)("res_skin", res_skin)("scroll_window",
                                                                                scroll_window);
        v("font_setting", font_setting)("normalColor", normalColor)("pressedColor", pressedColor)("text",
                                                                                                  text);
        v("pressed", pressed)("down_pressed", down_pressed)("touched", touched);
        v("global_position", global_position)("position", position)("size", size)("center_pos", center_pos);
        v("font_pos", font_pos)("scale", scale)("rect", rect)("rect_press", rect_press)("rect_box", rect_box);
    }
};

/// A lock toggle placed by scene data: a touch that begins on it flips `locked`.
class gui_tumbler_new : public engine::Component {
public:
    bool proporce = false;
    bool center = false;
    bool Shadow = false;
    bool shadow_button = false;
    // Passed with size_y to the scale lookup, whose result drives the size, the offset, the
    // caption and the icon margin.
    bool size_x = false;
    bool size_y = false;
    float shadow_size = 0.3f;
    float font_size = 0;
    float alpha = 1;
    int depth = 0;
    // At 0.8 on a 200 wide toggle the icon starts 160 pixels in, plus the inset.
    float lock_position = 0;  // where the icon starts, fraction of the width
    float lock_offset = 0;    // inset of the icon, tenths of the scale
    engine::Vec2 font_position{0, 0};
    engine::Vec2 offset_position{0, 0};  // units of the scale
    engine::Texture texture;
    // Shown while locked; if empty, the unlocked picture stays in its place.
    engine::Texture texture_lock;
    engine::Texture texture_unlock;
    WidgetStyle gui_style_text;
    // Replaces the whole current skin when set, not just the box style.
    engine::Handle<engine::SkinAsset> skin_0;
    engine::Color normalColor = engine::Color::white();
    // Tints face and icon while locked; the default darkens them to half.
    engine::Color pressedColor{0.5f, 0.5f, 0.5f, 1};
    std::string text;
    bool locked = false;
    // True for the one frame in which a touch began on the toggle.
    bool down_pressed = false;
    engine::Vec2 position{0, 0};
    engine::Vec2 size{0, 0};
    engine::Vec2 center_pos{0, 0};
    engine::Vec2 font_pos{0, 0};
    float scale = 0;
    engine::Rect rect;

    void EnabledFalse();
    void on_late_update() override;
    void on_gui() override;

    static void methods(engine::Methods<gui_tumbler_new>& m) {
        m.add("EnabledFalse", &gui_tumbler_new::EnabledFalse);
    }

    template <class V>
    void fields(V& v) {
        v("proporce", proporce)("center", center)("Shadow", Shadow)("shadow_button", shadow_button);
        v("size_x", size_x)("size_y", size_y)("shadow_size", shadow_size)("font_size", font_size);
        v("alpha", alpha)("depth", depth)("lock_position", lock_position)("lock_offset", lock_offset);
        v("font_position", font_position)("offset_position", offset_position)("texture", texture);
        v("texture_lock", texture_lock)("texture_unlock", texture_unlock)("gui_style_text", gui_style_text);
        v("skin_0", skin_0)("normalColor", normalColor)("pressedColor", pressedColor)("text", text);
        v("locked", locked)("down_pressed", down_pressed)("position", position)("size", size);
        v("center_pos", center_pos)("font_pos", font_pos)("scale", scale)("rect", rect);
    }
};
