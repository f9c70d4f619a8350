// Computer control of a campaign army: wander decisions, going home, the enemy
// search through the nearby sectors and the siege decision of squad members.
#include "campaign/sc_global_bot.h"

#include <limits>
#include <string>
#include <vector>

#include "campaign/map_lookups.h"
#include "campaign/sc_global_build.h"
#include "campaign/sc_global_fight.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_move.h"
#include "campaign/sc_global_unit.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"

// Runs an army on two clocks. on_update counts move_timer up to a random limit, and MoveTimer then
// picks a walk or a rest; FindEnemy reschedules itself, weighs friend against foe nearby and
// engages, retreats or leaves things as they are. The two meet in the enemy handle: while it is
// set the wander clock stands still, and the next scan of an idle army clears it. Orders go out
// through sc_global_move, whose doing state tells both whether the army is free. Links fills the
// handles on demand, and Engage relies on its callers having done so.
ENGINE_COMPONENT(sc_global_bot);

namespace {

using map_lookups::At;
using map_lookups::BuildOf;
using map_lookups::Position;
using map_lookups::UnitOf;

constexpr int kArmy = 0;

// Calls `visit` for each map object listed in a sector near `pos`: one whose square,
// widened by `margin`, holds the point. A map without sectors lists every object.
template <class F>
void ForNear(sc_global_game& game, engine::Vec3 pos, float margin, F&& visit) {
    if (game.sector.empty()) {
        for (const engine::Handle<sc_global_unit>& h : game.unit) {
            if (sc_global_unit* u = h.get()) {
                visit(*u);
            }
        }
        return;
    }
    // With sector_size 100 and margin 30 the half side is 80, so a sector centred 75 away is still
    // searched: its edge lies only 25 from the point. Such a sector also lists objects beyond the
    // margin, so each visitor measures the exact distance itself.
    const float half = game.sector_size / 2 + margin;
    for (const ClassGlobalSector& s : game.sector) {
        if (!Functions::HitArea(pos, s._position, half, half)) {
            continue;
        }
        for (const engine::Handle<sc_global_unit>& h : s.unit) {
            if (sc_global_unit* u = h.get()) {
                visit(*u);
            }
        }
    }
}

}  // namespace

void sc_global_bot::methods(engine::Methods<sc_global_bot>& m) {
    m.add("FindEnemy", &sc_global_bot::FindEnemy);
}

// ---- links ----

bool sc_global_bot::Links() {
    // Each handle is looked up only while empty, so repeated calls cost little and a failed lookup
    // is tried again next time. script_unit must come first, because the controller and data
    // handles are borrowed from it before the search by object name.
    if (!script_unit) {
        script_unit = engine::handle_of(object().get_component<sc_global_unit>());
    }
    if (!script_move) {
        script_move = engine::handle_of(object().get_component<sc_global_move>());
    }
    if (!script_game) {
        if (sc_global_unit* u = script_unit.get(); u && u->script_game) {
            script_game = u->script_game;
        } else if (engine::GameObject* o = engine().find("GlobalGame").get()) {
            script_game = engine::handle_of(o->get_component<sc_global_game>());
        }
    }
    if (!script_info) {
        if (sc_global_unit* u = script_unit.get(); u && u->script_info) {
            script_info = u->script_info;
        } else if (engine::GameObject* o = engine().find("Info").get()) {
            script_info = engine::handle_of(o->get_component<sc_info>());
        }
    }
    return script_unit && script_move && script_game && script_info;
}

sc_global_bot::Parts sc_global_bot::LinkedParts() {
    // The result is ignored because callers test just the parts they need. The record is null
    // whenever self is, so a caller that has checked the record may use self without another test.
    Links();
    sc_global_unit* self = script_unit.get();
    return {self, script_move.get(), script_game.get(), script_info.get(), self ? self->global_unit() : nullptr};
}

bool sc_global_bot::Paused() {
    const sc_global_game* game = script_game.get();
    return game && game->pause;
}

void sc_global_bot::Postpone(float min, float max) {
    // Both values change together: a new limit alone would still count the time already waited.
    move_timer_max = engine().random().range(min, max);
    move_timer = 0;
}

