// The older squad menu: group, formation and command buttons for the leaders, and the
// catapult order and target buttons.
#include "battle/squad/sc_squard_menu.h"

#include <algorithm>
#include <string>

#include "battle/scene/sc_game.h"
#include "battle/siege/sc_siege.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_player.h"
#include "battle/squad/sc_squad.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_button_variants.h"
#include "widgets/gui_canvas_event_buttons.h"

// Turns button presses into orders for the squad leaders and the player's catapults. Every frame
// on_update reads the buttons' down flags; a group button sets solder, and the formation and
// command buttons act on that group. An order is first stored in the group's menu entry, then
// ActivateSquadMenu settles which groups and leaders are active, then the leader receives it, and
// ActivateParam repaints the buttons from the entries. The catapult buttons bypass the groups and
// write to the engines listed in sc_game.
ENGINE_COMPONENT(sc_squard_menu);

namespace {

constexpr int kTargetKinds = 4;  // sc_siege::EnumTarget none, man, siege, gate

// Index `i` into a list of `n`: clamped for a button's index, none past the end otherwise.
int Pick(int i, std::size_t n, bool clamp, const char* what) {
    // Tested before any clamping, since an empty list has no nearest index; Leader and Entry turn
    // the -1 into a null pointer.
    if (n == 0) {
        return -1;
    }
    const int last = static_cast<int>(n) - 1;
    if (i >= 0 && i <= last) {
        return i;
    }
    // A fixed group must not slide to its neighbour: with two leaders, asking for leader 2 gives
    // -1 here, while a button's 2 is clamped to 1 below.
    if (!clamp) {
        return -1;
    }
    engine::log_once(std::string("sc_squard_menu: button ") + std::to_string(i) + " has no " + what +
                     "; the nearest one takes it");
    return std::clamp(i, 0, last);
}

// False for an index past the list's end and for an empty handle. The flag is read here, not
// cleared.
bool WentDown(const std::vector<engine::Handle<gui_button_active>>& list, std::size_t i) {
    const gui_button_active* b = i < list.size() ? list[i].get() : nullptr;
    return b && b->down_pressed;
}

}  // namespace

sc_squad* sc_squard_menu::Leader(int i, bool clamp) const {
    const int k = Pick(i, squad_ob.size(), clamp, "leader");
    return k < 0 ? nullptr : squad_ob[static_cast<std::size_t>(k)].get();
}

// The pointer leads into squad_menu itself, so writes through it last, but it must not be kept
// across a change of the vector's size.
ClassSquadMenu* sc_squard_menu::Entry(int i, bool clamp) {
    const int k = Pick(i, squad_menu.size(), clamp, "group entry");
    return k < 0 ? nullptr : &squad_menu[static_cast<std::size_t>(k)];
}

void sc_squard_menu::ActivateButtons(std::vector<engine::Handle<gui_button_active>>& _buttons, int _index,
                                     bool _activate) {
    for (std::size_t j = 0; j < _buttons.size(); ++j) {
        if (gui_button_active* b = _buttons[j].get()) {
            b->pressed = static_cast<int>(j) == _index && _activate;
        }
    }
}

// With no entry the index passed is -1, which matches no button, so the formation and command rows
// show nothing pressed. They look the same for a group whose activate flag is not set.
void sc_squard_menu::ActivateParam() {
    ActivateButtons(but_solder, solder, true);
    const ClassSquadMenu* e = Entry(solder, true);
    ActivateButtons(but_squad, e ? e->squad : -1, e && e->activate);
    ActivateButtons(but_command, e ? e->command : -1, e && e->activate);
}

// Settles whether the whole side (group 0) or the separate groups 1 and 2 hold the orders.
// Ordering 0 withdraws 1 and 2. Ordering 1 after that leaves 0 and 1 both marked; 0 is withdrawn
// only once 2 is ordered as well.
void sc_squard_menu::ActivateSquadMenu() {
    if (ClassSquadMenu* e = Entry(solder, true)) {
        e->activate = true;
    }
    const auto set = [this](int group, bool on) {
        // Has to stay unclamped: with a single entry, a clamped set(1, false) would clear entry 0,
        // which was marked just before.
        if (ClassSquadMenu* e = Entry(group, false)) {
            e->activate = on;
        }
    };
    const auto ordered = [this](int group) {
        const ClassSquadMenu* e = Entry(group, false);
        return e && e->activate;
    };
    if (solder == 0) {
        set(1, false);
        set(2, false);
        if (sc_squad* l = Leader(2, false)) {
            l->activate = false;
        }
    } else if ((solder == 1 || solder == 2) && ordered(1) && ordered(2)) {
        set(0, false);
    }
    // The melee group is led by the all-soldiers leader; leader 1 is left alone.
    if (solder == 0 || solder == 1) {
        if (sc_squad* l = Leader(0, false)) {
            l->activate = true;
        }
    } else if (solder == 2) {
        if (sc_squad* l = Leader(2, false)) {
            l->activate = true;
        }
    }
}

