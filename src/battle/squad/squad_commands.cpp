// The squad's commands: what each writes into its soldiers' controls and its engines,
// and how the attack and follow commands move the target marker every frame.
#include <cmath>
#include <string>

#include "battle/scene/sc_game.h"
#include "battle/siege/sc_siege.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_man.h"
#include "battle/squad/sc_squad_soldiers.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace {

using engine::Vec3;

// Carries out a squad's orders in two parts. Command runs once per order: it records the order,
// writes flags into the soldiers' controls when the squad has no grid, places the marker and
// passes the order on to the engines. MoveMarker runs from on_update and re-places the marker for
// attack and follow, whose goals move. The squad object walks toward that marker and carries its
// slots along.
constexpr int kCommands = 5;
constexpr int kTargetKinds = 4;  // sc_siege::EnumTarget none, man, siege, gate
constexpr float kAhead = 10;     // how far ahead advance and follow put the marker
constexpr float kRadToDeg = 57.2957795f;

}  // namespace

void sc_squad_soldiers::Command(int _command) {
    if (_command < 0 || _command >= kCommands) {
        engine::log("sc_squad_soldiers: command " + std::to_string(_command) + " is outside 0..4; ignored");
        return;
    }
    // Stored first because the per-frame code steers by it: 1 keeps the squad object from walking,
    // and MoveMarker acts on 0 and 3.
    squad_command = _command;
    // Orders from 2 up send the members along with their slots, so the slots have to exist before
    // the flags below are written.
    if (_command >= 2 && point.empty()) {
        CreateSquad(squad_type);
    }
    if (squad_type == EnumSquadType::random) {
        // In a grid the members keep their slot orders and the squad object alone obeys.
        for (const engine::Handle<sc_man>& h : man) {
            sc_man* m = h.get();
            sc_bot* b = m && !m->death ? m->script_bot.get() : nullptr;
            if (!b) {
                continue;
            }
            // Attack gives target true and other_doing false; 2 to 4 set both true; hold clears
            // target and leaves other_doing as it was.
            b->target = _command != 1;
            if (_command == 0) {
                b->other_doing = false;
            } else if (_command >= 2) {
                b->other_doing = true;
            }
            b->command_stop = _command == 1;
        }
    }
    engine::Transform& t = transform();
    if (engine::GameObject* marker = target_point.get()) {
        // A marker on the squad itself makes the distance zero, so the squad stays put until
        // SetPosition moves the marker.
        if (_command == 4) {
            marker->transform().set_position(t.position());
        } else if (_command == 2) {
            // Written once and not refreshed by MoveMarker: the squad walks toward a point ten
            // units ahead and stops within one unit of it, still facing the way it went.
            marker->transform().set_position(t.position() + t.forward() * kAhead);
            marker->transform().set_euler_angles({0, t.euler_angles().y, 0});
        }
    }
    // The engines tell only hold apart; 0, 2, 3 and 4 all release them alike.
    CatapultCommand(0, _command);
}

void sc_squad_soldiers::CatapultCommand(int _type, int _index) {
    if (_type == 1 && (_index < 0 || _index >= kTargetKinds)) {
        engine::log("sc_squad_soldiers: engine target kind " + std::to_string(_index) + " is outside 0..3; ignored");
        return;
    }
    // Without this a type of 2 would reach the else branch below and be cast as a target kind
    // without the range check.
    if (_type != 0 && _type != 1) {
        return;
    }
    for (const engine::Handle<sc_siege>& h : siege) {
        sc_siege* s = h.get();
        if (!s) {
            continue;
        }
        if (_type == 0) {
            if (_index == 1) {
                s->other_doing = true;
                s->target = {};  // it stops where it is
            } else {
                s->other_doing = false;  // it moves and fights on its own; its slot stays its goal
            }
        } else {
            s->main_target_type = static_cast<sc_siege::EnumTarget>(_index);
            s->enemy = {};
            s->enemy_man = {};
            s->enemy_siege = {};
            s->current_target_type = sc_siege::EnumTarget::none;
        }
    }
}

// Called after the squad's own step in on_update, so the squad heads for the place written a frame
// earlier.
void sc_squad_soldiers::MoveMarker() {
    engine::GameObject* marker = target_point.get();
    sc_game* g = script_game.get();
    if (!marker || !g) {
        return;
    }
    if (squad_command == 3) {
        // Without a soldier of the player's the marker stays where it is.
        if (const sc_man* p = g->script_man.get(); p && !p->death) {
            const engine::Transform& pt = p->transform();
            marker->transform().set_position(pt.position() + pt.forward() * kAhead);
            marker->transform().set_euler_angles({0, pt.euler_angles().y, 0});
        }
    } else if (squad_command == 0) {
        const sc_man* foe = target_man ? target_man->get_component<sc_man>() : nullptr;
        if (!foe || foe->death) {
            target_man = {};
            foe = nullptr;
            // The sign is tested before the cast, which would turn -1 into a huge index.
            if (team_enemy >= 0 && static_cast<std::size_t>(team_enemy) < g->team.size()) {
                const auto& list = g->team[static_cast<std::size_t>(team_enemy)].man;
                if (!list.empty()) {
                    // The draw serves as an index, so range has to exclude its upper bound. If the
                    // drawn handle is empty, target_man stays empty and the next frame draws
                    // again.
                    const int i = engine().random().range(0, static_cast<int>(list.size()));
                    if (sc_man* drawn = list[static_cast<std::size_t>(i)].get()) {
                        target_man = drawn->object().handle();
                    }
                }
            }
        }
        if (engine::GameObject* enemy = target_man.get()) {
            const Vec3 at = enemy->transform().position();
            const Vec3 own = transform().position();
            marker->transform().set_position(at);
            // An enemy 10 units along x from the squad gives atan2(10, 0), a heading of 90
            // degrees. With both on one spot there is no direction, and the marker keeps its last
            // yaw.
            if (at.x != own.x || at.z != own.z) {
                marker->transform().set_euler_angles({0, std::atan2(at.x - own.x, at.z - own.z) * kRadToDeg, 0});
            }
        }
    }
}
