// The computer control of a battle soldier. What soldiers, squads and the battle use of it.
#pragma once

#include "data/enums.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

class sc_bomb;
class sc_game;
class sc_man;
class sc_siege;
class sc_squad_soldiers;

class sc_bot : public engine::Component {
public:
    engine::Handle<sc_game> script_game;
    engine::Handle<sc_man> script_man;
    int doing = 0;  // 1 hold a point, 2 attack a point
    float defence_angle = 0;
    engine::Vec3 target_position{0, 0, 0};
    float stop_distance = 0;
    bool other_doing = false;
    bool can_command = true;
    engine::Handle<sc_bomb> enemy_bomb;
    engine::Handle<sc_man> enemy;
    // Written by squads.
    bool target = false;
    bool command_stop = false;
    float offset_angle = 0;
    engine::Handle<sc_man> target_enemy;
    engine::Handle<sc_squad_soldiers> squad;
    engine::Handle<engine::GameObject> squad_target;
    engine::Handle<sc_siege> script_siege;  // the engine it heads for

    void SetKickTimer(float t);
    engine::Vec3 CalculateTargetPos();
    void SetEnemy(sc_man* _enemy);
    void GoToSiege(sc_siege* siege);
    void VoiceAttack();

    template <class V>
    void fields(V&) {}
    static void methods(engine::Methods<sc_bot>& m) { m.add("VoiceAttack", &sc_bot::VoiceAttack); }
};
