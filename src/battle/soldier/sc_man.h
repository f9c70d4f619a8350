// The battle soldier: the player's, a computer soldier's, a townsperson's, or the
// copy of a soldier another client owns. Its record, its life up to the first
// frame and its frame update live here; equipment, combat, mounts, voices and the
// remote calls come with the soldier's other parts.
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
class Collider;
class LegacyAnimation;
class NetClient;
class NetView;
class PhysicsWorld;
class RenderSystem;
class Renderer;
class Rigidbody;
struct Collision;
class TextMesh;
}  // namespace engine

class ClassGameSettings;
class sc_animation_man;
class sc_arena;
class sc_bomb;
class sc_bot;
class sc_bot_town;
class sc_fight;
class sc_flag;
class sc_game;
class sc_horse;
class sc_info;
class sc_player_info;
class sc_scuad_soldier;
class sc_siege;
class sc_take_object;
class sc_town;
class sc_unit;
class sc_weapon_controller;

class sc_man : public engine::Component {
    // Set whenever the animator may run: the after-frame pass reads this alone of a
    // soldier without one, and first in the record it comes with the pass's own fetch.
    bool pose_late_ = false;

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
        eat_table_left = 7,
        eat_table_right = 8,
        idle_table_left = 9,
        idle_table_right = 10,
        drink_table_left = 11,
        drink_table_right = 12,
        bad_idle = 13,
    };
    enum class EnumDoingLocal : int { none = 0, cheer = 1, knight = 2, command = 3, take_object = 4 };
    enum class EnumUse : int { none = 0, horse = 1, siege = 2 };
    enum class EnumAction : int { none = 0, attack = 1, attack_enemy = 2, laugh = 3, cheer = 4, siege_force = 5,
                                  command_attack = 6 };
    enum class EnumDamageType : int { none = 0, fire = 1, oil = 2, explosion = 3 };
    enum class EnumWeaponHit : int { none = 0, man = 1, horse = 2, siege = 3, shield = 4, weapon = 5, other = 6 };
    /// What the last ground ray met.
    struct GroundHit {
        bool hit = false;
        engine::Vec3 point{0, 0, 0};
        engine::Vec3 normal{0, 1, 0};
    };

    // ---- the record, in declared order ----
    ClassGlobalUnit unit;
    ClassFU fight_unit;  // the campaign battle's entry: indices into "FightInfo"'s armies
    int rb_constraints = 0;  // rigid-body constraints outside the ground-ray mode
    EnumSpeed speed_condition = EnumSpeed::run;
    EnumDoing doing = EnumDoing::none;
    EnumDoingLocal doing_local = EnumDoingLocal::none;
    EnumUse use = EnumUse::none;
    EnumAnimLegasy animations = EnumAnimLegasy::none;
    EnumAnimLegasy animations_mix = EnumAnimLegasy::none;
    ClassWeapon current_weapon;
    std::vector<ClassWeapon> weapon;  // bare hands first
    std::string player_name;
    bool optimize_grounded = false;  // ground-ray mode at creation
    bool is_mine = true;
    bool player = false;     // the local human player's soldier
    bool is_player = false;  // a human player's soldier, local or remote
    bool death = false;
    bool full_costume = false;
    bool full_costume_weapon = false;
    bool have_shield = false;
    bool knight_spear = false;
    bool hit_gate = false;
    bool fight = false;
    bool shielding = false;
    bool current_shield_inarm = false;
    bool update_foot_steps = false;
    bool lod_controller = true;
    int team = 0;
    int old_team = 0;
    static constexpr int kNoSideYet = -2;  // old_team of a copy before its first record
    int team_enemy = 0;  // |team - 1|: the one enemy side of the two-sided rules
    int health = 100;
    int health_max = 100;
    float stamina = 100;
    int stamina_max = 100;
    int shield_health = 200;
    int shield_health_max = 200;
    int clan = 0;
    int type = 0;
    int power = 0;
    int agility = 0;
    int defence_num = 30;
    int weapon_index = 0;
    int material = 0;  // body material: the row of the impact-sound tables
    int siege_index = -1;
    int siege_place = 0;
    int kick_index = 0;
    int attack_direction = 0;
    int lod = 0;
    int lod_visible = 0;
    int fe_distance_type = 0;
    int weapon_skill = 0;
    int weapon_base_skill = 0;
    int step_material = 0;
    int current_body = 0;
    int current_helmet = 0;
    int current_boot = 0;
    int current_head = 0;
    int current_hair = 0;
    int current_beard = 0;
    int current_shield = 0;
    int current_weapon_index = 0;
    int current_take_object = 0;
    int old_body = 0;
    int old_helmet = 0;
    int old_boot = 0;
    int old_head = 0;
    int old_hair = 0;
    int old_beard = 0;
    int old_shield = 0;
    int old_weapon_index = 0;
    int old_take_object = 0;
    int restore_stamina = 0;
    int breath_stamina = 0;
    int stamina_min = 0;
    float speed = 3.5f;
    float speed_max = 3.5f;
    float speed_current = 0;
    float rotation_speed = 5;
    float potencial_speed = 3.5f;
    float armor = 0;
    float rotation_ver = 0;
    float rotation_hor = 0;
    float force = 1;
    float contact_height = 0;
    float ik_weight = 0;
    float kl_weight = 0;
    engine::Vec3 velocity{0, 0, 0};
    engine::Vec3 current_velocity{0, 0, 0};
    engine::Vec3 target_position{0, 0, 0};
    engine::Vec2 direction_defend{0, 0};
    engine::Vec3 target_point{0, 0, 0};
    engine::Vec3 direction{0, 0, 0};
    engine::Vec3 direction_temp{0, 0, 0};
    engine::Vec3 direction_temp_simple{0, 0, 0};
    engine::Vec3 direction_transform{0, 0, 0};
    engine::Vec3 direction_anim_current{0, 0, 0};
    engine::Vec3 direction_anim{0, 0, 0};
    engine::Vec3 direction_velocity{0, 0, 0};
    bool kick = false;
    bool kick_hit = false;
    bool kick_touched = false;  // the last swing met something: a body, a shield, a weapon, scenery
    bool hit = false;
    bool set_position = false;
    bool kick_false = false;
    bool check_lod = false;
    bool shoot = false;
    bool end_anim_legasy = false;
    bool old_shielding = false;
    bool mount_horse_right = false;
    bool lod_kicked = false;
    bool lerp_pos = false;
    bool start_timers = false;
    bool animator_enabled = false;
    bool anim_component_enabled = false;
    bool weapon_controller_enabled = false;
    bool weapon_selecting = false;
    bool collider_friction = false;
    bool grounded = false;
    bool set_params = false;
    int update_timer_01 = 0;  // period 6 frames
    int update_timer_05 = 0;  // period 30 frames
    int update_timer_5 = 0;   // period 300 frames
    float fire_man_timer = 0;
    float fire_man_damage_timer = 0;
    float fire_man_damage = 200;
    float timer_force = 0;
    float kick_timer = 0;
    float knight_timer = 0;
    float hit_gate_timer = 0;
    float fight_timer = 0;
    float lod_kick_timer = 0;
    float grounded_ray_timer = 0;  // frames since the last ground ray
    float grounded_ray_timer_max = 0;
    float stamina_timer = 0;
    float breath_timer = 0;
    float step_timer = 0;
    float timer_5 = 0;
    float rotation_hor_clamp = 0;
    float rotate_angle_diff = 0;
    float rotate_angle = 0;
    float ray_position = 0;
    float ray_position_lerp = 0;
    float rotate_diff = 1;  // turn dead band, degrees: 1 turning, 0.1 fine turn, 1.5 at rest
    float temp_magnitude = 0;
    float temp_height = 0;
    float speed_factor = 1;
    engine::Handle<engine::GameObject> aim_point_parent;
    engine::Handle<engine::GameObject> aim_point;
    engine::Handle<engine::AudioSource> audio_source;        // effects
    engine::Handle<engine::AudioSource> audio_source_voice;  // voice
    engine::Handle<engine::AudioSource> audio_source_step;   // footsteps
    engine::Handle<engine::CapsuleCollider> capsule_collider;
    engine::Handle<engine::Collider> shield_collider;
    engine::Handle<engine::GameObject> shield_point;
    engine::Handle<engine::GameObject> shield_hide;
    engine::Handle<engine::GameObject> transform_child;  // the body model
    engine::Handle<engine::GameObject> enemy;
    engine::Handle<engine::GameObject> position_point;  // a held start point
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_game> script_game;
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::LegacyAnimation> anim_component;
    engine::Handle<sc_animation_man> animation_man;
    engine::Handle<sc_fight> script_fight;
    engine::Handle<sc_arena> script_arena;
    engine::Handle<sc_town> script_town;
    engine::Handle<sc_man> script_enemy;
    engine::Handle<sc_bot> script_bot;
    engine::Handle<sc_bot_town> script_bot_town;
    engine::Handle<sc_horse> script_horse;
    engine::Handle<sc_horse> script_horse_network;
    engine::Handle<sc_siege> script_siege;
    engine::Handle<sc_flag> script_flag;
    engine::Handle<sc_bomb> script_bomb;
    engine::Handle<sc_take_object> script_take_object;
    engine::Handle<sc_scuad_soldier> script_squad_gui;
    engine::Handle<sc_weapon_controller> weapon_controller;
    engine::Handle<sc_player_info> player_info;
    engine::Handle<engine::NetView> net_view;
    engine::Handle<engine::TextMesh> text_name;
    engine::Handle<engine::TextMesh> text_name_fon;  // the label's shadow
    std::vector<engine::Handle<engine::GameObject>> weapon_point;
    ClassTacticPoints target_points;  // the tactic point taken and its list
    std::vector<engine::Handle<engine::GameObject>> bone;  // the skeleton's bones; where arrows stick
    engine::Handle<engine::GameObject> body;
    engine::Handle<engine::GameObject> pelvus, spine_1, spine_2, leg_l, leg_r, foot_l, foot_r, fofearm_l,
        fofearm_r, hand_l, hand_r, item_l, item_r, point_0;
    engine::Handle<engine::GameObject> fire_man;
    engine::Handle<engine::GameObject> take_object_transform;
    engine::Handle<engine::GameObject> c_helmet, c_boot_l, c_boot_r, c_head, c_hair, gauntle_l, gauntle_r, shield;
    engine::Handle<engine::GameObject> head;
    engine::Handle<engine::Rigidbody> rigid_body;
    std::vector<engine::Handle<engine::Renderer>> lod_mesh;
    engine::Handle<engine::Renderer> lod_visible_0, lod_visible_1, lod_visible_2, lod_visible_3, lod_visible_4;
    GroundHit ray_cast;
    engine::Vec3 t_rotation{0, 0, 0};

    // ---- life up to the first frame ----
    void StartTimers();
    void SetUnit(const ClassGlobalUnit& _unit);
    void SetPosition();
    void SetTeam(int _team);
    void SetName();
    void SetName(const std::string& _name, int _team);
    void InsertTeam();
    void OptimizeGrounded(bool _enabled);
    void IsKinematic(bool _iskinematic);

    // ---- movement, stance, stamina ----
    void Run(engine::Vec3 _direction, engine::Vec3 _direction_simple, float _rotation, bool _rotate);
    void RotateTo(float _rotation, float _speed);
    /// The body's angles as `transform().euler_angles()` gives them, read again only after
    /// its rotation has changed: the bots ask every frame and mostly the soldier has not turned.
    engine::Vec3 OwnAngles();
    /// The yaw of `q` exactly as `to_euler(q).y` gives it (0 to 360), read off an
    /// upright rotation (a turn about the vertical alone) without the general conversion.
    static float Yaw(engine::Quat q);
    void RotateVer(float _rotation_ver, float _rotation_hor);
    void RotateHor(float _rotation_hor);
    void SpeedCondition(EnumSpeed _speed);
    void UpdateRunStamina();
    void SetRunStamina(float _target);
    void StaminaWeapon();
    void SetAnimatorParams();
    void SetAthletics();
    void SetAthleticsMiddle();
    void FootStep();
    void Timer5();
    void CheckUnderGround();
    void Fight();
    void FightFalse();

    // ---- combat ----
    void Kick(int kick);
    void Shield(bool shield, bool toggle);
    void NextWeapon(bool next);
    void WeaponSelect(int index, bool shield, bool ignore_kick);
    void Enemy(sc_man* enemy);
    void Hit(float power, engine::Vec3 position, int material, sc_man* killer, engine::Vec2 direction,
             bool calculate_direction);
    void ShieldDamage(int power, int material, sc_man* killer);
    void HitWeapon();
    void HitUnit(sc_unit* object);
    void HitMan(sc_man* man);
    void HitShield(sc_man* man);
    void HitHorse(sc_horse* horse, engine::GameObject* collider);
    void HitOther(engine::GameObject* object);
    void HitEnemy();
    /// The power of a blow closing at `factor`.
    float CalculateDamage(float factor);
    void HitVisual(int kind, engine::Vec2 dir);
    void HitVisualNet(int kind, engine::Vec2 dir);
    void HitWeaponVisual(EnumWeaponHit kind, int material1, int material2);
    void HitWeaponVisualNet(int kind, int material1, int material2);
    void KnightKickFalse();
    void DamageNet(float damage, int material, int type);
    void CreateFireMan();
    void CreateSmolaMan();
    void ShieldDamageNet(float damage, int material);
    void DeathProcess();
    void ColliderFalse();
    void InvokeActivateCollider();
    void DestroyObject();
    void DestroyObjectNet();
    // ---- voices and sounds ----
    void PlaySoundEffect(const std::string& clip, float volume);
    void PlaySoundEffect(const ClassAudio& sound);
    void PlaySoundEffectVoice(const std::string& clip, float volume, bool isplaying);
    void PlaySoundEffectLanguage(const std::vector<ClassAudioClip>& sets, bool loop);
    void ActionNet(int action);
    void VoiceLaugh();
    void VoiceSiegeForce();
    void Cheer();
    void CheeringPlayer();
    void Cheering();
    void CommandAttack();
    void DoingLocal(EnumDoingLocal doing);
    void AttackSound();
    void HitSound();
    void SetFootMaterial(const engine::Collision& collision);
    void on_collision_enter(const engine::Collision& collision) override;
    void on_collision_stay(const engine::Collision& collision) override;
    /// Damage from a hit at `position`; returns the damage dealt.
    float Damage(float power, engine::Vec3 position, int material, sc_man* killer, EnumDamageType type);
    void Death();
    void DestroyShield();
    engine::GameObject* FindNearBone(engine::Vec3 position);
    void DefenceEnemyTrue(engine::Vec2 direction);
    void Knight();
    void KnightFalse();
    void Action(EnumAction action);
    void VoiceAttack();
    void VoiceAttackEnemey();
    void BreathSound();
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
    void DismountEnd();
    void SetHorse(sc_horse* horse, bool mine);
    void HorseDamage(int horse_health);
    void HorseDeath();
    void HorseFalse();
    void UseSiege(sc_siege* siege);
    void UnuseSiege();
    void MountHorseDeath();
    /// The soldier's own horse of catalogue item `_index`, when the battle allows one.
    void CreateHorse(int _index);
    /// A body activity (the townspeople's table activities), with the animator's condition.
    void Doing(EnumDoing _doing, int _condition);
    /// The power of a shot of the current bow: skill + worn value x 2.8 + agility.
    int ShotPower() const;
    // ---- looks, levels, network, AI, campaign battle ----
    void CreateMan();
    void CreateBody(int index);
    void CreateCurrentBody();
    void CreateBoots(int index);
    void CreateHelmet(int index);
    void CreateHead(int _head, int _hair, int _beard, int _face, int _color_hair, int _color_beard);
    void CreateShield(int index);
    void ShieldDelete();
    /// `_object` (a live model) or model `_object_index` of `_object_class` made under
    /// `_bone`; a missing helmet, body or boots model falls back to its kind's stand-in.
    engine::GameObject* CreateArmor(engine::GameObject* _object, ClassObject* _object_class, int _object_index,
                                    engine::GameObject* _bone);
    void CalculateArmor();
    /// A worn value after wear: a hero's item in `_item` slot scales it, others truncate.
    int GetItemConditionInfo(int _item, float _info) const;
    void FindBones();
    void ActivateGauntles(bool _activate);
    void AddWeapon(int index);
    void CreateWeapon(ClassWeapon& _weapon);
    void CreateWeaponController();
    void WeaponSelectCurrent();
    void WeaponSelectCharacter();
    void WeaponSelectRandom(bool _without_hands);
    void WeaponSelectIndex(int index);
    void WeaponSelectAnim();
    void SelectWeaponNetwork(int index, bool shield_inarm);
    void ShieldNetwork(bool _shielding);
    void TakeObject(int index);
    /// Lets go of the carried object (its model goes); nothing when he carries none.
    void DropObject();
    /// The bomb's and the flag's requests: carried out on the soldier's owner.
    void TakeObjectBomb(bool _enabled);
    void TakeObjectFlag(bool _enabled, int _flag);
    void TakeObjectOwner(int _object);
    void TakeObjectBombNet(bool _enabled);
    void TakeObjectFlagNet(bool _enabled, int _flag);
    void TakeObjectOwnerNet(int _object);
    void UpdateAnimatorActiavate();
    void CheckLod();
    void AnimationManUpdate();
    void RequestParams();
    void RequestParamsNet(int _target);
    void SendParamsNet(std::string _name, bool _is_player, int _clan, int _type, int _pi_id);
    void SetPlayerInfo(sc_player_info* _player_info);
    void SetPlayerInfoNet(int _viewID);
    void AddScriptBot();
    void ActivateAnimation(bool active);
    // ---- animation levels ----
    void AddLODController();
    /// Lists what `made` draws (a worn or carried model) on every level of the body's
    /// level-of-detail group but the last; `join` false takes it off them again.
    void JoinBodyLevels(engine::GameObject* made, bool join = true);
    void ActivateAnimator(bool _activate);
    void AnimatorCullMode();
    /// The swing's timing at animation level 2, where no animation runs.
    void LodKickClock(float dt);
    // ---- battle tactics: a point of the campaign battle's lists, taken at spawn ----
    void TacticDefence(int _random, int _random_all);
    void TacticAttack(int _random);
    void Defence(int _random, int _random_all);
    void Attack(int _random);
    /// An opponent that found this soldier: its computer control answers when free.
    void SetEnemy(sc_man* _enemy);

    /// Asks for the memory the next update reads (stage 0 its own fields, 1 what they reach).
    void AskMemory(int stage) const;

    void on_create() override;
    void on_start() override;
    void on_update() override;
    void on_late_update() override;

    template <class V>
    void fields(V& v) {
        v("optimize_grounded", optimize_grounded)("material", material)("rb_constraints", rb_constraints);
        v("player_name", player_name)("capsule_collider", capsule_collider)("audio_source", audio_source);
        v("audio_source_voice", audio_source_voice)("audio_source_step", audio_source_step);
        v("text_name", text_name)("text_name_fon", text_name_fon)("script_squad_gui", script_squad_gui);
        v("transform_child", transform_child)("aim_point_parent", aim_point_parent)("aim_point", aim_point);
        v("spine_2", spine_2)("bone", bone)("weapon_point", weapon_point)("unit", unit);
    }
    static void methods(engine::Methods<sc_man>& m);

