// The kit's touch button: laid out from its object's placement, tested against the
// touches after every frame and drawn in every GUI pass. Windows poll pressed and
// down_pressed in their per-frame step and clear down_pressed when they act on it.
#pragma once

#include <string>
#include <vector>

#include "data/assets_holders.h"
#include "data/functions.h"
#include "engine/assets.h"
#include "engine/canvas.h"
#include "engine/gui.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "widgets/widget_layout.h"

class gui_scroll_window;
class sc_gui_setting_font;

/// When a touch button fires.
enum class EnumButtonPressType : int {
    pressed_up = 0,    // on release of a touch that began on the button
    pressed_down = 1,  // when a touch begins on the button
    pressed = 2,       // never: only `pressed` is reported
};

class gui_button2 : public engine::Component {
public:
    /// Real seconds a button ignores touches after it is enabled.
    static constexpr double kEnableDelay = 0.01;

    bool draw_text = true;
    bool proporce = false;
    bool center = false;
    bool Shadow = false;
    bool shadow_button = false;
    bool skin_button = false;
    bool size_x = false;
    bool size_y = false;
    bool select_back = false;
    bool set_orintation = false;
    EnumButtonPressType pressed_type = EnumButtonPressType::pressed_up;
    EnumOrintation orintation = EnumOrintation::center;
    float font_size = 0;
    float shadow_size = 0.3f;
    float shadow_button_size = 3;
    float alpha = 1;
    float alpha_text = 1;
    float rotate = 0;
    float rotate_speed = 0;
    int depth = 0;
    engine::Vec2 font_position{0, 0};
    engine::Vec2 offset_position{0, 0};  // tenths of the scale
    engine::Vec2 pixel_position{0, 0};
    engine::Vec2 pixel_size{0, 0};
    engine::Texture texture;
    ResourcesTexture res_texture;
    engine::Texture texture_select;
    WidgetStyle gui_style_text;
    engine::Handle<engine::SkinAsset> gui_skin;
    ResourcesSkin res_gui_skin;
    engine::Handle<gui_scroll_window> scroll_window;
    engine::Handle<sc_gui_setting_font> font_setting;
    std::vector<engine::Handle<gui_button2>> can_press_buttons;  // any of them pressed blocks this one
    engine::Color normalColor = engine::Color::white();
    engine::Color pressedColor{0.5f, 0.5f, 0.5f, 1};
    std::string text;
    std::string text_copy;  // put on the clipboard at each firing when not empty
    bool pressed = false;
    bool down_pressed = false;
    bool select = false;
    int index = 0;  // the window's own number for the button
    bool button_pressed = false;
    bool touched = false;  // a touch began on the button and no scroll drag cancelled it
    bool can_press = true;
    engine::Vec2 global_position{0, 0};
    engine::Vec2 position{0, 0};
    engine::Vec2 size{0, 0};
    engine::Vec2 center_pos{0, 0};
    engine::Vec2 font_pos{0, 0};
    float scale = 0;
    engine::Rect rect;
    engine::CanvasEvent event_down_pressed;

    /// Run at each firing: copies text_copy to the clipboard when it is set.
    void DownPressed();
    /// Clears both flags and disables the button.
    void EnabledFalse();
    void CopyText(std::string textToCopy);

    void on_enable() override;
    void on_update() override;
    void on_late_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("draw_text", draw_text)("proporce", proporce)("center", center)("Shadow", Shadow);
        v("shadow_button", shadow_button)("skin_button", skin_button)("size_x", size_x)("size_y", size_y);
        v("select_back", select_back)("set_orintation", set_orintation)("pressed_type", pressed_type);
        v("orintation", orintation)("font_size", font_size)("shadow_size", shadow_size);
        v("shadow_button_size", shadow_button_size)("alpha", alpha)("alpha_text", alpha_text)("rotate",
                                                                                              rotate);
        v("rotate_speed", rotate_speed)("depth", depth)("font_position", font_position);
        v("offset_position", offset_position)("pixel_position", pixel_position)("pixel_size", pixel_size);
        v("texture", texture)("res_texture", res_texture)("texture_select", texture_select);
        v("gui_style_text", gui_style_text)("gui_skin", gui_skin)("res_gui_skin", res_gui_skin);
        v("scroll_window", scroll_window)("font_setting", font_setting)("can_press_buttons",
                                                                        can_press_buttons);
        v("normalColor", normalColor)("pressedColor", pressedColor)("text", text)("text_copy", text_copy);
        v("pressed", pressed)("down_pressed", down_pressed)("select", select)("index", index);
        v("button_pressed", button_pressed)("touched", touched)("can_press", can_press);
        v("global_position", global_position)("position", position)("size", size)("center_pos", center_pos);
        v("font_pos", font_pos)("scale", scale)("rect", rect)("event_down_pressed", event_down_pressed);
    }

    static void methods(engine::Methods<gui_button2>& m) {
        m.add("DownPressed", &gui_button2::DownPressed);
        m.add("EnabledFalse", &gui_button2::EnabledFalse);
        m.add("CopyText", &gui_button2::CopyText);
    }

private:
    engine::Vec2 GetOrintation(engine::Vec2 size) const;
    void IsPressed();
    bool CanPressButtons() const;
    engine::Routine CanPress();
    void Fire();
    void DrawBody(engine::Gui& gui, engine::Rect at, const engine::Texture& body) const;
};
