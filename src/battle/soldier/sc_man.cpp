// The battle soldier's life up to its first frame (services, stats, start point,
// team and layers, name label, frame counters) and its frame update: steering by
// acceleration, ground following by ray, saddle and engine seats, the animator's
// floats, stance, burning, stamina and breath, footsteps and the friction switch.
#include "battle/soldier/sc_man.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "battle/battle_layers.h"
#include "battle/scene/sc_game.h"
#include "battle/siege/sc_siege.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_scuad_soldier.h"
#include "battle/soldier/sc_weapon_controller.h"
#include "battle/soldier/soldier_memory.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "engine/animator.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/net.h"
#include "engine/physics.h"
#include "engine/update_prefetch.h"

ENGINE_COMPONENT(sc_man);
// The lambda runs during static initialisation and the bool exists only to trigger it. The hook is
// registered under sc_man's own component type, which is what makes the downcast valid.
static const bool sc_man_prefetch_registered = [] {
    engine::set_update_prefetch(engine::component_type<sc_man>(), [](const engine::Component& c, int stage) {
        static_cast<const sc_man&>(c).AskMemory(stage);
    });
    return true;
}();

namespace {

using engine::Vec3;

// Held by its ground ray: no vertical motion, no turning by contacts.
constexpr int kGroundedConstraints = engine::kFreezePositionY | engine::kFreezeRotation;
// on_update switches the capsule between these two: slippery while the soldier wants to move,
// rough while he stands.
constexpr float kMovingFriction = 0.01f;
constexpr float kStandingFriction = 1.5f;
// The skills the soldier reads; a unit record must hold at least these.
constexpr std::size_t kSkillsRead = 11;     // health .. shield
constexpr std::size_t kBaseSkillsRead = 2;  // strength, agility
constexpr int kRangedSlot = 5;              // the catalogue's second (ranged) weapon slot

// A skill score, 0 for a record too short to hold it (SetUnit reports that once).
int Skill(const ClassGlobalUnit& u, int skill) {
    return skill >= 0 && static_cast<std::size_t>(skill) < u.skills.skill.size() ? u.skills.skill[skill].score : 0;
}
// Same rule as Skill: an index outside the record scores 0 instead of reading past the vector.
int BaseSkill(const ClassGlobalUnit& u, int skill) {
    return skill >= 0 && static_cast<std::size_t>(skill) < u.skills.base_skill.size()
               ? u.skills.base_skill[skill].score
               : 0;
}

Vec3 Horizontal(Vec3 v) {
    return {v.x, 0, v.z};
}

// Spherical interpolation of two points seen from the origin: direction and length
// move together, as a body swings round to a seat beside a horse.
Vec3 SlerpPoint(Vec3 a, Vec3 b, float t) {
    const float la = engine::magnitude(a);
    const float lb = engine::magnitude(b);
    // The directions below are divided by these lengths, so a point at the origin falls back to
    // the straight line.
    if (la < 1e-6f || lb < 1e-6f) {
        return engine::lerp(a, b, t);
    }
    // Only the directions are turned; the length is blended apart. Halfway between (1,0,0) and
    // (0,0,3) gives the direction at 45 degrees and the length 2, about (1.41, 0, 1.41).
    const engine::Quat turn = engine::from_to_rotation(a / la, b / lb);
    const engine::Quat part = engine::slerp(engine::kIdentity, turn, engine::clamp01(t));
    return (part * (a / la)) * engine::lerp(la, lb, t);
}

// A soldier on foot stands upright: his rotation turns about the vertical alone,
// (w, 0, y, 0), and its Euler angles are (0, yaw, 0). The bots read his heading and
// turn him every frame; the yaw alone comes with one arc tangent where the general
// conversion takes three and a square root. It is worked out with the conversion's
// own double products and sums in the same order, so it gives the same bits and a
// seeded battle plays as before.
bool Upright(engine::Quat q) {
    return q.x == 0 && q.z == 0;
}

// Takes the heading from two elements of the rotation matrix. For w = y = 0.7071, r02 is 1 and r22
// is 0, so the arc tangent gives 90 degrees. The unused-looking x and z terms stay because the
// result must match the general conversion bit for bit.
float UprightYaw(engine::Quat q) {
    constexpr double kPi = 3.14159265358979323846;
    const double w = q.w, x = q.x, y = q.y, z = q.z;
    const double n = std::sqrt((w * w + x * x) + (y * y + z * z));
    // A zero quaternion has no direction and cannot be normalised; its yaw is 0.
    if (n == 0) {
        return 0;
    }
    const double qw = w / n, qx = x / n, qy = y / n, qz = z / n;
    const double r02 = 2.0 * (qx * qz + qw * qy);
    const double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    double deg = std::fmod(std::atan2(r02, r22) * 180.0 / kPi, 360.0);
    // fmod keeps the sign, so -90 arrives here and becomes 270.
    if (deg < 0) {
        deg += 360.0;
    }
    // A tiny negative angle plus 360 can round to exactly 360, and a negative zero compares equal
    // to 0; both become plain 0.
    if (deg >= 360.0 || deg == 0) {
        deg = 0;
    }
    const float f = static_cast<float>(deg);
    // Narrowing can round a double just under 360 up to 360.0f, so the range [0, 360) is enforced
    // once more.
    return f >= 360.0f ? 0.0f : f;
}

}  // namespace

// Binds names to methods for calls made by name: on_start schedules "StartTimers" through this
// table. The text must stay the same as the one the callers use, since the compiler does not check
// it. The entries added with remote are the network calls.
void sc_man::methods(engine::Methods<sc_man>& m) {
    m.add("StartTimers", &sc_man::StartTimers);
    m.add("StartKick", &sc_man::StartKick).add("EndKick", &sc_man::EndKick).add("KickFalse", &sc_man::KickFalse);
    m.add("DefenceEnemy", &sc_man::DefenceEnemy).add("Shoot", &sc_man::Shoot);
    m.add("ActivateArrow", &sc_man::ActivateArrow).add("ActivateArrowFalse", &sc_man::ActivateArrowFalse);
    m.add("HitFalse", &sc_man::HitFalse).add("SelectWeaponSound", &sc_man::SelectWeaponSound);
    m.add("SelectWeaponFalse", &sc_man::SelectWeaponFalse).add("BowReleaseSound", &sc_man::BowReleaseSound);
    m.add("DoingLocalFalse", &sc_man::DoingLocalFalse).add("Mount", &sc_man::Mount);
    m.add("Dismount", &sc_man::Dismount).add("VoiceAttack", &sc_man::VoiceAttack);
    m.add("WeaponSelectAnim", &sc_man::WeaponSelectAnim).add("AnimatorCullMode", &sc_man::AnimatorCullMode);
    m.add("HitSound", &sc_man::HitSound).add("DeathProcess", &sc_man::DeathProcess);
    m.add("ColliderFalse", &sc_man::ColliderFalse).add("InvokeActivateCollider", &sc_man::InvokeActivateCollider);
    m.add("CheeringPlayer", &sc_man::CheeringPlayer).add("Cheering", &sc_man::Cheering);
    m.remote("DestroyObjectNet", &sc_man::DestroyObjectNet).remote("DamageNet", &sc_man::DamageNet);
    m.remote("ShieldDamageNet", &sc_man::ShieldDamageNet).remote("HitVisualNet", &sc_man::HitVisualNet);
    m.remote("HitWeaponVisualNet", &sc_man::HitWeaponVisualNet).remote("ActionNet", &sc_man::ActionNet);
    m.remote("RequestParamsNet", &sc_man::RequestParamsNet).remote("SendParamsNet", &sc_man::SendParamsNet);
    m.remote("SetPlayerInfoNet", &sc_man::SetPlayerInfoNet);
    m.remote("TakeObjectBombNet", &sc_man::TakeObjectBombNet).remote("TakeObjectFlagNet", &sc_man::TakeObjectFlagNet);
    m.remote("TakeObjectOwnerNet", &sc_man::TakeObjectOwnerNet);
}

