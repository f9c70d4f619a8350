// Records of the battle controller's scene tables: the rules of each game mode, the
// spawn areas and per-mode objects of the scene, the siege slots, the team top-up
// lists, the soldier settings and the smaller bookkeeping records.
#pragma once

#include <string>
#include <vector>

#include "data/assets_holders.h"
#include "data/enums.h"
#include "data/records_basic.h"
#include "data/records_battle.h"
#include "engine/assets.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/navigation.h"
#include "engine/scene.h"

class sc_area;
class sc_bomb;
class sc_gate;
class sc_horse;
class sc_player_info;
class sc_point_radius;
class sc_ram;
class sc_ship;
class sc_siege;
class sc_siege_tower;

/// The platform the game runs on; a seat carries its player's.
enum class EnumPlatform : int { pc = 0, android = 1, ios = 2 };

/// What follows the clear phase of a round.
enum class EnumGameCondition : int { play = 0, restart_round = 1, restart_game = 2 };

/// The phase of a round.
enum class EnumRoundCondition : int { none = 0, buy = 1, play = 2, cheer = 3, clear_scene = 4 };

/// The kind of a running vote.
enum class EnumVoteType : int { none = 0, kick = 1, ban = 2 };

/// The controller's own sound effects, by index into `sound_effect`.
enum class EnumSoundEffect : int { next_level = 0, winner_round = 1, loser_round = 2, add_money = 3, next_weapon = 4 };

/// The rules of one game mode; element m of the scene's table holds mode m.
class ClassGameModInfo {
public:
    EnumGameMod game_mod = EnumGameMod::Battle;
    int start_team = 0;
    int score = 0;
    float game_timer = 0;  // play phase of a round; 0 = no limit
    float spawn_timer = 0;
    float buy_timer = 0;
    int start_money = 0;
    int winner_money = 0;
    int loser_money = 0;
    int max_money = 0;
    int money_for_kill = 0;
    std::vector<int> experience_max;

    template <class V>
    void fields(V& v) {
        v("game_mod", game_mod)("start_team", start_team)("score", score)("game_timer", game_timer);
        v("spawn_timer", spawn_timer)("buy_timer", buy_timer)("start_money", start_money);
        v("winner_money", winner_money)("loser_money", loser_money)("max_money", max_money);
        v("money_for_kill", money_for_kill)("experience_max", experience_max);
    }
};

/// Where one team spawns: its rectangles, its flag base and the tactic it takes.
class ClassSpawnArea {
public:
    bool catapults = false;
    bool defence = false;
    bool attack = false;
    engine::Handle<engine::GameObject> flag_point;
    engine::Handle<engine::GameObject> flag_base;  // made at start in capture-the-flag
    std::vector<engine::Handle<sc_area>> area;

    template <class V>
    void fields(V& v) {
        v("catapults", catapults)("defence", defence)("attack", attack)("flag_point", flag_point);
        v("flag_base", flag_base)("area", area);
    }
};

/// The scene objects of one game mode: switched off, or created from templates.
class ClassGameModSetting {
public:
    EnumGameMod game_mod = EnumGameMod::Battle;
    std::vector<engine::Handle<engine::GameObject>> deactivate_object;
    std::vector<std::string> create_object;

    template <class V>
    void fields(V& v) {
        v("game_mod", game_mod)("deactivate_object", deactivate_object)("create_object", create_object);
    }
};

/// Templates of the mode objects, loaded on first use.
class ClassGameObjects {
public:
    std::string flag;
    std::string flag_base;
    std::string bomb;

    template <class V>
    void fields(V& v) {
        v("flag", flag)("flag_base", flag_base)("bomb", bomb);
    }
};

/// The horses and engines a team's top-up keeps; they add and remove themselves.
class ClassTeamControll {
public:
    std::vector<engine::Handle<sc_horse>> horse;
    std::vector<engine::Handle<sc_siege>> catapult;

    template <class V>
    void fields(V&) {}
};

/// The landscape of the battlefield.
class ClassLevelInfo {
public:
    bool trees = false;
    int landscape = 0;
    int landscape_material = 0;

    template <class V>
    void fields(V& v) {
        v("trees", trees)("landscape", landscape)("landscape_material", landscape_material);
    }
};

/// A template by path and the copy loaded from it.
class ClassObjectRes {
public:
    std::string name;
    engine::Handle<engine::TemplateAsset> transform;

    template <class V>
    void fields(V& v) {
        v("name", name);
    }
};

class ClassGSRam {
public:
    bool activate = false;
    engine::Handle<sc_ram> ram;
    std::vector<engine::Handle<engine::GameObject>> point;

    template <class V>
    void fields(V& v) {
        v("activate", activate)("ram", ram)("point", point);
    }
};

class ClassGSSiegeShip {
public:
    engine::Handle<sc_ship> ship;

    template <class V>
    void fields(V& v) {
        v("ship", ship);
    }
};

