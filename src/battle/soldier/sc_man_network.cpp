// The soldier's state stream. The layout never depends on the reader: the animator
// block is always there, led by a flag saying whether the writer had an animator, so
// a copy that has not built its body yet still reads an owner's record whole.
#include "battle/soldier/sc_man_network.h"

#include <array>
#include <string>

#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/stream_follow.h"
#include "data/sc_info.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/net.h"
#include "engine/physics.h"

ENGINE_COMPONENT(sc_man_network);

namespace {

using engine::Vec2;
using engine::Vec3;

// A rate per second: at a frame time of 0.02 the head angles close 5 * 0.02 = 0.1 of the remaining
// gap, and from 0.2 upwards the clamp makes them jump straight to the target.
constexpr float kAnimatorBlend = 5;
constexpr int kTeams = 3;           // a streamed team outside -1..2 is nobody's
constexpr int kLookLimit = 100000;  // head and hair indices: the look tables are far smaller

bool InRoom(engine::Component& c) {
    const engine::NetClient& net = c.engine().service<engine::NetClient>();
    return net.connected() && net.in_room();
}

// One received record, checked as a whole before the copy takes any of it.
struct Record {
    Vec3 position{0}, euler{0}, aim{0}, velocity{0}, current_velocity{0};
    Vec2 defend{0};
    int health = 0, health_max = 0, shield_health = 0, team = 0;
    std::array<int, 10> ints{};  // body .. step_material, as written
    bool shielding = false, shield_inarm = false, fight = false;
    bool has_animator = false;
    float rotation_hor = 0, rotation_ver = 0;
    bool have_projectile = false;
    int weapon = 0, weapon_type = 0, doing = 0, doing_local = 0;
};

// Positions in Record::ints. They must follow the order in which Write sends the values from
// current_body to step_material; a value added in one place needs the same step in the other, and
// the array size with it.
enum : std::size_t { kBody, kHelmet, kBoot, kShield, kWeapon, kTakeObject, kHair, kHead, kKick, kStep };

}  // namespace

// Decides whether this soldier is streamed at all. Outside a room, or without a view, he belongs
// to this client and the component removes itself; otherwise it registers as what the view
// observes.
void sc_man_network::on_create() {
    script_man = engine::handle_of(get_component<sc_man>());
    rigid_body = engine::handle_of(get_component<engine::Rigidbody>());
    sc_man* man = script_man.get();
    engine::NetView* view = get_component<engine::NetView>();
    if (!InRoom(*this) || !view) {
        if (man) {
            man->is_mine = true;
        }
        if (view) {
            engine().destroy(view);
        }
        engine().destroy(this);
        return;
    }
    view->observed = engine::handle_of(static_cast<engine::Component*>(this));
    if (man) {
        man->is_mine = view->is_mine();
        // A copy asks for the parameters that the regular record does not carry.
        if (!man->is_mine) {
            man->RequestParams();
        }
    }
}

// Runs the copy between records: Read only stores targets, and here the soldier is eased towards
// them frame by frame. On the owner's side it does no more than refresh is_mine.
void sc_man_network::on_update() {
    sc_man* man = script_man.get();
    const engine::NetView* view = get_component<engine::NetView>();
    if (!man || !view) {
        return;
    }
    // Read again each frame because a view can change owner; once it is ours the blending stops at
    // the next line.
    man->is_mine = view->is_mine();
    // Until a first record has been accepted the targets hold no streamed values, and following
    // them would drag the copy away from where it was placed.
    if (man->is_mine || !received_) {
        return;
    }
    const float dt = engine().time().delta_time;
    // The share of the gap closed this frame. The clamp keeps a long frame from overshooting the
    // target.
    const float k = engine::clamp01(stream_follow::kBlend * dt);
    man->velocity = engine::lerp(man->velocity, velocity, k);
    man->current_velocity = engine::lerp(man->current_velocity, current_velocity, k);
    man->direction_defend = man->direction_defend + (direction_defend - man->direction_defend) * k;
    stream_follow::CalmBody(rigid_body.get(), dt);
    if (engine::Animator* a = man->animator.get()) {
        const float ka = engine::clamp01(kAnimatorBlend * dt);
        a->set_float("rotation_hor", engine::lerp(a->get_float("rotation_hor"), rot_hor, ka));
        a->set_float("rotation_ver", engine::lerp(a->get_float("rotation_ver"), rot_ver, ka));
    }
    // A dead copy is no longer pulled to the streamed position or aim, though its velocities and
    // animator angles were still blended above.
    if (man->death) {
        return;
    }
    if (!man->script_horse) {
        stream_follow::Follow(transform(), correctPlayerPos, correctPlayerRot, dt);  // a rider sits his horse
    }
    if (engine::GameObject* pivot = man->aim_point_parent.get()) {
        engine::Transform& pt = pivot->transform();
        pt.set_local_rotation(engine::slerp(pt.local_rotation(), engine::euler(aim_point_rot), k));
    }
}

