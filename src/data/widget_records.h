// Records that windows hand to the widgets and the state widgets keep between
// frames: text-list lines, list rows, item-grid cells, the text style of the newer
// widgets and the touch-scroll state of every scrolling widget.
#pragma once

#include <string>

#include "data/assets_holders.h"
#include "engine/gui.h"
#include "engine/math.h"

/// Shadow mode of the newer widgets' texts.
enum class EnumTextShadow : int {
    none = -1,
    simple = 0,
    around = 1,
    around_cross = 2,
};

/// One line of a text list. The widgets draw its colour at full alpha, so the
/// default (0, 0, 0, 0) shows black.
class ClassGLS {
public:
    std::string text;
    std::string text_shadow;  // empty: the shadow shows `text`
    engine::Color color = engine::Color::clear();

    template <class V>
    void fields(V& v) {
        v("text", text)("text_shadow", text_shadow)("color", color);
    }
};

/// One row of the selectable list box.
class ClassGUIList {
public:
    std::string name;
    int index = 0;  // what the row stands for, read back from the chosen row
    engine::Color _color = engine::Color::clear();

    template <class V>
    void fields(V& v) {
        v("name", name)("index", index)("_color", _color);
    }
};

/// One row of the list with a relation bar; the bar runs from -100 to bar_count_0.
class ClassGUIListBar {
public:
    std::string name;
    engine::Color _color = engine::Color::clear();
    int bar_count_0 = 0;
    int bar_count_1 = 0;  // the value shown

    template <class V>
    void fields(V& v) {
        v("name", name)("_color", _color)("bar_count_0", bar_count_0)("bar_count_1", bar_count_1);
    }
};

/// One row of the icon list.
class ClassGiuInvList {
public:
    engine::Texture texture;
    std::string text_0;
    std::string text_1;

    template <class V>
    void fields(V& v) {
        v("texture", texture)("text_0", text_0)("text_1", text_1);
    }
};

/// One cell of the simple item grids; res_image is used while image is empty.
class ClassISObject {
public:
    int index = 0;
    engine::Texture image;
    ResourcesTexture res_image;
    int price = 0;  // shown when above 0
    std::string text_0;
    std::string text_1;
    engine::Color color = engine::Color::white();

    template <class V>
    void fields(V& v) {
        v("index", index)("image", image)("res_image", res_image)("price", price)("text_0", text_0);
        v("text_1", text_1)("color", color);
    }
};

/// One cell of the two-picture grid; image2 is drawn over image when set.
class ClassISObjectHard {
public:
    int index = 0;
    engine::Texture image;
    engine::Texture image2;
    int price = 0;  // shown when above 0
    std::string text_0;
    std::string text_1;
    engine::Color color = engine::Color::white();

    template <class V>
    void fields(V& v) {
        v("index", index)("image", image)("image2", image2)("price", price)("text_0", text_0)("text_1",
                                                                                              text_1);
        v("color", color);
    }
};

/// The text style of the newer widgets. temp_size and temp_shadow_offset are
/// worked out whenever the widget sizes its text; the rest is scene data.
class ClassTextParams {
public:
    bool use = false;
    EnumTextShadow shadow = EnumTextShadow::simple;
    float size = 0;                    // percent of the widget's screen scale
    engine::Vec2 shadow_offset{0, 0};  // percent of the computed text size
    engine::Vec2 max_size{0, 0};       // word-wrap box as fractions of the widget's size
    engine::Color color_shadow = engine::Color::black();
    engine::GuiStyle gui_style;
    float temp_size = 0;
    engine::Vec2 temp_shadow_offset{0, 0};

    template <class V>
    void fields(V& v) {
        v("use", use)("shadow", shadow)("size", size)("shadow_offset", shadow_offset)("max_size", max_size);
        v("color_shadow", color_shadow)("gui_style", gui_style)("temp_size", temp_size);
        v("temp_shadow_offset", temp_shadow_offset);
    }
};

/// The touch-scroll and tap-filter state of one scrolling widget.
class ClassUpdateScroll {
public:
    engine::Rect rect_without_scroll;
    float move_delta = 0;       // scroll speed: pixels added this frame
    float move_delta_temp = 0;  // this frame's drag delta
    bool can_press = true;      // false while a touch has moved more than 30 pixels
    bool can_press_hor = true;  // nothing changes or reads it
    bool can_press_ver = true;
    engine::Vec2 start_touch{0, 0};

    template <class V>
    void fields(V& v) {
        v("rect_without_scroll", rect_without_scroll)("move_delta", move_delta)("move_delta_temp",
                                                                                move_delta_temp);
        v("can_press", can_press)("can_press_hor", can_press_hor)("can_press_ver", can_press_ver);
        v("start_touch", start_touch);
    }
};
