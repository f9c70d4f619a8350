// The flight of an arrow: gravity, one line cast a frame along the stretch it
// travels, and what it does to what it meets.
#include "battle/soldier/sc_arrow.h"

#include <string>

#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_man_sound_banks.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "engine/random.h"

// Moves a projectile frame by frame and settles what happens when its path meets something.
// on_start launches it through SetVelocity; while `activate` is set, on_update casts along the
// coming stretch and either moves the object or passes the contact to Hit, which clears `activate`
// and so ends the flight. One life timer covers both flying and lying stuck, and when it runs out
// DeActivate puts the object on the game's list for its kind. `pooled_` records that it is on that
// list, so whoever takes it off has to call TakenFromPool, or the next DeActivate returns before
// listing it.
ENGINE_COMPONENT(sc_arrow);

using engine::GameObject;
using engine::Vec3;

namespace {

constexpr float kGravity = 8;
constexpr int kMaterialArrow = 5;  // EnumWeaponMaterialType::Arrow, for soldiers and shields
constexpr int kMaterialHorse = 4;

void Show(const engine::Handle<GameObject>& h, bool shown) {
    if (GameObject* o = h.get()) {
        o->set_active(shown);
    }
}

}  // namespace

void sc_arrow::SetVelocity() {
    velocity = transform().forward() * speed;
    if (engine::AudioSource* source = audio_source.get()) {
        const std::string clip = soldier_sounds::Pick(engine().random(), &sound_fly);
        if (!clip.empty()) {
            source->loop = true;
            soldier_sounds::Start(source, clip, sound_fly.volume);
        }
    }
}

void sc_arrow::ActivateVisual(bool _activate) {
    Show(root, _activate);
    activate_visual = _activate;
}

// Leaves the arrow dressed for its next flight: in-flight model on, both hit models off, timer
// full and `activate` set, although the object itself is switched off. Velocity and parent are not
// touched here.
void sc_arrow::DeActivate() {
    activate = true;
    ActivateVisual(false);
    if (engine::AudioSource* source = audio_source.get()) {
        source->stop();
    }
    Show(transform_0, true);
    Show(transform_1, false);
    Show(transform_2, false);
    d_timer = deactivate_timer;
    object().set_active(false);
    if (pooled_) {
        return;  // already listed: a second hand-back must not list it twice
    }
    sc_game* game = script_game.get();
    const int kind = static_cast<int>(projectile);
    // With no list to wait on, the object is destroyed instead of staying behind inactive, and
    // `pooled_` stays false.
    if (!game || kind < 0 || static_cast<std::size_t>(kind) >= game->projectile.size()) {
        engine::log_once("sc_arrow: no pool for projectile kind " + std::to_string(kind) + "; the projectile is dropped");
        engine().destroy(&object());
        return;
    }
    game->projectile[static_cast<std::size_t>(kind)]._transform.push_back(object().handle());
    pooled_ = true;
}

void sc_arrow::on_start() {
    SetVelocity();
    d_timer = deactivate_timer;
}

void sc_arrow::on_update() {
    const engine::Time& time = engine().time();
    // Stopped time returns before the timer as well, so a pause uses up none of the arrow's life.
    if (time.time_scale == 0) {
        return;
    }
    DeltaTime = time.delta_time;
    if (activate) {
        if (!activate_visual) {
            ActivateVisual(true);
        }
        engine::Transform& t = transform();
        // Velocity first, then the stretch it carries the arrow this frame: the cast
        // covers exactly that stretch, so a fast, falling arrow skips no thin board.
        const Vec3 next_velocity = velocity + Vec3(0, -kGravity, 0) * DeltaTime;
        // For a level shot at speed 100 and a frame of 0.02 s, the new fall speed is 0.16, so the
        // stretch runs 2 units ahead and 0.0032 down.
        const Vec3 from = t.position();
        const Vec3 to = from + next_velocity * DeltaTime;
        engine::QueryOptions q;
        const sc_game* game = script_game.get();
        if (game) {
            q.mask = static_cast<engine::LayerMask>(game->layer_mask_kick);
        }
        q.hit_triggers = true;  // a rider's body is a trigger
        // Without this, a stretch that crosses the shooter's own capsule would count as a hit on
        // him.
        if (const sc_man* shooter = script_man.get()) {
            q.exclude = shooter->capsule_collider.get();
        }
        const auto hit = engine().service<engine::PhysicsWorld>().linecast(from, to, q);
        ray_cast = hit.has_value();
        if (hit) {
            ray_cast_hit = *hit;
            Hit(*hit);
            return;  // the life does not run down in the frame of a hit
        }
        // The spin goes to the model, not to this object, whose rotation is overwritten below to
        // face along the flight.
        if (GameObject* model = transform_0.get(); model && engine::magnitude(rotate_axis) > 0) {
            model->transform().rotate(rotate_axis, rotate_speed * DeltaTime);
        }
        velocity = next_velocity;
        t.set_position(to);
        if (engine::magnitude(velocity) > 0) {
            t.set_rotation(engine::look_rotation(velocity));
        }
    }
    // This also runs after a hit: with a life of 10 s, an arrow that strikes after 2 s stays where
    // it stuck for 8 more. A timer that starts at zero or less never gets in here, so such an
    // arrow is not put away by time.
    if (d_timer > 0) {
        d_timer -= DeltaTime;
        if (d_timer <= 0) {
            DeActivate();
        }
    }
}