// ---- small helpers ---------------------------------------------------------------

float sc_man::Dt() const {
    return engine().time().delta_time;
}

// A soldier without a game counts as running, not paused.
bool sc_man::Paused() const {
    const sc_game* g = script_game.get();
    return g && g->pause;
}

// The service pointer is looked up once and kept, because the online update may ask for it on
// behalf of every soldier. Being master needs the connection and the room as well as the flag.
bool sc_man::MasterClient() const {
    // The room layer's own flag comes with it; until then the client itself answers.
    if (!net_client_) {
        net_client_ = &engine().service<engine::NetClient>();
    }
    const engine::NetClient& net = *net_client_;
    return net.connected() && net.in_room() && net.is_master();
}

const ClassGameSettings& sc_man::Settings() const {
    // Static, so the returned reference stays valid after the call when there is no game.
    static const ClassGameSettings kDefaults;
    const sc_game* g = script_game.get();
    return g ? g->settings : kDefaults;
}

// A gait missing from the settings table still gets a usable factor: 1 for running and 0.5 for the
// others.
float sc_man::GaitFactor(EnumSpeed gait) const {
    const std::vector<float>& f = Settings().speed_factor;
    const int i = static_cast<int>(gait);
    if (i >= 0 && static_cast<std::size_t>(i) < f.size()) {
        return f[static_cast<std::size_t>(i)];
    }
    return gait == EnumSpeed::run ? 1.0f : 0.5f;
}

int sc_man::SkillFactor(int skill) {
    if (sc_info* info = engine::Linked(engine(), script_info, "Info")) {
        return info->GetSkillFactor(skill);
    }
    // Without the info object a skill point counts as exactly one, so health and stamina can still
    // be worked out.
    return 1;
}

const engine::Color* sc_man::TeamColour(int _team) const {
    // Only a side of this battle has a colour: a streamed team beyond them shows none.
    const sc_game* g = script_game.get();
    // Both lists are checked because the index is used on team_info while the sides of the battle
    // are counted by team.
    if (!g || _team < 0 || static_cast<std::size_t>(_team) >= g->team.size() ||
        static_cast<std::size_t>(_team) >= g->team_info.size()) {
        return nullptr;
    }
    return &g->team_info[static_cast<std::size_t>(_team)].all_mod.color;
}

// ---- creation and the first frame ------------------------------------------------

void sc_man::on_create() {
    rigid_body = engine::handle_of(get_component<engine::Rigidbody>());
    // A collider or view that is already assigned is kept; only an empty handle is looked up.
    if (!capsule_collider) {
        capsule_collider = engine::handle_of(get_component<engine::CapsuleCollider>());
    }
    if (!net_view) {
        net_view = engine::handle_of(get_component<engine::NetView>());
    }
    // Comes last because OptimizeGrounded works through the body and capsule handles fetched
    // above.
    if (optimize_grounded) {
        OptimizeGrounded(true);
    }
}

// The order matters: SetUnit needs the info object for the skill factors and the game for its
// settings, and SetPosition reads script_fight, which stays unlinked here for townspeople. The
// timers are scattered a little later by the named call.
void sc_man::on_start() {
    engine::Linked(engine(), script_info, "Info");
    sc_game* g = engine::Linked(engine(), script_game, "Game");
    if (!script_bot_town) {  // townspeople stay out of the campaign battle's books
        engine::Linked(engine(), script_fight, "Fight");
    }
    SetUnit(unit);
    SetPosition();
    invoke("StartTimers", 0.1f);
    // listed_ keeps the soldier from entering the game's list twice.
    if (g && !listed_) {
        g->man.push_back(engine::handle_of(this));
        listed_ = true;
    }
}

// Gives each counter a random start so that soldiers created together do not all do their periodic
// work in the same frame. Until start_timers is set, on_update does not reload the counters, so
// one that has dropped below 1 lets its work run in every frame.
void sc_man::StartTimers() {
    engine::Random& r = engine().random();
    lod_kick_timer = r.range(0.0f, 1.0f);
    update_timer_01 = r.range(0, 60);
    update_timer_05 = r.range(0, 60);
    update_timer_5 = r.range(0, 60);
    timer_5 = r.range(0.0f, 5.0f);
    start_timers = true;
}

// Derives the soldier's numbers from his unit record. A short record is reported but still used,
// since Skill and BaseSkill answer 0 for what is missing.
void sc_man::SetUnit(const ClassGlobalUnit& _unit) {
    if (_unit.skills.skill.size() < kSkillsRead || _unit.skills.base_skill.size() < kBaseSkillsRead) {
        engine::log("sc_man.SetUnit: unit \"" + _unit.name + "\" holds " + std::to_string(_unit.skills.skill.size()) +
                    " skills and " + std::to_string(_unit.skills.base_skill.size()) +
                    " attributes; the missing ones count as 0");
    }
    // on_start passes the member itself, so the copy is skipped in that case.
    if (&_unit != &unit) {
        unit = _unit;
    }
    const ClassGlobalUnit& u = unit;
    // Level 3 gives 12, raised to 20; level 10 gives 40; level 30 gives 120, cut to 90.
    defence_num = std::clamp(4 * u.level, 20, 90);
    // The score is raised to at least 1 before the factor, so a missing or zero skill does not by
    // itself leave the maximum at 0.
    health_max = std::clamp(Skill(u, 0), 1, 100) * SkillFactor(0);
    // A hero keeps the health stored in his record; the others start full.
    health = u.hero ? u.health : health_max;
    power = BaseSkill(u, 0);
    agility = BaseSkill(u, 1);
    const int endurance = Skill(u, 5);
    // Endurance 50 with a factor of 2 gives 200; a soldier without endurance still has 100.
    stamina_max = endurance * SkillFactor(5) + 100;
    stamina = static_cast<float>(stamina_max);
    // In whole numbers, so a soldier of full endurance recovers to exactly its maximum.
    const ClassGameSettings& s = Settings();
    const std::int64_t m = stamina_max;
    const std::int64_t r = s.restore_stamina;
    // The level that rest can bring back: the settings' percentage, with the remainder scaled by
    // endurance. For a maximum of 200, a setting of 60 and endurance 50: (1200000 + 400000) /
    // 10000 = 160. Endurance 100 gives the full 200 and endurance 0 gives 120. The 64-bit factors
    // leave room for the products before the division.
    restore_stamina = static_cast<int>((m * r * 100 + m * (100 - r) * endurance) / 10000);
    breath_stamina = static_cast<int>(m * s.breath_stamina / 100);
    // Must follow the copy of the record, because the speeds and animator values are read from
    // unit.
    SetAnimatorParams();
}

