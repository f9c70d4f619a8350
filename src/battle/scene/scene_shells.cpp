// Battle scene components whose own parts come later: the HUD holder, the camera,
// the campaign-battle manager, weather and arena. Their operations leave
// a developer line until then.
#include "battle/scene/scene_shells.h"

#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/scene_scripts.h"
#include "battle/siege/sc_gate.h"
#include "battle/siege/siege_drivers.h"
#include "widgets/gui_attack_area.h"
#include "battle/soldier/sc_man.h"
#include "campaign/sc_fight_info.h"
#include "engine/fields.h"
#include "engine/physics.h"
#include "widgets/gui_battle_hud.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_button_fire.h"
#include "widgets/gui_canvas_event_buttons.h"
#include "widgets/gui_ui_label.h"
#include "widgets/gui_weapon_new.h"
#include "widgets/ui_info.h"

ClassGlobalMapUnit* ClassFU::Army(sc_fight_info& info) const {
    std::vector<ClassGlobalMapUnit>& list = side == 0 ? info.FU_0 : info.FU_1;
    if (side < 0 || side > 1 || army < 0 || army >= static_cast<int>(list.size())) {
        return nullptr;
    }
    return &list[static_cast<std::size_t>(army)];
}

ClassGlobalTypeUnit* ClassFU::Group(sc_fight_info& info) const {
    ClassGlobalMapUnit* a = Army(info);
    if (!a || group < 0 || group >= static_cast<int>(a->unit.size())) {
        return nullptr;
    }
    return &a->unit[static_cast<std::size_t>(group)];
}
