// The campaign-battle manager on "Fight": both armies from "FightInfo", their spawn
// queues and formations, the castle set-up and the losses. What the battle, the
// siege engines and the soldiers use of it.
#pragma once

#include <vector>

#include "data/records_battle.h"
#include "data/records_rules.h"
#include "data/records_units.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

class sc_fight_info;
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

class sc_fight : public engine::Component {
public:
    bool castle = false;
    int tactic_team = 0;  // the defenders
    bool near_battle = false;
    bool can_attack = false;
    bool water_fight = false;
    bool start_points = false;  // every soldier of a wave takes a start point while they last
    bool fire_stone_active = false;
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

    void LoadFightUnits();
    void CreateFight();
    void AddCatapults();
    void CreateSiegeWeapons();
    void RemoveStone();
    void DeathHorse();
    /// A soldier of the campaign battle fell: killed or wounded.
    void DeathUnit(ClassFU& _unit);
    /// A kill of the campaign group `_unit` stands for earns it experience.
    void AddExperience(ClassFU& _unit, int _experience);
    void CalculateLoss();
    void SaveUnits();
    /// Fights again in the same scene: the next fight of the soldiers window.
    void Restart();

    template <class V>
    void fields(V& v) {
        v("castle", castle)("tactic_team", tactic_team)("near_battle", near_battle)("water_fight", water_fight);
        v("start_points", start_points)("set_landscape", set_landscape);
        v("fight_sit", fight_sit)("FU_all", FU_all)("script_gate", script_gate);
        v("archer_point", archer_point)("sworder_point", sworder_point)("siege_ship", siege_ship);
        v("points_archer", points_archer)("points_sworder", points_sworder)("points_attack", points_attack);
        v("defence_angle", defence_angle)("attack_angle", attack_angle);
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
