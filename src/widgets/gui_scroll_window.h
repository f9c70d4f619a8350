// The kit's scroll container: a rectangle with a platform scroll view, a touch
// drag with glide and the scroll offset global_position. Members name it in their
// scroll_window field, subtract its offset and ignore taps while it is dragged; it
// draws none of them. The end element marks the lower-right end of the content.
#pragma once

#include "data/assets_holders.h"
#include "data/functions.h"
#include "data/widget_records.h"
#include "engine/assets.h"
#include "engine/gui.h"
#include "engine/math.h"
#include "engine/scene.h"

class gui_scroll_window;

/// Invisible content end marker: its rectangle's lower-right corner is the content size.
class gui_scroll_end_element : public engine::Component {
public:
    engine::Texture texture;  // marker for scene editing; not drawn in the game
    EnumOrintation orintation = EnumOrintation::top_left;
    EnumGuiAxis axis = EnumGuiAxis::none;
    EnumGuiAxis axis_position = EnumGuiAxis::none;
    int depth = 0;
    engine::Vec2 offset_position{0, 0};
    engine::Vec2 offset_x_position{0, 0};
    engine::Vec2 offset_y_position{0, 0};
    engine::Vec2 offset_xy_position{0, 0};
    engine::Vec2 pixel_position{0, 0};
    engine::Vec2 pixel_size{0, 0};
    engine::Vec2 end_pixel_position{0, 0};
    engine::Vec2 global_position{0, 0};
    engine::Vec2 temp_position{0, 0};
    engine::Vec2 temp_local_position{0, 0};
    engine::Vec2 temp_size{0, 0};
    engine::Vec2 temp_center_pos{0, 0};
    engine::Vec2 temp_scale{0, 0};
    engine::Vec2 temp_scale_position{0, 0};
    engine::Vec2 temp_offset_position{0, 0};
    engine::Rect rect;
    engine::Handle<gui_scroll_window> scroll_window;

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("texture", texture)("orintation", orintation)("axis", axis)("axis_position", axis_position);
        v("depth", depth)("offset_position", offset_position)("offset_x_position", offset_x_position);
        v("offset_y_position", offset_y_position)("offset_xy_position", offset_xy_position);
        v("pixel_position", pixel_position)("pixel_size", pixel_size)("end_pixel_position",
                                                                      end_pixel_position);
        v("global_position", global_position)("temp_position", temp_position);
        v("temp_local_position", temp_local_position)("temp_size", temp_size)("temp_center_pos",
                                                                              temp_center_pos);
        v("temp_scale", temp_scale)("temp_scale_position", temp_scale_position);
        v("temp_offset_position", temp_offset_position)("rect", rect)("scroll_window", scroll_window);
    }
};

class gui_scroll_window : public engine::Component {
public:
    EnumGuiAxis axis = EnumGuiAxis::xy;
    bool draw = false;
    bool proporce = false;
    int depth = 0;
    engine::Vec2 position{0, 0};  // top-left corner, fractions of (W, H)
    engine::Vec2 pixel_position{0, 0};
    engine::Vec2 pixel_size{0, 0};
    engine::Vec2 size{1, 1};
    engine::Vec2 scroll_size{0, 0};  // (0, 0) keeps the skin's bars
    engine::Vec2 content_size{1, 1};
    engine::Vec2 global_position{0, 0};  // scroll offset in pixels; members subtract it
    ResourcesSkin skin;
    engine::Handle<gui_scroll_end_element> end_element;
    engine::Vec2 position_temp{0, 0};
    engine::Vec2 size_temp{0, 0};
    engine::Vec2 scroll_size_temp{0, 0};
    engine::Vec2 content_size_temp{0, 0};
    float scale_temp = 0;
    engine::Rect rect;
    ClassUpdateScroll update_scroll;  // a member's tap is cancelled while can_press is false

    /// Layout and touch scroll, after every component's per-frame step.
    void on_late_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("axis", axis)("draw", draw)("proporce", proporce)("depth", depth)("position", position);
        v("pixel_position", pixel_position)("pixel_size", pixel_size)("size", size)("scroll_size",
                                                                                    scroll_size);
        v("content_size", content_size)("global_position", global_position)("skin", skin);
        v("end_element", end_element)("position_temp", position_temp)("size_temp", size_temp);
        v("scroll_size_temp", scroll_size_temp)("content_size_temp", content_size_temp);
        v("scale_temp", scale_temp)("rect", rect)("update_scroll", update_scroll);
    }
};
