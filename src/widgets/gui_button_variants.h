// Smaller touch buttons laid out from their own object after every frame: a toggle,
// an invisible tap area, a hint that blinks until tapped once, an external link,
// and the back-button size modifier.
#pragma once

#include <string>

#include "data/assets_holders.h"
#include "engine/assets.h"
#include "engine/canvas.h"
#include "engine/gui.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "widgets/widget_layout.h"

class gui_scroll_window;
class sc_gui_setting_font;

/// What the four variants share: layout, flags and the caption drawing.
class gui_button_variant : public engine::Component {
public:
    bool proporce = false;
    bool center = false;
    bool Shadow = false;
    bool shadow_button = false;
    float shadow_size = 0.3f;
    float font_size = 0;
    float alpha = 1;
    int depth = 0;
    engine::Vec2 font_position{0, 0};
    engine::Texture texture;
    WidgetStyle gui_style_text;
    engine::Color normalColor = engine::Color::white();
    engine::Color pressedColor{0.5f, 0.5f, 0.5f, 1};
    std::string text;
    bool pressed = false;
    bool down_pressed = false;
    engine::Vec2 position{0, 0};
    engine::Vec2 size{0, 0};
    engine::Vec2 center_pos{0, 0};
    engine::Vec2 font_pos{0, 0};
    float scale = 0;
    engine::Rect rect;

protected:
    /// size, center_pos, rect and font_pos from `position` and `scale`.
    void Place(engine::Vec2 pixel_size = {0, 0});
    /// The first touch inside `rect`, or null.
    const engine::Touch* FirstTouchInside() const;
    /// Black shadow copy of the image, then the face colour for the image.
    void BeginFace(engine::Gui& gui, const engine::Texture& image, float s) const;
    /// The caption in the text settings `t`.
    void DrawCaption(engine::Gui& gui, const WidgetText& t) const;
    /// The object's audio source, else `sound` at the world origin.
    void PlaySound(const std::string& sound);
};

class gui_button_active : public gui_button_variant {
public:
    bool one_axis = false;
    bool skin_button = false;
    engine::Vec2 pixel_position{0, 0};
    engine::Vec2 pixel_size{0, 0};
    ResourcesTexture res_texture;
    engine::Handle<engine::SkinAsset> gui_skin;
    ResourcesSkin res_gui_skin;
    engine::Handle<gui_scroll_window> scroll_window;
    engine::Handle<sc_gui_setting_font> font_setting;
    bool button_pressed = false;

    void on_late_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("proporce", proporce)("center", center)("one_axis", one_axis)("Shadow", Shadow);
        v("shadow_button", shadow_button)("skin_button", skin_button)("shadow_size", shadow_size);
        v("font_size", font_size)("alpha", alpha)("depth", depth)("font_position", font_position);
        v("pixel_position", pixel_position)("pixel_size", pixel_size)("texture", texture);
        v("res_texture", res_texture)("gui_style_text", gui_style_text)("gui_skin", gui_skin);
        v("res_gui_skin", res_gui_skin)("scroll_window", scroll_window)("font_setting", font_setting);
        v("normalColor", normalColor)("pressedColor", pressedColor)("text", text)("pressed", pressed);
        v("down_pressed", down_pressed)("button_pressed", button_pressed)("position", position)("size", size);
        v("center_pos", center_pos)("font_pos", font_pos)("scale", scale)("rect", rect);
    }
};

class gui_button_empty : public gui_button_variant {
public:
    engine::Texture texture_select;
    std::string sound;
    engine::Handle<engine::Text> ui_text;
    bool select = false;
    bool button_pressed = false;

    void EnabledFalse();
    void on_late_update() override;

    template <class V>
    void fields(V& v) {
        v("proporce", proporce)("center", center)("Shadow", Shadow)("shadow_button", shadow_button);
        v("shadow_size", shadow_size)("font_size", font_size)("alpha", alpha)("depth", depth);
        v("font_position", font_position)("texture", texture)("texture_select", texture_select)("sound",
                                                                                                sound);
        v("gui_style_text", gui_style_text)("ui_text", ui_text)("normalColor", normalColor);
        v("pressedColor", pressedColor)("text", text)("pressed", pressed)("down_pressed", down_pressed);
        v("select", select)("button_pressed", button_pressed)("position", position)("size", size);
        v("center_pos", center_pos)("font_pos", font_pos)("scale", scale)("rect", rect);
    }

