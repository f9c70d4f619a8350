// The computer control of a campaign army: wandering, going home, looking for
// enemies nearby and attacking or besieging them when its side is strong enough.
#pragma once

#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"

class sc_global_unit;
class sc_global_move;
class sc_global_game;
class sc_info;
class ClassGlobalMapUnit;

class sc_global_bot : public engine::Component {
public:
    static constexpr float kSearchRange = 30;       // enemies are looked for within this distance
    static constexpr float kStrengthFactor = 0.7f;  // attack when enemy power x 0.7 <= allied power
    static constexpr float kNearHomeRange = 100;

    float move_timer = 0;                  // time since the last wander decision
    float move_timer_max = 3;              // interval to the next one
    engine::Handle<sc_global_unit> enemy;  // what this army is going for; while set it does not wander
    engine::Handle<sc_global_unit> script_unit;
    engine::Handle<sc_global_move> script_move;
    engine::Handle<sc_global_game> script_game;
    engine::Handle<sc_info> script_info;

    void on_start() override;
    void on_update() override;

    /// Sends the army to map object `_index` and postpones its next wander decision.
    void GoToBuild(int _index);
    /// Postpones the next wander decision by 20..30 s.
    void StopBusy();
    /// The enemy search; schedules its own next run after 2..3 s.
    void FindEnemy();
    /// An attack squad member near its target building decides whether to lay siege.
    void CheckSiegePower();
    void MoveTimer();
    void GoToHome();
    void GoToNearHome();

    template <class V>
    void fields(V& v) {
        v("move_timer", move_timer)("move_timer_max", move_timer_max)("enemy", enemy);
        v("script_unit", script_unit)("script_move", script_move)("script_game", script_game);
        v("script_info", script_info);
    }
    static void methods(engine::Methods<sc_global_bot>& m);

private:
    bool Links();
    /// The army's parts after Links(), any of them null: self, move, game, info and
    /// self's map record.
    struct Parts {
        sc_global_unit* self;
        sc_global_move* move;
        sc_global_game* game;
        sc_info* info;
        const ClassGlobalMapUnit* record;
    };
    Parts LinkedParts();
    bool Paused();
    void Postpone(float min, float max);
    // Lays siege to a besiegeable building not yet open to assault, else walks to the target.
    void Engage(sc_global_unit& target);
};
