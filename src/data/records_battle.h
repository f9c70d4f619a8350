// Records the battle scene and the soldiers exchange: the sides and their look,
// weapon attack kinds and carried weapons, sounds, scene-point lists, path nodes
// and target areas.
#pragma once

#include <string>
#include <vector>

#include "data/enums.h"
#include "data/records_battle_kinds.h"
#include "data/records_catalogue.h"
#include "engine/assets.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

// Components the records refer to by handle. Only declared: the field lists reach
// them through their registration.
class sc_man;
class sc_player_info;
class sc_flag;
class sc_weapon_controller;

/// A sound with its volume.
class ClassAudio {
public:
    engine::Handle<engine::SoundAsset> audio;
    float volume = 0.5f;

    template <class V>
    void fields(V& v) {
        v("audio", audio)("volume", volume);
    }
};

/// A set of sounds with one volume: players pick one at random, announcements the
/// entry of the current language (entry 0 when the set is shorter).
class ClassAudioClip {
public:
    float volume = 0.5f;
    std::vector<engine::Handle<engine::SoundAsset>> sound;

    template <class V>
    void fields(V& v) {
        v("volume", volume)("sound", sound);
    }
};

/// One side of a battle, made by the battle controller when a battle starts.
class ClassTeam {
public:
    std::string team_name;
    int clan = 0;
    int score = 0;
    int controll_points = 0;
    int leave_count = 0;
    int spawn_area_index = 0;
    std::vector<engine::Handle<sc_man>> man;
    std::vector<engine::Handle<sc_player_info>> player_info;
    engine::Handle<sc_flag> script_flag;

    template <class V>
    void fields(V& v) {
        v("team_name", team_name)("clan", clan)("score", score)("controll_points", controll_points);
        v("leave_count", leave_count)("spawn_area_index", spawn_area_index)("man", man)("player_info",
                                                                                        player_info);
        v("script_flag", script_flag);
    }
};

/// The look of a side in every game mode but the campaign battle.
class ClassModTeamInfo {
public:
    int name = 0;  // text index
    engine::Color color = engine::Color::clear();
    engine::Handle<engine::MaterialAsset> mat_team_point;
    engine::Handle<engine::MaterialAsset> mat_select_point;

    template <class V>
    void fields(V& v) {
        v("name", name)("color", color)("mat_team_point", mat_team_point)("mat_select_point",
                                                                          mat_select_point);
    }
};

/// The look and sounds of a side.
class ClassTeamInfo {
public:
    engine::Color color = engine::Color::clear();
    engine::Handle<engine::MaterialAsset> mat_team_point;
    engine::Handle<engine::MaterialAsset> mat_select_point;
    ClassModTeamInfo all_mod;
    ClassAudioClip flag_taken;
    ClassAudioClip flag_droped;
    ClassAudioClip flag_returned;
    ClassAudioClip flag_scored;  // the only flag announcement played

    template <class V>
    void fields(V& v) {
        v("color", color)("mat_team_point", mat_team_point)("mat_select_point", mat_select_point);
        v("all_mod", all_mod)("flag_taken", flag_taken)("flag_droped", flag_droped);
        v("flag_returned", flag_returned)("flag_scored", flag_scored);
    }
};

/// The battle's look tables, by body kind: heads, hair and face pictures of ordinary
/// soldiers and of characters, the hair colours, and the gauntlet models (left,
/// right). The battle scene hands them to "Info".
class ClassSoldierLooks {
public:
    std::vector<ResourcesTransforms> res_head, res_head_player, res_hair, res_hair_player;
    std::vector<ResourcesTextures> res_tex_face;
    std::vector<engine::Color> color_hair, color_player_hair;
    std::vector<std::string> hand;

    template <class V>
    void fields(V& v) {
        v("res_head", res_head)("res_head_player", res_head_player)("res_hair", res_hair);
        v("res_hair_player", res_hair_player)("res_tex_face", res_tex_face)("color_hair", color_hair);
        v("color_player_hair", color_player_hair)("hand", hand);
    }
};

