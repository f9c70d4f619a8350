// The skill grid: square cells like the inventory grid, each an icon, a number, a
// caption and a value bar, and a description that shows over the tapped cell for
// a few seconds. The window manager's skill filler builds its cells.
#pragma once

#include <string>
#include <vector>

#include "data/assets_holders.h"
#include "data/widget_records.h"
#include "engine/assets.h"
#include "engine/fields.h"
#include "engine/gui.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"

/// One cell of the skill grid. White colours take the grid's own.
class ClassICObject {
public:
    int index = 0;  // the caller's identifier, reported on a tap
    ResourcesTexture res_image;
    std::string text_0;  // caption, e.g. the score
    std::string info;    // description shown after a tap
    int bar_value = 0;
    int bar_value_max = 0;  // the bar is full at this value
    engine::Color color_bar = engine::Color::white();
    engine::Color color_text_0 = engine::Color::white();

    template <class V>
    void fields(V& v) {
        v("index", index)("res_image", res_image)("text_0", text_0)("info", info)("bar_value", bar_value);
        v("bar_value_max", bar_value_max)("color_bar", color_bar)("color_text_0", color_text_0);
    }
};

class gui_inventory_custom : public engine::Component {
public:
    /// Seconds a tapped cell's description stays.
    static constexpr float kInfoSeconds = 3;
    /// How far in front of the grid the description is drawn.
    static constexpr int kInfoDepth = 100;

    float slot_size = 1;
    float slot_step = 0;
    float bar_scale = 0.1f;
    float border = 5;
    int depth = 0;
    engine::Vec2 scale{0, 0};
    engine::Vec2 scroll_size{0.15f, 0.3f};
    engine::Vec2 back_round_size{0.01f, 0.01f};
    engine::Vec2 pixel_position{0, 0};
    engine::Vec2 pixel_size{0, 0};
    engine::Vec2 scrollPosition{0, 0};
    bool scroll_hor = false;
    bool scroll_ver = false;
    bool draw_texture = true;
    bool draw_bar = false;
    bool draw_nums = false;
    bool draw_text_0 = false;
    bool draw_info = false;
    bool select = true;
    bool selected = false;
    engine::Texture texture;
    engine::Texture texture_select;
    ResourcesTexture res_texture_select;
    engine::Texture texture_bar;
    engine::Texture texture_bar_back;
    engine::Handle<engine::SkinAsset> skin_0;
    ResourcesSkin res_skin_0;
    engine::Color color_bar = engine::Color::white();
    engine::Color color_bar_back = engine::Color::black();
    engine::Color color_text_0 = engine::Color::white();
    ClassTextParams params_num;
    ClassTextParams params_info;
    ClassTextParams params_text_0;
    std::vector<ClassICObject> objects;
    int select_index = 0;
    int select_object = 0;  // index of the tapped record
    int inventory_max = 0;
    engine::Vec2 temp_scroll_size{0, 0};
    engine::Rect rect;
    engine::Rect rect_slot;
    engine::Rect rect_info;  // screen rectangle of the chosen cell
    float border_scale = 0;
    float temp_scale_simple = 0;
    float timer_info = 0;  // seconds the description still shows
    ClassUpdateScroll update_scroll;

    void Reset();
    void ReScale(int _scale);
    /// Shows a copy of `_objects`, every record in a slot.
    void SetObjects(const std::vector<ClassICObject>& _objects);
    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("slot_size", slot_size)("slot_step", slot_step)("bar_scale", bar_scale)("border", border);
        v("depth", depth)("scale", scale)("scroll_size", scroll_size)("back_round_size", back_round_size);
        v("pixel_position", pixel_position)("pixel_size", pixel_size)("scrollPosition", scrollPosition);
        v("scroll_hor", scroll_hor)("scroll_ver", scroll_ver)("draw_texture", draw_texture)("draw_bar",
                                                                                            draw_bar);
        v("draw_nums", draw_nums)("draw_text_0", draw_text_0)("draw_info", draw_info)("select", select);
        v("selected", selected)("texture", texture)("texture_select", texture_select);
        v("res_texture_select", res_texture_select)("texture_bar", texture_bar)("texture_bar_back",
                                                                                texture_bar_back);
        v("skin_0", skin_0)("res_skin_0", res_skin_0)("color_bar", color_bar)("color_bar_back",
                                                                              color_bar_back);
        v("color_text_0", color_text_0)("params_num", params_num)("params_info", params_info);
        v("params_text_0", params_text_0)("objects", objects)("select_index", select_index);
        v("select_object", select_object)("inventory_max", inventory_max)("temp_scroll_size",
                                                                          temp_scroll_size);
        v("rect", rect)("rect_slot", rect_slot)("rect_info", rect_info)("border_scale", border_scale);
        v("temp_scale_simple", temp_scale_simple)("timer_info", timer_info)("update_scroll", update_scroll);
    }

    static void methods(engine::Methods<gui_inventory_custom>& m) {
        m.add("Reset", &gui_inventory_custom::Reset);
        m.add("ReScale", &gui_inventory_custom::ReScale);
    }

private:
    void DrawRecord(engine::Gui& gui, ClassICObject& o, engine::Rect cell, float k);
};
