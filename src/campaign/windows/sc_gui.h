// The older immediate-mode map HUD's root: it holds the army inventory item the
// player picked, for the equipment grid to put on a soldier type, and rebuilds that
// soldier type on the preview stage after a change. No window of the map opens this
// HUD; scene data places it.
#pragma once

#include "data/records_units.h"
#include "engine/handle.h"
#include "engine/methods.h"
#include "engine/scene.h"

class sc_body_screen;

class sc_gui : public engine::Component {
public:
    engine::Handle<sc_body_screen> script_body_screen;  // found on "BodyScreen" when empty
    bool inventory_select = false;                      // an item of the army's inventory is picked
    int inventory_select_num = 0;                       // its index in the army's inventory

    /// Rebuilds `_unit` on the preview stage as the HUD shows it: as the player, no
    /// weapons, shield or horse, helmet and leader mark shown, on stand 0.
    void UpdateInventory(int _inventory, const ClassGlobalUnit& _unit);

    template <class V>
    void fields(V& v) {
        v("script_body_screen", script_body_screen)("inventory_select", inventory_select);
        v("inventory_select_num", inventory_select_num);
    }

private:
    bool stage_logged_ = false;
    sc_body_screen* Stage();
};