    static void methods(engine::Methods<gui_button_empty>& m) {
        m.add("EnabledFalse", &gui_button_empty::EnabledFalse);
    }
};

class gui_button_help : public gui_button_variant {
public:
    /// Seconds of each blink phase.
    static constexpr float kBlinkPhase = 0.5f;

    bool size_x = false;
    bool size_y = false;
    bool select_back = false;
    engine::Vec2 offset_position{0, 0};  // tenths of the scale
    engine::Texture texture_select;
    std::string sound;
    std::string save_button_pressed;
    bool select = false;
    bool has_pressed = false;  // never tapped yet: only then is it drawn
    bool draw = false;
    int index = 0;
    bool button_pressed = false;
    float draw_timer = 0;

    /// The settings key that remembers the first tap: object name + save_button_pressed.
    std::string SettingsKey() const;
    void EnabledFalse();
    void on_start() override;
    void on_late_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("proporce", proporce)("center", center)("Shadow", Shadow)("shadow_button", shadow_button);
        v("size_x", size_x)("size_y", size_y)("select_back", select_back)("shadow_size", shadow_size);
        v("font_size", font_size)("alpha", alpha)("depth", depth)("font_position", font_position);
        v("offset_position", offset_position)("texture", texture)("texture_select", texture_select);
        v("sound", sound)("gui_style_text", gui_style_text)("normalColor", normalColor);
        v("pressedColor", pressedColor)("text", text)("save_button_pressed", save_button_pressed);
        v("pressed", pressed)("down_pressed", down_pressed)("select", select)("has_pressed", has_pressed);
        v("draw", draw)("index", index)("button_pressed", button_pressed)("position", position)("size", size);
        v("center_pos", center_pos)("font_pos", font_pos)("scale", scale)("draw_timer", draw_timer)("rect",
                                                                                                    rect);
    }

    static void methods(engine::Methods<gui_button_help>& m) {
        m.add("EnabledFalse", &gui_button_help::EnabledFalse);
    }
};

class gui_button_link : public gui_button_variant {
public:
    bool size_x = false;
    bool size_y = false;
    bool box = false;
    float rotate = 0;
    float rotate_speed = 0;
    engine::Vec2 offset_position{0, 0};  // units of the scale
    engine::Handle<engine::SkinAsset> skin_0;
    std::string link;
    bool button_pressed = false;

    /// Only web addresses are handed to the platform; anything else is logged and dropped.
    static bool IsWebLink(std::string_view link);
    void EnabledFalse();
    void on_late_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("proporce", proporce)("center", center)("Shadow", Shadow)("shadow_button", shadow_button);
        v("size_x", size_x)("size_y", size_y)("box", box)("shadow_size", shadow_size)("font_size", font_size);
        v("alpha", alpha)("rotate", rotate)("rotate_speed", rotate_speed)("depth", depth);
        v("font_position", font_position)("offset_position", offset_position)("texture", texture);
        v("gui_style_text", gui_style_text)("skin_0", skin_0)("normalColor", normalColor);
        v("pressedColor", pressedColor)("text", text)("link", link)("pressed", pressed);
        v("down_pressed", down_pressed)("button_pressed", button_pressed)("position", position)("size", size);
        v("center_pos", center_pos)("font_pos", font_pos)("scale", scale)("rect", rect);
    }

    static void methods(engine::Methods<gui_button_link>& m) {
        m.add("EnabledFalse", &gui_button_link::EnabledFalse);
    }
};

/// Sizes a back button by the player's back-button size step each time it is enabled.
class gui_button_back : public engine::Component {
public:
    engine::Vec2 start_pos{0, 0};

    /// The local scale factor for a size step: canvas buttons 1 + 0.1 × step, others 0.08 + 0.01 × step.
    static float ScaleFor(int bb_scale, bool canvas);
    void on_enable() override;

    template <class V>
    void fields(V& v) {
        v("start_pos", start_pos);
    }
};
