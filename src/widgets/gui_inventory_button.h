// The equipment slot button: the picture of the item worn in one slot (or the
// empty-slot picture) with wear and health bars, a caption, the frame of the
// current slot and a blocked overlay. A tap toggles `pressed` and raises
// `down_pressed` until the next late update; windows overwrite `pressed` so that
// exactly their current slot shows the frame.
#pragma once

#include <string>

#include "data/assets_holders.h"
#include "data/functions.h"
#include "data/records_units.h"
#include "engine/assets.h"
#include "engine/fields.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "widgets/widget_layout.h"

class sc_info;

/// How the scale of a button's object becomes pixels: (W, H), (W, W), (H, H) or
/// ((W + H) / 3, (W + H) / 3).
enum class EnumOrintationSize : int {
    none = 0,
    horizontal = 1,
    vertical = 2,
    hor_ver = 3,
};

class gui_inventory_button : public engine::Component {
public:
    engine::Handle<sc_info> script_info;  // catalogue for the bars; none: no bars
    bool Shadow = false;
    bool draw_box = false;
    float shadow_size = 0.3f;  // pixels
    float font_size = 0;
    float offset_scale = 1;  // inner rectangle, fraction of the button, centred
    float alpha = 1;
    float alpha_emty = 1;
    float bar_scale = 0.1f;  // bar height, fraction of the inner rectangle
    engine::Vec2 font_position{0, 0};
    EnumOrintation orintation = EnumOrintation::center;
    EnumOrintationSize orintation_size = EnumOrintationSize::none;
    engine::Texture texture;  // the worn item's picture, set by the window
    engine::Texture texture_empty;
    engine::Texture texture_backround;
    engine::Texture texture_select;
    engine::Texture texture_bar;
    engine::Texture texture_bar_back;
    ResourcesTexture res_texture_empty;
    ResourcesTexture res_texture_backround;
    ResourcesTexture res_texture_select;
    ResourcesTexture res_texture_blocked;
    WidgetStyle gui_style_text;
    engine::Handle<engine::SkinAsset> gui_skin;
    engine::Color normalColor = engine::Color::white();
    ClassInventoryItem item;
    std::string text;
    bool pressed = false;
    bool blocked = false;
    bool down_pressed = false;
    engine::Vec2 position{0, 0};
    engine::Vec2 size{0, 0};
    engine::Vec2 center_pos{0, 0};
    engine::Vec2 font_pos{0, 0};
    float scale = 0;
    engine::Rect rect;
    engine::Rect rect2;

    /// The button's size in pixels for a scale of its object.
    static engine::Vec2 SizeOf(engine::Vec2 s, EnumOrintationSize orintation_size);

    void on_late_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("script_info", script_info)("Shadow", Shadow)("draw_box", draw_box)("shadow_size", shadow_size);
        v("font_size", font_size)("offset_scale", offset_scale)("alpha", alpha)("alpha_emty", alpha_emty);
        v("bar_scale", bar_scale)("font_position", font_position)("orintation", orintation);
        v("orintation_size", orintation_size)("texture", texture)("texture_empty", texture_empty);
        v("texture_backround", texture_backround)("texture_select", texture_select)("texture_bar",
                                                                                    texture_bar);
        v("texture_bar_back", texture_bar_back)("res_texture_empty", res_texture_empty);
        v("res_texture_backround", res_texture_backround)("res_texture_select", res_texture_select);
        v("res_texture_blocked", res_texture_blocked)("gui_style_text", gui_style_text)("gui_skin", gui_skin);
        v("normalColor", normalColor)("item", item)("text", text)("pressed", pressed)("blocked", blocked);
        v("down_pressed", down_pressed)("position", position)("size", size)("center_pos", center_pos);
        v("font_pos", font_pos)("scale", scale)("rect", rect)("rect2", rect2);
    }

private:
    void DrawBars(engine::Gui& gui);

    bool catalogue_logged_ = false;
};
