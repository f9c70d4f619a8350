// The older castle tower: no crew; every 2 s it picks an enemy soldier, turns its
// turret (and its pitch part) onto him and shoots arrows, or stones on an arc. Its
// side and health live in the simple destructible beside it.
#pragma once

#include <string>
#include <vector>

#include "battle/siege/older/old_throw.h"
#include "battle/soldier/projectile_kind.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/render.h"
#include "engine/scene.h"

namespace engine {
class Animator;
class SoundAsset;
}  // namespace engine

class sc_game;
class sc_man;
class sc_siege;
class sc_siege_old;

class sc_tower_old : public engine::Component {
public:
    static constexpr int kArrows = 0;
    static constexpr int kStones = 1;

    bool skin = false;  // the turret is animated: its turn is applied after the animation
    int type = kArrows;
    int range = 100;
    int range_min = 20;
    int accuracy = 5;
    int damage = 500;
    EnumProjectile arrow = EnumProjectile::arrow;
    float rotation_speed = 50;
    float shoot_timer_max = 0.5f;
    engine::Vec3 angle_correct{0, 0, 0};  // yaw (y) and pitch (x) offsets of the turret models
    engine::Handle<engine::GameObject> roof;
    engine::Handle<engine::GameObject> body;
    engine::Handle<engine::GameObject> turret;   // turns in yaw
    engine::Handle<engine::GameObject> turret2;  // turns in pitch
    engine::Handle<engine::GameObject> shoot_point;
    engine::Handle<engine::GameObject> see_point;
    std::string bullet;                         // stone template
    std::string bullet_fire;                    // fire stone template
    engine::Handle<engine::Animator> animator;  // bool "fire"
    engine::Handle<sc_siege_old> script_siege;
    std::vector<engine::Handle<engine::SoundAsset>> sound;
    engine::Handle<engine::GameObject> enemy;
    engine::Handle<sc_game> script_game;
    engine::Handle<sc_man> script_enemy;
    bool can_fire = false;
    float shoot_timer = 0;
    float distance = 0;
    engine::Vec3 enemy_old_position{0, 0, 0};
    engine::Vec3 angle{0, 0, 0};
    engine::Vec3 angle2{0, 0, 0};

    /// The search, every 2 s.
    void FindEnemy();
    /// The shot the firing animation releases (through the model's relay).
    void Shoot();
    /// The launch pitch in degrees of a stone from `_position_0` at `_position_1`.
    float SetAngle(engine::Vec3 _position_0, engine::Vec3 _position_1) const;
    /// The castle's dress: side `_team`, the roof's material (none hides the roof)
    /// and the body's.
    void SetTower(int _roof, engine::MaterialRef _tex_body, engine::MaterialRef _tex_roof, int _team);
    /// The body's material, which its debris takes; null without one.
    engine::MaterialRef BodyMaterial() const;

    void on_start() override;
    void on_update() override;
    void on_late_update() override;

    // Shoot is not callable by name: the relay answers the animation's event, and a
    // relay on the tower's own object would otherwise release every shot twice.
    static void methods(engine::Methods<sc_tower_old>& m) { m.add("FindEnemy", &sc_tower_old::FindEnemy); }

    template <class V>
    void fields(V& v) {
        v("skin", skin)("type", type)("range", range)("range_min", range_min)("accuracy", accuracy);
        v("damage", damage)("arrow", arrow)("rotation_speed", rotation_speed)("shoot_timer_max",
                                                                              shoot_timer_max);
        v("angle_correct", angle_correct)("roof", roof)("body", body)("turret", turret)("turret2", turret2);
        v("shoot_point", shoot_point)("see_point", see_point)("bullet", bullet)("bullet_fire", bullet_fire);
        v("animator", animator)("script_siege", script_siege)("sound", sound)("script_game", script_game);
    }

private:
    old_throw::FightLookup fight_;
    /// The enemy engine kept as a stone thrower's target, or none.
    engine::Handle<sc_siege> enemy_engine_;
    int TeamEnemy() const;
    int Team() const;
    /// Where the target is aimed at: its foot, a soldier's or an engine's (a stone that
    /// would land long still strikes an engine's side).
    engine::Vec3 TargetPosition(const engine::GameObject& target) const;
    /// Whether `s` is an enemy engine a stone can reach from here.
    bool EngineInReach(const sc_siege& s) const;
    sc_siege* NearestEngine() const;
    sc_man* NearestSoldier() const;
    /// The arrow at the target, spread and sounded by the battle controller.
    void ShootArrow();
    void ShootStone();
    void ApplyTurn();
};
