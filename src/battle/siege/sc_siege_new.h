// The self-driving siege engine: a catapult or a ram in one component, with its own
// driving (a ram's waypoints to the gate, a bot-driven catapult's turn, lead and
// shot), crew places, the load-and-fire cycle on legacy clips, damage and death.
// No code of the battle set-up makes one; a scene that carries it runs it.
#pragma once

#include <string>
#include <vector>

#include "battle/siege/sc_unit.h"
#include "battle/soldier/projectile_kind.h"
#include "data/records_battle.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"

namespace engine {
class AudioSource;
class LegacyAnimation;
class LegacyClipState;
class Rigidbody;
}  // namespace engine

class sc_game;
class sc_gate;
class sc_man;

class sc_siege_new : public sc_unit {
public:
    enum class EnumSiegeType : int { catapult = 0, ram = 1 };
    enum class EnumAnim : int { none = 0, idle = 1, move = 2, load = 3, fire = 4, death = 5 };
    enum class EnumCondition : int { idle = 0, move = 1, load = 2, fire = 3, death = 4 };
    enum class EnumTarget : int { all = 0, man = 1, siege = 2, gate = 3 };

    /// One crew place: where the crewman stands and the pose he takes there.
    class ClassPlace {
    public:
        engine::Handle<engine::GameObject> point;
        engine::Handle<sc_man> man;
        engine::Handle<sc_man> busy_man;  // reserved by a soldier on his way
        int anim = 0;

        template <class V>
        void fields(V& v) {
            v("point", point)("anim", anim);
        }
    };

    engine::Handle<sc_game> script_game;
    engine::Handle<sc_man> controll_man;  // the man of the lowest-index occupied place
    engine::Handle<sc_man> enemy_man;
    engine::Handle<sc_gate> enemy_gate;
    engine::Handle<engine::LegacyAnimation> anim_component;
    engine::Handle<engine::Rigidbody> rigid_body;
    engine::Handle<engine::AudioSource> audio_source;
    std::string death_object;  // debris template
    engine::Handle<engine::GameObject> visual_projectile;
    engine::Handle<engine::GameObject> shot_point;
    engine::Handle<engine::GameObject> shot_point_parent;
    engine::Handle<engine::GameObject> see_point;  // may be empty
    engine::Handle<engine::GameObject> target;     // the point being driven to
    engine::Handle<engine::GameObject> health_mesh;
    engine::Handle<engine::GameObject> health_parent;
    engine::Handle<engine::GameObject> target_point;
    engine::Handle<engine::GameObject> find_point;
    std::vector<ClassPlace> place;
    std::vector<engine::Handle<engine::GameObject>> point;  // a ram's waypoints
    ClassAudio sound_move;
    ClassAudioClip sound_fire;
    ClassAudioClip sound_load;
    ClassAudioClip sound_death;
    EnumSiegeType type = EnumSiegeType::catapult;
    EnumAnim current_anim = EnumAnim::none;
    EnumAnim network_anim = EnumAnim::none;
    EnumCondition condition = EnumCondition::idle;
    EnumProjectile projectile = EnumProjectile::arrow;
    std::vector<EnumTarget> target_type;  // only `man` is served
    bool controlled = false;              // a catapult drives itself under a computer driver
    bool have_projectile = true;
    bool full_busy = false;
    bool full = false;
    bool activate = true;
    float find_radius = 2;
    int controll_place = 0;
    float throttle = 0;
    float steer = 0;
    float magnitude = 0;
    float current_speed = 0;
    float anim_speed = 1;
    int range = 100;
    int range_min = 20;
    int accuracy = 5;
    int damage = 500;
    int force = 60000;
    int kill_icon = 0;
    int current_point = 0;
    float mobility = 10;
    float find_mans_radius = 20;
    float stop_distance = 5;
    float reload_timer_max = 5;
    float findman_timer_max = 5;
    float anim_move_speed = 1;
    float anim_fire_speed = 1;
    float anim_load_speed = 1;
    float anim_event_projectile = 0.5f;
    engine::Vec2 angle_max{-90, 90};
    float current_throttle = 0;
    float find_enemy_timer = 0;
    float find_target_timer = 0;
    float reload_timer = 0;
    float findman_timer = 0;
    float timer_5 = 0;
    float mans_throttle = 1;
    float enemy_distance = 0;
    float target_distance = 0;
    float projectile_mass = 0;
    float fire_angle = 0;
    bool steering = false;
    engine::Vec3 enemy_angle{0, 0, 0};
    engine::Vec3 target_angle{0, 0, 0};

