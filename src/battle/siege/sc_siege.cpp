// The siege engine's frame: health bar, the owner's load-and-fire cycle, steering,
// driving, turret and crew timers, the copies' replay, and the small operations of
// the cycle.
#include "battle/siege/sc_siege.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/scene/sc_camera2.h"
#include "battle/scene/sc_game.h"
#include "battle/siege/sc_gate.h"
#include "battle/siege/unit_sound.h"
#include "battle/soldier/sc_man_sound_banks.h"
#include "data/functions.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/legacy_animation.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/net.h"
#include "engine/physics.h"

using engine::Vec3;

// Both the local flag and the network view must agree; an engine without a view, as in a battle
// without network, counts as owned. on_update uses the answer to choose between running the cycle
// and replaying it, and sc_ram gives no orders on a copy, so two machines do not both drive one
// engine.
bool sc_siege::OwnerSide() const {
    if (!TEMP_ISMINE) {
        return false;
    }
    const engine::NetView* view = net_view.get();
    return !view || view->is_mine();
}

// Null when the engine has no animation component or the component has no such clip, so a caller
// must test the result before reading a time or length.
engine::LegacyClipState* sc_siege::Clip(EnumAnim _anim) const {
    engine::LegacyAnimation* a = anim_component.get();
    return a ? a->state(ClipName(_anim)) : nullptr;
}

bool sc_siege::HasClip(EnumAnim _anim) const { return Clip(_anim) != nullptr; }

// ---- before the first frame ----------------------------------------------------------------

void sc_siege::on_start() {
    engine::GameObject& o = object();
    // Links already set in the scene data are kept; just the empty ones are filled from the
    // engine's own object.
    if (!rigid_body) {
        rigid_body = engine::handle_of(o.get_component<engine::Rigidbody>());
    }
    if (!audio_source) {
        audio_source = engine::handle_of(o.get_component<engine::AudioSource>());
    }
    if (!anim_component) {
        anim_component = engine::handle_of(o.get_component<engine::LegacyAnimation>());
    }
    if (!collision) {
        collision = engine::handle_of(o.get_component<engine::Collider>());
    }
    // The negative test comes first because a cast of -1 to size_t would become a huge index.
    // Taking at least 1 as the size lets an engine without places keep place 0 without a log line.
    if (controll_place < 0 || static_cast<std::size_t>(controll_place) >= std::max<std::size_t>(place.size(), 1)) {
        engine::log_once("sc_siege: the engine \"" + o.name() + "\" names driver's place " +
                         std::to_string(controll_place) + " of " + std::to_string(place.size()) + "; place 0 drives");
        controll_place = 0;
    }
    // A clip set without its idle and fire clips cannot run the cycle: the engine
    // fires and reloads as one without clips.
    if (anim_component && (!HasClip(EnumAnim::idle) || !HasClip(EnumAnim::fire))) {
        engine::log_once("sc_siege: the engine \"" + o.name() +
                         "\" has no \"idle\" or \"fire\" clip; it fires without clips");
        // An empty handle is what the rest of the class reads as "no clips": UpdateOwner then
        // shoots on its next pass and starts the reload timer directly.
        anim_component = {};
    }
    sc_game* game = engine::Linked(engine(), script_game, "Game");
    if (game) {
        game->unit.push_back(engine::handle_of<sc_unit>(this));
        game->siege.push_back(engine::handle_of(this));
        registered_ = true;
        if (projectile == EnumProjectile::stone || projectile == EnumProjectile::fire_stone) {
            projectile_mass = StoneMass(*game, projectile);
        }
        // A target already set is kept; otherwise the ram takes the battle's gate, which sc_ram
        // reads from enemy_siege to find its way.
        if (type == EnumSiegeType::ram && !enemy_siege) {
            if (sc_gate* gate = game->game_setting.gate.get()) {
                enemy_siege = engine::handle_of<sc_unit>(gate);
            }
        }
        if (engine::GameObject* p = platform.get()) {
            // Detached, the platform stays in place when the engine drives off, but it also no
            // longer goes when the engine is destroyed, so it is entered in the game's garbage
            // list.
            p->set_parent(nullptr, true);
            game->garbage.push_back(p->handle());
        }
    }
}