class ClassGSSiegeTower {
public:
    engine::Handle<sc_siege_tower> tower;
    engine::Handle<engine::NavObstacle> stop_ob;
    float platform_angle = 0;
    std::vector<engine::Handle<engine::GameObject>> point;

    template <class V>
    void fields(V& v) {
        v("tower", tower)("stop_ob", stop_ob)("platform_angle", platform_angle)("point", point);
    }
};

/// A castle defence slot: the engine standing in it and where it may stand.
class ClassGSSiegeDefence {
public:
    engine::Handle<sc_siege> siege;
    std::vector<engine::Handle<engine::GameObject>> point;
    int siege_index = 0;  // 0 = empty slot

    template <class V>
    void fields(V& v) {
        v("siege", siege)("point", point)("siege_index", siege_index);
    }
};

/// The scene's battle set-up: spawn areas, per-mode objects, siege slots, gate, bomb.
class ClassGameSetting {
public:
    bool catapults = false;
    bool horses = false;
    bool static_spawn = false;
    bool update_game_settings = false;
    float spawn_height = 2.5f;
    std::vector<ClassSpawnArea> spawn_area;
    std::vector<ClassGameModSetting> mod;  // by mode value
    std::vector<ClassGSSiegeTower> siege_towers;
    std::vector<ClassGSSiegeDefence> siege_defence;
    std::vector<ClassGSSiegeShip> ship;
    ClassGSRam ram;
    engine::Handle<sc_gate> gate;
    engine::Handle<sc_area> deactivate_area;
    engine::Handle<sc_point_radius> squad_stop_point;
    engine::Handle<sc_point_radius> catapult_stop_point;
    engine::Handle<engine::GameObject> projectiles;
    engine::Handle<sc_bomb> bomb;
    engine::Handle<engine::GameObject> bomb_base_point;
    std::vector<engine::Handle<engine::GameObject>> bomb_target_point;

    template <class V>
    void fields(V& v) {
        v("catapults", catapults)("horses", horses)("static_spawn", static_spawn);
        v("update_game_settings", update_game_settings)("spawn_height", spawn_height)("spawn_area", spawn_area);
        v("mod", mod)("siege_towers", siege_towers)("siege_defence", siege_defence)("ship", ship)("ram", ram);
        v("gate", gate)("deactivate_area", deactivate_area)("squad_stop_point", squad_stop_point);
        v("catapult_stop_point", catapult_stop_point)("projectiles", projectiles)("bomb", bomb);
        v("bomb_base_point", bomb_base_point)("bomb_target_point", bomb_target_point);
    }
};

/// The soldiers' animator layers, stamina and speeds.
class ClassGameSettings {
public:
    int animator_base_layer = 4;
    int animator_kick_layer = 5;
    int restore_stamina = 70;
    int breath_stamina = 30;
    float speed_man = 3.5f;
    std::vector<float> speed_factor{1, 0.5f};  // running, walking
    // The body model's pelvis height in the saddle and beside the horse, and the
    // model's units per metre: where getting on and off ends depends on the rig.
    float mount_pelvis_height = 0.09f;
    float dismount_pelvis_height = 0.08f;
    float pelvis_scale = 10;

    template <class V>
    void fields(V& v) {
        v("animator_base_layer", animator_base_layer)("animator_kick_layer", animator_kick_layer);
        v("restore_stamina", restore_stamina)("breath_stamina", breath_stamina)("speed_man", speed_man);
        v("speed_factor", speed_factor)("mount_pelvis_height", mount_pelvis_height);
        v("dismount_pelvis_height", dismount_pelvis_height)("pelvis_scale", pelvis_scale);
    }
};

/// An object a soldier can pick up and carry.
class ClassTakeObject {
public:
    std::string name;
    int name_index = 0;
    int anim_index = 0;
    int price = 0;
    bool doing = false;
    std::string image;
    std::string normal_object;
    std::string take_object;
    EnumBone bone = EnumBone::pelvis;

    template <class V>
    void fields(V& v) {
        v("name", name)("name_index", name_index)("anim_index", anim_index)("price", price)("doing", doing);
        v("image", image)("normal_object", normal_object)("take_object", take_object)("bone", bone);
    }
};

/// The same voice line in every language.
class ClassAudioClip2 {
public:
    std::vector<ClassAudioClip> sound;

    template <class V>
    void fields(V& v) {
        v("sound", sound);
    }
};

/// One line of the battle log.
class ClassLog {
public:
    std::string text;
    int type = 0;
    engine::Color color = engine::Color::white();

    template <class V>
    void fields(V& v) {
        v("text", text)("type", type)("color", color);
    }
};

/// The running kick or ban vote.
class ClassVotePlayer {
public:
    bool vote = false;
    float timer = 0;
    int vote_count = 0;
    engine::Handle<sc_player_info> player_info;
    EnumVoteType type = EnumVoteType::none;
    std::vector<int> voters;  // room players whose yes was counted

    template <class V>
    void fields(V& v) {
        v("vote", vote)("timer", timer)("vote_count", vote_count)("type", type);
    }
};