// ---- per-frame wandering ----

void sc_global_bot::on_start() {
    if (!Links()) {
        engine::log("sc_global_bot: " + object().name() +
                    " lacks its map object, movement, controller or data");
    }
    engine::Random& random = engine().random();
    // The random first delay spreads the armies' searches over two seconds instead of running them
    // all in one frame.
    invoke("FindEnemy", random.range(0.0f, 2.0f));
    move_timer_max = random.range(4.0f, 5.0f);
}

void sc_global_bot::on_update() {
    if (Paused() || enemy) {
        return;
    }
    move_timer += engine().time().delta_time;
    if (move_timer > move_timer_max) {
        MoveTimer();
    }
}

void sc_global_bot::MoveTimer() {
    const auto [self, move, game, info, r] = LinkedParts();
    if (!r || !move || !game) {
        move_timer = 0;
        return;
    }
    // Inside a building an army waits until it is back to strength and healed.
    if (self->hide && (r->unit_count < r->min_units || r->unit_alive_count < r->unit_count)) {
        // Only the clock restarts here; the limit stays, so the army is looked at again after the
        // same interval.
        move_timer = 0;
        return;
    }
    if (move->doing == sc_global_move::EnumDoing::idle) {
        engine::Random& random = engine().random();
        // The upper bound is exclusive, giving 0 to 3: 1 walks to a random place, 2 and 3 go home
        // unless the army is already inside a building, and 0 rests until the next decision.
        const int a = random.range(0, 4);
        move_timer_max = random.range(5.0f, 10.0f);
        if (a == 1) {
            move->Go(game->GetRandomPlace(), nullptr);
            move_timer_max = random.range(10.0f, 20.0f);
        } else if ((a == 2 || a == 3) && !self->hide) {
            // Called after the new limit is set, so that the longer wait GoToHome chooses when it
            // finds no home is not overwritten.
            GoToHome();
        }
    }
    move_timer = 0;
}

void sc_global_bot::GoToHome() {
    const auto [self, move, game, info, r] = LinkedParts();
    if (!r || !move || !game || !info) {
        return;
    }
    sc_global_unit* home = nullptr;
    engine::Random& random = engine().random();
    // The first case that applies decides alone: the army's own home if its index is valid, else a
    // random building of its clan, else any building on the map. If the chosen handle is empty, no
    // later case is tried and the army waits 10 to 20 s.
    if (const engine::Handle<sc_global_unit>* h = At(game->unit, r->home)) {
        home = h->get();
    } else if (ClassClan* clan = At(info->clan, r->clan); clan && !clan->building.empty()) {
        const int b = clan->building[static_cast<std::size_t>(
            random.range(0, static_cast<int>(clan->building.size())))];
        if (const engine::Handle<sc_global_unit>* h = At(game->unit, b)) {
            home = h->get();
        }
    } else if (!game->buildings.empty()) {
        home = game->buildings[static_cast<std::size_t>(
                                   random.range(0, static_cast<int>(game->buildings.size())))]
                   .get();
    }
    if (!home) {
        Postpone(10, 20);
        return;
    }
    move->Go(Position(*home), &home->object());
}

void sc_global_bot::GoToNearHome() {
    const auto [self, move, game, info, r] = LinkedParts();
    if (r && move && game && info) {
        const engine::Vec3 pos = Position(*self);
        sc_global_unit* best = nullptr;
        // Starting at the range limit makes one comparison do two jobs: a building must be nearer
        // than 100 and nearer than the best so far. With none in reach, best stays null and the
        // army keeps its place.
        float nearest = kNearHomeRange;
        for (const engine::Handle<sc_global_unit>& h : game->buildings) {
            sc_global_unit* b = h.get();
            const ClassGlobalMapUnit* br = b ? b->global_unit() : nullptr;
            if (!br || info->GetClanWar(r->clan, br->clan)) {
                continue;
            }
            if (const float d = engine::distance(pos, Position(*b)); d < nearest) {
                nearest = d;
                best = b;
            }
        }
        if (best) {
            move->Go(Position(*best), &best->object());
        }
    }
    // Runs whether or not a refuge was found, so wandering does not at once undo the retreat.
    Postpone(10, 20);
}

