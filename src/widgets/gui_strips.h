// Two small choosers without scrolling: a strip of coloured text cells filling
// the widget's length, and a row or column of icon cells shrunk to fit.
#pragma once

#include <string>
#include <vector>

#include "data/assets_holders.h"
#include "data/functions.h"
#include "data/widget_records.h"
#include "engine/fields.h"
#include "engine/gui.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"
#include "widgets/widget_layout.h"

// Declares two components that hold a run of cells together with the settings to show them. The
// clamp keeps its own caption and colour records, while gui_inv_list takes ClassGiuInvList records
// from the data headers. Both override on_update and on_gui and have a const CellRect, which
// cannot change the component while it answers. Layout values such as current_slot_size and
// temp_slot_size sit beside the settings in the same object, and the fields templates hand over
// both kinds alike.
class gui_inventory_clamp : public engine::Component {
public:
    // The numbers are written out with int as the base type, so 0 and 1 keep their meaning if a
    // name is added later.
    enum class EnumAxis : int { horizontal = 0, vertical = 1 };

    /// One cell: its caption and colour (also the tint of the chosen frame).
    class ClassEement {
    public:
        std::string text;
        engine::Color color = engine::Color::white();

        // The calls are chained, so a visitor must take a name and a reference and return
        // something that can be called again. A new member needs its own pair here, or visitors
        // will not see it.
        template <class V>
        void fields(V& v) {
            v("text", text)("color", color);
        }
    };

    bool shadow = false;
    bool selected = false;
    int depth = 0;
    // Starts at 0 even while element is empty, so the value alone does not prove that such a cell
    // exists. Compare it with element.size() before indexing.
    int select_index = 0;
    int select_index_old = 0;
    float font_size = 1;
    float shadow_size = 0.3f;
    engine::Vec2 slot_size{1, 1};
    engine::Vec2 text_offset_pos{0, 0};
    EnumAxis axis = EnumAxis::horizontal;
    EnumOrintation orintation = EnumOrintation::center;
    engine::Texture texture_select;
    ResourcesTexture res_texture_select;
    WidgetStyle gui_style_text;
    engine::Handle<engine::SkinAsset> gui_skin;
    ResourcesSkin res_gui_skin;
    engine::Color color_shadow = engine::Color::black();
    std::vector<ClassEement> element;
    engine::Vec2 position{0, 0};
    engine::Vec2 size{0, 0};
    engine::Vec2 current_slot_size{0, 0};
    engine::Vec2 current_text_offset_pos{0, 0};
    float current_size_shadow = 0;

    /// Rectangle of cell `i` in this frame's layout.
    engine::Rect CellRect(int i) const;

    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("shadow", shadow)("selected", selected)("depth", depth)("select_index", select_index);
        v("select_index_old", select_index_old)("font_size", font_size)("shadow_size", shadow_size);
        v("slot_size", slot_size)("text_offset_pos", text_offset_pos)("axis", axis)("orintation", orintation);
        v("texture_select", texture_select)("res_texture_select", res_texture_select);
        v("gui_style_text", gui_style_text)("gui_skin", gui_skin)("res_gui_skin", res_gui_skin);
        v("color_shadow", color_shadow)("element", element)("position", position)("size", size);
        v("current_slot_size", current_slot_size)("current_text_offset_pos", current_text_offset_pos);
        v("current_size_shadow", current_size_shadow);
    }
};

class gui_inv_list : public engine::Component {
public:
    // The default is none, which Row() treats like y: only x answers true there.
    enum class EnumGuiAxis : int { none = 0, x = 1, y = 2 };

    float font_size_0 = 1;
    float font_size_1 = 1;
    float slot_size = 0;
    float max_slot_size = 1;
    float slot_step = 0.1f;
    float shadow_size = 0.3f;
    bool shadow = false;
    bool texture_select_back = false;
    bool box = true;
    bool button_element = true;
    EnumGuiAxis axis = EnumGuiAxis::none;
    engine::Texture texture_select;
    ResourcesTexture res_texture_select;
    std::vector<ClassGiuInvList> element;
    WidgetStyle gui_style_text_0;
    WidgetStyle gui_style_text_1;
    engine::Handle<engine::SkinAsset> skin;
    ResourcesSkin res_skin;
    // Zero-based and also 0 for an empty list, so it needs the same check against element.size()
    // before it is used as an index.
    int select_index = 0;
    bool select = false;
    engine::Vec2 temp_position{0, 0};
    float temp_slot_size = 0;
    float temp_slot_step = 0;

    void Reset();
    /// Rectangle of cell `i` in this frame's layout.
    engine::Rect CellRect(int i) const;

    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("font_size_0", font_size_0)("font_size_1", font_size_1)("slot_size", slot_size);
        v("max_slot_size", max_slot_size)("slot_step", slot_step)("shadow_size", shadow_size)("shadow",
                                                                                              shadow);
        v("texture_select_back", texture_select_back)("box", box)("button_element", button_element)("axis",
                                                                                                    axis);
        v("texture_select", texture_select)("res_texture_select", res_texture_select)("element", element);
        v("gui_style_text_0", gui_style_text_0)("gui_style_text_1", gui_style_text_1)("skin", skin);
        v("res_skin", res_skin)("select_index", select_index)("select", select)("temp_position",
                                                                                temp_position);
        v("temp_slot_size", temp_slot_size)("temp_slot_step", temp_slot_step);
    }
    // Registers Reset under a string, so renaming the method in C++ leaves the registered name as
    // it is unless the string changes too.
    static void methods(engine::Methods<gui_inv_list>& m) { m.add("Reset", &gui_inv_list::Reset); }

private:
    // Tests for x alone, so code that branches on it puts both none and y on the other side.
    bool Row() const { return axis == EnumGuiAxis::x; }
};
