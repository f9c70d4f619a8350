// The scrolling list of pending reward entries on the campaign map: a slot per
// entry with its picture and its name or money, and a "Receive" button under it
// that picks the entry and fires the list's press event.
#pragma once

#include <string>
#include <vector>

#include "data/assets_holders.h"
#include "data/functions.h"
#include "data/records_menu.h"
#include "data/widget_records.h"
#include "engine/assets.h"
#include "engine/canvas.h"
#include "engine/fields.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

class gui_scroll_window;
class sc_language;

class gui_list_purchases : public engine::Component {
public:
    /// Where one entry's parts go, in content coordinates.
    struct Row {
        engine::Rect slot, slot_shadow, button, picture, picture_shadow, text;
    };

    engine::Handle<sc_language> language;
    std::vector<ClassPurchashing> objects;
    EnumOrintation orintation = EnumOrintation::top_left;
    EnumGuiAxis axis = EnumGuiAxis::none;
    EnumGuiAxis axis_position = EnumGuiAxis::none;
    std::string button_text;
    bool parent = false;
    bool shadow = false;
    bool shadow_image = false;
    int depth = 0;
    float slot_step = 0;
    float image_scale = 1;
    engine::Vec2 text_position{0, 0};
    engine::Vec2 offset_position{0, 0}, offset_x_position{0, 0}, offset_y_position{0, 0}, offset_xy_position{0, 0};
    engine::Vec2 pixel_position{0, 0}, pixel_size{0, 0};
    engine::Vec2 shadow_offset{0, 0};
    engine::Vec2 slot_size{0.1f, 0.1f}, buton_size{0.1f, 0.1f}, scroll_size{0.1f, 0.1f};
    engine::Vec2 scroll_position{0, 0};
    ClassTextParams text_params, text_params_button, text_params_money;
    ResourcesSkin res_skin;
    engine::Handle<engine::SkinAsset> skin;
    engine::Handle<gui_scroll_window> scroll_window;
    engine::Color color_normal = engine::Color::white();
    engine::Color color_shadow = engine::Color::black();
    ClassPurchashing current_purchases;
    bool current_set = false;  // current_purchases holds a pressed entry
    engine::CanvasEvent event_down_pressed;
    ClassUpdateScroll update_scroll;
    // Worked out every frame.
    engine::Vec2 temp_scale{0, 0}, temp_scale_position{0, 0};
    float temp_simple_scale = 0;
    engine::Vec2 temp_center_pos{0, 0}, temp_local_position{0, 0}, temp_offset{0, 0}, temp_position{0, 0};
    engine::Vec2 temp_size{0, 0}, temp_scroll_size{0, 0}, temp_slot_size{0, 0}, temp_button_size{0, 0};
    float temp_slot_step = 0;
    engine::Vec2 temp_content_size{0, 0};
    engine::Rect rect;

    /// The parts of entry `i`.
    Row RowAt(int i) const;
    /// The row's text: the name, or the money when it grants any.
    static std::string RowText(const ClassPurchashing& p);
    /// The button's caption: "Receive" in the language, else `button_text`.
    std::string ButtonCaption();
    /// Presses row `i`: picks its entry and fires the press event.
    void Press(int i);

    void on_update() override;
    void on_gui() override;
    /// Touch scrolling of one frame.
    void UpdateScroll();

    template <class V>
    void fields(V& v) {
        v("language", language)("objects", objects)("orintation", orintation)("axis", axis);
        v("axis_position", axis_position)("button_text", button_text)("parent", parent)("shadow", shadow);
        v("shadow_image", shadow_image)("depth", depth)("slot_step", slot_step)("image_scale", image_scale);
        v("text_position", text_position)("offset_position", offset_position)("offset_x_position", offset_x_position);
        v("offset_y_position", offset_y_position)("offset_xy_position", offset_xy_position);
        v("pixel_position", pixel_position)("pixel_size", pixel_size)("shadow_offset", shadow_offset);
        v("slot_size", slot_size)("buton_size", buton_size)("scroll_size", scroll_size);
        v("scroll_position", scroll_position)("text_params", text_params)("text_params_button", text_params_button);
        v("text_params_money", text_params_money)("res_skin", res_skin)("skin", skin)("scroll_window", scroll_window);
        v("color_normal", color_normal)("color_shadow", color_shadow)("current_purchases", current_purchases);
        v("current_set", current_set)("event_down_pressed", event_down_pressed)("update_scroll", update_scroll);
    }
};
