// The battle horse: drive by acceleration from its rider's throttle and steering,
// banking, the clip grid, hooves and voice, wounds with their popups, death, the
// riderless wander, the area check, and the four remote calls with the hand-over.
#include "battle/soldier/sc_horse.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/battle_layers.h"
#include "battle/scene/sc_camera2.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/scene/scene_scripts.h"
#include "battle/soldier/damage_share.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_man_sound_banks.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/legacy_animation.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "widgets/gui_battle_hud.h"

// Each unpaused frame, once a body has been built, the driving copy eases throttle and steering
// towards the rider's targets and pushes its rigid body, while a following copy reads velocity,
// clip and rider id as they were set for it. Every sixth frame the driver also refreshes the
// measured speed and picks a clip from it. Damage lowers health at once, and whichever of Damage
// or the frame update first sees it at zero runs Death, which works only once. Death unseats the
// rider, takes the horse off the game's lists and schedules removal of the corpse. Riderless
// behaviour runs on two delayed calls, ResetThrottle and OutArea, that schedule themselves again.
ENGINE_COMPONENT(sc_horse);

namespace {

using engine::Vec3;

constexpr float kRiderlessMin = 10;  // seconds between a riderless horse's changes of mind
constexpr float kRiderlessMax = 15;
constexpr float kSinkSpeed = 0.015f;
constexpr float kCorpseTime = 60;
constexpr int kIconHit = 4;
constexpr int kIconKill = 5;
// Our horse models face their horse's forward, so the body sits unturned and a
// lean into a right turn is a negative roll about the forward axis.
constexpr float kBodyYaw = 0;

// Drops expired handles along with the item, so the lists shed dead entries whenever a horse
// leaves or joins.
template <class T>
void Forget(std::vector<engine::Handle<T>>& list, const T* item) {
    std::erase_if(list, [item](const engine::Handle<T>& h) { return !h || h.get() == item; });
}

void Popup(const engine::Handle<gui_damage>& where, int icon, const std::string& text) {
    if (gui_damage* d = where.get()) {
        d->AddElement(icon, text);
    }
}

// The first object called `name` under `root`, depth first.
engine::GameObject* FindDeep(engine::GameObject* root, std::string_view name) {
    // A null root gives null, so CreateBody can feed one result into the next search without
    // checking each. The root's own name is not tested, only what lies below it.
    if (!root) {
        return nullptr;
    }
    if (engine::GameObject* direct = root->find_child(name)) {
        return direct;
    }
    for (engine::GameObject* c : root->children()) {
        if (engine::GameObject* found = FindDeep(c, name)) {
            return found;
        }
    }
    return nullptr;
}

bool Finite(float v) {
    return std::isfinite(v);
}

}  // namespace

// The strings are the names that the delayed calls and the rpc calls below pass, so renaming a
// method means changing its string here and at each such call.
void sc_horse::methods(engine::Methods<sc_horse>& m) {
    m.add("ResetThrottle", &sc_horse::ResetThrottle).add("OutArea", &sc_horse::OutArea);
    m.add("DestroyObject", &sc_horse::DestroyObject);
    m.remote("DamageALLNet", &sc_horse::DamageALLNet).remote("DamageNet", &sc_horse::DamageNet);
    m.remote("SetOwnerNet", &sc_horse::SetOwnerNet).remote("SetViewIDNet", &sc_horse::SetViewIDNet);
}

// ---- helpers ---------------------------------------------------------------------------

bool sc_horse::Online() const {
    const engine::NetClient& net = engine().service<engine::NetClient>();
    return net.connected() && net.in_room();
}

// Without a net view, or outside a room, TEMP_ISMINE alone decides. In a room the view must also
// belong to this device, so a hand-over of ownership changes the driver by itself.
bool sc_horse::Driving() const {
    const engine::NetView* v = net_view.get();
    return TEMP_ISMINE && (!v || !Online() || v->is_mine());
}

