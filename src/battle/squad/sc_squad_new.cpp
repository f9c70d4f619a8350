// The squad builder: the thirteen unit filters and the making of a squad.
#include "battle/squad/sc_squad_new.h"

#include <cmath>
#include <string>

#include "battle/battle_layers.h"
#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/siege/sc_siege.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_man.h"
#include "battle/squad/sc_squad_soldiers.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/linked.h"
#include "engine/log.h"

// Builds a squad from a unit filter. AddSquad gathers the side's commandable soldiers that Passes
// accepts, adds the player's engines for filters 0 and 12, then instantiates the squad template at
// the first member, turns it toward the enemy and hands it the gathered lists. Members are
// gathered before anything is instantiated, so an empty result leaves the scene untouched. A
// finished squad is both returned and appended to the squad list.
ENGINE_COMPONENT(sc_squad_new);

namespace {

using engine::Vec3;

constexpr float kRadToDeg = 57.2957795f;

// Who a filter takes by mount: 0 anyone, 1 on foot, 2 mounted; and by weapon:
// 0 any, 1 melee, 2 melee of kind neither 5 nor 6, 3 melee of kind 5 or 6, 4 ranged.
struct Filter {
    int mount;
    int weapon;
};
// Indexed by filter number: entry 5 is {1, 3}, soldiers on foot with melee kind 5 or 6, and entry
// 9 is {2, 2}, riders with any other melee kind. Entries 0 and 1 take the same soldiers; filter 0
// differs by adding engines in AddSquad. The order must match the filter numbers callers pass.
constexpr Filter kFilter[sc_squad_new::kFilters] = {
    {0, 0}, {0, 0}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {0, 0},
};

}  // namespace

bool sc_squad_new::Passes(const sc_man& m, int _type) {
    if (_type < 0 || _type >= 12) {
        return false;  // 12 takes engines only
    }
    const Filter f = kFilter[_type];
    const bool mounted = static_cast<bool>(m.script_horse);
    if ((f.mount == 1 && mounted) || (f.mount == 2 && !mounted)) {
        return false;
    }
    const EnumWeaponType kind = m.current_weapon.kick_type.type;
    const bool melee = kind == EnumWeaponType::sword;
    // The melee kinds a rider takes up first.
    const bool rider_kind = m.current_weapon.info.type2 == 5 || m.current_weapon.info.type2 == 6;
    // A weapon that is neither sword nor bow passes only the filters with weapon 0.
    switch (f.weapon) {
        case 1: return melee;
        case 2: return melee && !rider_kind;
        case 3: return melee && rider_kind;
        case 4: return kind == EnumWeaponType::bow;
        default: return true;
    }
}

sc_squad_soldiers* sc_squad_new::AddSquad(int _type) {
    if (_type < 0 || _type >= kFilters) {
        engine::log("sc_squad_new: unit filter " + std::to_string(_type) + " is outside 0..12; no squad made");
        return nullptr;
    }
    sc_game* g = engine::Linked(engine(), script_game, "Game");
    if (!g) {
        engine::log_once("sc_squad_new: no battle controller; no squad made");
        return nullptr;
    }
    std::vector<engine::Handle<sc_man>> men;
    bool horses = false;
    // The sign is tested before the cast, since a negative team would turn into a huge index. A
    // side out of range yields no soldiers, yet engines can still make a squad.
    if (team >= 0 && static_cast<std::size_t>(team) < g->team.size()) {
        for (const engine::Handle<sc_man>& h : g->team[static_cast<std::size_t>(team)].man) {
            const sc_man* m = h.get();
            const sc_bot* b = m ? m->script_bot.get() : nullptr;
            if (b && b->can_command && !m->position_point && Passes(*m, _type)) {
                men.push_back(h);
                horses = horses || static_cast<bool>(m->script_horse);
            }
        }
    }
    std::vector<engine::Handle<sc_siege>> engines;
    if (_type == 0 || _type == 12) {
        for (const engine::Handle<sc_siege>& h : g->siege) {
            if (const sc_siege* s = h.get(); s && s->player) {
                engines.push_back(h);
            }
        }
    }
    if (men.empty() && engines.empty()) {
        return nullptr;
    }
    if (!engine().has_template(squad_ob)) {
        engine::log("sc_squad_new: squad template \"" + squad_ob + "\" is missing; no squad made");
        return nullptr;
    }
    // One of the lists is non-empty here, and its handles resolved when they were gathered, so
    // front() can be dereferenced.
    const Vec3 at = !men.empty() ? men.front()->transform().position() : engines.front()->transform().position();
    engine::GameObject* made = engine().instantiate(squad_ob);
    sc_squad_soldiers* s = made ? made->get_component<sc_squad_soldiers>() : nullptr;
    if (!s) {
        engine::log("sc_squad_new: squad template \"" + squad_ob + "\" carries no sc_squad_soldiers; no squad made");
        if (made) {
            // The object already exists at this point, so it has to be destroyed for a failed call
            // to leave nothing behind.
            engine().destroy(made);
        }
        return nullptr;
    }
    engine::Transform& t = made->transform();
    t.set_position(at);
    // Swaps sides 0 and 1: |0 - 1| = 1 and |1 - 1| = 0.
    const int enemy = std::abs(team - 1);
    const std::vector<engine::Handle<sc_man>>* foes =
        static_cast<std::size_t>(enemy) < g->team.size() ? &g->team[static_cast<std::size_t>(enemy)].man : nullptr;
    if (foes && !foes->empty()) {
        if (const sc_man* first = foes->front().get()) {
            const Vec3 d = first->transform().position() - at;
            if (d.x != 0 || d.z != 0) {
                // Heading about the vertical axis, measured from +z toward +x: an enemy at d =
                // (10, 0, 0) gives 90 degrees, one at (0, 0, 10) gives 0. Height is ignored, and
                // when both ground offsets are zero there is no direction, so the rotation stays
                // as instantiated.
                t.set_euler_angles({0, std::atan2(d.x, d.z) * kRadToDeg, 0});
            }
        }
    } else if (const sc_fight* f = engine::Linked(engine(), g->scrip_fight, "Fight")) {
        // Used when the enemy side has no list or an empty one; only the heading is taken from
        // this point, not its position.
        if (const engine::GameObject* origin = f->friend_point.get()) {
            t.set_euler_angles({0, origin->transform().euler_angles().y, 0});
        }
    }
    // The moves empty the local lists, so they must come after the position has been read from
    // them.
    s->man = std::move(men);
    s->siege = std::move(engines);
    s->horses = horses;
    s->script_game = engine::handle_of(g);
    s->team = team;
    s->team_enemy = enemy;
    squad.push_back(engine::handle_of(s));
    return s;
}
