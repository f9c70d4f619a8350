// A squad's formations (soldier and engine grids, the random spread), the walk of
// the squad object toward its marker, and the periodic sweep of lost members.
#include "battle/squad/sc_squad_soldiers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/scene/game_records.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/scene_scripts.h"
#include "battle/siege/sc_siege.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_man.h"
#include "data/functions.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"

ENGINE_COMPONENT(sc_squad_soldiers);

namespace {

using engine::Vec3;

constexpr float kRadToDeg = 57.2957795f;
constexpr float kSlotRadius = 0.5f;
constexpr float kPaceShare = 0.8f;  // of the slowest marcher's speed: stragglers close up at a fifth of it

float Yaw(Vec3 d) {
    return std::atan2(d.x, d.z) * kRadToDeg;
}

// A member that can still take part: its object exists and it has not fallen.
const sc_man* Standing(const engine::Handle<sc_man>& h) {
    const sc_man* m = h.get();
    return m && !m->death ? m : nullptr;
}
const sc_siege* Standing(const engine::Handle<sc_siege>& h) {
    const sc_siege* s = h.get();
    return s && !s->death ? s : nullptr;
}

template <class T>
Vec3 Middle(const std::vector<engine::Handle<T>>& list) {
    std::vector<Vec3> at;
    for (const auto& h : list) {
        if (const T* x = Standing(h)) {
            at.push_back(x->transform().position());
        }
    }
    return at.empty() ? Vec3(0) : Functions::MiddlePos(at);  // the mean of nothing is no place
}

// Member `i` leaves with its slot, so that slot k stays member k's.
template <class T>
void Drop(engine::Engine& e, std::vector<engine::Handle<T>>& members,
          std::vector<engine::Handle<engine::GameObject>>& slots, std::size_t i) {
    if (i >= members.size()) {
        return;
    }
    members.erase(members.begin() + static_cast<std::ptrdiff_t>(i));
    if (i < slots.size()) {
        e.destroy(slots[i].get());
        slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

template <class T>
bool AnyStanding(const std::vector<engine::Handle<T>>& list) {
    return std::any_of(list.begin(), list.end(), [](const auto& h) { return Standing(h) != nullptr; });
}

// The grid both kinds of member stand in: `depth` ranks, files from left to right,
// each filled from the rear; the last, partial file stands right of the full ones,
// which are centred. `back` moves the whole block back.
void LayGrid(std::vector<engine::Handle<engine::GameObject>>& slots, int depth, float spacing, float back,
             int& size_x, int& size_y) {
    const int n = static_cast<int>(slots.size());
    depth = std::max(depth, 1);
    const int width = n / depth;
    size_x = width;
    size_y = depth;
    const float hx = spacing * static_cast<float>(std::clamp(width - 1, 0, 1000)) * 0.5f;
    const float hz = spacing * static_cast<float>(std::clamp(depth - 1, 0, 1000)) * 0.5f + back;
    for (int i = 0; i <= width; ++i) {
        for (int k = 0; k < depth; ++k) {
            const int j = i * depth + k;
            if (j >= n) {
                continue;
            }
            if (engine::GameObject* slot = slots[static_cast<std::size_t>(j)].get()) {
                slot->transform().set_local_position(
                    {spacing * static_cast<float>(i) - hx, 0, spacing * static_cast<float>(k) - hz});
            }
        }
    }
}

}  // namespace

float sc_squad_soldiers::Dt() const {
    const sc_game* g = script_game.get();
    return g && g->DeltaTime > 0 ? g->DeltaTime : engine().time().delta_time;
}

engine::GameObject* sc_squad_soldiers::MakeSlot(const char* name) {
    engine::GameObject& slot = engine().create_object(name, &object());
    slot.transform().set_local_position({0, 0, 0});
    slot.transform().set_local_rotation(engine::Quat(1, 0, 0, 0));
    slot.add_component<sc_point_radius>().radius = kSlotRadius;
    return &slot;
}

// ---- layouts -------------------------------------------------------------------------------

void sc_squad_soldiers::CreateSquad(EnumSquadType _type) {
    if (_type != squad_type) {
        wait = true;
        wait_timer = 5;
    }
    squad_type = _type;
    const int type = static_cast<int>(_type);
    if (own_distance_ <= 0) {
        own_distance_ = distance;
    }
    int divisor = 1;
    switch (type) {
        case 1: own_distance_ = 1; break;
        case 2: own_distance_ = 2; break;
        case 3: own_distance_ = 1; divisor = 3; break;
        case 4: own_distance_ = 2; divisor = 3; break;
        default: break;  // the random spread and unknown kinds keep the spacing
    }
    // Riders need twice the room: the formation's own spacing, doubled once.
    distance = horses ? own_distance_ * 2 : own_distance_;

    if (point.empty()) {
        for (std::size_t i = 0; i < man.size(); ++i) {
            point.push_back(MakeSlot("SquadPoint")->handle());
        }
    }
    const int n = static_cast<int>(point.size());
    if (type <= 0) {
        engine::Random& r = engine().random();
        const float spread = static_cast<float>(n) / 5;
        for (const auto& h : point) {
            const float x = r.range(-spread, spread);
            const float z = r.range(-spread, spread);
            if (engine::GameObject* slot = h.get()) {
                slot->transform().set_local_position({x, 0, z});
            }
        }
    } else if (n > 0) {
        const int depth = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)) / static_cast<float>(divisor)));
        LayGrid(point, depth, distance, 0, size_x, size_y);
    }

    // Every member takes its slot and the squad's orders now, so a later layout of
    // another squad or a command finds them in place.
    for (std::size_t b = 0; b < man.size() && b < point.size(); ++b) {
        sc_man* m = man[b].get();
        sc_bot* bot = m && !m->death ? m->script_bot.get() : nullptr;
        if (!bot) {
            continue;
        }
        bot->target = true;
        bot->other_doing = true;
        bot->target_enemy = {};
        bot->stop_distance = 1;
        bot->offset_angle = 0;
        bot->squad = engine::handle_of(this);
        bot->squad_target = point[b];
    }
    if (AnyStanding(man)) {
        transform().set_position(MiddlePos());
    }
    // The gait, the guard and the path to the slot cost the most: they go out a
    // share a frame from the squad's next frame on, so the frame that chose the
    // formation (a click on the map, often for several squads) carries none of it.
    pending_.assign(man.begin(), man.end());
    pending_next_ = 0;
    pending_type_ = squad_type;
    if (!siege.empty()) {
        CreateSquadCatapult();
    }
}