// Chooses whether the soldier starts on one of the battle's prepared points and of which kind. If
// none is taken, he stays where he was placed.
void sc_man::SetPosition() {
    sc_fight* f = script_fight.get();
    // Supporting units take a prepared point only in a water fight.
    if (!f || (!f->water_fight && fight_unit.support)) {
        return;
    }
    engine::Random& r = engine().random();
    // Drawn before the branches, so the number is used up whichever of them decides. Moving the
    // draw into a branch would shift the later random numbers of a seeded battle.
    const int point_coin = r.range(0, 2);
    int tower = point_coin;
    if (f->start_points) {
        tower = 1;
    } else if (player) {
        tower = script_game && script_game->in_tower_active ? 1 : 0;
    }
    // Also drawn before the early return below, for the same reason; a soldier with fewer than two
    // weapons draws nothing.
    const int weapon_coin = weapon.size() >= 2 ? r.range(0, 2) : 0;
    if (tower != 1) {
        return;
    }
    // True while the soldier's side still has points of this kind. TakePoint removes the ones it
    // hands out, so the answer can change from one soldier to the next.
    const auto has = [this](const std::vector<ClassTransformList>& kind) {
        return team >= 0 && static_cast<std::size_t>(team) < kind.size() &&
               !kind[static_cast<std::size_t>(team)]._transform.empty();
    };
    const bool ranged = current_weapon.info.type == kRangedSlot;
    const bool sworders = has(f->sworder_point);
    const bool archers = has(f->archer_point);
    if ((sworders && (weapon_coin == 1 || !ranged || f->start_points)) ||
        (!sworders && archers && (weapon_coin == 1 || f->start_points))) {
        TakePoint(f->sworder_point);
    } else if (archers && ranged) {
        TakePoint(f->archer_point);
    }
}

// Moves the soldier to a random point of his side and pins him there. The bot is marked as busy
// and the body made kinematic; UpdateOwner undoes both when the point is gone or inactive.
void sc_man::TakePoint(std::vector<ClassTransformList>& kind) {
    if (team < 0 || static_cast<std::size_t>(team) >= kind.size()) {
        return;
    }
    auto& points = kind[static_cast<std::size_t>(team)]._transform;
    if (points.empty()) {
        return;
    }
    // The upper bound is exclusive, so the list must not be empty; the test above sees to that.
    const int i = engine().random().range(0, static_cast<int>(points.size()));
    // The handle is copied out before the erase, which removes the element it came from.
    position_point = points[static_cast<std::size_t>(i)];
    points.erase(points.begin() + i);  // each point is used once
    engine::GameObject* p = position_point.get();
    // A point whose object no longer exists is still used up, but the soldier is neither moved nor
    // pinned.
    if (!p) {
        return;
    }
    transform().set_position(p->transform().position());
    if (sc_bot* b = script_bot.get()) {
        b->other_doing = true;
    }
    if (engine::Rigidbody* rb = rigid_body.get()) {
        rb->set_kinematic(true);
    }
    // From now on UpdateOwner puts him back on the point at the end of each frame's movement.
    set_position = true;
}

// Makes the change of side complete: physics layers, horse, marker, weapon, armour tint and the
// team lists. It is also used when a team number arrives from outside, as UpdateOnline calls it
// when team and old_team differ.
void sc_man::SetTeam(int _team) {
    // Both fields are set together, otherwise UpdateOnline would see a difference and call this
    // again every frame.
    team = old_team = _team;
    // Swaps the two sides: 0 gives 1 and 1 gives 0.
    team_enemy = std::abs(_team - 1);
    sc_game* g = engine::Linked(engine(), script_game, "Game");
    // The sign is tested before the cast to an unsigned index. A team of -1 is a plain "no side"
    // and is not logged.
    const bool known = g && _team >= 0 && static_cast<std::size_t>(_team) < g->team.size();
    if (_team >= 0 && !known) {
        engine::log_once("sc_man.SetTeam: team " + std::to_string(_team) + " is not one of the battle's " +
                         std::to_string(g ? g->team.size() : 0) + " teams; no side, no colour");
    }
    if (player) {
        // The player's layer meets every enemy weapon layer and never its own side's.
        engine::PhysicsWorld& world = engine().service<engine::PhysicsWorld>();
        for (int t = 0; t < static_cast<int>(battle_layers::kWeapon.size()); ++t) {
            world.set_layers_collide(battle_layers::kLocalPlayer, battle_layers::WeaponLayer(t),
                                     battle_layers::IsEnemy(_team, t));
        }
    } else {
        // Soldiers other than the player are told apart by a layer per team, so no collision table
        // has to be changed for them.
        object().set_layer(battle_layers::SoldierLayer(_team));
    }
    if (sc_horse* h = script_horse.get()) {
        h->SetTeam(_team);
    }
    if (sc_scuad_soldier* marker = script_squad_gui.get()) {
        marker->SetTeam(g, _team, !player);
    }
    if (sc_weapon_controller* w = weapon_controller.get()) {
        w->object().set_layer(battle_layers::WeaponLayer(_team));
    }
    TintArmour();
    if (!g) {
        return;
    }
    // Removed from every team's list first, so he ends up in one list at most, and in none when
    // the new side is unknown.
    for (ClassTeam& t : g->team) {
        std::erase_if(t.man, [this](const engine::Handle<sc_man>& h) { return h.get() == this; });
    }
    if (known) {
        g->team[static_cast<std::size_t>(_team)].man.push_back(engine::handle_of(this));
    }
}

// Puts the soldier at the end of his own team's list, without a duplicate. Unlike SetTeam it looks
// through that one list only and changes no layers.
void sc_man::InsertTeam() {
    sc_game* g = script_game.get();
    if (!g || team < 0 || static_cast<std::size_t>(team) >= g->team.size()) {
        return;
    }
    auto& list = g->team[static_cast<std::size_t>(team)].man;
    std::erase_if(list, [this](const engine::Handle<sc_man>& h) { return h.get() == this; });
    list.push_back(engine::handle_of(this));
}

// Switches between two ways of standing on the ground: held at the height found by a ray, with a
// shortened capsule, or resting on the full capsule by contact.
void sc_man::OptimizeGrounded(bool _enabled) {
    optimize_grounded = _enabled;
    engine::Rigidbody* rb = rigid_body.get();
    if (rb) {
        rb->set_ground_ray(_enabled);
    }
    engine::CapsuleCollider* capsule = capsule_collider.get();
    if (_enabled) {
        // Both heights start at the present one, so the first frames do not ease from a stale
        // value.
        ray_position = ray_position_lerp = transform().position().y;
        if (capsule) {
            capsule->set_center({0, 1.05f, 0});  // the bottom 0.3 above the feet: the ray holds the height
            capsule->set_height(1.5f);
        }
    } else {
        // The ray may have left the vertical axis frozen, so the soldier's own constraints are put
        // back.
        if (rb) {
            rb->set_constraints(rb_constraints);
        }
        if (capsule) {
            // Centre 0.9 and height 1.8 put the bottom of the capsule at 0, level with the feet.
            capsule->set_center({0, 0.9f, 0});
            capsule->set_height(1.8f);
        }
    }
}

// The collider goes off together with the simulation. TakePoint sets the body's kinematic flag
// directly instead, which leaves the capsule enabled.
void sc_man::IsKinematic(bool _iskinematic) {
    if (engine::CapsuleCollider* capsule = capsule_collider.get()) {
        capsule->set_enabled(!_iskinematic);
    }
    if (engine::Rigidbody* rb = rigid_body.get()) {
        rb->set_kinematic(_iskinematic);
    }
}

// ---- the frame ---------------------------------------------------------------------

