// The inventory grid: a scrollable block of square cells, one per inventory slot,
// showing the catalogue picture of each item with its wear and health bars, price
// and marks (chosen, locked against sale, new, withdrawn). A tap on a filled cell
// chooses it and reports it to the window manager. The grid shows the list the
// window hands it and keeps no copy of the items.
#pragma once

#include <optional>
#include <vector>

#include "data/assets_holders.h"
#include "data/records_basic.h"
#include "data/records_units.h"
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
class sc_windows;
class sc_global_build;

namespace engine {
/// A character the grid judges items for, or none (null in data).
template <>
struct FieldCodec<std::optional<ClassGlobalUnit>> {
    static bool read(const Json& j, std::optional<ClassGlobalUnit>& out, FieldReader& ctx,
                     const std::string& where) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        ClassGlobalUnit unit;
        const bool ok = ctx.read_value(j, unit, where);
        out = std::move(unit);
        return ok;
    }
    static Json write(const std::optional<ClassGlobalUnit>& v, FieldWriter& ctx) {
        return v ? ctx.write_value(*v) : Json(nullptr);
    }
};
}  // namespace engine

class gui_inventory : public engine::Component {
public:
    int index = 0;        // selection slot of the window manager (0 or 1)
    float slot_size = 1;  // cell edge, fraction of W
    float slot_step = 0;  // picture inset factor
    float font_size = 1;
    float font_size_nums = 1;
    float shadow_size = 0.3f;
    float bar_scale = 0.1f;  // bar height, fraction of the cell edge
    float border = 5;        // pixels
    int depth = 0;
    engine::Vec2 scale{0, 0};  // x: columns; y: rows (ReScale or the window)
    engine::Vec2 scroll_size{0.15f, 0.3f};
    engine::Vec2 back_round_size{0.01f, 0.01f};
    engine::Vec2 pixel_position{0, 0};
    engine::Vec2 pixel_size{0, 0};
    engine::Vec2 scrollPosition{0, 0};
    bool scroll_hor = false;
    bool scroll_ver = false;
    bool shadow = false;
    bool draw_texture = true;
    bool draw_nums = false;
    bool draw_price = true;
    bool draw_health_bar = true;
    bool draw_condition_bar = true;
    bool select = true;
    bool selected = false;  // set by a tap on a filled cell; the window clears it
    engine::Texture texture;
    engine::Texture texture_select;
    engine::Texture texture_not_sell;
    engine::Texture texture_new;
    engine::Texture texture_new_fon;
    engine::Texture texture_dellete;
    engine::Texture texture_bar;
    engine::Texture texture_bar_back;
    engine::Texture texture_price_high;
    engine::Texture texture_price_middle;
    engine::Texture texture_price_low;
    ResourcesTexture res_texture_select;
    ResourcesTexture res_texture_not_sell;
    ResourcesTexture res_texture_new;
    ResourcesTexture res_texture_fon;  // for texture_new_fon
    ResourcesTexture res_texture_dellete;
    engine::Handle<engine::SkinAsset> skin_0;
    ResourcesSkin res_skin_0;
    WidgetStyle gui_style_text;   // price
    WidgetStyle gui_style_text2;  // slot numbers
    engine::Color color_new = engine::Color::white();
    engine::Color color_item_condition = engine::Color::white();
    engine::Color color_item_health = engine::Color::white();
    engine::Color color_skill_factor = engine::Color::white();
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_windows> script_windows;
    std::optional<ClassGlobalUnit> unit;  // none: no unusable tint
    // The window's own list: SetObjects shares it, so both see each other's changes.
    SharedList<ClassInventoryItem> objects;
    ClassInventoryItem select_object;
    int select_num = 0;
    int not_sell_index = 0;  // slots below it are locked against sale
    int inventory_max = 0;   // slots numbered
    engine::Vec2 temp_scroll_size{0, 0};
    engine::Rect rect;
    engine::Rect rect_slot;
    engine::Rect rect_price;
    float border_scale = 0;
    ClassUpdateScroll update_scroll;