const ClassAudioClip* sc_horse::AnimalSet(const std::vector<ClassAudioClip>& bank) const {
    return soldier_sounds::Set(bank, animal_type);
}

void sc_horse::Play(engine::AudioSource* source, const ClassAudioClip* set) {
    if (set) {
        soldier_sounds::Start(source, soldier_sounds::Pick(engine().random(), set), set->volume);
    }
}

int sc_horse::SpeedClass(float _current_speed) {
    // Halves go to the even number under the default rounding mode: speed 1 gives 0.5 and class 0,
    // speed 3 gives 1.5 and class 2, speed 5 gives 2.5 and also class 2. Speeds from 6 up give
    // class 3, from -2 down class -1.
    return static_cast<int>(std::nearbyint(std::clamp(0.5f * _current_speed, -1.0f, 3.0f)));
}

int sc_horse::SteerClass(float _steer) {
    return static_cast<int>(std::nearbyint(std::clamp(_steer, -1.0f, 1.0f)));
}

// ---- creation and the first frame ------------------------------------------------------

void sc_horse::on_create() {
    net_view = engine::handle_of(get_component<engine::NetView>());
    rigid_body = engine::handle_of(get_component<engine::Rigidbody>());
    if (!script_game) {
        engine::Linked(engine(), script_game, "Game");
    }
}

void sc_horse::on_start() {
    engine::Random& r = engine().random();
    // The listed_ flag keeps the horse from entering the game's list twice, and a horse already
    // dead is not entered at all.
    if (sc_game* g = engine::Linked(engine(), script_game, "Game"); g && !listed_ && !death) {
        g->horse.push_back(engine::handle_of(this));
        listed_ = true;
    }
    idle_timer = r.range(1.0f, 3.0f);
    // A random first countdown spreads the horses' ticks over different frames; after its first
    // tick each horse runs on a count of 6.
    update_timer_01 = r.range(0, 60);
    // The seat's rest pose is taken while it still hangs where the scene put it. CreateBody moves
    // the seat into the model and needs these values to put it back when the model is replaced.
    if (const engine::GameObject* seat = bone.get()) {
        bone_pos = seat->transform().local_position();
        bone_rot = seat->transform().local_euler_angles();
    }
    invoke("OutArea", r.range(kRiderlessMin, kRiderlessMax));
}

// ---- the rider's orders ----------------------------------------------------------------

void sc_horse::SetThrottle(float _throttle, float _steer) {
    if (!Finite(_throttle) || !Finite(_steer)) {
        _throttle = _steer = 0;  // a broken order stops the horse rather than poisoning the drive
    }
    // These are only targets; Drive moves the real throttle and steering towards them over time.
    throttle_temp = _throttle;
    steer_temp = _steer;
    if (_throttle < 0) {
        // Full reverse with full right steering, (-1, 1), becomes throttle -0.3 and steering -0.6.
        throttle_temp = std::clamp(_throttle, -0.3f, 1.0f);
        steer_temp = _steer * -0.6f;  // backing turns the other way, and less
    } else if (std::abs(_steer) > 0.6f) {
        // Hard turns cap the throttle: steering 0.8 allows at most 0.8, steering 1 at most 0.6. At
        // 0.6, where the rule begins, the cap would be 1, so full throttle falls off without a
        // jump.
        throttle_temp = std::clamp(_throttle, 0.0f, 1.6f - std::abs(_steer));
    }
}

void sc_horse::SetTeam(int _team) {
    team = _team;
    if (engine::Collider* c = collision.get()) {
        c->object().set_layer(battle_layers::HorseLayer(_team));
    }
}