// ---- orders from windows and movement ----

void sc_global_bot::GoToBuild(int _index) {
    Links();
    sc_info* info = script_info.get();
    sc_global_move* move = script_move.get();
    const engine::Handle<engine::GameObject>* h = info ? At(info->global_unit_transform, _index) : nullptr;
    engine::GameObject* o = h ? h->get() : nullptr;
    if (!o || !move) {
        engine::log("sc_global_bot.GoToBuild: no map object " + std::to_string(_index));
        return;
    }
    move->Go(o->transform().position(), o);
    Postpone(20, 30);
}

void sc_global_bot::StopBusy() {
    Postpone(20, 30);
}

// ---- enemy search ----

void sc_global_bot::Engage(sc_global_unit& target) {
    sc_global_move* move = script_move.get();
    sc_global_unit* self = script_unit.get();
    if (!move || !self) {
        return;
    }
    sc_global_build* build = target.IsBuilding() ? BuildOf(target) : nullptr;
    // A building already in the Attack state is open to assault, so the army walks to it like any
    // other target instead of starting a siege.
    if (build && build->build.siege && build->status != EnumBuildStatus::Attack) {
        move->Siege(target);
        // Does nothing unless the building's status is Normal, so an army joining a running siege
        // neither resets its progress nor replaces the besieging clan.
        build->Siege(*self);
        move->enemy_siege = engine::handle_of(build);
        return;
    }
    move->Go(Position(target), &target.object());
}

void sc_global_bot::FindEnemy() {
    engine::Random& random = engine().random();
    // Scheduled before any early return; otherwise one scan cut short by a pause or a missing link
    // would end the search for good.
    invoke("FindEnemy", random.range(2.0f, 3.0f));
    if (!Links()) {
        return;
    }
    sc_global_unit* self = script_unit.get();
    sc_global_move* move = script_move.get();
    sc_global_game* game = script_game.get();
    sc_info* info = script_info.get();

    // An army that is attacking weighs its strength again. Otherwise it lets go of the siege once
    // the building has left the Siege state, whether opened to assault or relieved, or is being
    // fought over.
    if (sc_global_build* siege = move->enemy_siege.get()) {
        if (move->doing == sc_global_move::EnumDoing::attack) {
            CheckSiegePower();
        } else {
            sc_global_unit* building = UnitOf(*siege);
            if (siege->status != EnumBuildStatus::Siege || (building && building->fight)) {
                move->SiegeFalse();
            }
        }
    }
    // Leaving here keeps enemy as it was, so an army on its way to a target does not wander off;
    // the handle is cleared only when a scan finds the army idle.
    if (self->hide || self->fight || game->pause || move->doing != sc_global_move::EnumDoing::idle) {
        return;
    }
    const ClassGlobalMapUnit* r = self->global_unit();
    if (!r) {
        return;
    }
    const int clan = r->clan;
    const int truce = r->ignore_unit;
    const engine::Vec3 pos = Position(*self);
    enemy = {};
    // The army's own strength counts even before the grid lists it in a sector.
    int allied = r->attack ? self->power : 0, hostile = 0;
    sc_global_unit* candidate = nullptr;
    float nearest = std::numeric_limits<float>::max();
    ForNear(*game, pos, kSearchRange, [&](sc_global_unit& o) {
        const ClassGlobalMapUnit* orec =
            o.hide || &o == self || !o.object().active_in_hierarchy() ? nullptr : o.global_unit();
        if (!orec || !orec->attack) {
            return;  // inside a building, disbanded, or not to be attacked
        }
        // Either side may be empty or lack a record; the object then stays in the scan, since the
        // rule needs both clans.
        if (const sc_global_fight* f = o.fight.get()) {
            // A fight whose both sides are this army's enemies is theirs to finish.
            sc_global_unit* a = f->units1.empty() ? nullptr : f->units1.front().get();
            sc_global_unit* b = f->units2.empty() ? nullptr : f->units2.front().get();
            const ClassGlobalMapUnit* ar = a ? a->global_unit() : nullptr;
            const ClassGlobalMapUnit* br = b ? b->global_unit() : nullptr;
            if (ar && br && info->GetClanWar(clan, ar->clan) && info->GetClanWar(clan, br->clan)) {
                return;
            }
        }
        const bool building = orec->type != kArmy;
        if (building) {
            const sc_global_build* b = BuildOf(o);
            // The status is tested first because SiegeFalse resets siege.clan to 0, which is also
            // a real clan index. A building besieged by an enemy clan is left to that besieger.
            if (b && b->status != EnumBuildStatus::Normal && info->GetClanWar(clan, b->siege.clan)) {
                return;
            }
        }
        const float d = engine::distance(pos, Position(o));
        if (d >= kSearchRange) {
            return;
        }
        const bool war = info->GetClanWar(clan, orec->clan);
        // Only armies are summed here. A building's power counts solely when it becomes the
        // target, so an enemy castle nearby does not scare the army away from a field battle.
        if (!building) {
            // The army's own clan stands with it as an ally does.
            if (orec->clan == clan || info->GetClanUnion(clan, orec->clan)) {
                allied += o.power;
            } else if (war) {
                hostile += o.power;
            }
        }
        // The unit under truce is never chosen, yet its power has already been added to hostile
        // and still weighs in the decision.
        if (war && o.index != truce && d < nearest) {
            nearest = d;
            candidate = &o;
        }
    });
    if (!candidate) {
        return;
    }
    const bool building = candidate->IsBuilding();
    // An army chosen as target is already part of hostile; only a building has to be added. With
    // 50 allied, 60 hostile gives 42 and the army engages, while 80 gives 56 and it holds back.
    const int against = hostile + (building ? candidate->power : 0);
    if (static_cast<float>(against) * kStrengthFactor <= static_cast<float>(allied)) {
        enemy = engine::handle_of(candidate);
        Engage(*candidate);
    } else if (!building) {
        // Retreat is only for enemy armies, which can come after this one; a building that is too
        // strong is simply left alone.
        GoToNearHome();
    }
}

