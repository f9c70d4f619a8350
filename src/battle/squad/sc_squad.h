// The older squad leader: a scene object that walks over the field with a set of
// formation slots under it and orders every soldier of its side that fits its group
// (all, melee, ranged). It keeps no member list: each order goes to whoever fits now.
#pragma once

#include <vector>

#include "data/records_battle.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"

class sc_bot;
class sc_game;
class sc_man;

class sc_squad : public engine::Component {
public:
    /// Formation 2: the loose order, without slots.
    static constexpr int kLoose = 2;

    bool castle = false;
    bool activate = false;
    int team_enemy = 0;
    int squad = 0;    // 0 and 1 pick type[0] and type[1]; 2 the loose order
    int command = 0;  // 0 stand, 1 attack, 2 follow the player, 3 forward
    int solders = 0;  // 0 everyone, 1 melee, 2 ranged
    float speed_max = 3;
    engine::Handle<engine::GameObject> target;
    engine::Vec3 target_position{0, 0, 0};
    int team = 0;
    std::vector<ClassTransform> type;
    engine::Handle<sc_game> script_game;
    float speed = 0;
    float distance = 0;
    float timer = 0;
    float timer_max = 3;
    float speed_timer = 0;
    bool start_command = false;
    bool create_squad = false;
    int squad_limit_pos = 75;

    void SquadCommand(int _command);
    void Squad(int _squad);
    void Solders(int _solders);
    /// Releases every fitting soldier to fight on his own, for good.
    void CanCommand();
    /// The loose order: command `_command` for every fitting soldier.
    void CommandRanSquad(int _command);
    /// Puts the leader among its soldiers, facing an enemy.
    void SquadPos();
    void StartCommand();
    void RotateTo(float _angle);

    /// Whether `m` takes this leader's orders now.
    bool Matches(const sc_man* m) const;

    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("castle", castle)("activate", activate)("team_enemy", team_enemy)("squad", squad)("command",
                                                                                            command);
        v("solders", solders)("speed_max", speed_max)("target", target)("target_position", target_position);
        v("team", team)("type", type)("script_game", script_game)("speed", speed)("distance", distance);
        v("timer", timer)("timer_max", timer_max)("speed_timer", speed_timer)("start_command", start_command);
        v("create_squad", create_squad)("squad_limit_pos", squad_limit_pos);
    }
    static void methods(engine::Methods<sc_squad>& m) {
        m.add("StartCommand", &sc_squad::StartCommand).add("SquadCommand", &sc_squad::SquadCommand);
        m.add("Squad", &sc_squad::Squad).add("Solders", &sc_squad::Solders);
    }

private:
    /// The fitting soldiers of the side, in the side's list order.
    std::vector<sc_man*> Members() const;
    /// Every soldier of the sides this leader's side fights.
    std::vector<sc_man*> Enemies() const;
    /// The loose order for one soldier; `spread` is n div 5.
    void LooseOrder(sc_bot& b, int _command, int spread);
    /// Soldiers past the last slot of the formation take the loose order.
    void OverflowLoose(int _command);
    /// The slot list of formation `_squad`; null when scene data has none.
    const std::vector<engine::Handle<engine::GameObject>>* SlotList(int _squad) const;
    /// Soldiers in the side's list, fitting or not: the loose order's spread is this div 5.
    int TeamSize() const;
    float Dt() const;
};