void sc_horse::SetTeamSpawn(int _team) {
    // Both fields are set together, before the checks, so on_update sees no difference and does
    // not call again each frame, even for a team that is refused.
    team_spawn = team_spawn_old = _team;
    sc_game* game = script_game.get();
    if (!game || _team < 0 || _team >= static_cast<int>(game->team_controll.size())) {
        if (_team >= 0) {
            engine::log("sc_horse: no top-up list for team " + std::to_string(_team));
        }
        return;
    }
    auto& stock = game->team_controll[static_cast<std::size_t>(_team)].horse;
    // Removing the horse first keeps it from standing twice in this team's stock when the same
    // team is set again.
    Forget(stock, this);
    stock.push_back(engine::handle_of(this));
}

void sc_horse::PlayAnim(EnumAnimAnimal _anim, float _speed) {
    engine::LegacyAnimation* a = anim_component.get();
    const std::string name(AnimAnimalName(_anim));
    if (_speed != anim_speed) {
        anim_speed = _speed;
    }
    if (_anim != anim) {
        // The network copy of the clip changes with the local one, so Follow does not find a
        // difference and switch back.
        anim = anim_network = _anim;
        if (a && !name.empty()) {
            a->cross_fade(name);
        }
        applied_speed_ = -1;  // a new clip starts at its own speed until told
    }
    // The clip playing takes the speed even when only the clip changed.
    if (a && !name.empty() && applied_speed_ != anim_speed) {
        // If the clip has no state yet, applied_speed_ stays unequal and the next call tries
        // again.
        if (engine::LegacyClipState* s = a->state(name)) {
            s->set_speed(anim_speed);
            applied_speed_ = anim_speed;
        }
    }
}

// The throttle targets are left alone here, so the horse runs on as last ordered until the delayed
// ResetThrottle, 10 to 15 seconds later.
void sc_horse::ManDeath() {
    SetTeam(-1);  // no side: with three teams, 2 is a real one
    script_man = {};
    script_man_busy = {};
    Functions::Invoke(*this, "ResetThrottle", engine().random().range(kRiderlessMin, kRiderlessMax));
}

void sc_horse::ResetThrottle() {
    // A new rider ends the wandering: returning before the next call is scheduled breaks the
    // chain, and his own orders are not overwritten.
    if (script_man) {
        return;
    }
    engine::Random& r = engine().random();
    Functions::Invoke(*this, "ResetThrottle", r.range(kRiderlessMin, kRiderlessMax));
    if (r.range(0, 3) != 0) {
        SetThrottle(1, 0);  // gallop straight on
    } else {
        SetThrottle(0, 0);
    }
}

// Clears only the rider link. Team, layer and throttle targets stay as they are, and unlike
// ManDeath it schedules no wandering.
void sc_horse::Dismount() {
    script_man = {};
}

// ---- the frame -------------------------------------------------------------------------

void sc_horse::on_update() {
    sc_game* g = script_game.get();
    const bool register_spawn = g && g->game_mod != EnumGameMod::Battle;
    if (g && g->pause) {
        // Stock changes are taken up even during a pause, since the early return would otherwise
        // hold them back until play resumes.
        if (register_spawn && team_spawn != team_spawn_old) {
            SetTeamSpawn(team_spawn);
        }
        return;
    }
    const float dt = engine().time().delta_time;
    --update_timer_01;
    const bool tick = update_timer_01 <= 0;
    // Nothing moves, sounds or dies here before CreateBody has got past its wait for the
    // catalogue.
    if (create) {
        if (death) {
            transform().set_position(transform().position() + Vec3(0, -kSinkSpeed, 0) * dt);
        } else {
            if (Driving()) {
                Drive(dt, tick);
            } else {
                Follow();
            }
            Sounds(dt);
            // Health can also fall without a call to Death, as in DamageNet, so the frame checks
            // it on driving and following copies alike.
            if (health <= 0) {
                Death();
            }
        }
    }
    // A rebuild is tried each unpaused frame until CreateBody records the item in current_horse,
    // which it puts off while the catalogue is empty.
    if (horse != current_horse) {
        CreateBody(horse);
    }
    if (tick) {
        // Reset only after the frame's work: counting down from 6, the sixth frame from here
        // reaches 0 and ticks again.
        update_timer_01 = 6;
    }
    if (register_spawn && team_spawn != team_spawn_old) {
        SetTeamSpawn(team_spawn);
    }
}

