// The battle soldier: the player's, a computer soldier's or a townsperson's. What
// the battle, the engines, the projectiles and the windows use of it; the
// soldier's own parts bring its behaviour.
#pragma once

#include <string>
#include <vector>

#include "battle/scene/sc_fight.h"
#include "data/records_battle.h"
#include "data/records_units.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"

namespace engine {
class Animator;
class AudioSource;
class CapsuleCollider;
class NetView;
class Rigidbody;
class TextMesh;
}  // namespace engine

class sc_animation_man;
class sc_bomb;
class sc_bot;
class sc_fight;
class sc_flag;
class sc_horse;
class sc_player_info;
class sc_scuad_soldier;
class sc_siege;
class sc_unit;
class sc_weapon_controller;

class sc_man : public engine::Component {
public:
    enum class EnumSpeed : int { run = 0, walk = 1 };
    enum class EnumDoing : int {
        none = 0,
        mounting_pos = 1,
        mounting = 2,
        dismounting = 3,
        mounting_lerp_pos = 4,
        dismounting_lerp_pos = 5,
        force_siege = 6,
        bad_idle = 13,  // 7..12: the table activities
    };
    enum class EnumAction : int { none = 0, attack = 1, attack_enemy = 2, laugh = 3, cheer = 4, siege_force = 5,
                                  command_attack = 6 };
    enum class EnumDamageType : int { none = 0, fire = 1, oil = 2, explosion = 3 };

    // ---- identity and side ----
    ClassGlobalUnit unit;
    ClassFU fight_unit;  // the campaign battle's entry: indices into "FightInfo"'s armies
    int team = 0;
    int team_enemy = 1;
    bool player = false;
    bool is_mine = true;
    engine::Handle<sc_player_info> player_info;
    engine::Handle<engine::NetView> net_view;

    // ---- template values ----
    bool optimize_grounded = false;  // ground-ray mode at creation
    int material = 0;                // body material: the row of the impact-sound tables
    int rb_constraints = 0;          // rigid-body constraints outside the ground-ray mode
    std::string player_name;
    engine::Handle<engine::Rigidbody> rigid_body;
    engine::Handle<engine::CapsuleCollider> capsule_collider;
    engine::Handle<engine::AudioSource> audio_source;        // effects
    engine::Handle<engine::AudioSource> audio_source_voice;  // voice
    engine::Handle<engine::AudioSource> audio_source_step;   // footsteps
    engine::Handle<engine::TextMesh> text_name;
    engine::Handle<engine::TextMesh> text_name_fon;  // the label's shadow

    // ---- links ----
    engine::Handle<sc_fight> script_fight;
    engine::Handle<sc_horse> script_horse;
    engine::Handle<sc_siege> script_siege;
    int siege_place = 0;
    engine::Handle<sc_flag> script_flag;
    engine::Handle<sc_bomb> script_bomb;
    engine::Handle<sc_bot> script_bot;
    engine::Handle<sc_scuad_soldier> script_squad_gui;
    engine::Handle<sc_weapon_controller> weapon_controller;
    engine::Handle<sc_animation_man> animation_man;
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::GameObject> transform_child;
    engine::Handle<engine::GameObject> aim_point_parent;
    engine::Handle<engine::GameObject> aim_point;
    engine::Handle<engine::GameObject> spine_2;
    std::vector<engine::Handle<engine::GameObject>> bone;  // where arrows stick
    engine::Handle<engine::GameObject> position_point;     // a held position

    // ---- weapons ----
    std::vector<ClassWeapon> weapon;
    ClassWeapon current_weapon;
    int weapon_index = 0;
    int current_weapon_index = 0;
    int weapon_skill = 0;
    bool have_shield = false;
    bool current_shield_inarm = false;

    // ---- combat state ----
    EnumDoing doing = EnumDoing::none;
    bool death = false;
    bool fight = false;
    bool shielding = false;
    bool knight_spear = false;
    int kick_index = 0;
    int attack_direction = 1;
    engine::Vec2 direction_defend{0, 0};
    engine::Vec3 target_position{0, 0, 0};
    float rotation_hor = 0;
    float ik_weight = 0;