private:
    // The set-up of the first frame ran: the soldier is in the battle's lists.
    bool listed_ = false;
    bool lod_table_warned_ = false;  // the display preset's level tables were reported
    // Every level's renderer is on the soldier or below it: a soldier nothing of which was
    // drawn then shows none of them, told by his own object alone.
    bool lod_mesh_own_ = false;
    const engine::RenderSystem* render_ = nullptr;
    engine::Quat angles_of_{};           // the rotation `angles_` were read from
    engine::Vec3 angles_{0, 0, 0};
    bool angles_known_ = false;
    float turn_yaw_ = 0;              // the heading `turn_to_` was made for
    engine::Quat turn_to_{};
    bool turn_known_ = false;
    // The engine's services asked for every frame, found once: they outlive every object.
    mutable const engine::NetClient* net_client_ = nullptr;
    engine::PhysicsWorld* physics_ = nullptr;
    float Dt() const;
    bool Paused() const;
    bool MasterClient() const;
    const ClassGameSettings& Settings() const;
    float GaitFactor(EnumSpeed gait) const;
    int SkillFactor(int skill);
    const engine::Color* TeamColour(int _team) const;
    void UpdateOwner(float dt, bool every_6);
    void UpdateRiding(float dt, bool every_6);
    void UpdateSiege(float dt);
    void UpdateOnFoot(float dt, bool every_6);
    void UpdateCopy(float dt);
    void UpdateOnline(bool every_300);
    void TurnLabel();
    void FeedWalk(float dt);
    void SetLayerWeights();
    void TakePoint(std::vector<ClassTransformList>& kind);
    // Equipment helpers.
    bool ShowsCarried() const;
    bool ShowsQuivers() const;
    engine::GameObject* Bone(EnumBone which) const;
    engine::GameObject* MakeItem(ClassObject& item, int model, engine::GameObject* bone, engine::Vec3 angles);
    void TintArmour();
};