void sc_horse::Drive(float dt, bool tick) {
    engine::Transform& t = transform();
    engine::Rigidbody* rb = rigid_body.get();
    velocity = rb ? rb->velocity() : Vec3(0);
    // Between ticks the speed used for turning, leaning and the choice of death clip is up to five
    // frames old.
    if (tick) {
        magnitude = engine::magnitude(velocity);
        current_speed = t.inverse_transform_direction(velocity).z;
    }
    // With quckly at its default of 10 the throttle moves 0.5 per second, so standstill to full
    // takes 2 seconds; steering moves 1 per second.
    throttle = Functions::MoveTowards(throttle, throttle_temp, quckly * 0.05f * dt);
    steer = Functions::MoveTowards(steer, steer_temp, quckly * 0.1f * dt);
    if (steer != 0) {
        // Full turning up to forward speed 5, then falling as 5 / speed.
        speed_steer = std::clamp(5 / std::max(current_speed, 1.0f), 0.0f, 1.0f);
        // At full steering and default quckly the turn rate is 1 x 10 x 1 x 5 = 50 per second up
        // to speed 5, and 25 per second at speed 10, where speed_steer is 0.5.
        t.rotate(Vec3(0, 1, 0), steer * quckly * speed_steer * 5 * dt, engine::Transform::Space::World);
    }
    if (engine::GameObject* model = body.get()) {
        // The lean grows with speed up to 5 and then holds, because speed times 5 / speed is
        // constant: full right steering gives -10 at speed 5 and still -10 at speed 10.
        body_rotation = {0, kBodyYaw, -steer * current_speed * speed_steer * 2};
        engine::Transform& bt = model->transform();
        if (Functions::AngleSingle180Abs(bt.local_euler_angles().z - body_rotation.z) > 1) {
            // The clamp makes a frame longer than 0.1 seconds land on the target lean instead of
            // swinging past it.
            bt.set_local_rotation(engine::slerp(bt.local_rotation(), engine::euler(body_rotation),
                                                engine::clamp01(dt * 10)));
        }
    }
    // The error counts the velocity twice: the horse settles at half the wanted speed,
    // forward 0.1 x speed x throttle.
    temp_direction = t.forward() * throttle * speed * 0.2f;
    // With the default speed of 50 and full throttle the wanted vector is 10 long, so the
    // difference vanishes at a velocity of 5.
    temp_velocity = temp_direction - 2.0f * velocity;
    temp_force = temp_velocity * dt * 100.0f;
    if (rb && engine::magnitude(temp_velocity) > 0.1f) {
        // The vertical part is left out, so the drive neither lifts the horse nor holds it against
        // a fall, and Acceleration mode keeps its mass out of the result.
        rb->add_force({temp_force.x, 0, temp_force.z}, engine::ForceMode::Acceleration);
    }
    if (tick) {
        temp_direction_anim = {steer, 0, 0.5f * current_speed};
        const int k = SteerClass(steer);
        const int r = SpeedClass(current_speed);
        const sc_game* g = script_game.get();
        if (!g || animal_type < 0 || static_cast<std::size_t>(animal_type) >= g->anim_animal.size()) {
            return;
        }
        const auto& rows = g->anim_animal[static_cast<std::size_t>(animal_type)].anim;
        if (static_cast<std::size_t>(r + 1) >= rows.size()) {
            return;
        }
        // Speed classes -1 to 3 become rows 0 to 4 and steering classes -1 to 1 become columns 0
        // to 2. Where the grid has no such cell, the clip already playing goes on.
        const ClassAnimAnimal& row = rows[static_cast<std::size_t>(r + 1)];
        const auto col = static_cast<std::size_t>(k + 1);
        if (col < row.anim.size() && col < row.speed.size()) {
            PlayAnim(row.anim[col], row.speed[col]);
        }
    }
}

