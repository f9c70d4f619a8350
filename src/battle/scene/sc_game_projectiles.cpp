// Every arrow, bolt, javelin and stone of a battle leaves from here: the pools by
// kind, the shots of soldiers, towers and engines with their harmless copies for the
// other players, the ballistic aim point, the breaking of a spent shield.
#include <algorithm>
#include <cmath>
#include <string>

#include "battle/scene/sc_game.h"
#include "battle/scene/shield_exploder.h"
#include "battle/siege/sc_stone.h"
#include "battle/siege/sc_unit.h"
#include "battle/soldier/sc_arrow.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_man_sound_banks.h"
#include "data/sc_info.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/net.h"
#include "engine/physics.h"
#include "engine/random.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// One NaN or infinite component fails the whole vector. AttackArcherFake tests its network
// arguments with this.
bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// Bounds the random error of a shot. A skill of 0 gives 2, 50 gives 1, and 100 or more gives 0;
// Launch draws pitch and yaw separately between minus and plus this bound.
float sc_game::ArrowSpread(int _metkost) {
    // Past 100 the bound would turn negative and widen again: a master archer shoots straight.
    return std::max(0.0f, 2 - 0.02f * static_cast<float>(_metkost));
}

// Takes a live object from the pool of this kind and instantiates a template only when there is
// none. Returns null for an unknown kind or a missing template, so callers must test the result.
// Power, shooter and launch are left to them.
GameObject* sc_game::CreateProjectile(EnumProjectile _projectile, Vec3 _position, Vec3 _rotation,
                                      const std::string& _template) {
    const int kind = static_cast<int>(_projectile);
    if (!IsProjectileKind(kind)) {
        engine::log_once("sc_game.CreateProjectile: no projectile kind " + std::to_string(kind));
        return nullptr;
    }
    GameObject* parent = game_setting.projectiles.get();
    if (static_cast<std::size_t>(kind) < projectile.size()) {
        // Entries destroyed with what they were stuck in are dropped on the way.
        auto& pool = projectile[static_cast<std::size_t>(kind)]._transform;
        // Everything scanned is erased, live or not. In a pool of dead, dead, live, live the count
        // ends at 3, the third entry is reused and one stays. Removing the reused entry keeps two
        // shots from sharing one object.
        std::size_t taken = 0;
        GameObject* reused = nullptr;
        while (taken < pool.size() && !reused) {
            reused = pool[taken].get();
            ++taken;
        }
        pool.erase(pool.begin(), pool.begin() + static_cast<std::ptrdiff_t>(taken));
        if (reused) {
            // The object is placed before it is switched on, so it does not become active where
            // its last flight ended.
            reused->set_parent(parent, true);
            reused->transform().set_position(_position);
            reused->transform().set_euler_angles(_rotation);
            reused->set_active(true);
            if (sc_arrow* a = reused->get_component<sc_arrow>()) {
                a->TakenFromPool();
            }
            return reused;
        }
    }
    std::string path =
        static_cast<std::size_t>(kind) < res_projectile.path.size() ? res_projectile.path[static_cast<std::size_t>(kind)]
                                                                    : std::string();
    // A template named by the caller wins over the kind's own path, but only if the engine knows
    // it; otherwise the kind's path stays in use.
    if (!_template.empty() && engine().has_template(_template)) {
        path = _template;
    }
    if (path.empty() || !engine().has_template(path)) {
        engine::log_once("sc_game.CreateProjectile: projectile kind " + std::to_string(kind) + " has no template");
        return nullptr;
    }
    GameObject* made = engine().instantiate(path, _position, engine::euler(_rotation), parent);
    if (made) {
        if (sc_arrow* a = made->get_component<sc_arrow>()) {
            a->projectile = _projectile;  // it goes back to the pool it came from
        }
    }
    return made;
}

