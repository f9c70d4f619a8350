// The siege engine core shared by catapults, rams, siege towers, ballistas and
// castle towers: crew places, driving and turret, the load-and-fire cycle, the bot
// crew's searches, shots, damage and destruction. Drivers write `throttle`, `steer`
// and `target_point` and call `Fire`; the engine decides nothing about targets.
#pragma once

#include <string>
#include <vector>

#include "battle/siege/sc_unit.h"
#include "battle/soldier/projectile_kind.h"
#include "data/records_battle.h"
#include "data/records_units.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/render.h"
#include "engine/scene.h"

namespace engine {
class AudioSource;
class LegacyAnimation;
class LegacyClipState;
class Rigidbody;
}  // namespace engine

class sc_game;
class sc_man;
class sc_scuad_soldier;

class sc_siege : public sc_unit {
public:
    enum class EnumSiegeType : int { catapult = 0, ram = 1, siege_tower = 2, balista = 3, tower = 4 };
    enum class EnumAnim : int { none = 0, idle = 1, move = 2, load = 3, fire = 4, death = 5 };
    enum class EnumCondition : int { idle = 0, move = 1, load = 2, fire = 3, death = 4 };
    enum class EnumTarget : int { none = 0, man = 1, siege = 2, gate = 3 };
    enum class EnumAnimCondition : int { none = 0, start = 1, play = 2, stop = 3 };

    /// One crew place: where the crewman stands and the animation it plays there.
    class ClassPlace {
    public:
        engine::Handle<engine::GameObject> point;
        engine::Handle<sc_man> man;
        engine::Handle<sc_man> busy_man;  // reserved by a soldier on his way
        int anim = 0;                     // the animator's "doing" value
        int man_id = 0;                   // the crewman's view id

        template <class V>
        void fields(V& v) {
            v("point", point)("anim", anim);
        }
    };

    engine::Handle<sc_game> script_game;
    engine::Handle<sc_man> controll_man;  // the driver: the man of the lowest-index occupied place
    engine::Handle<sc_man> enemy_man;
    engine::Handle<sc_unit> enemy_siege;
    engine::Handle<sc_scuad_soldier> script_squad_gui;
    engine::Handle<engine::GameObject> enemy;   // what arrows are aimed at
    engine::Handle<engine::GameObject> target;  // where a bot crew drives to
    engine::MaterialRef death_material;         // given to the debris (castle towers: the castle's)
    engine::Handle<engine::Rigidbody> rigid_body;
    engine::Handle<engine::LegacyAnimation> anim_component;
    engine::Handle<engine::AudioSource> audio_source;
    engine::Handle<engine::GameObject> health_mesh;
    engine::Handle<engine::GameObject> health_parent;
    std::string death_object;  // debris template
    engine::Handle<engine::GameObject> visual_projectile;
    engine::Handle<engine::GameObject> shot_point_parent;
    engine::Handle<engine::GameObject> see_point;
    engine::Handle<engine::GameObject> platform;
    engine::Handle<engine::GameObject> turret_horizontal;
    engine::Handle<engine::GameObject> turret_vertical;
    engine::Handle<engine::GameObject> shot_point;
    engine::Handle<engine::GameObject> camera_point;
    engine::Handle<engine::GameObject> target_point;
    engine::Handle<engine::GameObject> find_point;
    std::vector<ClassPlace> place;
    ClassAudio sound_move;
    ClassAudioClip sound_fire;
    ClassAudioClip sound_load;
    ClassAudioClip sound_death;
    std::vector<EnumTarget> target_type;
    EnumSiegeType type = EnumSiegeType::catapult;
    EnumAnim current_anim = EnumAnim::none;
    EnumAnim network_anim = EnumAnim::none;
    EnumCondition condition = EnumCondition::idle;
    EnumProjectile projectile = EnumProjectile::arrow;
    EnumTarget main_target_type = EnumTarget::none;
    EnumTarget current_target_type = EnumTarget::none;
    EnumAnimCondition anim_condition = EnumAnimCondition::none;
    ClassInventoryItem item;  // the campaign item it was made from; its wear scales the damage
    bool TEMP_ISMINE = true;
    bool controlled = false;
    bool takeover = true;  // takes its driver's side; side -1 without one
    bool find_man_raycast = true;
    bool can_steer = true;
    bool activate = true;
    bool full_busy = false;  // every place has a reservation
    bool full = false;
    bool other_doing = false;
    int team_spawn = -1;
    int spawn_defence_index = -1;
    int range = 100;
    int range_min = 20;
    int accuracy = 5;
    int damage = 500;
    int force = 60000;
    int kill_icon = 0;
    int camera_index = 5;
    int projectile_count = 999999;
    float mobility = 10;
    float stop_distance = 5;
    float find_radius = 2;
    float find_mans_radius = 20;
    float reload_timer_max = 5;
    float findman_timer_max = 5;
    float turret_horizontal_angle = 0;
    float turret_vertical_angle = 0;
    float anim_move_speed = 1;
    float anim_fire_speed = 1;
    float anim_load_speed = 1;
    float anim_event_projectile = 0.5f;
    engine::Vec2 angle_max{-90, 90};
    int controll_place = 0;
    float throttle = 0;
    float steer = 0;
    float magnitude = 0;
    float current_speed = 0;
    float anim_speed = 1;
    float find_enemy_timer = 0;
    float find_target_timer = 0;
    float mans_throttle = 0;
    float projectile_mass = 0;
    engine::Vec3 turret_angle{0, 0, 0};
    engine::Vec3 turret_target_angle{0, 0, 0};
    bool steering = false;
    bool load_sound = false;
    bool have_projectile = true;
    int team_spawn_old = -1;
    int spawn_defence_index_old = -1;
    float current_throttle = 0;
    float reload_timer = 0;
    float findman_timer = 0;
    float timer_5 = 0;
    float enemy_distance = 0;
    float fire_angle = 0;