void sc_horse::Follow() {
    magnitude = engine::magnitude(velocity);
    current_speed = transform().inverse_transform_direction(velocity).z;
    // The second test catches a change of playback speed while the clip stays the same.
    if (anim != anim_network || applied_speed_ != anim_speed) {
        PlayAnim(anim_network, anim_speed);
    }
    sc_game* g = script_game.get();
    sc_man* rider = script_man.get();
    // The rider is matched by id against the soldiers known here. If he is not among them yet, the
    // search simply runs again next frame.
    if (!rider && man_id != 0 && g) {
        for (const engine::Handle<sc_man>& h : g->man) {
            sc_man* m = h.get();
            const engine::NetView* v = m ? m->net_view.get() : nullptr;
            if (v && v->id() == man_id) {
                m->SetHorse(this, false);
                break;
            }
        }
    } else if (rider && !rider->is_mine && man_id == 0) {
        // Only a rider run by another device is unseated by an id of 0; one that is_mine marks as
        // this device's own stays seated.
        rider->SetHorse(nullptr, false);
    }
}

void sc_horse::Sounds(float dt) {
    if (magnitude > 0.1f || std::abs(steer) > 0.1f) {
        sound_timer += dt;
        // The gap between hoofbeats shrinks with speed: 1 second when turning on the spot, 1 /
        // 1.75 or about 0.57 at speed 5, and 0.4 from speed 10 up.
        if (sound_timer > std::clamp(1 / (0.15f * magnitude + 1), 0.4f, 1.0f)) {
            FootSteps();
            sound_timer = 0;
        }
    }
    if (idle_timer > 0) {
        idle_timer -= dt;
    } else {
        engine::Random& r = engine().random();
        if (r.range(0, 2) == 0) {
            if (const sc_game* g = script_game.get()) {
                Play(audio_source_voice.get(), AnimalSet(g->sound_animal_idle));
            }
        }
        // The wait is drawn anew whether or not a sound was played, so a failed roll also means 3
        // to 10 seconds of quiet.
        idle_timer = r.range(3.0f, 10.0f);
    }
}

void sc_horse::FootSteps() {
    // Picks one of three paces: speed 3 gives 0, speed 4 gives 1 and speed 7 gives 2, which is
    // also the top.
    temp_sound_index = std::clamp(static_cast<int>(std::floor(0.3f * magnitude)), 0, 2);
    const sc_game* g = script_game.get();
    if (!g || animal_type < 0 || static_cast<std::size_t>(animal_type) >= g->sound_animal_step.size()) {
        return;
    }
    const auto& paces = g->sound_animal_step[static_cast<std::size_t>(animal_type)].sound;
    Play(audio_source.get(), soldier_sounds::Set(paces, temp_sound_index));
}

// ---- the body model --------------------------------------------------------------------

