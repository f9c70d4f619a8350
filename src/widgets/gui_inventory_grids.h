// Item cell grids over records the window builds itself, one record per cell:
// gui_inventory_hard (two pictures, a price, two captions and an extra button
// after the last cell), gui_inventory_simple (a picture, a price and a caption)
// and gui_inventory_simple1 (the hard grid's cells anchored at a corner, without
// touch scrolling). A tap records the chosen cell; the window clears the flag.
#pragma once

#include <vector>

#include "data/assets_holders.h"
#include "data/functions.h"
#include "data/widget_records.h"
#include "engine/assets.h"
#include "engine/fields.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"
#include "widgets/widget_layout.h"

class sc_info;

class gui_inventory_hard : public engine::Component {
public:
    /// The basis V the sizes are fractions of: (W, H), (W, W) or (H, H).
    enum class EnumAxis : int {
        none = 0,
        width = 1,
        height = 2,
    };

    engine::Vec2 slot_size{0.24f, 0.24f};  // picture box, fractions of V.y
    engine::Vec2 fon_size{0.24f, 0.24f};   // cell pitch, fractions of V
    engine::Vec2 price_pos{0, 0};
    engine::Vec2 text_pos1{0, 0};
    engine::Vec2 text_pos2{0, 0};
    float slot_step = 0;
    float font_size = 1;
    float font_size_price = 1;
    float shadow_size = 0.3f;
    float scroll_height = 0;
    engine::Vec2 scale{0, 0};  // columns, rows; windows set the rows
    int depth = 0;
    engine::Vec2 scroll_size{0.1f, 0.1f};
    engine::Vec2 back_round_size{0.01f, 0.01f};
    engine::Vec2 scrollPosition{0, 0};
    engine::Vec2 text_max_size{0, 0};
    engine::Vec2 pixel_position{0, 0};
    engine::Vec2 pixel_size{0, 0};
    bool shadow = false;
    bool select = true;
    bool box = false;
    bool box_element = true;
    bool image_color = false;
    EnumAxis axis = EnumAxis::none;
    engine::Texture texture;
    engine::Texture texture_select;
    engine::Texture texture_button;
    ResourcesTexture res_texture;
    ResourcesTexture res_texture_select;
    ResourcesTexture res_texture_button;
    engine::Handle<engine::SkinAsset> skin_0;
    ResourcesSkin res_skin_0;
    WidgetStyle gui_style_text;
    engine::Color color = engine::Color::white();
    engine::Color color1 = engine::Color::white();
    engine::Color color2 = engine::Color::white();
    std::vector<ClassISObjectHard> objects;
    bool button_pressed = false;  // the extra button was tapped; cleared the next frame
    bool selected = false;
    int select_num = 0;
    engine::Vec2 temp_scroll_size{0, 0};
    engine::Rect rect;
    ClassUpdateScroll update_scroll;

    void Reset();
    /// Highest price first; equal prices keep their order.
    void Sort();
    /// Lowest price first; equal prices keep their order, and prices of 10000000
    /// or more stay behind in their order.
    void Sort2();
    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("slot_size", slot_size)("fon_size", fon_size)("price_pos", price_pos)("text_pos1", text_pos1);
        v("text_pos2", text_pos2)("slot_step", slot_step)("font_size", font_size)("font_size_price",
                                                                                  font_size_price);
        v("shadow_size", shadow_size)("scroll_height", scroll_height)("scale", scale)("depth", depth);
        v("scroll_size", scroll_size)("back_round_size", back_round_size)("scrollPosition", scrollPosition);
        v("text_max_size", text_max_size)("pixel_position", pixel_position)("pixel_size", pixel_size);
        v("shadow", shadow)("select", select)("box", box)("box_element", box_element)("image_color",
                                                                                      image_color);
        v("axis", axis)("texture", texture)("texture_select", texture_select)("texture_button",
                                                                              texture_button);
        v("res_texture", res_texture)("res_texture_select", res_texture_select)("res_texture_button",
                                                                                res_texture_button);
        v("skin_0", skin_0)("res_skin_0", res_skin_0)("gui_style_text", gui_style_text)("color", color);
        v("color1", color1)("color2", color2)("objects", objects)("button_pressed", button_pressed);
        v("selected", selected)("select_num", select_num)("temp_scroll_size", temp_scroll_size)("rect", rect);
        v("update_scroll", update_scroll);
    }

    static void methods(engine::Methods<gui_inventory_hard>& m) {
        m.add("Reset", &gui_inventory_hard::Reset);
        m.add("Sort", &gui_inventory_hard::Sort);
        m.add("Sort2", &gui_inventory_hard::Sort2);
    }
};

