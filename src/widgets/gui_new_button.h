// Anchored button and label: a rectangle anchored at one of nine points whose size
// and offsets scale with the screen by an axis, following a scroll window's offset.
#pragma once

#include <string>

#include "data/assets_holders.h"
#include "data/functions.h"
#include "data/widget_records.h"
#include "engine/assets.h"
#include "engine/canvas.h"
#include "engine/gui.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "widgets/widget_layout.h"

// Declares a layout base with two widgets built on it, a button that takes taps and a label that
// only shows text. The base turns settings into rectangles and draws everything behind the text;
// the derived classes add the text and, for the button, the touch step. A derived class calls
// Layout in on_update and puts its text drawing between DrawBack and EndDraw. The data members
// starting with temp_ or rect, and global_position, are results that Layout overwrites on each
// update, so outside changes to them do not last.
class gui_scroll_window;
class sc_gui_setting_font;

/// Layout shared by the anchored button and label.
class gui_new_widget : public engine::Component {
public:
    engine::Texture texture;
    ResourcesTexture res_texture;
    // Picks the point of the rectangle that sits on temp_position; the shift depends on the size,
    // so it is worked out after temp_size.
    EnumOrintation orintation = EnumOrintation::top_left;
    // Scales the size, the text, the shadow distances and offset_position. axis_position scales
    // the placement position alone, so the two can follow different screen sides.
    EnumGuiAxis axis = EnumGuiAxis::none;
    EnumGuiAxis axis_position = EnumGuiAxis::none;
    std::string text;
    // A switch, not a link: when set, the parent object's placement position is added to this
    // one's.
    bool parent = false;
    // Read by the button when text_params.use is off; the label goes by the shadow kind in the
    // text parameters.
    bool shadow_text = false;
    bool shadow_image = false;
    bool shadow_box = false;
    int depth = 0;
    // Zero skips the rotation calls. A nonzero rotate_speed adds speed times frame time on each
    // update: 90 adds 45 in half a second.
    float rotate = 0;
    float rotate_speed = 0;
    // Fraction of the widget's size: (0.5, 0) moves the text 100 pixels right in a 200 wide
    // widget.
    engine::Vec2 text_position{0, 0};
    engine::Vec2 offset_position{0, 0};
    // Both components are multiplied by the screen width: (0.1, 0.1) on a 1000 wide screen moves
    // the widget 100 pixels right and 100 down.
    engine::Vec2 offset_x_position{0, 0};
    engine::Vec2 offset_y_position{0, 0};
    engine::Vec2 offset_xy_position{0, 0};
    engine::Vec2 pixel_position{0, 0};
    engine::Vec2 pixel_size{0, 0};
    // In hundredths of the axis scale, and used for the box shadow too: 2 at scale 500 gives 10
    // pixels.
    engine::Vec2 shadow_image_offset{0, 0};
    // Fractions of the widget's size that limit the text; they apply only when the style wraps
    // words.
    engine::Vec2 text_max_size{0, 0};
    float temp_text_size = 0;
    float temp_scale_simple = 0;
    // Copy of the scroll window's offset, or zero when no window is set.
    engine::Vec2 global_position{0, 0};
    engine::Vec2 temp_position{0, 0};
    engine::Vec2 temp_local_position{0, 0};
    engine::Vec2 temp_size{0, 0};
    engine::Vec2 temp_center_pos{0, 0};
    engine::Vec2 temp_scale{0, 0};
    engine::Vec2 temp_scale_position{0, 0};
    engine::Vec2 temp_offset_position{0, 0};
    engine::Rect rect;
    engine::Rect rect_shadow;
    engine::Rect rect_text;
    engine::Rect rect_text_shadow;
    ClassTextParams text_params;
    engine::GuiStyle gui_style;
    ResourcesSkin res_skin;
    engine::Handle<engine::SkinAsset> skin;
    engine::Handle<gui_scroll_window> scroll_window;
    engine::Handle<sc_gui_setting_font> font_setting;
    engine::Color color_normal = engine::Color::white();
    engine::Color color_shadow = engine::Color::black();

    /// The text parameters in force: the font setting's, else the widget's own.
    ClassTextParams& temp_text_params();

    template <class V>
    void layout_fields(V& v) {
        v("texture", texture)("res_texture", res_texture)("orintation", orintation)("axis", axis);
        v("axis_position", axis_position)("text", text)("parent", parent)("shadow_text", shadow_text);
        v("shadow_image", shadow_image)("shadow_box", shadow_box)("depth", depth)("rotate", rotate);
        v("rotate_speed", rotate_speed)("text_position", text_position)("offset_position", offset_position);
        v("offset_x_position", offset_x_position)("offset_y_position", offset_y_position);
        v("offset_xy_position", offset_xy_position)("pixel_position", pixel_position)("pixel_size",
                                                                                      pixel_size);
        v("shadow_image_offset", shadow_image_offset)("text_max_size", text_max_size);
        v("temp_text_size", temp_text_size)("temp_scale_simple", temp_scale_simple);
        v("global_position", global_position)("temp_position", temp_position);
        v("temp_local_position", temp_local_position)("temp_size", temp_size)("temp_center_pos",
                                                                              temp_center_pos);
        v("temp_scale", temp_scale)("temp_scale_position", temp_scale_position);
        v("temp_offset_position", temp_offset_position)("rect", rect)("rect_shadow", rect_shadow);
        v("rect_text", rect_text)("rect_text_shadow", rect_text_shadow)("text_params", text_params);
        v("gui_style", gui_style)("res_skin", res_skin)("skin", skin)("scroll_window", scroll_window);
        v("font_setting", font_setting)("color_normal", color_normal)("color_shadow", color_shadow);
    }

protected:
    /// Computes every derived rectangle from the object's placement.
    void Layout();
    /// Depth, skin, rotation, background and image (with their shadow copies).
    void DrawBack(engine::Gui& gui, engine::Color face, bool button_style);
    /// Undoes the rotation of DrawBack.
    void EndDraw(engine::Gui& gui) const;
    /// The style copy the text is drawn with.
    engine::GuiStyle TextStyle(const engine::GuiStyle& base);
};

class gui_new_button : public gui_new_widget {
public:
    bool button_skin = false;
    // Keeps the pressed color on without a touch; TouchStep neither reads nor changes it.
    bool selected = false;
    bool pressed = false;
    // True from the update that found the tap until the next one resets it, so code that polls it
    // has to look every frame.
    bool down_pressed = false;
    bool touched = false;
    engine::Color color_pressed{0.5f, 0.5f, 0.5f, 1};
    // Invoked from within on_update, on the lift that completes a tap.
    engine::CanvasEvent event_down_pressed;

    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        layout_fields(v);
        v("button_skin", button_skin)("selected", selected)("pressed", pressed)("down_pressed", down_pressed);
        v("touched", touched)("color_pressed", color_pressed)("event_down_pressed", event_down_pressed);
    }

private:
    void TouchStep();
};

class gui_new_label : public gui_new_widget {
public:
    std::string text_shadow;  // empty: the shadow copies repeat `text`
    bool use_gui_style = true;
    float image_scale = 1;

    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        layout_fields(v);
        v("text_shadow", text_shadow)("use_gui_style", use_gui_style)("image_scale", image_scale);
    }
};
