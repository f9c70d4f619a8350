// The battle record "FightInfo": the one game object that outlives a scene change,
// carrying the last encounter, its siege kit, booty, queued wars and messages
// between the campaign map, the battles and the town scenes.
#pragma once

#include <string>
#include <vector>

#include "data/records.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/scene.h"

class sc_info;

/// The siege kit of one side of a battle.
class ClassFightTeam {
public:
    std::vector<ClassInventoryItem> siege_ram;   // rams of the first kind
    std::vector<ClassInventoryItem> siege_ram2;  // rams of the second kind, preferred by the attackers
    std::vector<ClassInventoryItem> siege_tower;
    int fire_stone = 0;

    template <class V>
    void fields(V& v) {
        v("siege_ram", siege_ram)("siege_ram2", siege_ram2)("siege_tower", siege_tower)("fire_stone",
                                                                                        fire_stone);
    }
};

/// A line for the map's info list, left by a battle.
class ClassFIMessage {
public:
    int text = 0;  // entry of the gwn_info table
    engine::Color color = engine::Color::clear();

    template <class V>
    void fields(V& v) {
        v("text", text)("color", color);
    }
};

/// The booty of the last battle; active opens the booty window at the next map start.
class ClassBooty {
public:
    bool active = false;
    int money = 0;
    std::vector<ClassInventoryItem> objects;

    template <class V>
    void fields(V& v) {
        v("active", active)("money", money)("objects", objects);
    }
};

/// A war declaration waiting for the campaign map.
class ClassWar {
public:
    int clan_0 = 0;
    int clan_1 = 0;
    int reason = 0;  // war-reason text index
    std::string reason_text;

    template <class V>
    void fields(V& v) {
        v("clan_0", clan_0)("clan_1", clan_1)("reason", reason)("reason_text", reason_text);
    }
};

// Every record here is held by value: the map scene that filled it is gone by the
// time a battle or town scene reads it, so nothing may point back into it.
class sc_fight_info : public engine::Component {
public:
    std::vector<ClassGlobalMapUnit> FU_0;  // side 0: the player's army first
    std::vector<ClassGlobalMapUnit> FU_1;  // side 1: the object met first
    std::vector<ClassInventoryItem> siege_weapon_0;
    std::vector<ClassInventoryItem> siege_weapon_1;
    std::vector<ClassInventoryItem> siege_weapon_player;  // also the first entries of siege_weapon_0
    std::vector<ClassFIMessage> fight_messages;
    std::vector<ClassFightTeam> team_set;  // after an encounter: [0] side 0, [1] side 1
    std::vector<ClassGlobalTypeUnit> prisoner;
    std::vector<ClassWar> war;  // declared by the map one per frame, oldest first
    std::vector<int> tower;     // defence engine kind per castle slot, 0 none
    std::vector<int> interior = std::vector<int>(5);
    int gate = 0;
    int clan = 0;
    int arena = 0;
    int flag = 0;
    int gate_weapon = 0;  // 1: a boiling-oil cauldron
    int fon_castle = 0;
    ClassBooty booty;
    ClassFIInfo info;
    ClassFIBuildInfo build_info;
    ClassGlobalMapUnit global_map_player;
    int team = 0;  // the side holding the castle
    std::vector<int> type_castle;
    int landscape = 0;
    int unit_loss_0 = 0;
    int unit_loss_1 = 0;
    int interior_start_point = 0;
    int buisness_type = 0;

    void on_create() override;

    /// Queues a line for the map's info list.
    void AddMessage(int text, engine::Color color);
    /// Rolls the visited building's bookseller, traveller, books and hero news when
    /// it differs from the last one visited; always refreshes who is in its tavern.
    void LoadBuildInfo(int index, sc_info& info);
    /// The castle's gate weapon: 1 a cauldron, any other stored value none (0), with one line.
    int GateWeapon() const;

    template <class V>
    void fields(V& v) {
        v("FU_0", FU_0)("FU_1", FU_1)("siege_weapon_0", siege_weapon_0)("siege_weapon_1", siege_weapon_1);
        v("siege_weapon_player", siege_weapon_player)("fight_messages", fight_messages)("team_set", team_set);
        v("prisoner", prisoner)("war", war)("tower", tower)("interior", interior)("gate", gate)("clan", clan);
        v("arena", arena)("flag", flag)("gate_weapon", gate_weapon)("fon_castle", fon_castle)("booty", booty);
        v("info", info)("build_info", build_info)("global_map_player", global_map_player)("team", team);
        v("type_castle", type_castle)("landscape", landscape)("unit_loss_0", unit_loss_0);
        v("unit_loss_1", unit_loss_1)("interior_start_point", interior_start_point);
        v("buisness_type", buisness_type);
    }
};
