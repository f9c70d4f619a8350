// The wall crusher's drive at the gate, its strikes, its backing off, its restart,
// and the animation relay that lets the strike animation time the blows.
#include "battle/siege/sc_wall_crusher2.h"

#include <cmath>
#include <string>

#include "battle/scene/sc_game.h"
#include "battle/siege/sc_gate.h"
#include "battle/siege/sc_siege_old.h"
#include "battle/siege/siege_steer.h"
#include "battle/siege/unit_sound.h"
#include "battle/soldier/sc_man_sound_banks.h"
#include "data/functions.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/physics.h"

// Each frame the crusher measures its flat distance to the gate position taken at start and picks
// a state: drive or strike while the gate stands, back away once it does not, rest when far enough
// off. Driving sets the rigidbody's velocity, while turning edits the yaw directly from
// angle_diff. Blows reach the gate through Shoot, called by the frame timer when there is no
// animator, or from outside, as the relay component does. Restart resets the state these steps
// leave behind.
ENGINE_COMPONENT(sc_wall_crusher2);
ENGINE_COMPONENT(sc_wc_animator);

using engine::Vec3;

namespace {

// Height is dropped so that a gate pivot above or below the crusher does not lengthen the distance
// compared with gate_distance.
float Flat(Vec3 a, Vec3 b) {
    a.y = b.y = 0;
    return engine::distance(a, b);
}

}  // namespace

void sc_wall_crusher2::on_create() {
    start_position = transform().position();
    start_rotation = transform().euler_angles();
}

void sc_wall_crusher2::on_start() {
    if (!script_siege) {
        script_siege = engine::handle_of(get_component<sc_siege_old>());
    }
    if (const sc_gate* g = gate_script.get()) {
        // The position is copied because backing off still needs it after the gate's object is
        // gone.
        target_position = g->transform().position();
        gate_known_ = true;
    } else {
        engine::log("sc_wall_crusher2: the crusher \"" + object().name() + "\" has no gate; it stands");
    }
    end_angle = transform().euler_angles().y + 90;
}

engine::Rigidbody* sc_wall_crusher2::Body() {
    return get_component<engine::Rigidbody>();
}

bool sc_wall_crusher2::GateStands() const {
    const sc_gate* g = gate_script.get();
    return g && !g->death && g->object().active_in_hierarchy();
}

void sc_wall_crusher2::on_update() {
    if (!gate_known_) {
        return;
    }
    const float dt = engine().time().delta_time;
    engine::Transform& t = transform();
    const Vec3 own = t.position();
    distance = Flat(own, target_position);
    angle = siege_steer::LookAngles(own, target_position);
    engine::Rigidbody* rb = Body();
    auto drive = [&](float along) {
        if (rb) {
            const Vec3 v = rb->velocity();
            const Vec3 f = t.forward() * (speed * along);
            // Only x and z are replaced; the vertical speed stays with the physics, so the crusher
            // can still fall.
            rb->set_velocity({f.x, v.y, f.z});
        }
    };
    if (GateStands()) {
        if (distance > gate_distance) {
            angle_diff = Functions::AngleSingle180(t.euler_angles().y - angle.y);
            drive(1);
            Anim(1);
        } else {
            Anim(2);
            timer += dt;
            // With an animator the timer strikes no blow, or timed blows would land on top of the
            // animated ones.
            if (!animator && timer >= kStrikeEvery) {
                Shoot();
                timer = 0;
            }
            if (rb) {
                // A kinematic body ignores forces, so nothing pushes the crusher about while it
                // strikes; the backing-off branch has to undo this before its velocity counts.
                rb->set_kinematic(true);
            }
        }
    } else if (distance < kIdleBeyond) {
        Anim(1);
        if (rb) {
            rb->set_kinematic(false);
        }
        angle_diff = Functions::AngleSingle180(t.euler_angles().y - end_angle);
        drive(-1);
    } else {
        Anim(0);
        // rotate is cleared just below, so this stop is applied once and not in later idle frames.
        if (rotate) {
            drive(0);  // backed off: it stands instead of rolling on
        }
        rotate = false;
    }
    if (rotate) {
        Vec3 e = t.euler_angles();
        // A heading of 100 with the gate at 90 gives 10, so the yaw falls by rotation_speed per
        // second until the difference is within 2 degrees.
        if (angle_diff > 2) {
            e.y -= dt * rotation_speed;
        } else if (angle_diff < -2) {
            e.y += dt * rotation_speed;
        }
        t.set_euler_angles(e);
    }
}

void sc_wall_crusher2::Anim(int _anim) {
    if (engine::Animator* a = animator.get()) {
        a->set_integer("doing", _anim);
    }
}

void sc_wall_crusher2::Shoot() {
    sc_gate* g = gate_script.get();
    // Checked again here, since an animated strike can arrive after the gate has fallen.
    if (!g || g->death) {
        return;
    }
    engine::Random& random = engine().random();
    siege_sound::Play(get_component<engine::AudioSource>(), soldier_sounds::PickAny(random, sound_hit), 1,
                      false);
    const int blow = random.range(damage, 2 * damage);
    g->Damage(static_cast<float>(blow), transform().forward(), 0, nullptr);
}

void sc_wall_crusher2::Restart() {
    if (object().active_self() || !gate_script) {
        return;
    }
    if (sc_siege_old* s = script_siege.get()) {
        s->death = false;
        s->health = s->health_max;
    }
    if (start_position != Vec3(0, 0, 0)) {
        transform().set_position(start_position);
    }
    if (start_rotation != Vec3(0, 0, 0)) {
        transform().set_euler_angles(start_rotation);
    }
    if (engine::Rigidbody* rb = Body()) {
        rb->set_kinematic(false);
    }
    rotate = true;
    timer = 0;
    // Activated last, so the first update already sees the restored pose, health and timer.
    object().set_active(true);
}

void sc_wall_crusher2::Death() {
    const sc_siege_old* s = script_siege.get();
    engine::Handle<sc_game> game = s ? s->script_game : engine::Handle<sc_game>{};
    if (sc_game* g = engine::Linked(engine(), game, "Game")) {
        g->AddSiegeDestroy(2, s ? s->team : 0);
    }
}

void sc_wc_animator::Shoot() {
    if (sc_wall_crusher2* c = script.get()) {
        c->Shoot();
    }
}