void sc_horse::CreateBody(int _index) {
    sc_game* g = engine::Linked(engine(), script_game, "Game");
    sc_info* info = g ? engine::Linked(engine(), g->script_info, "Info") : nullptr;
    if (info && info->objects.empty()) {
        return;  // the catalogue is still loading: build once it is there
    }
    // Recorded before the model is looked up, so an item without a model is logged once and not on
    // every frame. The horse then still drives and can be hurt, only unseen.
    current_horse = _index;
    create = true;
    engine::GameObject& root = object();
    engine::GameObject* collider_object = collision ? &collision->object() : nullptr;
    if (engine::GameObject* old = body.get()) {
        // Seat and hit box come home before the old model goes, or they go with it.
        if (engine::GameObject* seat = bone.get()) {
            seat->set_parent(&root, false);
            seat->transform().set_local_position(bone_pos);
            seat->transform().set_local_euler_angles(bone_rot);
        }
        if (collider_object && collider_object->parent() != &root) {
            collider_object->set_parent(&root, true);
        }
        engine().destroy(old);
        body = {};
        anim_component = {};
        abdomen = thorax = spine_2 = spine_3 = neck = neck2 = {};
    }
    // Forgetting the old clip makes the next PlayAnim start one on the new model even if it is the
    // same clip as before.
    anim = EnumAnimAnimal::None;
    applied_speed_ = -1;
    const ClassObject* item = info && _index >= 0 && static_cast<std::size_t>(_index) < info->objects.size()
                                  ? &info->objects[static_cast<std::size_t>(_index)]
                                  : nullptr;
    if (!item || item->res_objects.path.empty() || item->res_objects.path[0].empty()) {
        engine::log("sc_horse: catalogue item " + std::to_string(_index) + " (of " +
                    std::to_string(info ? info->objects.size() : 0) + ") has no horse model; none shown");
        return;
    }
    engine::GameObject* model = engine().instantiate(item->res_objects.path[0], &root);
    if (!model) {
        engine::log("sc_horse: the horse model " + item->res_objects.path[0] + " cannot be made; none shown");
        return;
    }
    body = model->handle();
    model->transform().set_local_position(Vec3(0));
    model->transform().set_local_euler_angles({0, kBodyYaw, 0});
    anim_component = engine::handle_of(model->get_component<engine::LegacyAnimation>());
    engine::GameObject* chain = FindDeep(model, "abdomen");
    abdomen = chain ? chain->handle() : engine::Handle<engine::GameObject>{};
    engine::Handle<engine::GameObject>* links[] = {&thorax, &spine_2, &spine_3, &neck, &neck2};
    const char* names[] = {"thorax", "spine_2", "spine_3", "neck", "neck2"};
    for (std::size_t i = 0; i < 5; ++i) {
        // Each bone is searched below the one before it, so a missing bone leaves its own handle
        // and those of all later bones empty.
        chain = FindDeep(chain, names[i]);
        *links[i] = chain ? chain->handle() : engine::Handle<engine::GameObject>{};
    }
    if (collider_object) {
        collider_object->set_parent(model, true);
    }
    if (engine::GameObject* seat = bone.get()) {
        if (engine::GameObject* back = spine_2.get()) {
            // A child named bone marks the exact seat, so the local pose is zeroed on it. Without
            // that mark the seat hangs on spine_2 itself, and without spine_2 it stays under the
            // horse's root.
            if (engine::GameObject* place = back->find_child("bone")) {
                seat->set_parent(place, false);
                seat->transform().set_local_position(Vec3(0));
                seat->transform().set_local_euler_angles(Vec3(0));
            } else {
                seat->set_parent(back, true);
            }
        }
    }
    engine::LegacyAnimation* a = anim_component.get();
    // The game pointer needs no check here: an item can only have been found through the info,
    // which in turn came from the game.
    if (a && animal_type >= 0 && static_cast<std::size_t>(animal_type) < g->clip_animal.size()) {
        for (const std::string& clip : g->clip_animal[static_cast<std::size_t>(animal_type)].clip) {
            a->add_clip(clip);
        }
    }
}

// ---- wounds and death ------------------------------------------------------------------

