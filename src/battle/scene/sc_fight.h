// The campaign-battle manager on "Fight": both armies from "FightInfo", their spawn
// queues and formations, the castle set-up and the losses. What the battle, the
// siege engines and the soldiers use of it.
#pragma once

#include <optional>
#include <vector>

#include "data/records_battle.h"
#include "data/records_rules.h"
#include "data/records_units.h"
#include "engine/audio.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"

class gui_button2;
class sc_area;
class sc_fight_info;
class sc_game;
class sc_info;
class windows;
class sc_gate;
class sc_siege_old;

/// One queued soldier or catapult of a campaign battle. The army entry it stands
/// for is addressed by side, army and group in "FightInfo"'s FU_0 / FU_1, so a
/// death changes the campaign's own record.
class ClassFU {
public:
    ClassGlobalUnit unit;  // the unit type
    int side = 0;          // 0: FU_0, 1: FU_1
    int army = -1;         // index into that side's list
    int group = -1;        // index into the army's soldier groups
    ClassInventoryItem siege;
    bool player = false;
    bool player_unit = false;
    bool catapult = false;
    bool support = false;  // came with a reinforcement wave
    int team = 0;
    int flag = 0;
    engine::Handle<engine::GameObject> point;

    /// The army and group this entry stands for; null when out of range.
    ClassGlobalMapUnit* Army(sc_fight_info& info) const;
    ClassGlobalTypeUnit* Group(sc_fight_info& info) const;
};

/// The reserve of one side.
class ClassFUALL {
public:
    std::vector<ClassFU> FU;

    template <class V>
    void fields(V&) {}
};

/// The formation state of one side.
class ClassFS {
public:
    int count = 0;
    int count_max = 0;
    int scr_count = 0;
    int squad_width = 0;
    int squad_height = 0;
    engine::Vec2 pos{0, 0};
    bool create = false;  // every soldier of the side is placed

    template <class V>
    void fields(V& v) {
        v("count", count)("count_max", count_max)("scr_count", scr_count)("squad_width", squad_width);
        v("squad_height", squad_height)("pos", pos)("create", create);
    }
};

/// Each side's share of the field: the result of the share rules over both reserves.
struct FightShares {
    int unit_0_scale = 0;
    int unit_1_scale = 0;
    int all = 0;         // both reserves together
    bool tactics = false;  // the tactics bonus was given
};

class sc_fight : public engine::Component {
public:
    bool castle = false;
    int tactic_team = 0;  // the defenders
    bool near_battle = false;
    bool can_attack = false;
    bool water_fight = false;
    bool start_points = false;  // every soldier of a wave takes a start point while they last
    bool fire_stone_active = true;
    int set_landscape = -1;  // the landscape of a battle without "FightInfo"; -1 keeps the scene's
    std::vector<ClassFS> fight_sit;
    std::vector<ClassFUALL> FU_all;
    engine::Handle<sc_gate> script_gate;
    engine::Handle<sc_fight_info> script_fight_info;
    std::vector<ClassTransformList> archer_point;   // by team
    std::vector<ClassTransformList> sworder_point;  // by team
    std::vector<engine::Handle<sc_siege_old>> siege_ship;
    std::vector<ClassInventoryItem> stones;
    // The end of the battle, as the loss windows read it.
    bool winner = false;  // the player's side won
    ClassAutoFightUnit unit_loss;  // killed and wounded per side
    int unit_start_count_0 = 0;  // soldiers each side brought to the battle
    int unit_start_count_1 = 0;
    // Castle tactic points: each is taken by one soldier and comes back when he goes.
    std::vector<engine::Handle<engine::GameObject>> points_archer;
    std::vector<engine::Handle<engine::GameObject>> points_sworder;
    std::vector<engine::Handle<engine::GameObject>> points_attack;
    int defence_angle = 0;
    int attack_angle = 0;

    // ---- the armies, the queue and the opening formation ----
    bool update_solders = true;
    bool rotate_points = true;
    bool set_fight_time = false;
    bool alone = false;  // the player's side fields only the player
    bool fight_ready = false;
    engine::Handle<engine::GameObject> input_ob;
    engine::Handle<engine::GameObject> enemy_point;
    engine::Handle<engine::GameObject> friend_point;
    engine::Handle<engine::AudioSource> audio_horn;
    std::vector<engine::Handle<engine::GameObject>> spawn_unit;
    std::vector<engine::Handle<engine::GameObject>> spawn_near_fight;
    std::vector<ClassInt> spawn_combination;  // pairs of spawn_unit indices, near to far
    std::vector<engine::Handle<sc_area>> support_area;
    std::vector<ClassFU> FU;  // the spawn queue, spawned from the front
    std::vector<ClassFU> FU_siege_0, FU_siege_1;
    std::vector<ClassGlobalUnit> unit_0, unit_1;
    std::vector<int> resources_object;
    ClassGlobalMapUnit global_map_player;
    int fight_dis = 0;
    int fight_near_commbin = 0;
    int fight_far_commbin = 0;
    int fight_scale = 50;
    int fight_scale_max = 300;
    int set_fight_scale = 0;
    int set_fight_distance = -1;
    int unit_all_scale = 50;
    int unit_0_scale = 25, unit_1_scale = 25;
    int unit_count_0 = 0, unit_count_1 = 0;
    int respawn_count = 0;
    float step = 2;
    float step_castle = 1;
    float squad_width = 1;
    mutable engine::Handle<sc_game> script_game;
    engine::Handle<sc_info> script_info;
    engine::Handle<windows> script_windows;
    engine::Handle<gui_button2> button_ready;  // the HUD's ready button
    int archer_num = 0, sworder_num = 0, attack_num = 0;
    int fight_timer = 0;
    int fight_timer_max = 2;
    bool restart = false;
    bool fight_time = false;
    bool ready_to_fight = true;
    bool respawn_player = false;
    bool load_units = false;
    bool load_resources_object = false;
    bool insert_player_team = false;
    bool load_recources = false;
    int lr_timer = 0, lr_timer_max = 1, lr_index = 0;
    float update_coldiers_timer = 0;
    bool insert_player_done = false;  // the player's entry left the reserve with the opening queue
    float loading_fill = 0;           // the loading bar's fill

