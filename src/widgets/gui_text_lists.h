// Text that may not fit its rectangle: a drag-scrolled text box, coloured message
// lists (plain with a clear button, and drag-scrolled), and a scrolled label.
#pragma once

#include <string>
#include <vector>

#include "data/assets_holders.h"
#include "data/widget_records.h"
#include "engine/assets.h"
#include "engine/gui.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "widgets/gui_new_button.h"
#include "widgets/widget_layout.h"

// Declares four widgets that keep their text, their settings and their view state in one object.
// The box and the label each hold a single string, while the two message lists hold ClassGLS
// records with a colour per line. The three scrolling widgets keep a rectangle and a scroll offset
// from one pass to the next; gui_info works out its area afresh at every draw. The scroll offset
// is both input and output of the scroll view, so code that assigns it moves the view.
class gui_box_scroll : public engine::Component {
public:
    bool proporce = false;
    bool center = false;
    bool box = true;
    float shadow_size = 0.3f;
    float font_size = 0;
    int depth = 0;
    std::string text;
    engine::Vec2 scroll_size{30, 30};        // tenths of W and H
    engine::Vec2 scroll_size_thumb{30, 30};  // likewise
    engine::Vec2 font_position{0, 0};
    // Goes to WidgetLayout::WrapBox together with the box size, and only when a style is present.
    engine::Vec2 text_max_size{0, 0};
    WidgetStyle gui_style;
    engine::Handle<engine::SkinAsset> skin_0;
    ResourcesSkin res_skin_0;
    engine::Vec2 position{0, 0};
    engine::Vec2 size{0, 0};
    engine::Vec2 center_pos{0, 0};
    engine::Vec2 font_pos{0, 0};
    engine::Vec2 scroll{0, 0};
    // Written by on_update and read by on_gui for the font size, so an update has to come before
    // the first useful draw.
    float scale = 0;
    engine::Rect rect;
    // Drag state that must outlive the frame; on_update passes it to ListKit::UpdateScroll along
    // with scroll.y.
    ClassUpdateScroll update_scroll;

    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("proporce", proporce)("center", center)("box", box)("shadow_size", shadow_size)("font_size",
                                                                                          font_size);
        v("depth", depth)("text", text)("scroll_size", scroll_size)("scroll_size_thumb", scroll_size_thumb);
        v("font_position", font_position)("text_max_size", text_max_size)("gui_style", gui_style);
        v("skin_0", skin_0)("res_skin_0", res_skin_0)("position", position)("size", size);
        v("center_pos", center_pos)("font_pos", font_pos)("scroll", scroll)("scale", scale)("rect", rect);
        v("update_scroll", update_scroll);
    }
};

class gui_info : public engine::Component {
public:
    int depth = 0;
    // Combined with color into one tint for the whole list. The text colour of a single line comes
    // from its record instead.
    float alpha = 1;
    float font_size = 1;
    // A share of the screen, not of the list: 0.01 on a width of 1000 passes 10 pixels to
    // ListKit::Grow.
    engine::Vec2 back_round_size{0.01f, 0.01f};
    engine::Texture texture;
    engine::Color color = engine::Color::white();
    WidgetStyle gui_style_text;
    engine::Handle<engine::SkinAsset> skin_0;
    ResourcesSkin res_skin_0;
    // Optional. When set, on_enable and on_disable switch the button along with the list, and
    // on_update consumes its down_pressed flag.
    engine::Handle<gui_new_button> button_clear;
    std::vector<ClassGLS> element;

    void Reset();
    void on_enable() override;
    void on_disable() override;
    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("depth", depth)("alpha", alpha)("font_size", font_size)("back_round_size", back_round_size);
        v("texture", texture)("color", color)("gui_style_text", gui_style_text)("skin_0", skin_0);
        v("res_skin_0", res_skin_0)("button_clear", button_clear)("element", element);
    }

    // Makes Reset reachable by its registered name; the string must stay equal to what callers ask
    // for.
    static void methods(engine::Methods<gui_info>& m) { m.add("Reset", &gui_info::Reset); }
};

// Shares its line drawing with gui_info but has no clear button: its on_update handles only the
// drag, and the lines stay until Reset or other code changes element.
class gui_info_scroll : public engine::Component {
public:
    int depth = 0;
    float alpha = 1;
    float font_size = 1;
    // Tenths of the screen size, turned into pixels in temp_scroll_size at each draw.
    engine::Vec2 scroll_size{0.1f, 0.1f};
    engine::Vec2 back_round_size{0.01f, 0.01f};
    engine::Vec2 scroll{0, 0};
    engine::Texture texture;
    engine::Color color = engine::Color::white();
    WidgetStyle gui_style_text;
    engine::Handle<engine::SkinAsset> skin_0;
    ResourcesSkin res_skin_0;
    std::vector<ClassGLS> element;
    // Written by on_gui and read by the next on_update, as is rect below, so the drag step works
    // with the geometry last drawn.
    engine::Vec2 temp_scroll_size{0, 0};
    engine::Rect rect;
    ClassUpdateScroll update_scroll;

    void Reset();
    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("depth", depth)("alpha", alpha)("font_size", font_size)("scroll_size", scroll_size);
        v("back_round_size", back_round_size)("scroll", scroll)("texture", texture)("color", color);
        v("gui_style_text", gui_style_text)("skin_0", skin_0)("res_skin_0", res_skin_0)("element", element);
        v("temp_scroll_size", temp_scroll_size)("rect", rect)("update_scroll", update_scroll);
    }

    static void methods(engine::Methods<gui_info_scroll>& m) { m.add("Reset", &gui_info_scroll::Reset); }
};

class gui_label_scroll : public engine::Component {
public:
    std::string text;
    engine::Vec2 text_max_size{0, 0};
    // Extra pixels for the label's own height. It does not enter ContentHeight, so raising it does
    // not lengthen the scroll range.
    int height = 0;
    bool proporce = false;
    bool center = false;
    float font_size = 0;
    engine::Vec2 scroll_size{30, 30};
    engine::Vec2 scroll_size_thumb{30, 30};
    WidgetStyle gui_style;
    engine::Handle<engine::SkinAsset> gui_skin;
    engine::Vec2 position{0, 0};
    engine::Vec2 size{0, 0};
    engine::Vec2 center_pos{0, 0};
    float scale = 0;
    engine::Rect rect;
    engine::Vec2 scrollPosition{0, 0};

    /// Estimated content height: text length × f × f ÷ (local scale x × 1400).
    float ContentHeight() const;
    // Sets position, size, center_pos and scale and the style's font size; on_gui then builds rect
    // from the first three, so the update must run first.
    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("text", text)("text_max_size", text_max_size)("height", height)("proporce", proporce);
        v("center", center)("font_size", font_size)("scroll_size", scroll_size);
        v("scroll_size_thumb", scroll_size_thumb)("gui_style", gui_style)("gui_skin", gui_skin);
        v("position", position)("size", size)("center_pos", center_pos)("scale", scale)("rect", rect);
        v("scrollPosition", scrollPosition);
    }
};