void sc_horse::Damage(float _damage, int _material, sc_man* _killer) {
    (void)_material;
    if (death) {
        return;
    }
    if (!Finite(_damage) || _damage < 0) {
        engine::log("sc_horse.Damage: a blow of " + std::to_string(_damage) + " dropped");
        return;
    }
    // A blow of 100 takes between 100 and 150 health. The cap below keeps a huge value within the
    // range of int before the cast.
    const float rolled = engine().random().range(_damage, 1.5f * _damage);
    const int d = static_cast<int>(std::min(rolled, 1e9f));
    health -= d;
    sc_game* g = script_game.get();
    sc_input* input = g ? g->script_input.get() : nullptr;
    sc_man* rider = script_man.get();
    const engine::Handle<gui_damage>* list = nullptr;
    // A player in the saddle comes before a player who struck the blow; if neither is a player,
    // list stays null and no popup appears.
    if (input && rider && rider->player) {
        list = &input->damage_player;
    } else if (input && _killer && _killer->player) {
        list = &input->damage_enemy;
    }
    // The popup share is worked out from the blow before the random increase, so it can be smaller
    // than the health really lost.
    const std::string share = battle::DamageShare(health_max, _damage);
    engine::NetView* v = Online() ? net_view.get() : nullptr;
    if (health <= 0) {
        if (list) {
            Popup(*list, kIconKill, share);
        }
        Death();
    } else {
        if (rider && health_max > 0) {
            // The rider gets the health left as a whole percentage: 350 of 500 gives 70. The check
            // above prevents a division by zero.
            rider->HorseDamage(health * 100 / health_max);
        }
        if (list) {
            Popup(*list, kIconHit, share);
        }
        DamageALLNet();
        if (v) {
            v->rpc("DamageALLNet", engine::NetTarget::Others);
        }
    }
    // The owning device counts every hit once; its stream brings the copies to its value.
    if (v && v->owner_target() != engine().service<engine::NetClient>().local_actor()) {
        // The rolled amount is sent, not the original blow, so the owner subtracts the same number
        // without rolling again. A fatal blow is sent too, and the owner's own frame update then
        // runs Death there.
        v->rpc_to(v->owner_target(), "DamageNet", {d});
    }
}

void sc_horse::Death() {
    if (death) {
        return;
    }
    if (const sc_game* g = script_game.get()) {
        Play(audio_source_voice.get(), AnimalSet(g->sound_animal_death));
    }
    // Below forward speed 1, which includes standing and backing, the horse dies with death_0,
    // otherwise with death_1.
    PlayAnim(current_speed < 1 ? EnumAnimAnimal::death_0 : EnumAnimAnimal::death_1, anim_speed_death);
    // The rider must be told while script_man still points to him; the link is cleared further
    // down.
    if (sc_man* rider = script_man.get()) {
        rider->HorseDeath();
        rider->HorseFalse();
    }
    if (engine::Rigidbody* rb = rigid_body.get()) {
        engine().destroy(rb);
    }
    if (engine::Collider* c = collision_move.get()) {
        engine().destroy(c);
    }
    if (engine::Collider* c = collision.get()) {
        // The whole object holding the hit box goes, not just the collider, so that collider must
        // not sit on the horse's own object.
        engine().destroy(&c->object());
    }
    Leave();
    script_man = {};
    health = 0;
    death = true;
    invoke("DestroyObject", kCorpseTime);
}

// Runs from Death and again from on_destroy, which also covers horses removed alive; after a death
// the second pass finds no entry left.
void sc_horse::Leave() {
    if (sc_game* g = script_game.get()) {
        Forget(g->horse, this);
        for (ClassTeamControll& t : g->team_controll) {
            Forget(t.horse, this);
        }
    }
}

void sc_horse::on_destroy() {
    Leave();
}

// ---- leaving the field -----------------------------------------------------------------

void sc_horse::DestroyObject() {
    engine::NetView* v = net_view.get();
    if (!v) {
        engine().destroy(&object());
    } else if (v->is_mine()) {
        // Only the owner removes a networked horse, through the network client. On other copies
        // the call does nothing.
        engine().service<engine::NetClient>().destroy(&object());
    }
}

