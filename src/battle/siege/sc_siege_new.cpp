// The self-driving engine's frame, its load-and-fire cycle on legacy clips, its
// damage and death, and the remote calls that its copies replay.
#include "battle/siege/sc_siege_new.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/siege/sc_gate.h"
#include "battle/siege/sc_siege.h"
#include "battle/siege/siege_bar.h"
#include "battle/siege/siege_fight.h"
#include "battle/siege/unit_sound.h"
#include "battle/soldier/damage_share.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_man_sound_banks.h"
#include "battle/soldier/stream_follow.h"
#include "data/functions.h"
#include "engine/audio.h"
#include "engine/developer.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/legacy_animation.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/net.h"
#include "engine/physics.h"
#include "widgets/gui_battle_hud.h"

// Runs a siege engine that drives, loads and fires by itself, with the owner simulating and the
// copies replaying. Each frame on_update picks a side: the owner steers through DriveRam or
// DriveCatapult and then advances the cycle in UpdateOwner, while a copy only follows
// network_anim. The cycle goes from idle through Fire, Shot and Load to Loaded and back to idle,
// paced by clip progress and then by reload_timer, with condition and have_projectile as its
// shared state. The owner announces these steps to the others by remote calls, and Death ends the
// cycle for good.
ENGINE_COMPONENT(sc_siege_new);

using engine::Vec3;

namespace {

// The two engines' clip kinds share their numbers.
const char* ClipName(sc_siege_new::EnumAnim a) {
    // Both enums have to change together; a kind added or moved in only one of them would yield
    // another clip's name here.
    return sc_siege::ClipName(static_cast<sc_siege::EnumAnim>(a));
}

constexpr int kIconHit = 6;
constexpr int kIconDeath = 7;
constexpr float kRemoveAfter = 3;  // s from death to the engine's removal

}  // namespace

// An engine without a network view counts as its own owner, so offline play takes the same path as
// the owner online.
bool sc_siege_new::OwnerSide() const {
    const engine::NetView* view = net_view.get();
    return !view || view->is_mine();
}

engine::LegacyClipState* sc_siege_new::Clip(EnumAnim _anim) const {
    engine::LegacyAnimation* a = anim_component.get();
    return a ? a->state(ClipName(_anim)) : nullptr;
}

// Reports whether a clip has passed the given share of its length: for a 2 s clip and 0.9 that is
// any time above 1.8 s. A missing clip counts as passed, so the cycle never waits for an animation
// the engine does not have.
bool sc_siege_new::ClipPast(EnumAnim _anim, float fraction) const {
    const engine::LegacyClipState* c = Clip(_anim);
    if (!c) {
        return true;
    }
    if (c->time() > fraction * c->length()) {
        return true;
    }
    // A clip that plays once reads 0 again when it has ended.
    return current_anim == _anim && clip_started_ && c->time() == 0;
}

std::string sc_siege_new::MoveSound() const {
    return sound_move.audio ? sound_move.audio->path() : std::string();
}

// ---- before the first frame ------------------------------------------------------------------