// Reads the mass from the template's description where there is one, and makes a throwaway object
// otherwise. An unknown kind, an empty path or a missing template gives 0.
float sc_siege::StoneMass(sc_game& game, EnumProjectile kind) {
    const auto k = static_cast<std::size_t>(kind);
    const std::string path = k < game.res_projectile.path.size() ? game.res_projectile.path[k] : std::string();
    if (path.empty() || !game.engine().has_template(path)) {
        return 0;
    }
    engine::FieldReport report;
    if (const auto desc = game.engine().template_description(path, report)) {
        if (desc->contains("components")) {
            for (const auto& c : (*desc)["components"]) {
                if (c.value("type", std::string()) == "Rigidbody") {
                    const auto fields = c.value("fields", engine::Json::object());
                    // A Rigidbody entry that names no mass counts as 1, while a template with no
                    // Rigidbody at all gives 0 below.
                    return fields.value("mass", 1.0f);
                }
            }
        }
        return 0;
    }
    // A template built by code: make one, read its body and put it away.
    engine::GameObject* made = game.engine().instantiate(path, Vec3(0, -1000, 0), engine::kIdentity);
    const engine::Rigidbody* rb = made ? made->get_component<engine::Rigidbody>() : nullptr;
    const float mass = rb ? rb->mass() : 0;
    if (made) {
        game.engine().destroy_immediate(made);
    }
    return mass;
}

// ---- every frame ----------------------------------------------------------------------------

void sc_siege::on_update() {
    const float dt = engine().time().delta_time;
    sc_game* game = script_game.get();
    if (engine::GameObject* bar = health_parent.get()) {
        const sc_camera2* cam = game ? game->script_camera.get() : nullptr;
        if (const engine::GameObject* c = cam ? cam->camera_main_transform.get() : nullptr) {
            // Copying the camera's rotation keeps the bar square to the screen; this runs on owner
            // and copies alike.
            bar->transform().set_rotation(c->transform().rotation());
        }
    }
    if (engine::GameObject* bar = health_mesh.get()) {
        const Vec3 s = bar->transform().local_scale();
        // The casts matter: 250 of 1000 gives 0.25, where whole numbers would give 0. A maximum of
        // 0 shows an empty bar instead of dividing by it, and health below 0 is held at 0 in the
        // next line.
        const float f = health_max != 0 ? static_cast<float>(health) / static_cast<float>(health_max) : 0.0f;
        bar->transform().set_local_scale({std::max(0.0f, f), s.y, s.z});
    }
    if (OwnerSide()) {
        UpdateOwner(dt);
    } else {
        UpdateCopy();
    }
    if (game && game->game_mod != EnumGameMod::Battle && !death) {
        if (health <= 0) {
            Death();
            // A dead engine must not go on to change its side or its place in the defence in the
            // same frame.
            return;
        }
        if (team_spawn != team_spawn_old) {
            SetTeamSpawn(team_spawn);
        }
        if (spawn_defence_index != spawn_defence_index_old) {
            SetSpawnDefenceIndex(spawn_defence_index);
        }
    }
}