    /// A new empty list, the first slot chosen and the scroll at the top.
    void Reset();
    /// Shows `_scale` slots, or the whole list when it is longer.
    void ReScale(int _scale);
    /// Shows the window's list itself (the grid and the window share it), priced at
    /// `_build`'s market when one is given (nullptr: catalogue price).
    void SetObjects(const SharedList<ClassInventoryItem>& _objects, const sc_global_build* _build, bool _buy);
    /// Shows a list of its own: a copy of `_objects`, read back through `objects`.
    void SetObjects(const std::vector<ClassInventoryItem>& _objects, const sc_global_build* _build,
                    bool _buy);
    void CalculatePrice(const sc_global_build* _build, bool _buy);
    void SelectCurrentObject(bool _select);
    void SelectObject(int _object, bool _select);
    /// Reports the current choice to the window manager, when there is one.
    void SelectObject();
    void ResetSelectObject();
    /// Highest price first; equal prices keep their order.
    void Sort();

    void on_create() override;
    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("index", index)("slot_size", slot_size)("slot_step", slot_step)("font_size", font_size);
        v("font_size_nums", font_size_nums)("shadow_size", shadow_size)("bar_scale", bar_scale)("border",
                                                                                                border);
        v("depth", depth)("scale", scale)("scroll_size", scroll_size)("back_round_size", back_round_size);
        v("pixel_position", pixel_position)("pixel_size", pixel_size)("scrollPosition", scrollPosition);
        v("scroll_hor", scroll_hor)("scroll_ver", scroll_ver)("shadow", shadow)("draw_texture", draw_texture);
        v("draw_nums", draw_nums)("draw_price", draw_price)("draw_health_bar", draw_health_bar);
        v("draw_condition_bar", draw_condition_bar)("select", select)("selected", selected)("texture",
                                                                                            texture);
        v("texture_select", texture_select)("texture_not_sell", texture_not_sell)("texture_new", texture_new);
        v("texture_new_fon", texture_new_fon)("texture_dellete", texture_dellete)("texture_bar", texture_bar);
        v("texture_bar_back", texture_bar_back)("texture_price_high", texture_price_high);
        v("texture_price_middle", texture_price_middle)("texture_price_low", texture_price_low);
        v("res_texture_select", res_texture_select)("res_texture_not_sell", res_texture_not_sell);
        v("res_texture_new", res_texture_new)("res_texture_fon", res_texture_fon);
        v("res_texture_dellete", res_texture_dellete)("skin_0", skin_0)("res_skin_0", res_skin_0);
        v("gui_style_text", gui_style_text)("gui_style_text2", gui_style_text2)("color_new", color_new);
        v("color_item_condition", color_item_condition)("color_item_health", color_item_health);
        v("color_skill_factor", color_skill_factor)("script_info", script_info)("script_windows",
                                                                                script_windows);
        v("unit", unit)("objects", objects)("select_object", select_object)("select_num", select_num);
        v("not_sell_index", not_sell_index)("inventory_max", inventory_max)("temp_scroll_size",
                                                                            temp_scroll_size);
        v("rect", rect)("rect_slot", rect_slot)("rect_price", rect_price)("border_scale", border_scale);
        v("update_scroll", update_scroll);
    }

    static void methods(engine::Methods<gui_inventory>& m) {
        m.add("Reset", &gui_inventory::Reset);
        m.add("ReScale", &gui_inventory::ReScale);
        m.add("SelectCurrentObject", &gui_inventory::SelectCurrentObject);
        m.add("ResetSelectObject", &gui_inventory::ResetSelectObject);
        m.add("Sort", &gui_inventory::Sort);
    }

private:
    /// select_num held to the list and select_object following it; an empty list
    /// clears the choice.
    void ClampChoice();
    /// Pictures, bars and marks of a filled slot.
    void DrawItem(engine::Gui& gui, ClassInventoryItem& item, int n, engine::Rect cell);

    bool catalogue_logged_ = false;
};