void sc_squad_soldiers::SendPending() {
    const std::size_t end = std::min(pending_.size(), pending_next_ + kOrdersPerFrame);
    for (; pending_next_ < end; ++pending_next_) {
        sc_man* m = pending_[pending_next_].get();
        sc_bot* bot = m && !m->death ? m->script_bot.get() : nullptr;
        if (!bot || bot->squad.get() != this) {
            continue;  // fallen, or laid out since by another squad
        }
        if (pending_type_ != EnumSquadType::random) {
            m->SetAthleticsMiddle();
            m->Shield(true, false);
        } else {
            m->SetAthletics();
        }
        // The path to the slot, which now stands where it will: the mesh answers it
        // within its per-frame budget.
        bot->GoSquadPost();
    }
    if (pending_next_ >= pending_.size()) {
        pending_.clear();
        pending_next_ = 0;
    }
}

void sc_squad_soldiers::CreateSquadCatapult() {
    int divisor = 1;
    switch (static_cast<int>(squad_type)) {
        case 1: distance_siege = 5; break;
        case 2: distance_siege = 10; break;
        case 3: distance_siege = 5; divisor = 2; break;
        case 4: distance_siege = 10; divisor = 2; break;
        default: break;
    }
    if (siege_point.empty()) {
        for (std::size_t i = 0; i < siege.size(); ++i) {
            siege_point.push_back(MakeSlot("SquadSiegePoint")->handle());
        }
    }
    const int s = static_cast<int>(siege_point.size());
    const float soldiers = static_cast<float>(man.size());
    if (static_cast<int>(squad_type) <= 0) {
        engine::Random& r = engine().random();
        const float spread = static_cast<float>(s);
        for (const auto& h : siege_point) {
            const float x = r.range(-spread, spread);
            const float z = r.range(-spread, spread) - distance * soldiers * 0.5f;
            if (engine::GameObject* slot = h.get()) {
                slot->transform().set_local_position({x, 0, z});
            }
        }
    } else if (s > 0) {
        // Rounded down, and at least one rank: fewer engines than the divisor squared
        // would otherwise give no rank at all.
        const int depth = static_cast<int>(std::floor(std::sqrt(static_cast<float>(s)) / static_cast<float>(divisor)));
        LayGrid(siege_point, depth, distance_siege, distance * soldiers / 5, size_x, size_y);
    }
    for (std::size_t i = 0; i < siege.size() && i < siege_point.size(); ++i) {
        if (sc_siege* e = siege[i].get()) {
            e->target = siege_point[i];
            e->other_doing = true;
        }
    }
    if (!AnyStanding(man) && AnyStanding(siege)) {
        transform().set_position(MiddlePosCatapult());
    }
}