    static void methods(engine::Methods<sc_fight>& m);
    void on_create() override;
    void on_start() override;
    void on_update() override;

    /// The field size for a stored "fight_scale" (nullopt: missing), the maximum and the scene's fixed size.
    static int FieldSize(std::optional<int> _setting, int _max, int _set_fight_scale);
    /// The share rules: reserves r0 and r1, the field size and the player army's tactics (negative: no bonus).
    static FightShares Shares(int r0, int r1, int _fight_scale, int _tactics);
    /// Grid parameters of a formation of `count_max` soldiers for widening factor `_squad_width`.
    static ClassFS Formation(int count_max, float _squad_width);
    /// Where the next soldier of formation `fs` stands, in its point's frame (x right, z toward the enemy).
    static engine::Vec3 GridPoint(const ClassFS& fs, float spacing);

    /// The HUD's loading bar while the preload list loads, hidden after.
    void ShowLoading(sc_game& _game);
    /// Aims the camera's exit arrow at a random enemy of the player's soldier once it has no target.
    void AimExitArrow(sc_game& _game);
    void LoadRecources();
    void LoadRecourcesObject();
    void LoadFightUnits();
    void AddCatapults(engine::GameObject* _friend, engine::GameObject* _enemy);
    void CreateFightUnits();
    void CalculateUnits();
    void CreateFight();
    void FightReady();
    void ReadyToFight();
    void LoadCastleOpt();

    // ---- the course and the end ----
    void UpdateSolders();
    void AddSupport();
    void CreateSiegeWeapons();
    void AddStones();
    void RemoveStone();
    /// The horse of a hero of the campaign battle fell.
    void DeathHorse(ClassFU& _unit);
    /// A soldier of the campaign battle fell: killed or wounded.
    void DeathUnit(ClassFU& _unit);
    /// A kill of the campaign group `_unit` stands for earns it experience.
    void AddExperience(ClassFU& _unit, int _experience);
    void CalculateLoss();
    void MansCheer();
    void OpenEndFightWin();
    void EndFight();
    void BackFight();
    void Restart();
    void SaveUnits();
    void Damage0();
    void Damage1();
    /// Soldiers of side `_team` on the field.
    int OnField(int _team) const;
    /// The battle controller; looked up by name while the scene has not linked it.
    sc_game* Game() const;
    /// The campaign data, which the scene's builder may make after this manager.
    sc_info* Info();
    /// The reserve of side `_team`; empty when the scene has fewer than two.
    std::vector<ClassFU>& Reserve(int _team);

    template <class V>
    void fields(V& v) {
        v("castle", castle)("tactic_team", tactic_team)("near_battle", near_battle)("water_fight", water_fight);
        v("start_points", start_points)("set_landscape", set_landscape);
        v("fight_sit", fight_sit)("FU_all", FU_all)("script_gate", script_gate);
        v("archer_point", archer_point)("sworder_point", sworder_point)("siege_ship", siege_ship);
        v("points_archer", points_archer)("points_sworder", points_sworder)("points_attack", points_attack);
        v("defence_angle", defence_angle)("attack_angle", attack_angle);
        v("set_fight_time", set_fight_time)("alone", alone)("audio_horn", audio_horn)("spawn_unit", spawn_unit);
        v("spawn_near_fight", spawn_near_fight)("spawn_combination", spawn_combination);
        v("support_area", support_area)("fight_near_commbin", fight_near_commbin);
        v("fight_far_commbin", fight_far_commbin)("fight_scale_max", fight_scale_max);
        v("set_fight_scale", set_fight_scale)("set_fight_distance", set_fight_distance)("step", step);
        v("step_castle", step_castle)("squad_width", squad_width)("fight_timer_max", fight_timer_max);
        v("load_recources", load_recources)("lr_timer_max", lr_timer_max)("button_ready", button_ready);
        v("script_windows", script_windows)("fire_stone_active", fire_stone_active);
    }
};

/// The tactic point a soldier took and the list it came from, so the point goes
/// back to the front of that list when the soldier is removed.
class ClassTacticPoints {
public:
    enum class EnumList : int { none = -1, archer = 0, sworder = 1, attack = 2 };

    engine::Handle<sc_fight> fight;
    EnumList list = EnumList::none;
    engine::Handle<engine::GameObject> point;

    /// The list of `fight` named by `_list`; null for none.
    static std::vector<engine::Handle<engine::GameObject>>* List(sc_fight* fight, EnumList _list);
    /// Takes the first live point of the list (dead ones are dropped); false when none is left.
    bool Take(sc_fight& _fight, EnumList _list);
    /// Puts the taken point back at the front of its list.
    void GiveBack();
};