// What the frame reads, asked for a few components before the soldier's turn (see
// engine/update_prefetch.h): the record's lines first, then what its handles reach.
void sc_man::AskMemory(int stage) const {
    using namespace soldier_memory;
    if (stage == 0) {
        // Each call names the first and last member of a stretch of memory, so these pairs depend
        // on the order in which the header declares the members.
        Lines(&use, &use);
        // The weapon's reach and flags through the attack kind's directions.
        Lines(&current_weapon.info.info, &current_weapon.kick_type.direction);
        Lines(&optimize_grounded, &speed_factor);
        Lines(&aim_point_parent, &aim_point_parent);
        Lines(&script_game, &animator);
        Lines(&script_horse, &script_siege);
        Lines(&fire_man, &fire_man);
        Lines(&rigid_body, &lod_mesh);
        Lines(&ray_cast, &physics_);  // the ground ray and the turn's caches
        return;
    }
    // The later stage follows the handles themselves, which are worth reading only after stage 0
    // has asked for the lines that hold them.
    __builtin_prefetch(&transform());
    Target(rigid_body);
    Target(animator);
    Target(aim_point_parent);
}

// Runs one frame: the counters first, then the owner's or the copy's update, then what both share.
// The counters are reloaded at the very end.
void sc_man::on_update() {
    if (Paused()) {
        return;  // nothing changes, not even the counters
    }
    const float dt = Dt();
    --update_timer_01;
    --update_timer_05;
    --update_timer_5;
    // The flags are taken once so that all the work of this frame agrees on them. A counter
    // reloaded with 6 falls to 0 on the sixth following frame and fires there.
    const bool every_6 = update_timer_01 < 1;
    const bool every_30 = update_timer_05 < 1;
    const bool every_300 = update_timer_5 < 1;

    if (is_mine) {
        UpdateOwner(dt, every_6);
    } else {
        UpdateCopy(dt);
    }

    const float moving = engine::magnitude(velocity);
    if (moving > 1) {
        step_timer += dt;
        // The faster he moves, the shorter the gap between steps: at speed 4 it is 0.85 / 2 =
        // 0.425 seconds. FootStep sets the timer back. At speed 1 or below the timer stands still.
        if (step_timer > 0.85f / std::sqrt(moving)) {
            FootStep();
        }
    }
    if (every_30) {
        if (engine::CapsuleCollider* capsule = capsule_collider.get()) {
            const float wish = engine::magnitude(direction);
            // collider_friction is true while the slippery value is set, so the capsule is written
            // only when the wish to move changes.
            if (wish > 0.1f && !collider_friction) {
                capsule->set_friction(kMovingFriction);
                collider_friction = true;
            } else if (wish <= 0.1f && collider_friction) {
                capsule->set_friction(kStandingFriction);
                collider_friction = false;
            }
        }
    }
    if (every_6) {
        UpdateAnimatorActiavate();
        if (check_lod) {
            CheckLod();
        }
    }
    if (anim_component_enabled) {
        AnimationManUpdate();
    }
    if (const sc_game* g = script_game.get(); g && g->game_mod != EnumGameMod::Battle) {
        UpdateOnline(every_300);
    }
    // Remembers whether the animator was on during this update. An animator switched on later in
    // the same frame has to wait for the next one before on_late_update uses its pose.
    pose_late_ = animator_enabled;
    // Before StartTimers has run the counters are left alone, so its random starts are not
    // preceded by a common rhythm.
    if (start_timers) {
        if (update_timer_01 < 1) {
            update_timer_01 = 6;
        }
        if (update_timer_05 < 1) {
            update_timer_05 = 30;
        }
        if (update_timer_5 < 1) {
            update_timer_5 = 300;
        }
    }
}

void sc_man::on_late_update() {
    // The animation has posed the arm by now: the shield takes its pitch.
    if (!pose_late_ || !animator_enabled || Paused()) {
        return;
    }
    engine::GameObject* s = shield.get();
    engine::GameObject* hand = hand_l.get();
    if (s && hand) {
        // Only the pitch is taken over from the hand; the shield keeps its own other two angles.
        Vec3 e = s->transform().local_euler_angles();
        e.x = hand->transform().local_euler_angles().x;
        s->transform().set_local_euler_angles(e);
    }
}

// The two weights add up to 1, so the kick layer gains exactly what the base layer loses.
void sc_man::SetLayerWeights() {
    if (engine::Animator* a = animator.get()) {
        const ClassGameSettings& s = Settings();
        a->set_layer_weight(s.animator_base_layer, 1 - kl_weight);
        a->set_layer_weight(s.animator_kick_layer, kl_weight);
    }
}

// Turns the velocity into the animator's walking values. The animator is used without a test, so
// callers must have made sure that there is one.
void sc_man::FeedWalk(float dt) {
    engine::Animator* a = animator.get();
    const Vec3 flat = Horizontal(velocity);
    // Keeps the level direction but the full speed, so climbing does not slow the gait: (3, 4, 0)
    // becomes (5, 0, 0).
    const Vec3 along = engine::normalized(flat) * engine::magnitude(velocity);
    // Given as a share of the top speed in the soldier's own axes; a top speed of 0 is replaced by
    // 1 to avoid dividing by it.
    direction_transform = transform().inverse_transform_direction(along) / (speed_max != 0 ? speed_max : 1.0f);
    a->set_float("direction_fwd", direction_transform.z, 0.3f, 2 * dt);
    a->set_float("direction_bwd", direction_transform.x, 0.3f, 2 * dt);
    // Half the level speed, cut at 1: speed 1 gives 0.5, and from speed 2 on the weight is full.
    temp_magnitude = engine::clamp(0.5f * engine::magnitude(flat), 0.0f, 1.0f);
    kl_weight = Functions::MoveTowards(kl_weight, temp_magnitude, 2 * dt);
    SetLayerWeights();
}