void sc_squad_soldiers::SetPosition(Vec3 _pos, float _rot) {
    if (engine::GameObject* marker = target_point.get()) {
        marker->transform().set_position(_pos);
        marker->transform().set_euler_angles({0, _rot, 0});
    }
}

Vec3 sc_squad_soldiers::MiddlePos() const {
    return Middle(man);
}

Vec3 sc_squad_soldiers::MiddlePosCatapult() const {
    return Middle(siege);
}

// ---- the squad object ----------------------------------------------------------------------

// At `speed` the squad would leave soldiers marching at three quarters of a man's pace
// ever further behind their slots; it keeps to four fifths of its slowest soldier on foot
// instead, so that stragglers close up. Riders and crewmen keep up on their own.
float sc_squad_soldiers::Pace() const {
    float pace = speed;
    for (const auto& h : man) {
        const sc_man* m = Standing(h);
        const sc_bot* b = m ? m->script_bot.get() : nullptr;
        if (!b || b->squad.get() != this || m->script_horse || m->script_siege || m->speed <= 0) {
            continue;  // not marching in this squad's ranks
        }
        pace = std::min(pace, m->speed * kPaceShare);
    }
    return pace;
}

void sc_squad_soldiers::on_start() {
    if (engine::GameObject* marker = target_point.get(); marker && marker->parent()) {
        marker->set_parent(nullptr, true);  // the marker stays put while the squad walks to it
    }
    invoke("CheckSquad", engine().random().range(5.0f, 10.0f));
}

void sc_squad_soldiers::RotateTo(float _angle) {
    engine::Transform& t = transform();
    const float f = std::clamp(Dt() * 5, 0.0f, 1.0f);
    t.set_euler_angles(engine::to_euler(engine::slerp(t.rotation(), engine::euler(0, _angle, 0), f)));
}

void sc_squad_soldiers::on_update() {
    const float dt = Dt();
    if (!pending_.empty()) {
        SendPending();
    }
    if (const engine::GameObject* marker = target_point.get()) {
        engine::Transform& t = transform();
        const Vec3 own = t.position();
        const Vec3 at = marker->transform().position();
        target_distance = engine::distance(Vec3(own.x, 0, own.z), Vec3(at.x, 0, at.z));
        if (at.x != own.x || at.z != own.z) {
            target_angle = Yaw(at - own);
        }
        if (target_distance > 1) {
            RotateTo(target_angle);
            if (!wait && squad_command != 1) {
                t.set_position(t.position() + t.forward() * (Pace() * dt));
            }
        } else {
            RotateTo(marker->transform().euler_angles().y);
        }
    }
    MoveMarker();
    if (wait_timer > 0) {
        wait_timer -= dt;
        if (wait_timer <= 0) {
            wait = false;
            wait_timer = 0;
        }
    }
}

// ---- clean-up ------------------------------------------------------------------------------

void sc_squad_soldiers::RemoveMan(std::size_t i) {
    Drop(engine(), man, point, i);
}

void sc_squad_soldiers::CheckSquad() {
    invoke("CheckSquad", engine().random().range(5.0f, 10.0f));
    const auto sweep = [this](auto& members, std::vector<engine::Handle<engine::GameObject>>& slots) {
        for (std::size_t i = members.size(); i-- > 0;) {
            if (!Standing(members[i])) {
                Drop(engine(), members, slots, i);
            }
        }
    };
    sweep(man, point);
    sweep(siege, siege_point);
    if (man.empty() && siege.empty()) {
        cancel_invoke("CheckSquad");
        engine().destroy(target_point.get());
        engine().destroy(&object());
    }
}