bool sc_arrow::StickInBody(sc_man& man, Vec3 point) {
    GameObject* bone = man.FindNearBone(point);
    if (!bone) {
        return false;
    }
    engine::Transform& t = transform();
    // Sinks the arrow up to 0.2 units towards the bone, or onto it when it is nearer than that.
    t.set_position(engine::move_towards(t.position(), bone->transform().position(), 0.2f));
    // The local position still refers to the old parent here, so this shift has to come before
    // set_parent.
    t.set_local_position(t.local_position() + Vec3(0, 0, 0.1f));
    object().set_parent(bone, true);
    if (transform_2) {
        Show(transform_2, true);
        Show(transform_1, false);
    }
    return true;
}

void sc_arrow::Hit(const engine::RaycastHit& hit) {
    engine::Transform& t = transform();
    t.set_position(hit.point);
    activate = false;
    Show(transform_0, false);
    Show(transform_1, true);
    if (engine::AudioSource* source = audio_source.get()) {
        source->stop();
    }
    GameObject* struck = hit.object.get();
    sc_man* shooter = script_man.get();
    sc_man* man = struck ? struck->get_component_in_parent<sc_man>() : nullptr;
    sc_horse* horse = !man && struck ? struck->get_component_in_parent<sc_horse>() : nullptr;
    if (man) {
        if (hit.tag == "shield") {
            if (GameObject* holder = struck->parent()) {
                object().set_parent(holder, true);
            }
            if (!fake) {
                // Integer halves: a power of 10 costs the shield 5, a power of 7 costs it 3. The
                // shield is tested before the team, so a friend's shield stops the arrow too.
                man->ShieldDamage(power / 2, kMaterialArrow, shooter);
            }
        } else if (shooter && shooter->team == man->team) {
            DeActivate();  // a friend's arrow vanishes
            return;
        } else {
            if (!fake) {
                man->Hit(static_cast<float>(power), hit.point, kMaterialArrow, shooter, engine::Vec2(0, 0), true);
            }
            // Only arrows the player is part of stay in a body; elsewhere nobody looks.
            if (!(man->player || (shooter && shooter->player)) || !StickInBody(*man, hit.point)) {
                // Reached when the player is neither man, in which case StickInBody is not even
                // called, or when it found no bone.
                DeActivate();
                return;
            }
        }
    } else if (horse) {
        if (!fake) {
            if (struck->name() == "collider_head") {
                power *= 3;
            }
            horse->Damage(static_cast<float>(power / 2), kMaterialHorse, shooter);
        }
    } else {
        const std::string clip = soldier_sounds::PickAny(engine().random(), sound_round_hit);
        if (!clip.empty()) {
            engine().service<engine::Audio>().play_clip_at_point(clip, hit.point, 1);
        }
    }
    // Whatever moves or belongs to an engine carries the arrow along.
    const GameObject* top = hit.root.get();
    // Comes after the branches above, so the struck object replaces a shield's holder or a bone as
    // the parent.
    if (struck && (hit.tag == "dinamic" || (top && top->compare_tag("siege")))) {
        object().set_parent(struck, true);
    }
}