// One shot runs like this: Fire sets the condition, the fire clip reaches its release point and
// Shot lets go, the clip's end starts the load clip or the reload timer, and Loaded returns to
// idle. The clip states are updated after the cycle has read them, so a clip's end is acted on in
// the following frame.
void sc_siege::UpdateOwner(float dt) {
    if (condition == EnumCondition::load && anim_condition == EnumAnimCondition::stop) {
        // Clearing the state makes the end of the load clip count once; otherwise the timer would
        // be set back to full every frame and never run out.
        anim_condition = EnumAnimCondition::none;
        reload_timer = reload_timer_max;
    }
    if (condition == EnumCondition::fire) {
        if (anim_component) {
            const engine::LegacyClipState* fire = Clip(EnumAnim::fire);
            // anim_event_projectile is a fraction of the clip: with a 2 s clip and 0.4, the shot
            // goes after 0.8 s. Shot clears have_projectile, which keeps later frames of the same
            // clip from firing again.
            if (fire && fire->time() > fire->length() * anim_event_projectile && have_projectile) {
                Shot();
            }
            if (anim_condition == EnumAnimCondition::stop) {
                anim_condition = EnumAnimCondition::none;
                if (have_projectile) {
                    Shot();  // a clip that ended within one long frame still lets its shot go
                }
                if (HasClip(EnumAnim::load)) {
                    Load();
                } else {
                    reload_timer = reload_timer_max;
                }
            }
            const engine::AudioSource* source = audio_source.get();
            // An engine without a load clip plays its loading sound once the shot's sound has
            // ended. LoadSound sets load_sound and Shot clears it, so the sound does not start
            // anew each frame.
            if ((!source || !source->is_playing()) && !HasClip(EnumAnim::load) && !load_sound &&
                !sound_load.sound.empty()) {
                LoadSound();
            }
        } else if (have_projectile) {
            Shot();
            // Must follow Shot, which sets the timer to 0. The condition stays at fire until
            // Loaded, but with have_projectile cleared this branch is not entered again.
            reload_timer = reload_timer_max;
        }
    }
    if (anim_component && current_anim != EnumAnim::none) {
        if (const engine::LegacyClipState* c = Clip(current_anim)) {
            // Time is 0 both before a clip gets going and after it has ended and rewound. Passing
            // through `start` and `play` tells the two apart: only a clip that has been seen
            // running can be stopped.
            if (c->time() > 0 && anim_condition == EnumAnimCondition::start) {
                anim_condition = EnumAnimCondition::play;
            } else if (c->time() == 0 && anim_condition == EnumAnimCondition::play) {
                anim_condition = EnumAnimCondition::stop;
            }
        }
    }
    if (can_steer && steer != 0) {
        steering = true;
        engine::Transform& t = transform();
        Vec3 e = t.local_euler_angles();
        // A rate in degrees: steer 0.5 with mobility 20 turns 10 degrees per second, or 0.2 in a
        // frame of 0.02 s.
        e.y += steer * mobility * dt;
        t.set_local_euler_angles(e);
        // Turning on the spot borrows the move clip at half speed, but just from idle, so a fire
        // or load clip is not cut off. A steer of 0.2 or less turns the engine without clip or
        // sound.
        if (condition == EnumCondition::idle && std::fabs(steer) > 0.2f) {
            PlayAnim(EnumAnim::move, 0.5f);
            PlaySound(sound_move.audio ? sound_move.audio->path() : std::string(), sound_move.volume, true);
        }
    } else if (steering && condition == EnumCondition::idle) {
        // The flag makes Stop run once when the turn ends, rather than in every idle frame.
        steering = false;
        Stop();
    }
    Drive(dt);
    if (turret_horizontal || turret_vertical) {
        const engine::GameObject* from = shot_point.get();
        const engine::GameObject* to = target_point.get();
        if (from && to) {
            const Vec3 d = to->transform().position() - from->transform().position();
            // Two points in the same place give no direction to look in, so the turret keeps its
            // angle.
            if (engine::magnitude(d) > 1e-4f) {
                Vec3 a = Functions::Angle180(engine::to_euler(engine::look_rotation(d)));
                // angle_max holds the lowest pitch in x and the highest in y: with -10 and 30, an
                // aim of 45 is held at 30. The turn to the side is not limited.
                a.x = engine::clamp(a.x, angle_max.x, angle_max.y);
                turret_target_angle = a;
                // Turning through quaternions takes the short way round, by at most mobility
                // degrees per second, where stepping the single angles could swing through a full
                // circle.
                const engine::Quat q = engine::rotate_towards(engine::euler(turret_angle),
                                                              engine::euler(turret_target_angle), mobility * dt);
                turret_angle = Functions::Angle180(engine::to_euler(q));
            }
        }
    }
    // A timer at 0 means that no reload is running, so Loaded comes once per countdown, and
    // reload_timer_max must be above 0 for one to start.
    if (reload_timer > 0) {
        reload_timer -= dt;
        if (reload_timer <= 0) {
            Loaded();
        }
    }
    timer_5 += dt;
    if (timer_5 >= 5) {
        timer_5 = 0;
        UpdatePlaces();
    }
    findman_timer += dt;
    if (!place.empty() && findman_timer >= findman_timer_max) {
        FindNearMans();
    }
}

