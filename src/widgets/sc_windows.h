// Base of the three window managers (campaign map, battle and town, main menu):
// the references every manager holds, the kind of item view a window shows and
// the two selection slots through which item grids report a chosen item.
#pragma once

#include <vector>

#include "data/records_units.h"
#include "engine/handle.h"
#include "engine/scene.h"

class sc_info;
class sc_info_simple;
class sc_language;

/// What the open item window shows; the item display shows a health bar unless it is a shop.
enum class EnumGwnInventoryType : int {
    shop = 0,
    inventory = 1,
    booty = 2,
};

class sc_windows : public engine::Component {
public:
    engine::Handle<sc_language> language;
    engine::Handle<sc_info> script_info;  // none in the main menu
    engine::Handle<sc_info_simple> script_info_simple;
    EnumGwnInventoryType inventory_type = EnumGwnInventoryType::shop;
    // Slot 0 and slot 1: windows with two grids side by side give each grid a slot.
    // The open window reads a slot while its flag is set and clears the flag.
    bool select_object = false;
    bool select_object1 = false;
    int select_index = 0;
    int select_index1 = 0;
    int object_index = 0;  // catalogue index of the chosen item; 0 when the grid is empty
    int object_index1 = 0;
    ClassInventoryItem select_item;
    ClassInventoryItem select_item1;

    /// Records the choice of row `row` in an item grid of `objects` in slot `index`
    /// (0 or 1; any other slot changes nothing). A row past the end chooses the last.
    void SelectObject(int index, const std::vector<ClassInventoryItem>& objects, int row);

    // Item and skill display for the item and unit windows (defined in sc_windows_item_display.cpp).
    /// Name with wear word, price, description, and the wear and health bars of `item`.
    void SetItem(const ClassInventoryItem& item, class gui_label& info, gui_label& l_name, gui_label& l_price,
                 class gui_bar& b_cond, gui_bar& b_health);
    void SetItem(const ClassInventoryItem& item, gui_label& info, gui_label& l_name, gui_label& l_price);
    /// Whether `unit` may use `item`, as text and colour of a label with text_params.
    template <class Label>
    void CheckSkillPermission(const ClassInventoryItem& item, const ClassGlobalUnit& unit, Label& l_skfac) {
        SkillPermission(item, unit, l_skfac.text, l_skfac.text_params.gui_style.normal.text_color);
    }
    /// The rule's requirement text and colour for `unit` and `item`.
    void SkillPermission(const ClassInventoryItem& item, const ClassGlobalUnit& unit, std::string& text,
                         engine::Color& color);
    /// Refills `skills` in place: one cell per attribute of the catalogue, then one per
    /// entry of its skill display list, each with the score of `unit`.
    void AddSkills(class gui_inventory_custom& skills, const ClassGlobalUnit& unit);

    template <class V>
    void fields(V& v) {
        v("language", language)("script_info", script_info)("script_info_simple", script_info_simple);
        v("inventory_type", inventory_type)("select_object", select_object)("select_object1", select_object1);
        v("select_index", select_index)("select_index1", select_index1)("object_index", object_index);
        v("object_index1", object_index1)("select_item", select_item)("select_item1", select_item1);
    }
};
