// The units-at-one-spot window.
#include "campaign/windows/gwn_many_units.h"

#include <string>

#include "campaign/sc_global_move.h"
#include "campaign/sc_global_player.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/window_kit.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_list.h"

// Lists the units that the manager holds in unit_0 and sends the player's army to the one
// selected. Activate rebuilds the rows, so unit_0 must be filled before it runs. on_update then
// refreshes the captions, handles the two buttons and reads the selection back from the manager's
// list_index_0.
ENGINE_COMPONENT(gwn_many_units);

void gwn_many_units::Activate() {
    window_kit::Context c = window_kit::Find(*this);
    gui_list* rows = list.get();
    if (!c.w || !rows) {
        return;
    }
    rows->Reset();
    rows->names.clear();
    rows->colors.clear();
    for (const engine::Handle<sc_global_unit>& h : c.w->unit_0) {
        sc_global_unit* unit = h.get();
        const ClassGlobalMapUnit* r = unit ? unit->global_unit() : nullptr;
        if (!r) {
            continue;  // gone since the tap, or a record the save no longer has
        }
        const std::string name = c.l ? c.l->GetText(c.l->unit_name, r->name_index) : r->name;
        // Name and colour are pushed together, so both lists keep the same length; a unit named
        // Guard with a count of 12 reads Guard(12).
        rows->names.push_back(name + "(" + std::to_string(r->unit_count) + ")");
        rows->colors.push_back(unit->color);
    }
    c.w->SelectList(0, 0);
}

void gwn_many_units::on_update() {
    window_kit::Context c = window_kit::Find(*this);
    if (!c.w || !c.l) {
        return;
    }
    window_kit::SetText(button_back, c.l->GetText(c.l->menu_button, kTextBack));
    window_kit::SetText(button_go, c.l->GetText(c.l->gwn_other, kTextGo));
    if (window_kit::Take(button_back)) {
        c.w->ActivateWindow(false, 0, true);
        return;
    }
    if (!window_kit::Take(button_go)) {
        return;
    }
    // The window closes before the checks below, so Go shuts it even when there is no target or no
    // army and only a log entry follows.
    c.w->ActivateWindow(false, 0, true);
    const int pick = c.w->list_index_0;
    sc_global_unit* target = pick >= 0 && pick < static_cast<int>(c.w->unit_0.size())
                                 ? c.w->unit_0[static_cast<std::size_t>(pick)].get()
                                 : nullptr;
    sc_global_move* move = window_kit::PlayerMove(script_player, c.w);
    if (!target || !move) {
        engine::log("gwn_many_units: nothing to go to at row " + std::to_string(pick));
        return;
    }
    // The order names an object and leaves the point zero; the strategic map does the reverse,
    // with a point and no object.
    move->Go(engine::Vec3{0, 0, 0}, &target->object());
}