// Frame update of a soldier controlled on this device. Movement comes first, then the pin to a
// start point, then burning, the fight timeout, stamina and breath.
void sc_man::UpdateOwner(float dt, bool every_6) {
    engine::Rigidbody* rb = rigid_body.get();
    // The body's velocity is sampled every sixth frame once the timers run; in between, the
    // steering and animation work with the last sample.
    if (every_6 && rb) {
        velocity = rb->velocity();
    }
    if (engine::Animator* a = animator_enabled ? animator.get() : nullptr) {
        if (every_6) {
            a->set_bool("shield", shielding);
            a->set_bool("fight", fight);
        }
        // The hands are led by IK only in a fight, when not being hit, and with an attack kind
        // that asks for it. At 5 per second the full change takes 0.2 seconds.
        const float target = fight && !hit && current_weapon.kick_type.IK ? 1.0f : 0.0f;
        ik_weight = Functions::MoveTowards(ik_weight, target, 5 * dt);
    }
    // Horse before engine before feet: one of the three moves him. An empty handle falls through
    // to walking, which also clears a leftover seat.
    if (script_horse) {
        UpdateRiding(dt, every_6);
    } else if (script_siege) {
        UpdateSiege(dt);
    } else {
        UpdateOnFoot(dt, every_6);
    }
    // A movement wish lasts one frame. It is cleared after the movement has read it, so Run must
    // be called again before the next update or the soldier stops.
    direction_temp = Vec3(0);
    direction_temp_simple = Vec3(0);
    if (weapon_controller_enabled) {
        HitWeapon();
    }
    // Done after the movement so that the point has the last word on his position. When the point
    // is gone or inactive, the bot and the body are released.
    if (set_position) {
        engine::GameObject* p = position_point.get();
        if (p && p->active_in_hierarchy()) {
            transform().set_position(p->transform().position());
        } else {
            if (sc_bot* b = script_bot.get()) {
                b->other_doing = false;
            }
            if (rb) {
                rb->set_kinematic(false);
            }
            position_point = {};
            set_position = false;
        }
    }
    if (engine::GameObject* burning = fire_man.get()) {
        fire_man_timer += dt;
        fire_man_damage_timer += dt;
        // Burning hurts about twice a second and ends after five seconds. The damage timer goes
        // back to 0 and drops any remainder, so a long frame causes one hit, not several. A base
        // damage of 4 is drawn between 4 and 6.
        if (fire_man_damage_timer > 0.5f) {
            Damage(engine().random().range(fire_man_damage, 1.5f * fire_man_damage), Vec3(0), 0, nullptr,
                   EnumDamageType::none);
            fire_man_damage_timer = 0;
        }
        if (fire_man_timer >= 5) {
            engine().destroy(burning);
            fire_man = {};
            fire_man_timer = 0;
        }
    }
    if (hit_gate) {
        hit_gate_timer += dt;
        if (hit_gate_timer > 1) {
            hit_gate = false;
            hit_gate_timer = 0;
        }
    }
    // Fight sets the timer back to 0, so the stance ends three seconds after the last call. While
    // the shield is up the clock does not run.
    if (fight && !shielding) {
        fight_timer += dt;
        if (fight_timer > 3) {
            fight = false;
            fight_timer = 0;
        }
    }
    // Rest leads up to restore_stamina, which can lie below the maximum. The speed is 5 percent of
    // the maximum per second: with 200 and a limit of 160, going from 100 to 160 takes 6 seconds
    // once the pause is over.
    if (stamina < static_cast<float>(restore_stamina)) {
        if (stamina_timer > 0) {
            stamina_timer -= dt;  // the pause after an effort
        } else {
            stamina = Functions::MoveTowards(stamina, static_cast<float>(restore_stamina),
                                             dt * static_cast<float>(stamina_max) * 0.05f);
        }
    }
    // The breath clock runs only while stamina is below the mark, and keeps its value when stamina
    // rises above it.
    if (stamina < static_cast<float>(breath_stamina)) {
        breath_timer -= dt;
        if (breath_timer <= 0) {
            BreathSound();
        }
    }
    LodKickClock(dt);
    timer_5 += dt;
    if (timer_5 >= 5) {
        Timer5();
    }
}

// Needs a live script_horse, which UpdateOwner has just tested. The first switch turns the rider
// and steers, the second places him; as the second reads doing again, a change made in the first
// already counts in this frame.
void sc_man::UpdateRiding(float dt, bool every_6) {
    sc_horse& h = *script_horse.get();
    engine::Transform& t = transform();
    const engine::Transform& ht = h.transform();
    engine::Animator* a = animator_enabled ? animator.get() : nullptr;
    current_velocity = h.velocity;
    switch (doing) {
        case EnumDoing::mounting_pos:
        case EnumDoing::mounting:
        case EnumDoing::mounting_lerp_pos:
            t.set_rotation(engine::slerp(t.rotation(), ht.rotation(), engine::clamp01(10 * dt)));
            if (!animator_enabled) {
                Mount();  // no animation to wait for
            }
            break;
        case EnumDoing::none: {
            // The forward wish is the throttle and the sideways wish the turn. RotateTo supplies
            // the sideways part when a heading is asked for.
            h.SetThrottle(direction_temp_simple.z, direction_temp_simple.x);
            if (knight_timer > 0) {
                knight_timer -= dt;
            }
            const std::vector<bool>& flags = current_weapon.info.value;
            // The arc in which a rider can aim, in degrees from the horse's heading, wider on the
            // negative side. With the spear lowered it narrows to 40 on either side, so an aim of
            // 90 is held at 40.
            float lo = -160;
            float hi = 130;
            // The spear is lowered only with the shielding input held, the horse faster than 5,
            // the weapon's first flag set and knight_timer run out. Emptiness is tested before the
            // first flag is read.
            if (shielding && h.magnitude > 5 && !flags.empty() && flags[0] && knight_timer <= 0) {
                if (!knight_spear) {
                    Knight();
                }
                lo = -40;
                hi = 40;
            } else if (knight_spear) {
                KnightFalse();
            }
            // Eased rather than set, so the aim does not jump when the arc narrows or widens.
            rotation_hor_clamp =
                engine::lerp(rotation_hor_clamp, engine::clamp(rotation_hor, lo, hi), 5 * dt);
            if (a) {
                if (engine::GameObject* pivot = aim_point_parent.get()) {
                    pivot->transform().set_local_euler_angles({rotation_ver, rotation_hor_clamp, 0});
                }
                a->set_float("direction_fwd", h.current_speed, 0.3f, 2 * dt);
                // Speed 3 gives 2, and speed 7.5 gives 5, cut to 4. During a fight the value is
                // led to 0.
                a->set_float("speed", fight ? 0.0f : engine::clamp(h.current_speed / 1.5f, -1.0f, 4.0f), 0.1f,
                             0.1f * dt);
                kl_weight = Functions::MoveTowards(kl_weight, 1, 2 * dt);
                SetLayerWeights();
            }
            break;
        }
        default:
            break;
    }
    const engine::GameObject* saddle = h.bone.get();
    const float side = mount_horse_right ? 0.65f : -0.65f;
    const auto pelvis = [this] {
        const engine::GameObject* p = pelvus.get();
        return p ? p->transform().local_position() : Vec3(0);
    };
    switch (doing) {
        case EnumDoing::none:
        case EnumDoing::dismounting:
            if (saddle) {
                t.set_position(saddle->transform().position());
                // The position follows the saddle every frame; without a playing animation the
                // rotation is copied only on every sixth.
                if (every_6 || animator_enabled) {
                    t.set_euler_angles(saddle->transform().euler_angles());
                }
            }
            break;
        case EnumDoing::mounting_pos: {
            const Vec3 target = ht.position() + ht.rotation() * Vec3(side, 0, 0);
            t.set_position(SlerpPoint(t.position(), target, 10 * dt));
            // Close enough to the horse's side, he starts the mounting animation that belongs to
            // that side. The animator is told even while animator_enabled is false.
            if (engine::distance(t.position(), target) < 0.05f) {
                if (engine::Animator* any = animator.get()) {
                    any->set_integer("doing", mount_horse_right ? 9 : 2);
                }
                doing = EnumDoing::mounting;
            }
            break;
        }
        // Holds him beside the moving horse. This case has no exit of its own; the stage is ended
        // from elsewhere, and by the call to Mount above when no animation plays.
        case EnumDoing::mounting:
            t.set_position(ht.position() + ht.rotation() * Vec3(side, 0, 0));
            break;
        case EnumDoing::mounting_lerp_pos: {
            // Without a playing animation the pelvis never settles: he is in the saddle at once.
            const Vec3 p = animator_enabled ? pelvis() : Vec3(0);
            const float rest = animator_enabled ? Settings().mount_pelvis_height : 0.0f;
            if (saddle) {
                // The offset cancels the distance between the pelvis and its resting height, so
                // the body settles as the animation does. With p = (0.3, 0.8) and a rest of 1 it
                // is (0.3, 0.2, 0) before scaling.
                t.set_position(saddle->transform().position() +
                               ht.rotation() * (Vec3(p.x, rest - p.y, 0) * Settings().pelvis_scale));
            }
            // Seated once the pelvis is within 0.01 of its rest. Without an animation both are 0,
            // so the test passes in the same frame; a soldier with no pelvis object does not wait
            // either.
            if (!pelvus || engine::magnitude(Vec3(p.x, p.y - rest, 0)) < 0.01f) {
                doing = EnumDoing::none;
            }
            break;
        }
        case EnumDoing::dismounting_lerp_pos: {
            const Vec3 p = animator_enabled ? pelvis() : Vec3(0);
            const float rest = animator_enabled ? Settings().dismount_pelvis_height : 0.0f;
            // He lands 0.8 to the horse's left, whichever side he mounted from.
            t.set_position(ht.position() + ht.rotation() * Vec3(-0.8f, 0, 0) +
                           ht.rotation() * (Vec3(p.x, rest - p.y, 0) * Settings().pelvis_scale));
            if (!pelvus || engine::magnitude(Vec3(p.x, p.y - rest, 0)) < 0.01f) {
                DismountEnd();
            }
            break;
        }
        default:
            break;
    }
}