void sc_siege_new::on_start() {
    engine::GameObject& o = object();
    // Only handles the template left unset are filled, so a link made by hand wins over the
    // component found on the object.
    if (!rigid_body) {
        rigid_body = engine::handle_of(o.get_component<engine::Rigidbody>());
    }
    if (!audio_source) {
        audio_source = engine::handle_of(o.get_component<engine::AudioSource>());
    }
    if (!collision) {
        collision = engine::handle_of(o.get_component<engine::Collider>());
    }
    if (!anim_component) {
        anim_component = engine::handle_of(o.get_component<engine::LegacyAnimation>());
    }
    // What the template lacks takes its quiet path; one line says which.
    std::vector<std::string> missing;
    // Idle and fire are the minimum. If either is absent the whole animation is dropped and
    // ClipPast answers true throughout, whereas a missing load clip alone is handled in
    // UpdateOwner.
    if (anim_component && (!Clip(EnumAnim::idle) || !Clip(EnumAnim::fire))) {
        anim_component = {};
    }
    if (!anim_component) {
        missing.push_back("clips");
    }
    if (place.empty()) {
        missing.push_back("places");
    }
    if (type == EnumSiegeType::ram && point.empty()) {
        missing.push_back("waypoints");
    }
    if (sound_fire.sound.empty() && sound_load.sound.empty() && !sound_move.audio) {
        missing.push_back("sounds");
    }
    if (!missing.empty()) {
        std::string list;
        for (const std::string& m : missing) {
            list += (list.empty() ? "" : ", ") + m;
        }
        engine::log("sc_siege_new: the engine \"" + o.name() + "\" has no " + list +
                    "; it runs without them");
    }
    sc_game* game = engine::Linked(engine(), script_game, "Game");
    if (!game) {
        if (engine::GameObject* g = engine().find_any("Game").get()) {
            script_game = engine::handle_of(g->get_component<sc_game>());
            game = script_game.get();
        }
    }
    if (game) {
        projectile_mass = sc_siege::StoneMass(*game, projectile);
        // A gate set on the engine itself takes precedence over the one in the game's settings.
        if (type == EnumSiegeType::ram && !enemy_gate) {
            enemy_gate = game->game_setting.gate;
        }
    }
    UpdatePlaces();
}

// ---- every frame -----------------------------------------------------------------------------

void sc_siege_new::on_update() {
    const float dt = engine().time().delta_time;
    // The developer's key: never in an online room, never without the switch.
    if (!death && engine().service<engine::Input>().key_held(engine::Key::K) &&
        engine::developer_aids(engine())) {
        Death();
        return;
    }
    siege_bar::Face(script_game.get(), health_parent.get(), health_mesh.get(), health, health_max);
    // Only the owner's side moves the engine and counts its timers. A copy doing the same would
    // fire and reload on its own, beside the remote calls.
    if (OwnerSide()) {
        if (controll_man && !death) {
            if (type == EnumSiegeType::ram) {
                DriveRam();
            } else {
                DriveCatapult(dt);
            }
        } else if (type == EnumSiegeType::ram) {
            DriveRam();  // crewless: it only backs away from a fallen gate
        }
        UpdateOwner(dt);
    } else {
        UpdateCopy();
    }
    // Damage and DamageNet call Death themselves when health runs out; this also ends an engine
    // whose health fell below 1 in some other way.
    if (health < 1 && !death) {
        Death();
    }
}

