// Two drag components placed like the anchored widgets: an invisible area that
// reports a finger's travel, and the handle that moves a control while the battle
// control layout is edited.
#pragma once

#include "data/functions.h"
#include "engine/assets.h"
#include "engine/canvas.h"
#include "engine/math.h"
#include "engine/scene.h"

// Keeps the settings and per-frame results of two screen-placed touch components. Scene data
// supplies the placement settings through the field lists, the update methods derive pixel values
// from them, and other code can read the drag or press results afterwards. The derived values are
// overwritten on each update, so a change has to go into the settings to last.
class gui_scroll_window;

class gui_touch_area : public engine::Component {
public:
    engine::Handle<gui_scroll_window> scroll_window;
    EnumOrintation orintation = EnumOrintation::top_left;
    // Picks the pixel length that proportional sizes are multiplied by: the height for y, the
    // width for x, otherwise a third of width plus height.
    EnumGuiAxis scale_axis = EnumGuiAxis::none;
    bool center = false;
    // Scales both sides by one length, which keeps the shape on any screen ratio; off, each side
    // follows its own screen dimension.
    bool proporce = false;
    engine::Vec2 offset_position{0, 0};
    engine::Vec2 pixel_position{0, 0};
    engine::Vec2 pixel_size{0, 0};
    engine::Vec2 move_delta{0, 0};  // drag of a finger moving inside, this frame
    engine::Rect rect;
    // Scroll offset subtracted from the position; without a scroll window it keeps its last value.
    engine::Vec2 global_position{0, 0};
    engine::Vec2 position{0, 0};
    engine::Vec2 size{0, 0};
    engine::Vec2 center_pos{0, 0};
    float scale_temp = 0;

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("scroll_window", scroll_window)("orintation", orintation)("scale_axis", scale_axis)("center",
                                                                                              center);
        v("proporce", proporce)("offset_position", offset_position)("pixel_position", pixel_position);
        v("pixel_size", pixel_size)("move_delta", move_delta)("rect", rect)("global_position",
                                                                            global_position);
        v("position", position)("size", size)("center_pos", center_pos)("scale_temp", scale_temp);
    }
};

class gui_move_button : public engine::Component {
public:
    engine::Texture texture;
    engine::Texture texture2;
    engine::Color normalColor = engine::Color::white();
    int depth = 0;
    float alpha = 1;
    float scale = 1;
    bool center = true;
    bool proporce = true;
    // Set, it makes the handle read and move its transform even when a RectTransform is present.
    bool transform_position = false;
    bool pressed = false;
    bool down_pressed = false;
    // The grab: set by a touch that begins inside, cleared in a frame with no touch inside.
    bool can_pressed = false;
    engine::Rect rect;
    engine::Handle<engine::Image> image;
    engine::Handle<engine::RectTransform> rect_transform;
    engine::Vec2 touch_pos{0, 0};
    // From the finger to the placement point, fixed when the touch begins.
    engine::Vec2 touch_offset_pos{0, 0};

    void on_create() override;
    void on_late_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("texture", texture)("texture2", texture2)("normalColor", normalColor)("depth", depth)("alpha",
                                                                                                alpha);
        v("scale", scale)("center", center)("proporce", proporce)("transform_position", transform_position);
        v("pressed", pressed)("down_pressed", down_pressed)("can_pressed", can_pressed)("rect", rect);
        v("image", image)("rect_transform", rect_transform)("touch_pos", touch_pos);
        v("touch_offset_pos", touch_offset_pos);
    }

private:
    bool CanvasCase() const { return rect_transform && !transform_position; }
};