// Needs a live script_siege. The soldier is carried at his place on the engine, and his walking
// animation is fed from the engine's velocity instead of his own.
void sc_man::UpdateSiege(float dt) {
    sc_siege& s = *script_siege.get();
    engine::Transform& t = transform();
    current_velocity = s.velocity;
    // A place number outside the engine's list gives no point, and the soldier is then left where
    // he stands.
    const engine::GameObject* point =
        siege_place >= 0 && static_cast<std::size_t>(siege_place) < s.place.size()
            ? s.place[static_cast<std::size_t>(siege_place)].point.get()
            : nullptr;
    if (point) {
        t.set_rotation(engine::slerp(t.rotation(), point->transform().rotation(), engine::clamp01(10 * dt)));
        const Vec3 at = point->transform().position();
        // Walking up to the place is eased until he is within 0.05; after that he is fixed to it,
        // so he does not lag behind a moving engine.
        if (lerp_pos) {
            t.set_position(engine::lerp(t.position(), at, 5 * dt));
            if (engine::distance(t.position(), at) < 0.05f) {
                lerp_pos = false;
            }
        } else {
            t.set_position(at);
        }
    }
    direction_transform = s.transform().inverse_transform_direction(s.velocity) / 3.5f;
    temp_magnitude = engine::clamp(0.5f * engine::magnitude(Horizontal(s.velocity)), 0.0f, 1.0f);
    if (engine::Animator* a = animator_enabled ? animator.get() : nullptr) {
        a->set_float("direction_fwd", direction_transform.z, 0.3f, 2 * dt);
        a->set_float("direction_bwd", direction_transform.x, 0.3f, 2 * dt);
        kl_weight = Functions::MoveTowards(kl_weight, temp_magnitude, 0.5f * dt);
        SetLayerWeights();
    }
    // Leaving comes last, after every use of the reference to the engine.
    if (s.death) {
        UnuseSiege();
    }
}

// Steers by pushing the body toward the wished velocity, while the height comes either from a ray
// or from contacts. The ray runs at intervals, the height easing and the push in every frame.
void sc_man::UpdateOnFoot(float dt, bool every_6) {
    engine::Rigidbody* rb = rigid_body.get();
    engine::Transform& t = transform();
    current_velocity = velocity;
    if (optimize_grounded) {
        grounded_ray_timer += 1;
        // Counted in frames, not seconds: far or slow soldiers look at the ground less often. With
        // lod_visible 1, standing still gives 100 and speed 4.9 gives 10 / 5 = 2, so the ray runs
        // on every third frame. With lod_visible 0 it runs on each one.
        grounded_ray_timer_max =
            static_cast<float>(lod_visible) / (engine::magnitude(current_velocity) + 0.1f) * 10;
        if (grounded_ray_timer > grounded_ray_timer_max) {
            engine::QueryOptions q;
            q.mask = script_game ? static_cast<engine::LayerMask>(script_game->layer_mask_static_default)
                                 : engine::layer_bit(battle_layers::kTerrain);
            if (!physics_) {
                physics_ = &engine().service<engine::PhysicsWorld>();
            }
            // Starts 1 above the feet and is 1.1 long, so ground up to 0.1 below the feet still
            // counts as standing.
            const auto hit = physics_->ground_ray(t.position() + Vec3(0, 1, 0), 1.1f, q);
            ray_cast.hit = hit.has_value();
            if (hit) {
                ray_cast.point = hit->point;
                ray_cast.normal = hit->normal;
                ray_position = hit->point.y;
                if (rb) {
                    // Written only when different, so a soldier already held by his ray does not
                    // have them set again.
                    if (rb->constraints() != kGroundedConstraints) {
                        rb->set_constraints(kGroundedConstraints);
                    }
                    // Only a soldier who stands still sleeps: the player's ray runs every
                    // frame, and sleeping stops the body that his push is starting.
                    if (!rb->is_sleeping() && engine::magnitude(velocity) < 0.1f &&
                        engine::magnitude(direction_temp) == 0) {
                        rb->sleep();
                    }
                }
                // On landing, the eased height starts at the ground found now, not at the one he
                // left.
                if (!grounded) {
                    ray_position_lerp = ray_position;
                }
                grounded = true;
            } else {
                // No ground in reach: his own constraints come back, so the vertical axis is no
                // longer held by the ray.
                if (rb && rb->constraints() != rb_constraints) {
                    rb->set_constraints(rb_constraints);
                }
                grounded = false;
            }
            grounded_ray_timer = 0;
        }
        // Runs between the rays too, with the height of the last hit, which smooths steps in the
        // ground.
        if (grounded) {
            ray_position_lerp = engine::lerp(ray_position_lerp, ray_position, 30 * dt);
            const Vec3 p = t.position();
            t.set_position({p.x, ray_position_lerp, p.z});
        }
    } else {
        timer_force += dt;
        const bool wish = engine::magnitude(direction_temp) > 0;
        // An upward push for climbing over what he touches, given only while he wants to move and
        // until timer_force reaches 0.1 seconds. A contact height of 0.1 gives about 0.75 * 4 = 3.
        // Negative heights are raised to 0, because a fractional power of them is not a number.
        const float target =
            timer_force >= 0.1f ? 0.0f : std::pow(std::max(contact_height, 0.0f), 0.125f) * 4 * (wish ? 1.0f : 0.0f);
        force = Functions::MoveTowards(force, target, 50 * dt);
    }
    if (every_6) {
        speed_current = speed;
        // Backwards he gets at most half his top speed: with a top speed of 6, a run is cut to 3.
        if (direction_temp_simple.z < -0.5f) {
            speed_current = engine::clamp(speed, -0.5f * speed_max, 0.5f * speed_max);
        }
        direction = engine::lerp(direction, direction_temp * speed_current, 20 * dt);
        // The gap between the wished and the measured velocity, so the push fades as the body gets
        // up to speed. Its vertical part is replaced by the climbing force, and the value is kept
        // for the frames until the next sample.
        direction_velocity = direction - velocity;
        direction_velocity.y = force;
    }
    if (rb) {
        // Held by its ray the body cannot move upward: only the level part of the
        // wish acts, so a soldier standing still may fall asleep.
        Vec3 push = direction_velocity;
        if (optimize_grounded && grounded) {
            push.y = 0;
        }
        // Small corrections are not applied, since a force on a resting body would keep it from
        // sleeping.
        if (engine::magnitude(push) > 0.1f) {
            rb->add_force(push * dt * 100.0f, engine::ForceMode::Acceleration);
        }
    }
    if (engine::Animator* a = animator_enabled ? animator.get() : nullptr) {
        if (engine::GameObject* pivot = aim_point_parent.get()) {
            pivot->transform().set_local_euler_angles({rotation_ver, 0, 0});
        }
        FeedWalk(dt);
        if (shielding && !have_shield) {
            a->set_float("direction_defend_x", direction_defend.x, 0.5f, 5 * dt);
            a->set_float("direction_defend_y", direction_defend.y, 0.5f, 5 * dt);
        }
    }
    // This function runs when neither seat handle resolves, so a seat still noted in use belongs
    // to something that no longer exists and must be cleared.
    if (use == EnumUse::horse) {
        SetHorse(nullptr, false);  // the horse is gone
    } else if (use == EnumUse::siege) {
        UnuseSiege();  // the engine is gone
    }
}