void sc_siege_new::UpdateOwner(float dt) {
    // Has to come before the ClipPast tests below, which rely on the flag to recognise a clip that
    // has run out.
    if (const engine::LegacyClipState* c = Clip(current_anim); c && c->time() > 0) {
        clip_started_ = true;
    }
    // Loaded runs only on the step from a positive timer to zero or below, hence once per reload.
    // For the same reason reload_timer_max must be above zero, or the load would never finish.
    if (reload_timer > 0) {
        reload_timer -= dt;
        if (reload_timer <= 0) {
            Loaded();
        }
    }
    // The timer starts near the end of the load clip and so adds to it. With a 2 s clip at normal
    // speed and a reload_timer_max of 3, Loaded comes about 4.8 s after Load.
    if (condition == EnumCondition::load && reload_timer <= 0 && ClipPast(EnumAnim::load, 0.9f)) {
        reload_timer = reload_timer_max;
    }
    if (condition == EnumCondition::fire) {
        // have_projectile makes this happen once per firing: Shot clears it, and the clip staying
        // past the mark no longer matters.
        if (have_projectile && ClipPast(EnumAnim::fire, anim_event_projectile)) {
            Shot();
        }
        // A separate test, not an else, so one long frame can both release the shot and go on to
        // loading.
        if (!have_projectile && ClipPast(EnumAnim::fire, 0.9f)) {
            if (Clip(EnumAnim::load)) {
                // Without a load clip the condition stays at fire while the timer runs, and Loaded
                // then returns the engine to idle directly.
                Load();
            } else if (reload_timer <= 0) {
                reload_timer = reload_timer_max;
            }
        }
    }
    // Turning on the spot leaves the condition at idle, so the engine can still fire while it
    // turns. The steering flag remembers that a move clip and sound may need ending.
    if (steer != 0) {
        steering = true;
        engine::Transform& t = transform();
        Vec3 e = t.local_euler_angles();
        e.y += steer * mobility * dt;
        t.set_local_euler_angles(e);
        if (condition == EnumCondition::idle && std::fabs(steer) > 0.2f) {
            PlayAnim(EnumAnim::move, 0.5f);
            PlaySound(MoveSound(), sound_move.volume, true);
        }
    } else if (steering && condition == EnumCondition::idle) {
        steering = false;
        Stop();
    }
    Drive(dt);
    timer_5 += dt;
    if (timer_5 >= 5) {
        UpdatePlaces();
        timer_5 = 0;
    }
    findman_timer += dt;
    if (findman_timer >= findman_timer_max) {
        FindNearMans();
        // Restarting at a random point up to a fifth of the interval makes the next search come
        // after 80 to 100 percent of it: for 5 s, between 4 and 5 s. Engines created together thus
        // drift apart instead of searching in the same frame.
        findman_timer = engine().random().range(0.0f, findman_timer_max / 5);
    }
}

void sc_siege_new::Drive(float dt) {
    engine::Rigidbody* rb = rigid_body.get();
    if (!rb) {
        return;
    }
    const Vec3 v = rb->velocity();
    magnitude = engine::magnitude(v);
    // Signed: rolling backwards gives a negative speed, which also turns the sign of the move
    // clip's speed below.
    current_speed = glm::dot(v, transform().forward());
    if (condition != EnumCondition::load && condition != EnumCondition::fire) {
        // The throttle creeps toward its goal, scaled by mans_throttle. At a mobility of 20 it
        // gains 0.2 a second, so 0 to 1 takes 5 s. While loading or firing it keeps its last
        // value.
        current_throttle =
            engine::move_towards(current_throttle, throttle * mans_throttle, mobility * dt * 0.01f);
    }
    const Vec3 drive = transform().forward() * speed * current_throttle;
    if (engine::magnitude(drive) > 0.1f) {
        // Only idle becomes move. Load and fire must keep their condition, or UpdateOwner would
        // lose its place in the cycle.
        condition = condition == EnumCondition::idle ? EnumCondition::move : condition;
        // The vertical part comes from the body itself, so falling and slopes stay with the
        // physics.
        rb->set_velocity({drive.x, v.y, drive.z});
        if (condition == EnumCondition::move) {
            PlayAnim(EnumAnim::move, engine::clamp(current_speed * anim_move_speed, -5.0f, 5.0f));
            PlaySound(MoveSound(), sound_move.volume, true);
        }
    } else if (condition == EnumCondition::move) {
        rb->set_velocity({0, v.y, 0});  // a stopped engine does not coast on
        Stop();
    }
}

void sc_siege_new::UpdateCopy() {
    // Fire and load are not replayed from here but by FireNet and LoadNet. Their PlayAnim also
    // sets network_anim, which keeps this line from pulling the copy straight back to idle.
    if (network_anim == EnumAnim::idle || network_anim == EnumAnim::move) {
        PlayAnim(network_anim, anim_speed);
    }
    const std::string loop = MoveSound();
    const engine::AudioSource* source = audio_source.get();
    // Compared with the move loop first, because the same source also plays the single sounds, and
    // a shot still ringing must not be cut off.
    if (network_anim == EnumAnim::idle && source && !loop.empty() && source->clip == loop) {
        StopSound();
    }
    if (network_anim == EnumAnim::move) {
        PlaySound(loop, sound_move.volume, true);
    }
}