/// One kind of weapon attack.
class ClassKickType {
public:
    std::string name;
    EnumWeaponType type = EnumWeaponType::sword;
    EnumBone bone = EnumBone::pelvis;
    EnumBone bone_object = EnumBone::pelvis;
    EnumBone bone_quiver = EnumBone::pelvis;
    EnumWeaponPointType weapon_point = EnumWeaponPointType::none;
    EnumBaseSkill base_skill = EnumBaseSkill::Сила;
    EnumSkill skill = EnumSkill::Здоровье;
    int type_anim = 0;    // the animation set ("weapon")
    int select_anim = 0;  // the draw animation ("select_weapon")
    float distance = 1;   // reach
    bool shield = false;
    bool defence = false;
    bool IK = false;                    // read by nothing
    std::vector<int> attack_direction;  // per swipe direction the attack direction used
    std::vector<ClassKickDirection> direction;
    std::vector<engine::Handle<engine::SoundAsset>> sound_select;
    std::vector<ClassAudio> sound_shot;

    template <class V>
    void fields(V& v) {
        v("name", name)("type", type)("bone", bone)("bone_object", bone_object)("bone_quiver", bone_quiver);
        v("weapon_point", weapon_point)("base_skill", base_skill)("skill", skill)("type_anim", type_anim);
        v("select_anim", select_anim)("distance", distance)("shield", shield)("defence", defence)("IK", IK);
        v("attack_direction", attack_direction)("direction", direction)("sound_select", sound_select);
        v("sound_shot", sound_shot);
    }
};

/// A weapon a soldier carries; the soldier fills it when it equips the weapon.
class ClassWeapon {
public:
    int index = 0;  // catalogue object
    ClassObject info;
    ClassKickType kick_type;
    engine::Handle<engine::GameObject> weapon_object;  // in hand
    engine::Handle<engine::GameObject> weapon_hide;    // put away
    engine::Handle<engine::GameObject> temp_object;    // shown while in use
    engine::Handle<sc_weapon_controller> weapon_controller;
    engine::Handle<engine::Collider> weapon_collider;  // enabled while blocking
    std::vector<engine::Handle<engine::GameObject>> objects;

    // The collider is bound by the soldier at run time and never stored.
    template <class V>
    void fields(V& v) {
        v("index", index)("info", info)("kick_type", kick_type)("weapon_object", weapon_object);
        v("weapon_hide", weapon_hide)("temp_object", temp_object)("weapon_controller", weapon_controller);
        v("objects", objects);
    }
};

/// An array of scene points (spawn points per side, formation points, pools).
class ClassTransform {
public:
    std::vector<engine::Handle<engine::GameObject>> _transform;

    template <class V>
    void fields(V& v) {
        v("_transform", _transform);
    }
};

class ClassTransformList {
public:
    std::vector<engine::Handle<engine::GameObject>> _transform;

    template <class V>
    void fields(V& v) {
        v("_transform", _transform);
    }
};

/// A node of a waypoint graph (map roads, the town walking graph).
class ClassPathPoint {
public:
    int index = 0;
    engine::Vec3 _position{0, 0, 0};
    engine::Vec3 _rotation{0, 0, 0};
    float radius = 0;
    bool tunnel = false;
    bool normal = false;
    bool stop = false;
    bool create = true;
    int man = 0;
    std::vector<int> near_point;
    int target = 0;

    template <class V>
    void fields(V& v) {
        v("index", index)("_position", _position)("_rotation", _rotation)("radius", radius)("tunnel", tunnel);
        v("normal", normal)("stop", stop)("create", create)("man", man)("near_point", near_point);
        v("target", target);
    }
};

/// A target area of the map or a town scene.
class ClassTarget {
public:
    int index = 0;
    engine::Vec3 _position{0, 0, 0};
    engine::Vec2 size{0, 0};

    template <class V>
    void fields(V& v) {
        v("index", index)("_position", _position)("size", size);
    }
};