    // ---- condition ----
    int health = 0;
    int health_max = 0;
    float stamina = 0;
    float stamina_max = 0;
    int shield_health = 0;
    int shield_health_max = 0;
    EnumSpeed speed_condition = EnumSpeed::run;
    float speed_max = 0;
    float potencial_speed = 0;
    engine::Vec3 velocity{0, 0, 0};
    engine::Vec3 current_velocity{0, 0, 0};

    // ---- looks and detail ----
    int current_body = 0;
    int current_helmet = 0;
    int current_boot = 0;
    int current_shield = 0;
    int current_take_object = 0;
    int current_hair = 0;
    int current_head = 0;
    int step_material = 0;
    int lod = 0;
    int lod_visible = 0;

    // ---- movement and stance ----
    void Run(engine::Vec3 direction, engine::Vec3 local_direction, engine::Quat rotation, bool rotate);
    void RotateTo(engine::Quat rotation, float speed);
    void RotateVer(float rotation_ver, float rotation_hor);
    void RotateHor(float rotation_hor);
    void SpeedCondition(EnumSpeed speed);
    void UpdateRunStamina();
    void SetRunStamina(float target);
    void Fight();
    void FightFalse();
    // ---- combat ----
    void Kick(int kick);
    void Shield(bool shield, bool toggle);
    void NextWeapon(bool next);
    void WeaponSelect(int index, bool shield, bool ignore_kick);
    void Enemy(sc_man* enemy);
    void Hit(float power, engine::Vec3 position, int material, sc_man* killer, engine::Vec3 direction,
             bool calculate_direction);
    void ShieldDamage(float power, int material, sc_man* killer);
    void HitWeapon();
    void HitUnit(sc_unit* object);
    /// Damage from a hit at `position`; returns the damage dealt.
    float Damage(float power, engine::Vec3 position, int material, sc_man* killer, EnumDamageType type);
    engine::GameObject* FindNearBone(engine::Vec3 position);
    void DefenceEnemyTrue(engine::Vec2 direction);
    void Action(EnumAction action);
    void VoiceAttack();
    void VoiceAttackEnemey();
    // ---- animation events ----
    void StartKick();
    void EndKick();
    void KickFalse();
    void DefenceEnemy();
    void Shoot();
    void ActivateArrow();
    void ActivateArrowFalse();
    void HitFalse();
    void SelectWeaponSound();
    void SelectWeaponFalse();
    void BowReleaseSound();
    void DoingLocalFalse();
    void Mount();
    void Dismount();
    // ---- horses and engines ----
    void Mounting(sc_horse* horse);
    void Dismounting();
    void SetHorse(sc_horse* horse, bool mine);
    void HorseDamage(int horse_health);
    void HorseDeath();
    void HorseFalse();
    void UseSiege(sc_siege* siege);
    void UnuseSiege();
    // ---- network, AI, animation, campaign battle ----
    void RequestParams();
    void AddScriptBot();
    void ActivateAnimation(bool active);
    void TacticDefence();
    void TacticAttack();
    void Defence();
    void Attack();
    void SetPosition();
    void CreateBody(int index);

    template <class V>
    void fields(V& v) {
        v("optimize_grounded", optimize_grounded)("material", material)("rb_constraints", rb_constraints);
        v("player_name", player_name)("capsule_collider", capsule_collider)("audio_source", audio_source);
        v("audio_source_voice", audio_source_voice)("audio_source_step", audio_source_step);
        v("text_name", text_name)("text_name_fon", text_name_fon)("script_squad_gui", script_squad_gui);
        v("transform_child", transform_child)("aim_point_parent", aim_point_parent)("aim_point", aim_point);
        v("spine_2", spine_2)("bone", bone);
    }
    static void methods(engine::Methods<sc_man>& m);
};