class gui_inventory_simple : public engine::Component {
public:
    engine::Vec2 slot_size{0.24f, 0.24f};  // cell, fractions of W
    float slot_step = 0;
    float font_size = 1;
    float shadow_size = 0.3f;
    engine::Vec2 scale{0, 0};
    engine::Vec2 scroll_size{0.1f, 0.1f};
    engine::Vec2 pixel_position{0, 0};
    engine::Vec2 pixel_size{0, 0};
    engine::Vec2 scrollPosition{0, 0};
    bool shadow = false;
    bool select_box = false;  // frame the chosen cell with a skin box when there is no frame picture
    bool select = false;      // set by a tap; the window clears it
    engine::Texture texture_select;
    ResourcesTexture res_texture_select;
    engine::Handle<engine::SkinAsset> skin_0;
    ResourcesSkin res_skin_0;
    WidgetStyle gui_style_text;   // price
    WidgetStyle gui_style_text1;  // caption
    engine::Handle<sc_info> script_info;
    std::vector<ClassISObject> objects;
    int select_num = 0;
    engine::Vec2 temp_scroll_size{0, 0};
    engine::Rect rect;
    ClassUpdateScroll update_scroll;

    void Reset();
    void Sort();
    void Sort2();
    void on_create() override;
    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("slot_size", slot_size)("slot_step", slot_step)("font_size", font_size)("shadow_size", shadow_size);
        v("scale", scale)("scroll_size", scroll_size)("pixel_position", pixel_position)("pixel_size",
                                                                                        pixel_size);
        v("scrollPosition", scrollPosition)("shadow", shadow)("select_box", select_box)("select", select);
        v("texture_select", texture_select)("res_texture_select", res_texture_select)("skin_0", skin_0);
        v("res_skin_0", res_skin_0)("gui_style_text", gui_style_text)("gui_style_text1", gui_style_text1);
        v("script_info", script_info)("objects", objects)("select_num", select_num);
        v("temp_scroll_size", temp_scroll_size)("rect", rect)("update_scroll", update_scroll);
    }

    static void methods(engine::Methods<gui_inventory_simple>& m) {
        m.add("Reset", &gui_inventory_simple::Reset);
        m.add("Sort", &gui_inventory_simple::Sort);
        m.add("Sort2", &gui_inventory_simple::Sort2);
    }
};

/// Anchored at `orintation` from its second pass on (the anchor needs the sizes
/// of a pass); no touch scrolling and no tap filter.
class gui_inventory_simple1 : public engine::Component {
public:
    EnumOrintation orintation = EnumOrintation::top_left;
    engine::Vec2 slot_size{0.24f, 0.24f};  // picture box, fractions of the basis
    engine::Vec2 fon_size{0.24f, 0.24f};   // cell pitch, fractions of the basis
    engine::Vec2 price_pos{0, 0};
    engine::Vec2 text_pos1{0, 0};
    engine::Vec2 text_pos2{0, 0};
    float slot_step = 0;
    float font_size = 1;
    float shadow_size = 0.3f;
    float scroll_height = 0;
    engine::Vec2 scale{0, 0};
    float scroll_size = 0.1f;
    int depth = 0;
    engine::Vec2 back_round_size{0.01f, 0.01f};
    engine::Vec2 text_max_size{0, 0};
    engine::Vec2 pixel_position{0, 0};
    engine::Vec2 pixel_size{0, 0};
    engine::Vec2 scrollPosition{0, 0};
    bool shadow = false;
    bool select = true;
    bool box = false;
    bool box_element = true;
    bool image_color = false;
    bool height_scale = false;      // the basis is H instead of W
    bool slots_orintation = false;  // anchor the block of cells instead of the view
    engine::Texture texture;
    ResourcesTexture res_texture;
    engine::Texture texture_select;
    ResourcesTexture res_texture_select;
    engine::Handle<engine::SkinAsset> skin_0;
    ResourcesSkin res_skin_0;
    WidgetStyle gui_style_text;
    engine::Color color = engine::Color::white();
    engine::Color color1 = engine::Color::white();
    engine::Color color2 = engine::Color::white();
    std::vector<ClassISObject> objects;
    bool selected = false;
    int select_num = 0;
    engine::Vec2 size{0, 0};
    engine::Vec2 center_pos{0, 0};

    void Reset();
    void Sort();
    void Sort2();
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("orintation", orintation)("slot_size", slot_size)("fon_size", fon_size)("price_pos", price_pos);
        v("text_pos1", text_pos1)("text_pos2", text_pos2)("slot_step", slot_step)("font_size", font_size);
        v("shadow_size", shadow_size)("scroll_height", scroll_height)("scale", scale)("scroll_size",
                                                                                      scroll_size);
        v("depth", depth)("back_round_size", back_round_size)("text_max_size", text_max_size);
        v("pixel_position", pixel_position)("pixel_size", pixel_size)("scrollPosition", scrollPosition);
        v("shadow", shadow)("select", select)("box", box)("box_element", box_element)("image_color",
                                                                                      image_color);
        v("height_scale", height_scale)("slots_orintation", slots_orintation)("texture", texture);
        v("res_texture", res_texture)("texture_select", texture_select)("res_texture_select",
                                                                        res_texture_select);
        v("skin_0", skin_0)("res_skin_0", res_skin_0)("gui_style_text", gui_style_text)("color", color);
        v("color1", color1)("color2", color2)("objects", objects)("selected", selected);
        v("select_num", select_num)("size", size)("center_pos", center_pos);
    }

    static void methods(engine::Methods<gui_inventory_simple1>& m) {
        m.add("Reset", &gui_inventory_simple1::Reset);
        m.add("Sort", &gui_inventory_simple1::Sort);
        m.add("Sort2", &gui_inventory_simple1::Sort2);
    }
};
