// The tactical map's squad strip: one slot per unit filter, each with its picture, a
// badge telling whether its squad exists, and a frame round the selected slot.
#pragma once

#include <vector>

#include "battle/soldier/squad_view_records.h"
#include "data/assets_holders.h"
#include "engine/assets.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

class sc_info;
class windows;

class sc_squad_list : public engine::Component {
public:
    int index = 0;
    engine::Vec2 slot_size{0.24f, 0.24f};  // fractions of the screen width, both members
    float slot_step = 0;                   // inset of the slot picture, scaled by (W + H) × 0.0005
    int scale = 0;                         // slot buttons drawn
    engine::Vec2 scroll_size{0.1f, 0.1f};
    engine::Vec2 back_round_size{0.01f, 0.01f};
    bool select = false;  // a slot was pressed; the map clears it
    engine::Texture texture;
    engine::Texture texture_select;
    engine::Texture texture_plus;
    engine::Handle<engine::SkinAsset> skin_0;
    ResourcesSkin res_skin_0;
    engine::Handle<sc_info> script_info;
    engine::Handle<windows> script_windows;
    std::vector<ClassSLObject> objects;
    int select_num = 0;

    /// The rectangle of slot button `n` (GUI pixels) on a screen of `w` by `h`.
    engine::Rect SlotRect(int n, float w, float h) const;

    void on_create() override;
    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("index", index)("slot_size", slot_size)("slot_step", slot_step)("scale", scale);
        v("scroll_size", scroll_size)("back_round_size", back_round_size)("select", select)("texture",
                                                                                            texture);
        v("texture_select", texture_select)("texture_plus", texture_plus)("skin_0", skin_0);
        v("res_skin_0", res_skin_0)("script_info", script_info)("script_windows", script_windows);
        v("objects", objects)("select_num", select_num);
    }
};