void sc_man_network::on_stream(engine::StateStream& s) {
    // The soldier can be gone while the component still streams. Write and Read use script_man
    // without a test of their own and depend on this one.
    if (!script_man) {
        return;
    }
    if (s.is_writing()) {
        Write(s);
    } else {
        Read(s);
    }
}

// Order and types form the contract with Read, which takes the values back one by one with no
// names or tags. A field added, moved or given another type here has to change there in the same
// way.
void sc_man_network::Write(engine::StateStream& s) {
    sc_man& m = *script_man.get();
    const engine::GameObject* pivot = m.aim_point_parent.get();
    s.send_next(transform().position());
    s.send_next(transform().euler_angles());
    // Without an aim pivot a zero vector is sent, so the values after it keep their position.
    s.send_next(pivot ? pivot->transform().local_euler_angles() : Vec3(0));
    s.send_next(m.velocity);
    s.send_next(m.current_velocity);
    s.send_next(m.direction_defend);
    // The literals carry the type: 0.0f, false and 0 match the float, bool and int that Read asks
    // for at these positions.
    for (int v : {m.health, m.health_max, m.shield_health, m.team, m.current_body, m.current_helmet, m.current_boot,
                  m.current_shield, m.current_weapon_index, m.current_take_object, m.current_hair, m.current_head,
                  m.kick_index, m.step_material}) {
        s.send_next(v);
    }
    s.send_next(m.shielding);
    s.send_next(m.current_shield_inarm);
    s.send_next(m.fight);
    engine::Animator* a = m.animator.get();
    s.send_next(a != nullptr);
    s.send_next(a ? a->get_float("rotation_hor") : 0.0f);
    s.send_next(a ? a->get_float("rotation_ver") : 0.0f);
    s.send_next(a ? a->get_bool("have_projectile") : false);
    for (const char* name : {"weapon", "weapon_type", "doing", "doing_local"}) {
        s.send_next(a ? a->get_integer(name) : 0);
    }
}

