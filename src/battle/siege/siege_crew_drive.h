// The parts the catapult's and the ballista's commanders share: who may drive, and
// what a crew without enemy or target does while it waits.
#pragma once

#include "battle/siege/sc_siege.h"
#include "battle/siege/siege_steer.h"
#include "battle/soldier/sc_man.h"

namespace siege_crew_drive {

/// Whether the computer commands the engine this frame: it lives, needs a crew, and
/// its driver is a living computer soldier. A dead driver leaves the engine standing.
/// Only the engine's owner drives it: a copy that fired would wait in its fire
/// state for good, since copies do not run the cycle.
inline bool BotDriving(sc_siege& s) {
    if (s.death || !s.OwnerSide()) {
        return false;
    }
    sc_man* driver = s.controll_man.get();
    if (!driver || !s.controlled || !driver->script_bot) {
        return false;
    }
    if (driver->death) {
        s.controll_man = {};
        s.throttle = s.steer = 0;
        return false;
    }
    return true;
}

/// Standing still without enemy or target: a self-driving engine looks for a move
/// target when `may_look` allows.
inline void Wait(sc_siege& s, float dt, bool may_look) {
    s.throttle = s.steer = 0;
    if (s.rigid_body && may_look && siege_steer::RunOut(s.find_target_timer, dt)) {
        s.FindTarget();
    }
}

inline void SearchEnemy(sc_siege& s, float dt) {
    if (siege_steer::RunOut(s.find_enemy_timer, dt)) {
        s.FindEnemy();
    }
}

inline void AimAt(sc_siege& s, engine::Vec3 at) {
    if (engine::GameObject* tp = s.target_point.get()) {
        tp->transform().set_position(at);
    }
}

}  // namespace siege_crew_drive