void sc_global_bot::CheckSiegePower() {
    const auto [self, move, game, info, r] = LinkedParts();
    sc_global_build* siege = move ? move->enemy_siege.get() : nullptr;
    sc_global_unit* building = siege ? UnitOf(*siege) : nullptr;
    if (!building || !r || !game || !info) {
        return;
    }
    const engine::Vec3 pos = Position(*self);
    if (engine::distance(pos, Position(*building)) >= kSearchRange) {
        return;
    }
    const int clan = r->clan;
    // The army adds itself here because the visitor below skips it; otherwise it would be missing
    // or counted twice.
    int allied = r->attack && !self->hide ? self->power : 0;
    ForNear(*game, pos, kSearchRange, [&](sc_global_unit& o) {
        const ClassGlobalMapUnit* orec = o.hide || &o == self ? nullptr : o.global_unit();
        if (!orec || !orec->attack || orec->type != kArmy) {
            return;
        }
        if (engine::distance(pos, Position(o)) < kSearchRange &&
            (orec->clan == clan || info->GetClanUnion(clan, orec->clan))) {
            allied += o.power;
        }
    });
    // Unlike in FindEnemy, only the building's own power stands against the allies: one of power
    // 50 needs 35 or more. If they fall short, enemy stays empty and the army may wander again.
    enemy = {};
    if (static_cast<float>(building->power) * kStrengthFactor <= static_cast<float>(allied)) {
        enemy = engine::handle_of(building);
        Engage(*building);
    }
}

// ---- random places of the map ----

engine::Vec3 sc_global_game::GetRandomPlace() {
    if (target.empty()) {
        engine::log("sc_global_game.GetRandomPlace: no target areas");
        return {0, 0, 0};
    }
    engine::Random& random = engine().random();
    const ClassTarget& area =
        target[static_cast<std::size_t>(random.range(0, static_cast<int>(target.size())))];
    // size is used as a half extent, and its y runs along the map's z axis: a size of 20 by 10
    // covers 40 by 20 around the area's position.
    const float x = random.range(-area.size.x, area.size.x);
    const float z = random.range(-area.size.y, area.size.y);
    return Functions::RayPos(area._position + engine::Vec3{x, 0, z}, 500, 1000);
}