// With a rigid body the throttle becomes velocity here. Without one, the velocity is taken as it
// stands and just chooses clip and sound.
void sc_siege::Drive(float dt) {
    const std::string loop = sound_move.audio ? sound_move.audio->path() : std::string();
    if (engine::Rigidbody* rb = rigid_body.get()) {
        velocity = rb->velocity();
        magnitude = engine::magnitude(velocity);
        // Signed speed along the engine's nose: negative when rolling back, which makes the move
        // clip play backwards.
        current_speed = glm::dot(velocity, transform().forward());
        if (condition != EnumCondition::load && condition != EnumCondition::fire) {
            // The throttle creeps towards its order: with mobility 20 it changes by 0.2 per
            // second, so a full crew needs 5 s from rest to full. An order of 1 with mans_throttle
            // 0.5 ends at 0.5. During load and fire the value is held.
            current_throttle = engine::move_towards(current_throttle, throttle * mans_throttle, mobility * dt * 0.01f);
        }
        const Vec3 drive = transform().forward() * speed * current_throttle;
        if (engine::magnitude(drive) > 0.1f) {
            condition = EnumCondition::move;
            // The body's own vertical speed is kept, so that gravity still acts while the engine
            // drives.
            rb->set_velocity({drive.x, velocity.y, drive.z});
            PlayAnim(EnumAnim::move, engine::clamp(current_speed * anim_move_speed, -5.0f, 5.0f));
            PlaySound(loop, sound_move.volume, true);
        } else if (condition == EnumCondition::move) {
            Stop();
        }
        return;
    }
    magnitude = engine::magnitude(velocity);
    if (magnitude > 0.1f) {
        condition = EnumCondition::move;
        PlayAnim(EnumAnim::move, engine::clamp(magnitude * anim_move_speed, -5.0f, 5.0f));
        PlaySound(loop, sound_move.volume, true);
    } else if (condition == EnumCondition::move) {
        Stop();
    }
}

void sc_siege::UpdateCopy() {
    FindManID();
    // Idle and move are replayed from the shared field; the owner announces shots and loads by
    // separate calls instead, so those clips are not started here.
    if (network_anim == EnumAnim::idle || network_anim == EnumAnim::move) {
        PlayAnim(network_anim, anim_speed);
    }
    const std::string loop = sound_move.audio ? sound_move.audio->path() : std::string();
    const engine::AudioSource* source = audio_source.get();
    // Compares the clip first so that a shot's or load's sound may play to its end while the
    // engine stands idle.
    if (current_anim == EnumAnim::idle && source && !loop.empty() && source->clip == loop) {
        StopSound();
    }
    if (current_anim == EnumAnim::move) {
        PlaySound(loop, sound_move.volume, true);
    }
}

void sc_siege::on_late_update() {
    if (engine::GameObject* h = turret_horizontal.get()) {
        const Vec3 own = h->transform().euler_angles();
        // Replaces the turn about the vertical axis and keeps the part's other two angles. This
        // part is set first, so a vertical part hanging under it reads its angles after the turn.
        h->transform().set_euler_angles({own.x, turret_horizontal_angle + turret_angle.y, own.z});
    }
    if (engine::GameObject* v = turret_vertical.get()) {
        const Vec3 own = v->transform().euler_angles();
        // Pitch is subtracted: from a rest angle of 0, a turret_angle.x of 10 sets -10.
        v->transform().set_euler_angles({turret_vertical_angle - turret_angle.x, own.y, own.z});
    }
}

// ---- the cycle's operations -----------------------------------------------------------------

void sc_siege::Fire() {
    // Callers may ask every frame, as sc_ram does; a request while moving, loading, firing or
    // empty is dropped, not stored.
    if (!have_projectile || projectile_count <= 0 || condition != EnumCondition::idle) {
        return;
    }
    condition = EnumCondition::fire;
    if (anim_component) {
        PlayAnim(EnumAnim::fire, anim_fire_speed);
    }
    PlayOne(sound_fire);
    if (engine::NetView* view = net_view.get()) {
        view->rpc("FireNet", engine::NetTarget::Others);
    }
}

