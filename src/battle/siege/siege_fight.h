// The campaign-battle manager as the towers, ships and simple destructibles see
// it: most battle scenes have none, so it is looked up once; and the standing
// points they offer their side's new soldiers.
#pragma once

#include <string>
#include <utility>

#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/soldier/sc_man.h"
#include "engine/engine.h"
#include "engine/handle.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/scene.h"

namespace siege_fight {

/// The hit indicator a blow on an engine shows: the player's own while he drives it,
/// the one for hits he deals when he struck it, else none.
inline gui_damage* DamagePopup(const sc_game* game, const sc_man* driver, const sc_man* striker) {
    const sc_input* input = game ? game->script_input.get() : nullptr;
    if (!input) {
        return nullptr;
    }
    if (driver && driver->player) {
        return input->damage_player.get();
    }
    return striker && striker->player ? input->damage_enemy.get() : nullptr;
}

/// The battle's `sc_fight`: the controller's reference, else the object "Fight";
/// looked for once, null when the scene has none.
inline sc_fight* Find(engine::Engine& e, const sc_game* game, engine::Handle<sc_fight>& ref, bool& looked) {
    if (!ref && !looked) {
        looked = true;
        if (game && game->scrip_fight) {
            ref = game->scrip_fight;
        } else if (engine::GameObject* o = e.find("Fight").get()) {
            ref = engine::handle_of(o->get_component<sc_fight>());
        }
    }
    return ref.get();
}

/// The wreck of a destroyed engine: template `tpl` made at `at`; null when the engine
/// names none, and with one line from `who` when its template is missing.
inline engine::GameObject* MakeWreck(engine::Engine& e, const std::string& tpl, const engine::Transform& at,
                                     const std::string& who) {
    if (tpl.empty()) {
        return nullptr;
    }
    if (!e.has_template(tpl)) {
        engine::log_once(who + ".Death: no debris template \"" + tpl + "\"");
        return nullptr;
    }
    return e.instantiate(tpl, at.position(), at.rotation());
}

/// Every child of `group` joins `lists[team]`; a side outside the lists adds none.
inline void AddPoints(std::vector<ClassTransformList>& lists, int team, const engine::GameObject* group,
                      const std::string& who) {
    if (!group) {
        return;
    }
    if (team < 0 || static_cast<std::size_t>(team) >= lists.size()) {
        engine::log_once(who + ": side " + std::to_string(team) + " has no standing points list");
        return;
    }
    for (engine::GameObject* c : group->children()) {
        lists[static_cast<std::size_t>(team)]._transform.push_back(c->handle());
    }
}

/// The points of a tower or ship (either group may be missing) for `team`.
inline void AddBoardPoints(sc_fight* fight, int team, const engine::GameObject* archers,
                           const engine::GameObject* swordsmen, const std::string& who) {
    if (!fight) {
        return;
    }
    AddPoints(fight->archer_point, team, archers, who);
    AddPoints(fight->sworder_point, team, swordsmen, who);
}

/// Waypoint `index` of a path; null outside it or when the point is gone.
inline engine::GameObject* Waypoint(const std::vector<engine::Handle<engine::GameObject>>& path, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= path.size()) {
        return nullptr;
    }
    return path[static_cast<std::size_t>(index)].get();
}

/// One line for a tower's or ship's missing parts: without its bridge or ramp it
/// opens unseen, without point groups nobody boards it; the rest of it works.
inline void LogMissingParts(const std::string& who, const engine::GameObject& self, const engine::GameObject* bridge,
                            const engine::GameObject* archers, const engine::GameObject* swordsmen) {
    std::string missing;
    for (const auto& [part, name] : {std::pair{bridge, "bridge"}, {archers, "archer points"},
                                     {swordsmen, "swordsman points"}}) {
        if (!part) {
            missing += (missing.empty() ? "" : ", ") + std::string(name);
        }
    }
    if (!missing.empty()) {
        engine::log_once(who + " \"" + self.name() + "\" has no " + missing + "; skipped");
    }
}

/// Shows or hides the standing point groups (either may be missing).
inline void ShowGroups(engine::GameObject* archers, engine::GameObject* swordsmen, bool show) {
    for (engine::GameObject* group : {archers, swordsmen}) {
        if (group) {
            group->set_active(show);
        }
    }
}

/// Puts a tower or ship back at the pose it recorded at its creation; a zero position
/// or rotation was never recorded and is left alone.
inline void ReturnToStart(engine::Transform& t, engine::Vec3 position, engine::Vec3 rotation) {
    const auto recorded = [](engine::Vec3 v) { return v.x != 0 || v.y != 0 || v.z != 0; };
    if (recorded(position)) {
        t.set_position(position);
    }
    if (recorded(rotation)) {
        t.set_euler_angles(rotation);
    }
}

/// A tower or ship at the wall: the storm may start (given the battle's manager, or
/// null when it does not start it), its standing points go and its hull collider is off.
inline void Storm(sc_fight* fight, engine::GameObject* archers, engine::GameObject* swordsmen,
                  engine::Collider* hull) {
    if (fight) {
        fight->can_attack = true;
    }
    ShowGroups(archers, swordsmen, false);
    if (hull) {
        hull->set_enabled(false);
    }
}

/// The storm is on before this tower or ship came to the wall: whoever stands on its
/// board gets down at `foot` (side by side) and its points leave the side's lists,
/// or they would wait on board for a wall it may never reach.
inline void LeaveBoard(sc_fight* fight, sc_game* game, engine::GameObject* archers, engine::GameObject* swordsmen,
                       engine::Vec3 foot, engine::Vec3 side) {
    const auto on_board = [archers, swordsmen](const engine::GameObject* p) {
        const engine::GameObject* group = p ? p->parent() : nullptr;
        return group && (group == archers || group == swordsmen);
    };
    if (game) {
        int n = 0;
        for (const engine::Handle<sc_man>& h : game->man) {
            sc_man* m = h.get();
            if (m && !m->death && on_board(m->position_point.get())) {
                const float k = static_cast<float>((n + 1) / 2) * ((n % 2) ? 1.0f : -1.0f);
                m->transform().set_position(foot + side * (0.8f * k));
                ++n;
            }
        }
    }
    if (fight) {
        for (std::vector<ClassTransformList>* kind : {&fight->archer_point, &fight->sworder_point}) {
            for (ClassTransformList& l : *kind) {
                std::erase_if(l._transform, [&](const engine::Handle<engine::GameObject>& h) { return on_board(h.get()); });
            }
        }
    }
    ShowGroups(archers, swordsmen, false);  // the holders let go of their hidden points
}

/// Turns a bridge or ramp about its local x toward `pitch` and gives its further
/// parts the same local angles.
inline void EaseBridge(engine::GameObject* bridge, const std::vector<engine::Handle<engine::GameObject>>& parts,
                       float pitch, float t) {
    if (!bridge) {
        return;
    }
    engine::Transform& b = bridge->transform();
    b.set_local_rotation(engine::slerp(b.local_rotation(), engine::euler(pitch, 0, 0), t));
    const engine::Vec3 e = b.local_euler_angles();
    for (const engine::Handle<engine::GameObject>& h : parts) {
        if (engine::GameObject* p = h.get()) {
            p->transform().set_local_euler_angles(e);
        }
    }
}

}  // namespace siege_fight
