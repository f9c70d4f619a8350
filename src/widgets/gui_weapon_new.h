// The battle HUD's weapon wheel: the soldier's weapons on an arc, the current
// one enlarged and framed; a touch on an icon chooses it.
#pragma once

#include <vector>

#include "data/records_battle.h"
#include "engine/fields.h"
#include "engine/gui.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"
#include "widgets/widget_layout.h"

class gui_weapon_new : public engine::Component {
public:
    engine::Vec2 offset_pos{0, 0};
    engine::Vec2 text_pos{0, 0};
    float slot_size = 0.1f;
    float weapon_size = 1;
    float slot_step = 0.2f;
    float font_size = 1;
    float shadow_size = 0.3f;
    float start_angle = 180;
    float diff_angle = 2;
    float fon_alpha = 1;
    bool shadow = false;
    bool select = true;
    engine::Texture texture;
    engine::Texture texture_select;
    WidgetStyle gui_style_text;
    std::vector<ClassWeapon> weapon;
    bool selected = false;
    int select_num = 0;

    void Reset();

    /// Base slot size B in pixels for `n` weapons.
    float BaseSize(int n) const;
    /// The wheel's anchor point A in GUI pixels.
    engine::Vec2 AnchorPoint() const;
    /// Angle of slot `i` of `n`, degrees.
    float SlotAngle(int i, int n) const;
    /// Corner Q of slot `i` of `n` drawn at side `side`.
    engine::Vec2 SlotCorner(int i, int n, float base, engine::Vec2 anchor, float side) const;

    void on_gui() override;

    template <class V>
    void fields(V& v) {
        v("offset_pos", offset_pos)("text_pos", text_pos)("slot_size", slot_size)("weapon_size", weapon_size);
        v("slot_step", slot_step)("font_size", font_size)("shadow_size", shadow_size)("start_angle",
                                                                                      start_angle);
        v("diff_angle", diff_angle)("fon_alpha", fon_alpha)("shadow", shadow)("select", select);
        v("texture", texture)("texture_select", texture_select)("gui_style_text", gui_style_text);
        v("weapon", weapon)("selected", selected)("select_num", select_num);
    }
    static void methods(engine::Methods<gui_weapon_new>& m) { m.add("Reset", &gui_weapon_new::Reset); }
};