    void Damage(float _damage, engine::Vec3 _force, int _material, sc_man* _killer) override;

    // ---- the cycle ----
    void Fire();
    void Shot();
    void Load();
    void Loaded();
    void Stop();
    void PlayAnim(EnumAnim _anim, float _speed);
    void PlaySound(const std::string& _sound, float _volume, bool _loop);
    void StopSound();

    // ---- driving and targeting ----
    void NextPoint();
    void FindTarget();
    void FindEnemy();
    float FindManEnemy();
    void SetShotAngle(engine::Vec3 _position);
    void CreateProjectile();
    void GateDamage();
    void UpdatePlaces();
    /// The nearest free computer soldier of the engine's side in sight, or null; the
    /// engine hands him nothing (a scene or its crew logic seats him).
    sc_man* FindNearMans();
    void Death();
    /// Moves the aiming point farther (plus) or nearer (minus), within the range.
    void TargetPosPlus();
    void TargetPosMinus();
    /// Asks the view's owner to hand the view to this player.
    void SetViewID();

    // ---- remote calls ----
    void FireNet();
    void LoadNet();
    void LoadedNet();
    void CreateProjectileNet(int _projectile, engine::Vec3 _pos, engine::Vec3 _rot, engine::Vec3 _vel,
                             engine::Vec3 _tor);
    /// On the owner: a hit dealt on another device.
    void DamageNet(int _damage);
    /// On the owner: hands the view to the player who sent the call.
    void SetViewIDNet(int _player);

    /// Whether this device runs the engine: offline, or its view is ours.
    bool OwnerSide() const;

    void on_start() override;
    void on_update() override;
    void on_gui() override;

    static void methods(engine::Methods<sc_siege_new>& m) {
        sc_unit::methods(m);
        m.add("DestroyObject", &sc_unit::DestroyObject);
        m.remote("FireNet", &sc_siege_new::FireNet).remote("LoadNet", &sc_siege_new::LoadNet);
        m.remote("LoadedNet", &sc_siege_new::LoadedNet)
            .remote("CreateProjectileNet", &sc_siege_new::CreateProjectileNet);
        m.remote("DamageNet", &sc_siege_new::DamageNet).remote("SetViewIDNet", &sc_siege_new::SetViewIDNet);
    }

    template <class V>
    void fields(V& v) {
        sc_unit::fields(v);
        v("script_game", script_game)("enemy_gate", enemy_gate)("anim_component", anim_component);
        v("rigid_body", rigid_body)("audio_source", audio_source)("death_object", death_object);
        v("visual_projectile", visual_projectile)("shot_point", shot_point)("shot_point_parent",
                                                                            shot_point_parent);
        v("see_point", see_point)("health_mesh", health_mesh)("health_parent", health_parent);
        v("target_point", target_point)("find_point", find_point)("place", place)("point", point);
        v("sound_move", sound_move)("sound_fire", sound_fire)("sound_load", sound_load)("sound_death",
                                                                                        sound_death);
        v("type", type)("projectile", projectile)("target_type", target_type)("controlled", controlled);
        v("activate", activate)("find_radius", find_radius)("controll_place", controll_place)("range", range);
        v("range_min", range_min)("accuracy", accuracy)("damage", damage)("force", force)("kill_icon",
                                                                                          kill_icon);
        v("current_point", current_point)("mobility", mobility)("find_mans_radius", find_mans_radius);
        v("stop_distance", stop_distance)("reload_timer_max", reload_timer_max);
        v("findman_timer_max", findman_timer_max)("anim_move_speed", anim_move_speed);
        v("anim_fire_speed", anim_fire_speed)("anim_load_speed", anim_load_speed);
        v("anim_event_projectile", anim_event_projectile)("angle_max", angle_max);
    }

private:
    engine::LegacyClipState* Clip(EnumAnim _anim) const;
    /// Whether the clip of `_anim` has played past `fraction` of its length; a clip
    /// that ended within one long frame counts as past.
    bool ClipPast(EnumAnim _anim, float fraction) const;
    bool BotDriver() const;
    void UpdateOwner(float dt);
    void DriveRam();
    void DriveCatapult(float dt);
    void Drive(float dt);
    void UpdateCopy();
    void PlayOne(const ClassAudioClip& set);
    std::string MoveSound() const;
    bool Visible(const sc_man& m) const;
    bool clip_started_ = false;  // the current clip has shown a time above 0
    bool gate_seen_ = false;     // a ram's gate, while it stood
    bool gate_fallen_ = false;
    engine::Vec3 gate_last_{0, 0, 0};
};