void sc_squard_menu::CallAttack() const {
    const sc_player* p = script_player.get();
    if (sc_man* m = p ? p->script_man.get() : nullptr) {
        m->Action(sc_man::EnumAction::command_attack);
    }
}

void sc_squard_menu::CatapultCommand(int _type, int _index) {
    // Checked before the cast to EnumTarget below, so an index of -1 or 4 leaves the engines
    // unchanged.
    if (_type == 1 && (_index < 0 || _index >= kTargetKinds)) {
        engine::log("sc_squard_menu: engine target kind " + std::to_string(_index) +
                    " is outside 0..3; ignored");
        return;
    }
    if (_type == 0 && _index != 0 && _index != 1) {
        return;
    }
    sc_game* g = engine::Linked(engine(), script_game, "Game");
    if (!g) {
        return;
    }
    for (const engine::Handle<sc_siege>& h : g->siege) {
        sc_siege* s = h.get();
        // Only the player's own army's catapults take his orders, as his squads' engines do.
        if (!s || !s->player || s->type != sc_siege::EnumSiegeType::catapult) {
            continue;
        }
        if (_type == 1) {
            s->main_target_type = static_cast<sc_siege::EnumTarget>(_index);
            // The current targets go together with the old preference, so none picked under it
            // stays in force.
            s->enemy = {};
            s->enemy_man = {};
            s->enemy_siege = {};
            s->current_target_type = sc_siege::EnumTarget::none;
        } else if (_index == 1) {
            s->other_doing = false;
        } else {
            // Standing takes both writes: other_doing keeps the engine from acting on its own, and
            // the empty target leaves it nowhere to go.
            s->other_doing = true;
            s->target = {};
        }
    }
    // Placed after the loop so that the player's soldier acts once, however many catapults took
    // the order, even if none did.
    if (_type == 0 && _index == 1) {
        CallAttack();
    }
}

void sc_squard_menu::on_start() {
    engine::Linked(engine(), script_game, "Game");
    ActivateParam();
}

void sc_squard_menu::on_update() {
    for (std::size_t i = 0; i < but_solder.size(); ++i) {
        const int n = static_cast<int>(i);
        if (WentDown(but_solder, i)) {
            solder = n;
            // The leader is clamped but the number is not: with two leaders, button 2 reaches
            // leader 1 and sets its solders to 2.
            if (sc_squad* l = Leader(n, true)) {
                l->solders = n;
            }
            ActivateParam();
        }
        if (WentDown(but_squad, i)) {
            if (ClassSquadMenu* e = Entry(solder, true)) {
                e->squad = n;
            }
            ActivateSquadMenu();
            if (sc_squad* l = Leader(solder, true)) {
                l->Squad(n);
            }
            // Group 2 now has a formation of its own, so the side no longer stands as one; the
            // next command to group 0 finds the flag down and regroups it.
            if (solder == 2) {
                all_squad = false;
            }
            ActivateParam();
        }
    }
    for (std::size_t i = 0; i < but_command.size(); ++i) {
        if (!WentDown(but_command, i)) {
            continue;
        }
        const int n = static_cast<int>(i);
        if (ClassSquadMenu* e = Entry(solder, true)) {
            e->command = n;
        }
        ActivateSquadMenu();
        // Regrouping comes before SquadCommand below, so leader 0 has its formation again when the
        // command arrives. Setting the flag afterwards spares later commands to group 0 another
        // layout.
        if (!all_squad && solder == 0) {
            // The whole side goes back under the all-soldiers leader, in group 0's formation.
            const ClassSquadMenu* e0 = Entry(0, false);
            if (sc_squad* l = Leader(0, false); l && e0) {
                l->Squad(e0->squad);
            }
            all_squad = true;
        }
        // In this menu command 1 is the attack; sc_squad_soldiers numbers its own commands
        // differently, with 0 for attack and 1 for hold.
        if (n == 1) {
            CallAttack();
        }
        if (sc_squad* l = Leader(solder, true)) {
            l->SquadCommand(n);
        }
        ActivateParam();
    }
    // The flag is cleared by hand before the menu goes inactive; if it were still set on
    // reopening, the first update would close the menu again.
    if (gui_button2* close = but_close.get(); close && close->down_pressed) {
        close->down_pressed = false;
        object().set_active(false);
        if (gui_convas_button* b = but_squad_player.get()) {
            b->Enabled(true);
        }
        if (engine::GameObject* hud = input.get()) {
            hud->set_active(true);
        }
    }
    // The catapult rows have no entry in squad_menu and ActivateParam does not repaint them, so
    // their pressed look is set at the press itself.
    for (std::size_t i = 0; i < but_cat_com.size(); ++i) {
        if (WentDown(but_cat_com, i)) {
            ActivateButtons(but_cat_com, static_cast<int>(i), true);
            CatapultCommand(0, static_cast<int>(i));
        }
    }
    for (std::size_t i = 0; i < but_cat_tar.size(); ++i) {
        if (WentDown(but_cat_tar, i)) {
            ActivateButtons(but_cat_tar, static_cast<int>(i), true);
            CatapultCommand(1, static_cast<int>(i));
        }
    }
}