// Works in three stages: receive everything, reject the whole record if it is short or has a
// number that is not finite, then accept the remaining values, with range checks on the indices
// and a few others.
void sc_man_network::Read(engine::StateStream& s) {
    sc_man& m = *script_man.get();
    Record r;
    r.position = s.receive_next<Vec3>();
    r.euler = s.receive_next<Vec3>();
    r.aim = s.receive_next<Vec3>();
    r.velocity = s.receive_next<Vec3>();
    r.current_velocity = s.receive_next<Vec3>();
    r.defend = s.receive_next<Vec2>();
    r.health = s.receive_next<int>();
    r.health_max = s.receive_next<int>();
    r.shield_health = s.receive_next<int>();
    r.team = s.receive_next<int>();
    for (int& v : r.ints) {
        v = s.receive_next<int>();
    }
    r.shielding = s.receive_next<bool>();
    r.shield_inarm = s.receive_next<bool>();
    r.fight = s.receive_next<bool>();
    r.has_animator = s.receive_next<bool>();
    r.rotation_hor = s.receive_next<float>();
    r.rotation_ver = s.receive_next<float>();
    r.have_projectile = s.receive_next<bool>();
    r.weapon = s.receive_next<int>();
    r.weapon_type = s.receive_next<int>();
    r.doing = s.receive_next<int>();
    r.doing_local = s.receive_next<int>();

    const auto drop = [&](const std::string& why) {
        stream_follow::Dropped("sc_man_network: record of view " + std::to_string(
                                   get_component<engine::NetView>() ? get_component<engine::NetView>()->id() : 0) +
                                   " dropped: " + why,
                               dropped_logged_);
    };
    // One test after all the receives is enough, because nothing from the record has been used up
    // to here.
    if (s.failed()) {
        drop("short or mistyped");
        return;
    }
    // on_update blends each velocity from its own last value, so a single NaN let in here would
    // stay in the soldier for good, whatever later records say.
    if (!stream_follow::Finite(r.position) || !stream_follow::Finite(r.euler) || !stream_follow::Finite(r.aim) ||
        !stream_follow::Finite(r.velocity) || !stream_follow::Finite(r.current_velocity) ||
        !stream_follow::Finite(r.defend) || !stream_follow::Finite(r.rotation_hor) ||
        !stream_follow::Finite(r.rotation_ver)) {
        drop("a value that is not a number");
        return;
    }
    // Indices are checked one by one: a bad one keeps the copy's last good value.
    const sc_info* info = m.script_info.get();
    const sc_game* game = m.script_game.get();
    // Valid indices run from 0 to size - 1: with 50 objects, 49 is taken and 50 is refused. While
    // the object table is not at hand, only negative numbers are refused.
    const auto item = [&](int v) {
        return v >= 0 && (!info || static_cast<std::size_t>(v) < info->objects.size());
    };
    // A refused value is logged through drop, but unlike the checks above this does not leave
    // Read: the other fields of the record are still taken.
    const auto keep = [&](int& field, int v, bool ok, const char* name) {
        if (ok) {
            field = v;
        } else {
            drop(std::string(name) + " " + std::to_string(v));
        }
    };
    // Only the targets are stored; the transform itself is moved by on_update, which spreads the
    // step over several frames.
    correctPlayerPos = r.position;
    correctPlayerRot = r.euler;
    aim_point_rot = r.aim;
    velocity = r.velocity;
    current_velocity = r.current_velocity;
    direction_defend = r.defend;
    // Health is taken at once and without a range check, so negative values pass through, whereas
    // health_max must be at least 0.
    m.health = r.health;
    keep(m.health_max, r.health_max, r.health_max >= 0, "health_max");
    m.shield_health = r.shield_health;
    if (!received_) {
        // The copy has taken no side yet: its first record's, even the template's own 0,
        // goes through SetTeam on the next frame and so onto that side's list.
        m.old_team = sc_man::kNoSideYet;
    }
    keep(m.team, r.team, r.team >= -1 && r.team < kTeams, "team");
    keep(m.current_body, r.ints[kBody], item(r.ints[kBody]), "body");
    keep(m.current_helmet, r.ints[kHelmet], item(r.ints[kHelmet]), "helmet");
    keep(m.current_boot, r.ints[kBoot], item(r.ints[kBoot]), "boots");
    keep(m.current_shield, r.ints[kShield], item(r.ints[kShield]), "shield");
    keep(m.current_weapon_index, r.ints[kWeapon], item(r.ints[kWeapon]), "weapon");
    keep(m.current_take_object, r.ints[kTakeObject],
         r.ints[kTakeObject] >= 0 &&
             (!game || game->take_object.empty() ||
              static_cast<std::size_t>(r.ints[kTakeObject]) < game->take_object.size()),
         "carried object");
    keep(m.current_hair, r.ints[kHair], r.ints[kHair] >= 0 && r.ints[kHair] < kLookLimit, "hair");
    keep(m.current_head, r.ints[kHead], r.ints[kHead] >= 0 && r.ints[kHead] < kLookLimit, "head");
    keep(m.kick_index, r.ints[kKick], r.ints[kKick] >= 0, "attack");
    keep(m.step_material, r.ints[kStep], r.ints[kStep] >= 0, "step material");
    m.shielding = r.shielding;
    m.current_shield_inarm = r.shield_inarm;
    m.fight = r.fight;
    // If the writer had no animator, the values that follow are mere fillers. Skipping them keeps
    // the copy's last angles and animator state from being reset to zero.
    if (r.has_animator) {
        rot_hor = r.rotation_hor;
        rot_ver = r.rotation_ver;
        // The angles above are kept even when this copy has no animator yet, and on_update applies
        // them once it has one. The integers below are not stored, so they wait for the next
        // record.
        if (engine::Animator* a = m.animator.get()) {
            a->set_bool("have_projectile", r.have_projectile);
            a->set_integer("weapon", r.weapon);
            a->set_integer("weapon_type", r.weapon_type);
            a->set_integer("doing", r.doing);
            a->set_integer("doing_local", r.doing_local);
        }
    }
    // Set last, since the side handling above needs to know whether this is the first accepted
    // record. A dropped record returns earlier and leaves it unchanged, while a single refused
    // field does not prevent it.
    received_ = true;
}
