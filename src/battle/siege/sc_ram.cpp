// The ram's commander, on the engine's owner: waypoints, then straight at the gate
// and a strike at every reload; crewless after the gate's fall, it rolls back.
#include "battle/siege/sc_ram.h"

#include <algorithm>
#include <cmath>

#include "battle/scene/sc_game.h"
#include "battle/siege/sc_gate.h"
#include "battle/siege/sc_siege.h"
#include "battle/siege/siege_steer.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/physics.h"

// Commands the linked sc_siege by writing its throttle and steer and calling its Fire; the
// sc_siege itself moves and strikes. on_update works on the owner's side alone and picks its order
// by distance to the gate: waypoints, then a straight approach, then blows. GateDeath ends that by
// clearing `activate`, and once the driver is gone as well the roll back begins.
ENGINE_COMPONENT(sc_ram);

using engine::Vec3;

namespace {

constexpr float kRollBack = 20;  // metres from the last waypoint the crewless ram rolls back to

float Flat(Vec3 a, Vec3 b) {
    // Height is dropped so that a gate whose origin lies higher or lower than the ram does not
    // seem farther away.
    a.y = b.y = 0;
    return engine::distance(a, b);
}

}  // namespace

void sc_ram::on_start() {
    if (!script_siege) {
        script_siege = engine::handle_of(get_component<sc_siege>());
    }
}

void sc_ram::GateDeath() {
    if (sc_siege* s = script_siege.get()) {
        s->activate = false;
        s->throttle = s->steer = 0;  // left turning, the crewless ram would spin as it rolls back
        s->Stop();
    }
}

void sc_ram::NextPoint() {
    // The index stops at the last waypoint: of three points, 2 stays 2. The size is cast to int so
    // that both sides compare as signed numbers.
    if (current_point + 1 < static_cast<int>(point.size())) {
        current_point += 1;
    }
}

void sc_ram::on_update() {
    sc_siege* s = script_siege.get();
    if (!s || s->death || !s->OwnerSide()) {
        return;
    }
    const engine::Transform& own = s->transform();
    sc_unit* gate = s->enemy_siege.get();
    if (s->activate && s->controll_man && gate) {
        const Vec3 at = gate->transform().position();
        target_distance = Flat(own.position(), at);
        bool steer = true;
        Vec3 to = at;
        // With a stop distance of 3, the ram strikes under 3 m, heads straight for the gate from 3
        // to 6 m and follows its waypoints beyond.
        if (target_distance < 2 * s->stop_distance) {
            if (target_distance < s->stop_distance) {
                s->throttle = 0;
                // Called every frame in reach; sc_siege::Fire refuses unless the engine is idle
                // and loaded, so the reload sets the pace of the blows.
                s->Fire();
            } else {
                // More than 20 degrees off, the ram gets no throttle and turns on the spot, as
                // steering is still set below.
                s->throttle = std::fabs(siege_steer::YawDifference(own, at)) < 20 ? 1.0f : 0.0f;
            }
        } else if (point.empty()) {
            steer = false;
        } else {
            current_point = std::clamp(current_point, 0, static_cast<int>(point.size()) - 1);
            const engine::GameObject* wp = point[static_cast<std::size_t>(current_point)].get();
            if (!wp) {
                steer = false;
                NextPoint();
            } else {
                to = wp->transform().position();
                if (engine::distance(own.position(), to) > 1) {
                    s->throttle = std::fabs(siege_steer::YawDifference(own, to)) < 20 ? 1.0f : 0.0f;
                } else if (current_point + 1 >= static_cast<int>(point.size())) {
                    s->throttle = 0;
                } else {
                    NextPoint();
                }
            }
        }
        if (steer) {
            target_angle = siege_steer::LookAngles(own.position(), to);
            s->steer = siege_steer::Steer(siege_steer::YawDifference(own, to), 1);
        }
        // Tested after throttle and steer are written, so that the zeros from GateDeath are the
        // frame's last word.
        if (gate->death) {
            GateDeath();
        }
    } else if (!s->activate && !s->controll_man && !point.empty()) {
        const engine::GameObject* last = point.back().get();
        if (last && engine::distance(own.position(), last->transform().position()) < kRollBack) {
            s->throttle = -1;
            s->mans_throttle = 1;  // nobody pushes: it rolls back at full throttle
        } else {
            s->throttle = 0;
        }
    }
    const sc_game* game = s->script_game.get();
    // A gate object that is gone leaves no pointer for the branch above, so its fall is also read
    // from the battle's own gate handle.
    if (s->activate && game && !game->game_setting.gate) {
        GateDeath();
    }
}