namespace {

// Steps shared by soldiers' and towers' shots: power, shooter, spread, launch.
sc_arrow* Launch(sc_game& game, GameObject* made, sc_man* shooter, int power, int metkost) {
    sc_arrow* a = made ? made->get_component<sc_arrow>() : nullptr;
    if (!a) {
        if (made) {
            engine::log_once("sc_game.AttackArcher: the projectile \"" + made->name() + "\" is no arrow");
        }
        return nullptr;
    }
    // These fields are written on each launch because a pooled arrow may still hold those of its
    // last flight, for example fake set and power 0 from a harmless copy.
    a->fake = false;
    a->power = power;
    a->script_game = engine::handle_of(&game);
    a->script_man = shooter ? engine::handle_of(shooter) : engine::Handle<sc_man>{};
    const float s = sc_game::ArrowSpread(metkost);
    engine::Random& random = game.engine().random();
    const float pitch = random.range(-s, s);
    const float yaw = random.range(-s, s);
    engine::Transform& t = made->transform();
    // The spread goes into the rotation before SetVelocity, and AttackArcher sends this same
    // transform to the other clients. Drawing it later, or again on a client, would give the
    // copies another direction.
    t.set_local_euler_angles(t.local_euler_angles() + Vec3(pitch, yaw, 0));
    a->SetVelocity();
    return a;
}

}  // namespace

// Fires the real arrow here and sends the others only position, rotation and kind. Power is not
// sent, as AttackArcherFake sets it to 0. If the launch fails, nothing is sent.
void sc_game::AttackArcher(sc_man* _man, Vec3 _pos, Vec3 _rot, int _power, int _metkost, EnumProjectile _arrow) {
    GameObject* made = CreateProjectile(_arrow, _pos, _rot);
    if (!Launch(*this, made, _man, _power, _metkost)) {
        return;
    }
    if (engine::NetView* v = net_view.get()) {
        // The copy carries the spread already drawn: every client sees one direction.
        v->rpc("AttackArcherFake", engine::NetTarget::Others,
               {made->transform().position(), made->transform().euler_angles(), static_cast<int>(_arrow)});
    }
}

void sc_game::AttackArcherFake(Vec3 _pos, Vec3 _rot, int _arrow) {
    // The arguments come from another client, so the kind is checked while it is still an int,
    // before the cast to the enum.
    if (!IsProjectileKind(_arrow) || !Finite(_pos) || !Finite(_rot)) {
        engine::log_once("sc_game.AttackArcherFake: a shot of an unknown kind or with a non-finite position or "
                         "rotation is dropped");
        return;
    }
    GameObject* made = CreateProjectile(static_cast<EnumProjectile>(_arrow), _pos, _rot);
    sc_arrow* a = made ? made->get_component<sc_arrow>() : nullptr;
    if (!a) {
        return;
    }
    // No spread is drawn here, because the rotation received already holds it. The shooter is
    // cleared since a pooled arrow may still point to its last one.
    a->power = 0;
    a->fake = true;
    a->script_game = engine::handle_of(this);
    a->script_man = {};
    a->SetVelocity();
}

void sc_game::AttackTowerArrow(EnumProjectile _arrow, Vec3 _pos, Vec3 _rot, int _power, int _metkost) {
    if (!Launch(*this, CreateProjectile(_arrow, _pos, _rot), nullptr, _power, _metkost)) {
        return;
    }
    const std::string clip = soldier_sounds::PickAny(engine().random(), sound_shot_bow);
    if (!clip.empty()) {
        engine().service<engine::Audio>().play_clip_at_point(clip, transform().position(), 1);
    }
}

namespace {

constexpr float kStoneLaunchScale = 1.0f / 20;

GameObject* LaunchStone(sc_game& game, int kind, Vec3 pos, Vec3 rot, Vec3 dir, Vec3 tor, sc_unit* unit,
                        sc_man* killer, bool fake, int damage, const std::string& made_from = {}) {
    if (!IsProjectileKind(kind)) {
        engine::log_once("sc_game.CreateProjectile: no projectile kind " + std::to_string(kind));
        return nullptr;
    }
    GameObject* made = game.CreateProjectile(static_cast<EnumProjectile>(kind), pos, rot, made_from);
    if (!made) {
        return nullptr;
    }
    sc_stone* stone = made->get_component<sc_stone>();
    if (!stone) {
        engine::log_once("sc_game.CreateProjectile: the projectile \"" + made->name() + "\" is no stone");
        return made;
    }
    stone->projectile = static_cast<EnumProjectile>(kind);  // it goes back to the pool it came from
    stone->script_game = engine::handle_of(&game);
    stone->killer = killer ? engine::handle_of(killer) : engine::Handle<sc_man>{};
    stone->fake = fake;
    // Every flight sets its side anew: a pooled stone must not keep its last target side.
    stone->team = killer && !fake ? killer->team_enemy : -1;
    stone->damage = fake ? 0 : damage;
    stone->Activate();
    if (engine::Rigidbody* rb = made->get_component<engine::Rigidbody>()) {
        // The engines aim for a launch speed of push / mass / 20 (see sc_siege::SetShotAngle):
        // give it at once rather than as one physics step's force, which flew at less than half.
        rb->add_force(dir * kStoneLaunchScale, engine::ForceMode::Impulse);
        rb->add_torque(tor);
    }
    engine::Collider* own = stone->collision ? stone->collision.get() : made->get_component<engine::Collider>();
    engine::Collider* launcher = unit ? unit->collision.get() : nullptr;
    if (own && launcher) {
        game.engine().service<engine::PhysicsWorld>().ignore_collision(*launcher, *own);
    }
    return made;
}

}  // namespace