void sc_siege_new::on_gui() {
    // Its pass is drawn in red; whatever is drawn after it keeps its own colour.
    engine::Gui& gui = engine().service<engine::Gui>();
    const engine::Color previous = gui.color();
    gui.set_color(engine::Color{1, 0, 0, 1});
    gui.set_color(previous);
}

// ---- the cycle -------------------------------------------------------------------------------

void sc_siege_new::Fire() {
    if (!have_projectile || condition != EnumCondition::idle || death) {
        return;
    }
    condition = EnumCondition::fire;
    PlayAnim(EnumAnim::fire, anim_fire_speed);
    PlayOne(sound_fire);
    if (engine::NetView* view = net_view.get()) {
        view->rpc("FireNet", engine::NetTarget::Others);
    }
}

// The load is spent whatever comes of it: a ram swinging out of reach of the gate has to reload as
// well.
void sc_siege_new::Shot() {
    if (type == EnumSiegeType::ram) {
        GateDamage();
    } else {
        CreateProjectile();
    }
    have_projectile = false;
    // A timer left running would call Loaded early; at 0 the next load starts a full count.
    reload_timer = 0;
}

void sc_siege_new::Load() {
    // Without this a repeated call would play the sound and send the remote call again.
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

void sc_siege_new::Loaded() {
    // Stop puts the condition back to idle, which Fire requires together with have_projectile.
    Stop();
    have_projectile = true;
    if (engine::GameObject* v = visual_projectile.get()) {
        v->set_active(true);
    }
    if (engine::NetView* view = net_view.get()) {
        view->rpc("LoadedNet", engine::NetTarget::Others);
    }
}

void sc_siege_new::Stop() {
    const engine::AudioSource* source = audio_source.get();
    const std::string loop = MoveSound();
    if (source && !loop.empty() && source->clip == loop) {
        StopSound();
    }
    condition = EnumCondition::idle;
    PlayAnim(EnumAnim::idle, 1);
}

void sc_siege_new::PlayAnim(EnumAnim _anim, float _speed) {
    engine::LegacyAnimation* a = anim_component.get();
    if (!a) {
        return;
    }
    anim_speed = _speed;
    engine::LegacyClipState* clip = Clip(_anim);
    if (clip) {
        // The speed is set on each call, but the fade happens only on a change of clip. That lets
        // Drive call this every frame to match the clip to the engine's speed without restarting
        // it.
        clip->set_speed(_speed);
    }
    if (_anim != current_anim) {
        current_anim = network_anim = _anim;
        // The new clip has not been seen running yet; a flag kept from the old one would make
        // ClipPast take its first frame for its end.
        clip_started_ = false;
        if (clip) {
            a->cross_fade(ClipName(_anim));
        }
    }
}

void sc_siege_new::PlaySound(const std::string& _sound, float _volume, bool _loop) {
    siege_sound::Play(audio_source.get(), _sound, _volume, _loop);
}

void sc_siege_new::StopSound() {
    siege_sound::Stop(audio_source.get());
}

void sc_siege_new::PlayOne(const ClassAudioClip& set) {
    const std::string clip = soldier_sounds::Pick(engine().random(), &set);
    if (!clip.empty()) {
        PlaySound(clip, set.volume, false);
    }
}

// ---- shots -----------------------------------------------------------------------------------

void sc_siege_new::CreateProjectile() {
    // Aiming comes first, so that the pose and the force below are read after it.
    if (const engine::GameObject* aim = target_point.get()) {
        SetShotAngle(aim->transform().position());
    }
    if (engine::GameObject* v = visual_projectile.get()) {
        v->set_active(false);
    }
    sc_game* game = script_game.get();
    if (!game) {
        return;
    }
    engine::Random& random = engine().random();
    const engine::Transform& from = shot_point ? shot_point->transform() : transform();
    const Vec3 pos = from.position();
    const Vec3 rot = from.euler_angles();
    const float s1 = static_cast<float>(random.range(-accuracy, accuracy));
    const float s2 = static_cast<float>(random.range(-accuracy, accuracy));
    // accuracy is a spread, so a larger value scatters more. With an accuracy of 2 and a force of
    // 20000 the push has at most 2000 sideways and 2000 up or down, each about 6 degrees off the
    // line.
    const Vec3 push = from.transform_direction({s1 * 1000, s2 * 1000, static_cast<float>(force)});
    const Vec3 spin{static_cast<float>(random.range(-1000, 1000)),
                    static_cast<float>(random.range(-1000, 1000)),
                    static_cast<float>(random.range(-1000, 1000))};
    game->CreateProjectile(static_cast<int>(projectile), pos, rot, push, spin, damage, this,
                           controll_man.get());
    // The rolled push and spin are sent as they are; if the copies rolled their own, their stone
    // would fly elsewhere. The damage is not sent, as theirs is only shown.
    if (engine::NetView* view = net_view.get()) {
        view->rpc("CreateProjectileNet", engine::NetTarget::Others,
                  {static_cast<int>(projectile), pos, rot, push, spin});
    }
}

void sc_siege_new::GateDamage() {
    sc_gate* gate = enemy_gate.get();
    if (!gate || gate->death) {
        return;
    }
    Vec3 a = transform().position();
    Vec3 b = gate->transform().position();
    // Height is left out, so a gate whose origin lies above or below the ram is still in reach: 3
    // along and 4 across count as 5, whatever the drop.
    a.y = b.y = 0;
    if (engine::distance(a, b) < stop_distance) {
        gate->Damage(static_cast<float>(damage), transform().forward(), 0, nullptr);
    }
}

// ---- damage and death ------------------------------------------------------------------------

void sc_siege_new::Damage(float _damage, Vec3, int, sc_man* _killer) {
    // A NaN has to stop here, since turning it into an integer below is undefined.
    if (death || unkillable || !std::isfinite(_damage)) {
        return;  // a wreck takes no further hits
    }
    const float rolled = engine().random().range(_damage, 1.5f * _damage);
    // The roll lies between the given damage and one and a half times it, so 40 costs 40 to 60.
    // The clamp keeps a huge value within an int, and the lower bound of 0 keeps a negative one
    // from healing.
    const int hit = std::max(0, static_cast<int>(std::clamp(rolled, -1e9f, 1e9f)));
    health -= hit;
    gui_damage* popup = siege_fight::DamagePopup(script_game.get(), controll_man.get(), _killer);
    if (popup) {
        // The popup's share is taken from the damage as given, not from the rolled hit.
        popup->AddElement(health > 0 ? kIconHit : kIconDeath, battle::DamageShare(health_max, _damage));
    }
    if (health <= 0) {
        Death();
    }
    // The owner's own hits are counted here; only another device's go to the owner.
    if (engine::NetView* view = net_view.get(); view && !view->is_mine() && hit > 0) {
        // Sends the rolled hit, not the raw damage, so the owner subtracts the same number this
        // device already has.
        view->rpc_to(Functions::NetTargetOwner(*view), "DamageNet", {hit});
    }
}

// Applies a hit that was rolled elsewhere, so there is no second roll and no popup here.
void sc_siege_new::DamageNet(int _damage) {
    if (_damage <= 0) {
        engine::log_once("sc_siege_new.DamageNet: a hit of " + std::to_string(_damage) + " is ignored");
        return;
    }
    if (death || !OwnerSide()) {
        return;
    }
    health -= _damage;
    if (health <= 0) {
        Death();
    }
}

void sc_siege_new::Death() {
    if (death) {
        return;
    }
    // Set before anything else, so that a further call during the steps below returns at once.
    death = true;
    condition = EnumCondition::death;
    engine::Engine& e = engine();
    engine::Random& random = e.random();
    engine::GameObject* debris = siege_fight::MakeWreck(e, death_object, transform(), "sc_siege_new");
    if (debris) {
        for (engine::GameObject* piece : debris->children()) {
            // The pieces vanish one by one between 5 and 10 s, and the parent goes at 10 s with
            // whatever is left.
            e.destroy(piece, random.range(5.0f, 10.0f));
        }
        e.destroy(debris, 10);
    }
    const std::string clip = soldier_sounds::Pick(random, &sound_death);
    if (!clip.empty()) {
        // The engine is switched off further down, so the sound goes to the wreck if that has a
        // source and to the engine's own only otherwise.
        if (engine::AudioSource* source = debris ? debris->get_component<engine::AudioSource>() : nullptr) {
            soldier_sounds::Start(source, clip, sound_death.volume);
        } else {
            PlaySound(clip, sound_death.volume, false);
        }
    }
    for (ClassPlace& p : place) {
        // The living crew is released before the handles are cleared, as afterwards the places no
        // longer lead to them.
        if (sc_man* m = p.man.get(); m && !m->death) {
            m->UnuseSiege();
        }
        p.man = p.busy_man = {};
    }
    controll_man = {};
    object().set_active(false);
    // A copy hides its engine but does not schedule the removal; that is left to the owner.
    if (OwnerSide()) {
        invoke("DestroyObject", kRemoveAfter);
    }
}

// ---- remote calls ----------------------------------------------------------------------------

void sc_siege_new::FireNet() {
    PlayAnim(EnumAnim::fire, anim_fire_speed);
    PlayOne(sound_fire);
}

void sc_siege_new::LoadNet() {
    PlayAnim(EnumAnim::load, anim_load_speed);
    PlayOne(sound_load);
}

void sc_siege_new::LoadedNet() {
    if (engine::GameObject* v = visual_projectile.get()) {
        v->set_active(true);
    }
}

void sc_siege_new::CreateProjectileNet(int _projectile, Vec3 _pos, Vec3 _rot, Vec3 _vel, Vec3 _tor) {
    // Done before the check, so a refused shot still empties the engine on screen.
    if (engine::GameObject* v = visual_projectile.get()) {
        v->set_active(false);
    }
    using stream_follow::Finite;
    // The kind arrives as a plain number and is held to 0 up to kProjectileKinds - 1 before the
    // game gets it.
    if (_projectile < 0 || _projectile >= kProjectileKinds || !Finite(_pos) || !Finite(_rot) ||
        !Finite(_vel) || !Finite(_tor)) {
        engine::log_once("sc_siege_new.CreateProjectileNet: a shot of kind " + std::to_string(_projectile) +
                         " or with a non-finite value shows nothing");
        return;
    }
    if (sc_game* game = script_game.get()) {
        game->CreateProjectileFake(_projectile, _pos, _rot, _vel, _tor, this);
    }
}

// Asks the present owner for the view; outside a room nothing is sent.
void sc_siege_new::SetViewID() {
    engine::NetView* view = net_view.get();
    const engine::NetClient& net = engine().service<engine::NetClient>();
    if (view && net.in_room()) {
        view->rpc("SetViewIDNet", engine::NetTarget::Owner, {net.local_actor()});
    }
}

void sc_siege_new::SetViewIDNet(int) {
    engine::NetView* view = net_view.get();
    const engine::NetClient& net = engine().service<engine::NetClient>();
    // The server's stamp names the asker; the argument could name anybody.
    const int asker = net.sender();
    // A sender of 0, as in a direct local call, is refused, as is a player the room does not know.
    // Only the machine that owns the view goes on to hand it over.
    if (!view || !view->is_mine() || asker == 0 || !net.player(asker)) {
        engine::log_once("sc_siege_new.SetViewIDNet: a hand-over without a known sender is refused");
        return;
    }
    view->transfer_ownership(asker);
}
