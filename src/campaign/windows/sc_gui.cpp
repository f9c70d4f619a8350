// The older map HUD's root: the picked inventory item and the preview rebuild.
#include "campaign/windows/sc_gui.h"

#include "battle/soldier/sc_body_screen.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"

ENGINE_COMPONENT(sc_gui);

sc_body_screen* sc_gui::Stage() {
    if (!script_body_screen) {
        if (engine::GameObject* o = engine().find_any("BodyScreen").get()) {
            script_body_screen = engine::handle_of(o->get_component<sc_body_screen>());
        }
    }
    return script_body_screen.get();
}

void sc_gui::UpdateInventory(int /*_inventory*/, const ClassGlobalUnit& _unit) {
    sc_body_screen* stage = Stage();
    if (!stage) {
        if (!stage_logged_) {
            engine::log("sc_gui: no preview stage \"BodyScreen\"; the changed soldier is not shown");
            stage_logged_ = true;
        }
        return;
    }
    stage->CreateUnit(_unit, false, false, false, true, false, true, true, 0);
}
