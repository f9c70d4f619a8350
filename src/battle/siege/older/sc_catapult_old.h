// The crewless older catapult: it drives on its own body toward a move target,
// turns onto the nearest suitable enemy and throws the stones its fire animation
// releases (through the model's relay); its side and health live beside it.
#pragma once

#include <string>

#include "battle/siege/older/old_throw.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"

namespace engine {
class Animator;
class Rigidbody;
}  // namespace engine

class sc_game;
class sc_man;
class sc_siege_old;

class sc_catapult_old : public engine::Component {
public:
    int target_type = 0;  // 0 any, 1 soldiers, 2 engines, 3 the gate
    bool other_doing = false;
    bool target = false;
    int range = 100;
    int range_min = 20;
    int accuracy = 5;
    int damage = 500;
    float speed = 10;
    float rotation_speed = 2;
    float shoot_timer_max = 0.5f;
    engine::Handle<engine::GameObject> shoot_point;
    std::string bullet;                         // stone template
    std::string bullet_fire;                    // fire stone template
    engine::Handle<engine::Animator> animator;  // int "doing": 0 rest, 1 drive, 2 fire
    engine::Handle<engine::Rigidbody> rigid_body;
    engine::Handle<sc_game> script_game;
    engine::Handle<sc_siege_old> script_siege;
    engine::Handle<sc_man> script_man_target;
    engine::Handle<sc_man> script_enemy;
    engine::Handle<engine::GameObject> enemy;
    engine::Handle<engine::GameObject> target_enemy;
    engine::Handle<engine::GameObject> squad_target;
    engine::Vec3 target_position{0, 0, 0};
    engine::Vec3 enemy_old_position{0, 0, 0};
    engine::Vec3 angle{0, 0, 0};
    float distance = 0;
    float shoot_timer = 0;
    float noenemy_timer = 0;
    float stop_distance = 0;
    bool can_fire = false;
    bool stop = false;

    /// Throws one stone at the enemy (or where it was); the fire animation calls it.
    void Shoot();
    /// The launch pitch in degrees for a shot from `_position_0` at `_position_1`.
    float SetAngle(engine::Vec3 _position_0, engine::Vec3 _position_1) const;
    /// The move target search, every 3 s.
    void FindTarget();
    /// The enemy search, every 2 s.
    void FindEnemy();

    void on_start() override;
    void on_update() override;

    // Shoot is not callable by name: the relay answers the animation's event (as on
    // the tower), so a relay on the catapult's own object does not throw twice.
    static void methods(engine::Methods<sc_catapult_old>& m) {
        m.add("FindTarget", &sc_catapult_old::FindTarget).add("FindEnemy", &sc_catapult_old::FindEnemy);
    }

    template <class V>
    void fields(V& v) {
        v("target_type", target_type)("other_doing", other_doing)("target", target)("range", range);
        v("range_min", range_min)("accuracy", accuracy)("damage", damage)("speed", speed);
        v("rotation_speed", rotation_speed)("shoot_timer_max", shoot_timer_max)("shoot_point", shoot_point);
        v("bullet", bullet)("bullet_fire", bullet_fire)("animator", animator)("rigid_body", rigid_body);
        v("script_game", script_game)("script_siege", script_siege)("squad_target", squad_target);
    }

private:
    old_throw::FightLookup fight_;
    /// Turns toward `at` at `rotation_speed`; the folded yaw left to turn.
    float TurnToward(engine::Vec3 at, float dt);
    void SetDoing(int doing);
    /// The soldiers of side `team`, or none.
    int EnemySide() const;
    int OwnSide() const;
    bool InRange(float d) const;
    /// Where the gate stands, or null in a scene without one.
    engine::GameObject* Gate() const;
};