void sc_siege::PlayAnim(EnumAnim _anim, float _speed) {
    engine::LegacyAnimation* a = anim_component.get();
    if (!a) {
        return;
    }
    anim_speed = _speed;
    engine::LegacyClipState* clip = Clip(_anim);
    if (clip) {
        // Set even when the clip does not change, so that the move clip follows the engine's speed
        // from frame to frame.
        clip->set_speed(_speed);
    }
    // Without this test a call in every frame would start the fade over and over and hold
    // anim_condition at start. Stop puts the engine back to idle between shots, so the next fire
    // clip counts as a change.
    if (_anim != current_anim) {
        current_anim = network_anim = _anim;
        if (clip) {
            a->cross_fade(ClipName(_anim));
        }
        anim_condition = EnumAnimCondition::start;
    }
}

void sc_siege::PlaySound(const std::string& _sound, float _volume, bool _loop) {
    siege_sound::Play(audio_source.get(), _sound, _volume, _loop);
}

void sc_siege::StopSound() { siege_sound::Stop(audio_source.get()); }

void sc_siege::PlayOne(const ClassAudioClip& set) {
    const std::string clip = soldier_sounds::Pick(engine().random(), &set);
    // An empty choice leaves the sound now playing alone.
    if (!clip.empty()) {
        PlaySound(clip, set.volume, false);
    }
}

void sc_siege::Stop() {
    engine::AudioSource* source = audio_source.get();
    // Silences the move loop alone; the sound of a shot or load is left to finish.
    if (source && sound_move.audio && source->clip == sound_move.audio->path()) {
        source->stop();
        source->loop = false;
        source->clip.clear();
    }
    condition = EnumCondition::idle;
    PlayAnim(EnumAnim::idle, 1);
}

void sc_siege::Load() {
    // A second call would play the loading sound again and send the others another message.
    if (condition == EnumCondition::load) {
        return;
    }
    condition = EnumCondition::load;
    PlayAnim(EnumAnim::load, anim_load_speed);
    PlayOne(sound_load);
    if (engine::NetView* view = net_view.get()) {
        view->rpc("LoadNet", engine::NetTarget::Others);
    }
}

void sc_siege::LoadSound() {
    load_sound = true;
    PlayOne(sound_load);
    if (engine::NetView* view = net_view.get()) {
        view->rpc("LoadSoundNet", engine::NetTarget::Others);
    }
}

void sc_siege::Loaded() {
    // Returns the condition to idle, without which Fire would refuse the new projectile.
    Stop();
    have_projectile = true;
    if (engine::GameObject* v = visual_projectile.get()) {
        v->set_active(true);
    }
    if (engine::NetView* view = net_view.get()) {
        view->rpc("LoadedNet", engine::NetTarget::Others);
    }
}

void sc_siege::Shot() {
    switch (type) {
        case EnumSiegeType::catapult:
            CreateProjectile();
            // Of the cases here just the catapult lowers the count, but Fire asks every type for a
            // count above 0, so a ram must start with at least 1.
            projectile_count -= 1;
            break;
        case EnumSiegeType::ram:
            GateDamage();
            break;
        case EnumSiegeType::balista:
        case EnumSiegeType::tower:
            CreateArrow();
            break;
        case EnumSiegeType::siege_tower:
            // A siege tower launches nothing, yet it still passes through the resets below like
            // the others.
            break;
    }
    if (engine::GameObject* v = visual_projectile.get()) {
        v->set_active(false);
    }
    load_sound = false;
    have_projectile = false;
    // Leaves no countdown running; UpdateOwner starts the reload after this call, directly or when
    // the load clip ends.
    reload_timer = 0;
}

// Clip looks states up by these names, so they must match the names in the animation component
// exactly.
const char* sc_siege::ClipName(EnumAnim a) {
    switch (a) {
        case sc_siege::EnumAnim::idle:
            return "idle";
        case sc_siege::EnumAnim::move:
            return "move";
        case sc_siege::EnumAnim::load:
            return "load";
        case sc_siege::EnumAnim::fire:
            return "fire";
        case sc_siege::EnumAnim::death:
            return "death";
        default:
            return "none";
    }
}