void sc_horse::OutArea() {
    engine::Random& r = engine().random();
    // Scheduled before any of the returns below, so a rider, a missing game or a missing camera
    // skips one check without ending the series.
    invoke("OutArea", r.range(kRiderlessMin, kRiderlessMax));
    if (script_man) {
        return;
    }
    const sc_game* g = script_game.get();
    if (!g) {
        return;
    }
    const Vec3 here = transform().position();
    if (g->game_mod != EnumGameMod::Battle) {
        const sc_area* area = g->game_setting.deactivate_area.get();
        if (area && Functions::HitAreaOut(here, area->transform().position(), area->width, area->height)) {
            DestroyObject();
        }
        return;
    }
    const sc_camera2* cam = g->script_camera.get();
    const engine::GameObject* eye = cam ? cam->camera_main_transform.get() : nullptr;
    if (!eye && cam) {
        eye = &cam->object();
    }
    if (!eye) {
        return;
    }
    const engine::Transform& et = eye->transform();
    const Vec3 to_horse = here - et.position();
    temp_distance = engine::magnitude(to_horse);
    if (temp_distance <= 50) {
        return;
    }
    temp_angle = Functions::Angle180Abs(engine::to_euler(engine::look_rotation(to_horse)) - et.euler_angles());
    // A riderless horse 80 units off and 90 degrees to the side goes; one 80 units straight ahead
    // stays, as does any within 50 units whatever the angle.
    if (temp_angle.x > 30 || temp_angle.y > 60) {
        DestroyObject();  // riderless horses vanish only out of sight
    }
}

// ---- remote calls ----------------------------------------------------------------------

void sc_horse::SetOwner() {
    engine::NetView* v = net_view.get();
    if (!v || !Online() || v->is_mine()) {
        return;
    }
    // This is only a request: ownership changes when the owner accepts it in SetOwnerNet, so the
    // horse is not yet driven from here on return.
    v->rpc("SetOwnerNet", engine::NetTarget::Owner, {engine().service<engine::NetClient>().local_actor()});
}

void sc_horse::SetViewID(engine::NetView* _view) {
    engine::NetView* v = net_view.get();
    if (!v || !_view) {
        return;
    }
    // Set locally at once and then passed to the owner, which checks the id before taking it. A
    // null view leaves the old id in place.
    man_id = _view->id();
    if (Online()) {
        v->rpc("SetViewIDNet", engine::NetTarget::Owner, {man_id});
    }
}

// Plays the voice only; the health is counted in Damage and DamageNet.
void sc_horse::DamageALLNet() {
    if (const sc_game* g = script_game.get()) {
        Play(audio_source_voice.get(), AnimalSet(g->sound_animal_damage));
    }
}

void sc_horse::DamageNet(int _damage) {
    // A negative amount would heal the horse, so it is refused.
    if (_damage < 0) {
        engine::log("sc_horse.DamageNet: damage " + std::to_string(_damage) + " dropped");
        return;
    }
    if (!death) {
        health -= _damage;
    }
}

void sc_horse::SetOwnerNet(int _player) {
    engine::NetView* v = net_view.get();
    const engine::NetClient& net = engine().service<engine::NetClient>();
    // The server's stamp names the asker; the argument only stands in for a direct call.
    const int asker = net.sender() != 0 ? net.sender() : _player;
    // A horse with a rider is not handed over, and neither is one this device does not own or one
    // asked for by a player the client does not know.
    if (!v || script_man || !v->is_mine() || !net.player(asker)) {
        return;
    }
    v->transfer_ownership(asker);
}

void sc_horse::SetViewIDNet(int _id) {
    engine::NetView* v = net_view.get();
    if (!v || !v->is_mine()) {
        return;
    }
    // An id of 0 means no rider and needs no lookup; a positive id must belong to a view whose
    // object has a sc_man, otherwise man_id keeps its old value.
    const engine::NetView* rider = _id > 0 ? engine().service<engine::NetClient>().find_view(_id) : nullptr;
    if (_id < 0 || (_id > 0 && (!rider || !rider->get_component<sc_man>()))) {
        engine::log("sc_horse.SetViewIDNet: " + std::to_string(_id) + " is no soldier's view id; dropped");
        return;
    }
    man_id = _id;
}
