// An icon strip of the tactical map (formations, commands, engine target kinds): a row
// or column of icons, the selected one framed; a press reports its index.
#pragma once

#include <vector>

#include "battle/soldier/squad_view_records.h"
#include "data/assets_holders.h"
#include "engine/gui.h"
#include "engine/math.h"
#include "engine/scene.h"

class gui_list_squad_type : public engine::Component {
public:
    /// Which way the icons run: none and x along the width, y down the height.
    enum class EnumGuiAxis : int { none = 0, x = 1, y = 2 };

    float slot_size = 0;  // icon size as a fraction of the screen height (x) or width (y)
    float max_slot_size = 1;
    float slot_step = 0.1f;
    EnumGuiAxis axis = EnumGuiAxis::none;
    ResourcesTexture texture_select;
    std::vector<ClassGiuInvListST> element;
    int select_index = 0;
    bool select = false;  // an icon was pressed; the map clears it
    engine::Vec2 temp_position{0, 0};
    float temp_slot_size = 0;
    float temp_slot_step = 0;

    /// This frame's origin, icon size and inset for a screen of `w` by `h` pixels.
    void Layout(float w, float h);
    /// The rectangle of icon `i` from the last layout (GUI pixels).
    engine::Rect IconRect(int i) const;

    void on_update() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("slot_size", slot_size)("max_slot_size", max_slot_size)("slot_step", slot_step)("axis", axis);
        v("texture_select", texture_select)("element", element)("select_index", select_index)("select",
                                                                                              select);
        v("temp_position", temp_position)("temp_slot_size", temp_slot_size)("temp_slot_step", temp_slot_step);
    }
};