GameObject* sc_game::CreateProjectile(int _projectile, Vec3 _pos, Vec3 _rot, Vec3 _dir, Vec3 _tor, int _dam,
                                      sc_unit* _unit, sc_man* _killer, const std::string& _template) {
    return LaunchStone(*this, _projectile, _pos, _rot, _dir, _tor, _unit, _killer, false, _dam, _template);
}

void sc_game::CreateProjectileFake(int _projectile, Vec3 _pos, Vec3 _rot, Vec3 _dir, Vec3 _tor, sc_unit* _unit) {
    LaunchStone(*this, _projectile, _pos, _rot, _dir, _tor, _unit, nullptr, true, 0);
}

// Finds the point to aim at, lifted for the arrow's fall and moved ahead of a running soldier.
// With _angle it returns the euler angles towards that point instead. Without an enemy it gives
// zero angles or the start position.
Vec3 sc_game::CalcArrow(Vec3 _position1, GameObject* _enemy, bool _angle) {
    if (!_enemy) {
        return _angle ? Vec3(0) : _position1;
    }
    const Vec3 target = _enemy->transform().position();
    const float d = engine::distance(_position1, target);
    const float h = target.y - _position1.y;
    // The lift grows with the square of the distance: 87 units give 87 * 87 / 870 = 8.7. A target
    // 41 units higher raises that by a tenth to 9.57, and one 45 units lower divides it by 1.1 to
    // about 7.9. Height differences from -5 to 15 change nothing.
    float drop = d * d / 870;
    if (h > 15) {
        drop *= 1 + std::abs(h) / 410;
    } else if (h < -5) {
        drop /= 1 + std::abs(h) / 450;
    }
    Vec3 lead(0);
    if (const sc_man* man = _enemy->get_component<sc_man>()) {
        // The lead grows with distance: at 100 units the aim moves ahead by 1.65 times the
        // soldier's current velocity. Targets without sc_man get no lead.
        lead = man->current_velocity * d * 0.0165f;
    }
    const Vec3 aim = target + lead + Vec3(0, drop + 1.5f, 0);
    if (!_angle) {
        return aim;
    }
    return engine::to_euler(engine::look_rotation(aim - _position1));
}

void sc_game::DestroyShield(GameObject* _shield) {
    if (!_shield) {
        return;
    }
    const std::string clip = soldier_sounds::PickAny(engine().random(), sound_destroy_shield);
    if (!clip.empty()) {
        engine().service<engine::Audio>().play_clip_at_point(clip, _shield->transform().position(), 1);
    }
    // The pieces are taken out of the shield before it is destroyed, or they would go with it. The
    // direction is read first because the shield must not be used afterwards.
    GameObject* inner = _shield->find_child("root/root/default");
    const Vec3 direction = _shield->transform().forward();
    if (inner) {
        inner->set_parent(nullptr, true);
        inner->set_tag("Exploder");
    }
    engine().destroy(_shield);
    if (!inner) {
        return;
    }
    GameObject* holder = engine().find("Exploder").get();
    shield_exploder* effect = holder ? holder->get_component<shield_exploder>() : nullptr;
    if (effect) {
        effect->Explode(*inner, direction);
    } else {
        engine().destroy(inner);  // no effect in this scene: the pieces just vanish
    }
}

int sc_game::CalculateArmor(const ClassGlobalUnit& _unit, bool _weapon) {
    sc_info* info = engine::Linked(engine(), script_info, "Info");
    return info ? info->CalculateArmor(_unit, _weapon, false) : 0;
}
