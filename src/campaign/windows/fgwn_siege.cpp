// The siege camp window.
#include "campaign/windows/fgwn_siege.h"

#include "campaign/sc_global_build.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "campaign/windows/window_kit.h"
#include "campaign/windows/gwn_camp.h"
#include "data/sc_info.h"
#include "engine/fields.h"
#include "engine/log.h"

// Takes the met unit from global_unit_1 on Activate, then copies the siege process of its building
// onto three bars each frame and reveals the storm button once the status is Attack. Both ways of
// storming run Meet and then ButtonClose, which ends the camp. on_update closes the window the
// same way when it finds the camp flag cleared.
ENGINE_COMPONENT(fgwn_siege);

namespace {

// The bar's horizontal scale, as it stands: outside 0..1 where the siege is in the other half.
void Scale(const engine::Handle<engine::RectTransform>& bar, float scale) {
    if (engine::RectTransform* r = bar.get()) {
        r->object().transform().set_local_scale({scale, 1, 1});
    }
}

}  // namespace

global_windows* fgwn_siege::Manager() {
    return window_kit::ManagerOf(script_global_windows, engine());
}

sc_global_build* fgwn_siege::Build() {
    sc_global_unit* u = unit.get();
    return u ? u->script_build.get() : nullptr;
}

void fgwn_siege::Activate() {
    if (global_windows* w = Manager()) {
        unit = w->global_unit_1;
    }
    if (engine::GameObject* b = but_attack.get()) {
        b->set_active(false);
    }
}

void fgwn_siege::ButtonClose() {
    global_windows* w = Manager();
    if (!w) {
        return;
    }
    sc_info* info = script_info ? script_info.get() : w->script_info.get();
    // SiegeFalse runs only for a siege in progress that the player's own army lays. A building
    // already in Attack status, or besieged by another army, is left as it is.
    if (sc_global_build* b = Build(); b && info && b->status == EnumBuildStatus::Siege &&
                                      b->siege.unit == info->player_global_unit().index) {
        b->SiegeFalse();
    }
    w->SiegeCampFalse();
    w->OpenWindowFon(EnumGWindowFon::none);
}

void fgwn_siege::Meet() {
    global_windows* w = Manager();
    sc_global_game* game = w ? w->script_game.get() : nullptr;
    sc_global_unit* army = game ? game->script_unit.get() : nullptr;
    if (army && unit) {
        army->HitUnit(*unit);
    } else {
        engine::log("fgwn_siege: no player's army or no besieged building to storm");
    }
}

void fgwn_siege::ButtonAttack() {
    Meet();
    ButtonClose();
}

void fgwn_siege::Attack() {
    if (sc_global_build* b = Build()) {
        // Set before Meet and ButtonClose: with the status off Siege, the test in ButtonClose no
        // longer matches and closing does not call SiegeFalse, as long as Meet leaves the status
        // alone.
        b->siege.process = 100;
        b->status = EnumBuildStatus::Attack;
    }
    Meet();
    ButtonClose();
}

void fgwn_siege::on_update() {
    global_windows* w = Manager();
    sc_global_game* game = w ? w->script_game.get() : nullptr;
    if (!game) {
        return;
    }
    if (sc_global_move* move = gwn_camp::Move(game); !move || !move->camp) {
        ButtonClose();
        return;
    }
    sc_global_build* b = Build();
    if (game->pause || !b) {
        return;
    }
    if (b->status == EnumBuildStatus::Siege && b->siege.process > 0) {
        // At p = 30 the three scales are 0.3, 0.6 and -0.4; at p = 80 they are 0.8, 1.6 and 0.6.
        // The halves meet at 50, where bar_camp is 1 and bar_weapon 0.
        const float p = b->siege.process;
        Scale(bar, p / 100);
        Scale(bar_camp, p / 50);
        Scale(bar_weapon, (p - 50) / 50);
    }
    if (engine::GameObject* button = but_attack.get();
        button && b->status == EnumBuildStatus::Attack && !button->active_self()) {
        button->set_active(true);
    }
}