// Frame update of a soldier controlled elsewhere. It turns the fields he already holds into
// animation and keeps him on his saddle, and runs none of the owner's steering, burning or
// stamina.
void sc_man::UpdateCopy(float dt) {
    engine::Animator* a = animator_enabled ? animator.get() : nullptr;
    if (a) {
        a->set_bool("shield", shielding);
        a->set_bool("fight", fight);
        a->set_float("direction_defend_x", direction_defend.x, 0.5f, 5 * dt);
        a->set_float("direction_defend_y", direction_defend.y, 0.5f, 5 * dt);
        const auto& directions = current_weapon.kick_type.direction;
        // The index and the weapon are separate fields, so an index that does not fit the present
        // weapon is skipped.
        if (kick_index >= 0 && static_cast<std::size_t>(kick_index) < directions.size()) {
            a->set_integer("kick", directions[static_cast<std::size_t>(kick_index)].animation);
        }
        const float target = fight && !hit && current_weapon.kick_type.IK ? 1.0f : 0.0f;
        ik_weight = Functions::MoveTowards(ik_weight, target, 5 * dt);
    }
    if (sc_horse* h = script_horse.get()) {
        if (a) {
            a->set_float("direction_fwd", h->current_speed, 0.3f, 2 * dt);
            a->set_float("speed", fight ? 0.0f : engine::clamp(h->current_speed / 1.5f, -1.0f, 4.0f), 0.1f,
                         0.1f * dt);
            kl_weight = Functions::MoveTowards(kl_weight, 1, 2 * dt);
            SetLayerWeights();
        }
        // Seated copies take the saddle's place directly, which keeps them from drifting apart
        // from the horse.
        if (const engine::GameObject* saddle = h->bone.get()) {
            transform().set_euler_angles(saddle->transform().euler_angles());
            transform().set_position(saddle->transform().position());
        }
    } else if (a) {
        FeedWalk(dt);
    }
}

// Brings the soldier's looks and state in line with fields that may have been changed from
// outside, by comparing each current value with its old one.
void sc_man::UpdateOnline(bool every_300) {
    engine::Animator* a = animator.get();
    // Repeated now and then rather than set once, because the role of master can pass to this
    // client during the battle. With this mode the soldier is animated off screen too.
    if (every_300 && a && animator_enabled && MasterClient()) {
        a->culling_mode = engine::CullingMode::AlwaysAnimate;
    }
    // The horse named for him is mounted only when this client controls it.
    if (sc_horse* wanted = script_horse_network.get(); wanted && !script_horse) {
        const engine::NetView* view = wanted->get_component<engine::NetView>();
        if (view && view->is_mine()) {
            Mounting(wanted);
        }
    }
    TurnLabel();
    if (team != old_team) {
        SetTeam(team);
    } else if (!player_name.empty()) {
        SetName();
    }
    // One rebuild a frame, the body first: it brings every other part with it.
    if (current_body != old_body) {
        CreateCurrentBody();
    } else if (current_boot != old_boot) {
        CreateBoots(current_boot);
    } else if (current_helmet != old_helmet) {
        CreateHelmet(current_helmet);
    } else if (current_shield != old_shield) {
        CreateShield(current_shield);
    } else if (current_weapon_index != old_weapon_index) {
        SelectWeaponNetwork(current_weapon_index, current_shield_inarm);
    } else if (shielding != old_shielding) {
        ShieldNetwork(shielding);
    } else if (current_take_object != old_take_object) {
        TakeObject(current_take_object);
    }
    // The death flag keeps Death from being called again while health stays below 1.
    if (health < 1 && !death && a) {
        Death();
    }
    if (shield_health < 1 && shield) {
        DestroyShield();
    }
    // The master gives a bot to a soldier that is neither its own nor a player's, once his
    // parameters are set and if he has none yet.
    if (!is_mine && set_params && !is_player && !script_bot && MasterClient()) {
        AddScriptBot();
    }
}

// ---- movement, stance and stamina ------------------------------------------------

void sc_man::Run(engine::Vec3 _direction, engine::Vec3 _direction_simple, float _rotation, bool _rotate) {
    direction_temp = _direction;
    direction_temp_simple = _direction_simple;
    if (_rotate && doing == EnumDoing::none) {
        RotateTo(_rotation, 2);
    }
}

void sc_man::RotateTo(float _rotation, float _speed) {
    if (const sc_horse* h = script_horse.get()) {
        rotate_angle_diff = Functions::AngleSingle180(_rotation - h->transform().euler_angles().y);
        // A rider turns by steering the horse: 10 degrees off gives half a turn, 20 or more a full
        // one. The forward part is kept.
        direction_temp_simple = {engine::clamp(rotate_angle_diff / 20, -1.0f, 1.0f), 0, direction_temp_simple.z};
        return;
    }
    if (const sc_siege* s = script_siege.get()) {
        rotate_angle_diff = Functions::AngleSingle180(_rotation - s->transform().euler_angles().y);
        // An engine is steered the same way but more gently: 15 degrees off gives half, 30 or more
        // full.
        direction_temp_simple = {engine::clamp(rotate_angle_diff / 30, -1.0f, 1.0f), 0, direction_temp_simple.z};
        return;
    }
    engine::Transform& t = transform();
    t_rotation = OwnAngles();
    const float error = Functions::AngleSingle180Abs(t_rotation.y - _rotation);
    // rotate_diff is a moving tolerance that stops trembling around the heading. At rest it is
    // 1.5; the first turn lowers it to 1. Once the error is within 1 it becomes 0.1, so the turn
    // is finished closely, and within 0.1 it returns to 1.5. After that, an error of 1.2 is
    // ignored. The exact comparisons work because the field is compared with the very literals
    // assigned here.
    if (error > rotate_diff) {
        if (rotate_diff == 1.5f) {
            rotate_diff = 1;
        }
        // A bot asks twice a frame for the same heading, and often frame after frame.
        if (!turn_known_ || std::memcmp(&_rotation, &turn_yaw_, sizeof _rotation) != 0) {
            turn_yaw_ = _rotation;
            turn_to_ = engine::euler(0, _rotation, 0);
            turn_known_ = true;
        }
        const engine::Quat turned = engine::slerp(t.rotation(), turn_to_, engine::clamp01(rotation_speed * _speed * Dt()));
        rotate_angle = Yaw(turned);
        // Only the yaw is changed; the other two angles are written back as they were read.
        t.set_euler_angles({t_rotation.x, rotate_angle, t_rotation.z});
    } else if (rotate_diff == 1) {
        rotate_diff = 0.1f;
    } else if (rotate_diff == 0.1f) {
        rotate_diff = 1.5f;
    }
}