    // ---- the cycle ----
    void Fire();
    void PlayAnim(EnumAnim _anim, float _speed);
    void PlaySound(const std::string& _sound, float _volume, bool _loop);
    void StopSound();
    void Stop();
    void Load();
    void LoadSound();
    void Loaded();
    void Shot();

    // ---- the crew and its searches ----
    void UpdatePlaces();
    void FindNearMans();
    void FindTarget();
    void FindEnemy();
    void CheckEnemy();
    bool CheckMainTarget();
    float FindManEnemy();
    float FindSiegeEnemy();
    float FindGateEnemy();
    void SetShotAngle(engine::Vec3 _position);
    void NullEnemy();

    // ---- shots, damage and destruction ----
    void CreateProjectile();
    void CreateArrow();
    void GateDamage();
    void Damage(float _damage, engine::Vec3 _force, int _material, sc_man* _killer) override;
    /// On the engine's owner: a hit dealt on another device.
    void DamageNet(int _damage);
    void Death();
    void SetHealth(int _health);
    /// Joins the engine list of team `_team`.
    void SetTeamSpawn(int _team);
    /// Stands in castle defence slot `_index`.
    void SetSpawnDefenceIndex(int _index);

    // ---- the network copy ----
    void SetViewID(engine::NetView* view, int place_index);
    void SetOwner();
    /// On the engine's owner: the crewman of place `_place` has view `_id`.
    void SetViewIDNet(int _id, int _place);
    /// On the engine's owner: hands the view to the asking player when his soldier drives.
    void SetOwnerNet(int _player);
    // What the copies replay of the owner's cycle.
    void FireNet();
    void LoadNet();
    void LoadSoundNet();
    void LoadedNet();
    /// Hides the loaded stone and flies a harmless one; other kinds show nothing.
    void CreateProjectileNet(int _projectile, engine::Vec3 _pos, engine::Vec3 _rot, engine::Vec3 _push,
                             engine::Vec3 _spin);
    /// On a copy: empties the places whose crewman left and seats, at most one a
    /// frame, the soldier whose view id a place waits for.
    void FindManID();