// Takes the short way for an upright rotation and the general conversion for a tilted one.
float sc_man::Yaw(engine::Quat q) {
    return Upright(q) ? UprightYaw(q) : engine::to_euler(q).y;
}

// Returns the soldier's Euler angles, converting only when the rotation has changed since the last
// call. The cache is keyed by the rotation itself, so a change made by anyone is noticed without a
// signal.
Vec3 sc_man::OwnAngles() {
    const engine::Quat q = transform().rotation();
    // Compared bit for bit: a rotation equal but for the sign of a zero reads back other angles.
    if (!angles_known_ || std::memcmp(&q, &angles_of_, sizeof q) != 0) {
        angles_of_ = q;
        angles_ = Upright(q) ? Vec3(0, UprightYaw(q), 0) : engine::to_euler(q);
        angles_known_ = true;
    }
    return angles_;
}

void sc_man::RotateVer(float _rotation_ver, float _rotation_hor) {
    // Kept as signed angles, which the aiming limits in UpdateRiding rely on. The fields are set
    // even without an animator, since the aim pivot and the rider's arc read them.
    rotation_ver = Functions::AngleSingle180(_rotation_ver);
    rotation_hor = Functions::AngleSingle180(_rotation_hor);
    if (engine::Animator* a = animator_enabled ? animator.get() : nullptr) {
        a->set_float("rotation_ver", rotation_ver, 10, 100 * Dt());
        a->set_float("rotation_hor", rotation_hor, 10, 100 * Dt());
    }
}

void sc_man::RotateHor(float _rotation_hor) {
    rotation_hor = Functions::AngleSingle180(_rotation_hor);
    if (engine::Animator* a = animator_enabled ? animator.get() : nullptr) {
        a->set_float("rotation_hor", rotation_hor, 10, 100 * Dt());
    }
}

// Enters the fighting stance or prolongs it by setting its timer back. It has no effect while he
// is mounting or dismounting.
void sc_man::Fight() {
    if (doing == EnumDoing::none) {
        fight = true;
        fight_timer = 0;
    }
}

// The speed is worked out from speed_max at the time of the call, so this has to be called again
// whenever speed_max changes, as both athletics methods do.
void sc_man::SpeedCondition(EnumSpeed _speed) {
    speed_condition = _speed;
    speed = speed_max * GaitFactor(_speed);
}

void sc_man::UpdateRunStamina() {
    if (speed_condition != EnumSpeed::run) {
        return;
    }
    // Two thresholds keep him from switching between gaits at every step. At stamina 0 the limit
    // becomes 20 and he walks; at 20 he still walks; just above it the limit falls back to 0 and
    // he runs until he is empty again.
    if (stamina > static_cast<float>(stamina_min)) {
        stamina_min = 0;
        speed = speed_max * GaitFactor(EnumSpeed::run);
    } else {
        stamina_min = 20;  // exhausted: walk until stamina passes 20
        speed = speed_max * GaitFactor(EnumSpeed::walk);
    }
}

// Moves stamina toward the target by 3 per second and renews the three-second pause before
// UpdateOwner lets it recover.
void sc_man::SetRunStamina(float _target) {
    stamina = Functions::MoveTowards(stamina, _target, 3 * Dt());
    stamina_timer = 3;
}

void sc_man::StaminaWeapon() {
    const std::vector<float>& info = current_weapon.info.info;
    // The cost of a blow is the weapon's third value; a weapon without one costs nothing, but the
    // pause before recovery starts all the same.
    if (info.size() > 2) {
        stamina -= info[2];
    }
    stamina_timer = 3;
}

// A score of 0 gives the factor 0.5, 50 gives 1 and 100 gives 1.5. The gait is applied again at
// once, so speed follows the new maximum.
void sc_man::SetAthletics() {
    speed_factor = static_cast<float>(Skill(unit, 4)) * 0.01f + 0.5f;
    speed_max = potencial_speed = speed_factor * Settings().speed_man;
    SpeedCondition(speed_condition);
    if (engine::Animator* a = animator.get()) {
        // The animation varies less than the movement: from 0.75 at score 0 to 1.25 at 100.
        a->set_float("param_speed", static_cast<float>(Skill(unit, 4)) * 0.005f + 0.75f);
    }
}

void sc_man::SetAnimatorParams() {
    SetAthletics();
    if (engine::Animator* a = animator.get()) {
        const auto param = [this](int skill) { return static_cast<float>(Skill(unit, skill)) * 0.005f + 0.75f; };
        // Whole steps of 20 points: 59 gives 2, and 100 gives 5, cut to 4.
        a->set_integer("param_shield", std::clamp(Skill(unit, 10) / 20, 0, 4));
        a->set_float("param_one_handed", param(1));
        a->set_float("param_two_handed", param(2));
        a->set_float("param_polearm", param(3));
        a->set_float("param_throwing", param(9));
        a->set_float("param_bow", param(7));
        a->set_float("param_crossbow", param(8));
    }
}

// Sets a fixed middle speed whatever the soldier's skill: the factor 0.75 is what SetAthletics
// gives for a score of 25. A later SetAthletics replaces it.
void sc_man::SetAthleticsMiddle() {
    speed_factor = 0.75f;
    speed_max = potencial_speed = 0.75f * Settings().speed_man;
    SpeedCondition(speed_condition);
    if (engine::Animator* a = animator.get()) {
        a->set_float("param_speed", 1);
    }
}

void sc_man::FootStep() {
    // Set back before the checks, so a soldier who cannot make a sound waits for his next step
    // instead of trying again every frame.
    step_timer = 0;
    engine::AudioSource* source = audio_source_step.get();
    const sc_game* g = script_game.get();
    if (!source || !g || step_material < 0 || static_cast<std::size_t>(step_material) >= g->sound_foot_step.size()) {
        return;
    }
    const ClassAudioClip& set = g->sound_foot_step[static_cast<std::size_t>(step_material)];
    if (set.sound.empty()) {
        return;
    }
    // The source is switched on when the first step needs it, and before play is called.
    if (!source->enabled()) {
        source->set_enabled(true);
    }
    const int pick = engine().random().range(0, static_cast<int>(set.sound.size()));
    if (const engine::SoundAsset* clip = set.sound[static_cast<std::size_t>(pick)].get()) {
        source->clip = clip->path();
        source->volume = set.volume;
        source->play();
    }
}

// Runs about every five seconds. While his engine moves faster than 1 he has one chance in three
// of a pushing action; the random number is drawn only if the engine is moving. The timer is set
// back here, not by the caller.
void sc_man::Timer5() {
    if (const sc_siege* s = script_siege.get(); s && engine::magnitude(s->velocity) > 1 &&
                                                engine().random().range(0, 3) == 0) {
        Action(EnumAction::siege_force);
    }
    CheckUnderGround();
    timer_5 = 0;
}

// A soldier who has fallen far below the field is removed from the fight by overwhelming damage.
// As Timer5 calls this, it can take about five seconds to happen.
void sc_man::CheckUnderGround() {
    if (transform().position().y < -100) {
        Damage(1000000, Vec3(0), 0, nullptr, EnumDamageType::none);
    }
}