    void on_start() override;
    void on_update() override;
    void on_late_update() override;
    void on_destroy() override;

    /// Whether this device runs the engine's behaviour: offline, or its view is ours.
    bool OwnerSide() const;

    static void methods(engine::Methods<sc_siege>& m) {
        sc_unit::methods(m);
        m.remote("SetViewIDNet", &sc_siege::SetViewIDNet).remote("DamageNet", &sc_siege::DamageNet);
        m.add("DestroyObject", &sc_unit::DestroyObject);
        m.remote("SetOwnerNet", &sc_siege::SetOwnerNet).remote("FireNet", &sc_siege::FireNet);
        m.remote("LoadNet", &sc_siege::LoadNet).remote("LoadSoundNet", &sc_siege::LoadSoundNet);
        m.remote("LoadedNet", &sc_siege::LoadedNet).remote("CreateProjectileNet", &sc_siege::CreateProjectileNet);
    }

    template <class V>
    void fields(V& v) {
        sc_unit::fields(v);
        v("script_game", script_game)("script_squad_gui", script_squad_gui)("rigid_body", rigid_body);
        v("anim_component", anim_component)("audio_source", audio_source)("health_mesh", health_mesh);
        v("health_parent", health_parent)("death_object", death_object)("visual_projectile", visual_projectile);
        v("shot_point_parent", shot_point_parent)("see_point", see_point)("platform", platform);
        v("turret_horizontal", turret_horizontal)("turret_vertical", turret_vertical)("shot_point", shot_point);
        v("camera_point", camera_point)("target_point", target_point)("find_point", find_point)("place", place);
        v("sound_move", sound_move)("sound_fire", sound_fire)("sound_load", sound_load)("sound_death", sound_death);
        v("target_type", target_type)("type", type)("projectile", projectile)("main_target_type", main_target_type);
        v("controlled", controlled)("takeover", takeover)("find_man_raycast", find_man_raycast);
        v("can_steer", can_steer)("activate", activate)("team_spawn", team_spawn);
        v("spawn_defence_index", spawn_defence_index)("range", range)("range_min", range_min)("accuracy", accuracy);
        v("damage", damage)("force", force)("kill_icon", kill_icon)("camera_index", camera_index);
        v("projectile_count", projectile_count)("mobility", mobility)("stop_distance", stop_distance);
        v("find_radius", find_radius)("find_mans_radius", find_mans_radius)("reload_timer_max", reload_timer_max);
        v("findman_timer_max", findman_timer_max)("turret_horizontal_angle", turret_horizontal_angle);
        v("turret_vertical_angle", turret_vertical_angle)("anim_move_speed", anim_move_speed);
        v("anim_fire_speed", anim_fire_speed)("anim_load_speed", anim_load_speed);
        v("anim_event_projectile", anim_event_projectile)("angle_max", angle_max)("controll_place", controll_place);
        v("mans_throttle", mans_throttle);
    }

    /// The mass of the stone template of `kind`; 0 when it has none or no body.
    static float StoneMass(sc_game& game, EnumProjectile kind);
    /// The animator state an engine clip plays ("idle", "move", "load", "fire", "death"; "none").
    static const char* ClipName(EnumAnim a);

private:
    bool registered_ = false;
    void UpdateOwner(float dt);
    void UpdateCopy();
    void Drive(float dt);
    /// The clip of `_anim` in the clip set, or null.
    engine::LegacyClipState* Clip(EnumAnim _anim) const;
    bool HasClip(EnumAnim _anim) const;
    /// Range, pitch and sight tests of a candidate at distance `d`.
    bool InRange(float d) const;
    bool PitchClear(engine::Vec3 aim) const;
    bool SeenAt(engine::Vec3 sight, const engine::GameObject& root, const engine::GameObject* also, float d) const;
    /// Keeps `enemy_siege` as the enemy of `kind` while it passes the tests; else clears the enemy.
    bool KeepUnit(EnumTarget kind);
    /// Plays one of `set`'s sounds at random, once.
    void PlayOne(const ClassAudioClip& set);
};
