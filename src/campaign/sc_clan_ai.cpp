// The clan AI: squads of lords sent to attack or defend, watched until their time
// limit, and the saved squads re-issued after loading.
#include "campaign/sc_clan_ai.h"

#include <string>
#include <vector>

#include "campaign/map_lookups.h"
#include "campaign/sc_global_build.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_move.h"
#include "campaign/sc_global_unit.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/linked.h"
#include "engine/log.h"

// Runs one clan's squads from a per-frame update. on_update draws an occasional attack, re-issues
// the saved squads once after a short delay, then ages the squads in the field and disbands those
// past their limit. Attack and LoadAttack both pick lords through Lords and order them through
// Send, which writes the order into each lord's mover. That `doing` value is the shared state:
// while it is not idle it keeps a lord out of the next ordinary choice, and TargetAttacked and
// AttackFalse can set it back.
ENGINE_COMPONENT(sc_clan_ai);

namespace {

using map_lookups::At;
using map_lookups::BuildOf;
using map_lookups::MoveOf;
using map_lookups::Position;

using Doing = sc_global_move::EnumDoing;

constexpr int kVillage = 2;
constexpr float kFar = 10000;
constexpr float kTravelSpeed = 12;  // map units per second a squad is given to reach its target

// Exact comparison, since the zero vector stands for "no position given" in Attack; an order to
// the map origin itself therefore counts as none.
bool IsZero(engine::Vec3 v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}

}  // namespace

void sc_clan_ai::methods(engine::Methods<sc_clan_ai>& m) {
    (void)m;  // nothing of it is called by name
}

// ---- links ----

sc_info* sc_clan_ai::Info() {
    return engine::Linked(engine(), script_info, "Info");
}

sc_global_game* sc_clan_ai::Game() {
    return engine::Linked(engine(), script_game, "GlobalGame");
}

ClassClan* sc_clan_ai::Clan() {
    sc_info* info = Info();
    ClassClan* c = info ? At(info->clan, clan) : nullptr;
    if (!c) {
        engine::log("sc_clan_ai: no clan " + std::to_string(clan));
    }
    return c;
}

std::vector<sc_global_unit*> sc_clan_ai::Lords(bool any) {
    std::vector<sc_global_unit*> lords;
    ClassClan* c = Clan();
    sc_global_game* game = Game();
    if (!c || !game) {
        return lords;
    }
    for (int index : c->unit) {
        const engine::Handle<sc_global_unit>* h = At(game->unit, index);
        sc_global_unit* u = h ? h->get() : nullptr;
        const ClassGlobalMapUnit* r = u ? u->global_unit() : nullptr;
        sc_global_move* move = u ? MoveOf(*u) : nullptr;
        // An army must be above its minimum, not at it: with min_units 5, a unit_count of 5 stays
        // and 6 may go. `any` lifts only the idle test below, not these.
        if (!r || !move || r->player || u->player || u->fight || r->unit_count <= r->min_units) {
            continue;
        }
        if (any || move->doing == Doing::idle) {
            lords.push_back(u);
        }
    }
    return lords;
}

// ---- per frame ----

void sc_clan_ai::on_start() {
    engine::Random& random = engine().random();
    timer_max = static_cast<float>(random.range(15, 30));
    save_timer = random.range(0.5f, 1.0f);
}

void sc_clan_ai::on_update() {
    sc_global_game* game = Game();
    if (!game || game->pause) {
        return;
    }
    const float dt = engine().time().delta_time;
    engine::Random& random = engine().random();
    timer += dt;
    // The timer restarts whether or not an attack is sent. With no squad in the field, one draw in
    // three attacks; while a squad remains, none is added here.
    if (timer > timer_max) {
        if (squad.empty() && random.range(0, 3) == 0) {
            if (const ClassClan* c = Clan()) {
                Attack(false, {0, 0, 0}, Doing::attack, c->attack_defence, nullptr, false, 0);
            }
        }
        timer = 0;
        timer_max = static_cast<float>(random.range(15, 30));
    }
    // No squad is aged or disbanded until the saved ones have been given lords and targets again.
    if (!load) {
        save_timer -= dt;
        if (save_timer <= 0) {
            load = true;
            std::vector<ClassClanSquad> kept;
            for (ClassClanSquad& s : squad) {
                if (LoadAttack(s)) {
                    kept.push_back(s);
                } else {
                    squad_remove.push_back(s);
                }
            }
            squad = std::move(kept);
        }
        return;
    }
    // The index moves on only when the squad stays: AttackFalse erases the entry, the next one
    // slides into slot i, and `s` must not be used after it.
    for (std::size_t i = 0; i < squad.size();) {
        ClassClanSquad& s = squad[i];
        if (s.doing == Doing::idle) {
            ++i;
            continue;
        }
        s.timer += dt;
        if (s.doing == Doing::attack) {
            if (sc_global_unit* target = s.target.get()) {
                const sc_global_build* b = target->IsBuilding() ? BuildOf(*target) : nullptr;
                // TargetAttacked changes the squad's order to attack_now, so this branch is taken
                // once per squad; from the next frame on only the time limit applies to it.
                if (target->fight || (b && b->status == EnumBuildStatus::Attack)) {
                    TargetAttacked(&s);
                    ++i;
                    continue;
                }
            }
        }
        if (s.timer > s.timer_max) {
            AttackFalse(static_cast<int>(i));
            continue;
        }
        ++i;
    }
}

// ---- squads ----

std::vector<engine::Vec3> sc_clan_ai::Send(ClassClanSquad& s,
                                           const std::vector<sc_global_unit*>& candidates) {
    std::vector<engine::Vec3> noted;
    const ClassClan* c = Clan();
    sc_global_game* game = Game();
    if (!c || !game) {
        return noted;
    }
    // A share of the clan's armies, truncated in exact integers; the first lord always
    // goes, also when a bad setting makes the share negative.
    const long long n = static_cast<long long>(c->unit.size()) * s.lords_count / 100;
    engine::Random& random = engine().random();
    sc_global_unit* target = s.target.get();
    sc_global_build* siege =
        target && s.doing == Doing::attack && target->IsBuilding() ? BuildOf(*target) : nullptr;
    // The share counts all the clan's armies, not just the candidates: 7 armies at 50 percent give
    // 350 / 100 = 3 lords, or fewer if fewer are able. The test comes after the push and counts
    // `s.unit`, so that list must be empty on entry.
    for (sc_global_unit* lord : candidates) {
        sc_global_move* move = MoveOf(*lord);
        // Taken before the order, so the caller gets starting positions to estimate the march
        // from.
        noted.push_back(Position(*lord));
        if (s.doing == Doing::defence && target) {
            move->Go(Position(*target), &target->object());
        } else {
            const float x = static_cast<float>(random.range(-10, 10));
            const float z = static_cast<float>(random.range(-10, 10));
            move->Go(game->GetPosition(s.target_position + engine::Vec3{x, 0, z}), nullptr);
        }
        if (siege) {
            move->enemy_siege = engine::handle_of(siege);
        }
        move->doing = s.doing;
        s.unit.push_back(engine::handle_of(lord));
        if (static_cast<long long>(s.unit.size()) >= n) {
            break;
        }
    }
    return noted;
}

void sc_clan_ai::Attack(bool _send, engine::Vec3 _pos, sc_global_move::EnumDoing _doing, int _lords_count,
                        sc_global_unit* _enemy, bool _important, float _timer) {
    (void)_send;
    load = true;
    ClassClan* c = Clan();
    sc_global_game* game = Game();
    if (!c || !game || c->unit.size() < 2) {
        return;
    }
    const std::vector<sc_global_unit*> candidates = Lords(_important);
    if (candidates.empty()) {
        return;
    }
    sc_global_unit* target = _enemy;
    // An explicit enemy wins over a position; with neither, the clan picks its own target, and the
    // order is dropped if there is none.
    if (!target && IsZero(_pos)) {
        target = FindNearEnemy();
        if (!target) {
            return;
        }
    }
    ClassClanSquad s;
    s.doing = _doing;
    s.lords_count = _lords_count;
    s.timer = _timer;
    if (target) {
        s.target = engine::handle_of(target);
        s.target_position = Position(*target);
        // LoadAttack uses this index to find the target again after loading; -1 marks an order to
        // a bare point.
        s.target_index = target->index;
    } else {
        s.target_position = _pos;
        s.target_index = -1;
    }
    engine::Random& random = engine().random();
    if (!c->building.empty()) {
        // Travel time plus slack: a target 240 units from the clan's middle gives 240 / 12 = 20,
        // plus 70 to 89, so 90 to 109 seconds. A clan without buildings gets a flat 30 to 39
        // instead.
        s.timer_max = engine::distance(game->MiddleClanPos(*c), s.target_position) / kTravelSpeed +
                      static_cast<float>(random.range(70, 90));
    } else {
        s.timer_max = static_cast<float>(random.range(30, 40));
    }
    Send(s, candidates);
    squad.push_back(s);
    if (target) {
        if (const ClassGlobalMapUnit* r = target->global_unit()) {
            if (_doing == Doing::defence) {
                game->DefenceCampaign(*c, *r);
            } else if (_doing == Doing::attack) {
                game->MillitaryCampaign(*c, *r);
            }
        }
    }
}

void sc_clan_ai::Defence(sc_global_unit& _build) {
    const ClassClan* c = Clan();
    if (!c) {
        return;
    }
    // Defence takes half of what attack leaves: attack_defence 60 gives (100 - 60) / 2 = 20
    // percent, so 2 lords of 10 armies.
    Attack(false, {0, 0, 0}, Doing::defence, (100 - c->attack_defence) / 2, &_build, false, 0);
}

bool sc_clan_ai::LoadAttack(ClassClanSquad& _squad) {
    // Saved squads are re-issued one after another, and a lord sent on an order stops being idle,
    // so later squads choose from those left; one that finds none fails here.
    const std::vector<sc_global_unit*> candidates = Lords(false);
    sc_global_game* game = Game();
    if (candidates.empty() || !game) {
        return false;
    }
    // Only an order to a bare point, with a non-zero position and index -1, skips the lookup;
    // otherwise the target must still exist, and its present position replaces the saved one.
    if (IsZero(_squad.target_position) || _squad.target_index >= 0) {
        const engine::Handle<sc_global_unit>* h = At(game->unit, _squad.target_index);
        sc_global_unit* target = h ? h->get() : nullptr;
        if (!target) {
            return false;
        }
        _squad.target = engine::handle_of(target);
        _squad.target_position = Position(*target);
    }
    _squad.unit.clear();  // the saved members are re-chosen
    const std::vector<engine::Vec3> noted = Send(_squad, candidates);
    engine::Random& random = engine().random();
    if (noted.empty()) {
        _squad.timer_max = static_cast<float>(random.range(30, 40));
        return true;
    }
    // The limit is measured from the mean start of the chosen lords rather than from the clan's
    // middle. `timer` is left as it was, so time already spent counts against the new limit.
    engine::Vec3 mean{0, 0, 0};
    for (engine::Vec3 p : noted) {
        mean += p;
    }
    mean /= static_cast<float>(noted.size());
    _squad.timer_max = engine::distance(mean, _squad.target_position) / kTravelSpeed +
                       static_cast<float>(random.range(70, 90));
    return true;
}

void sc_clan_ai::TargetAttacked(ClassClanSquad* _squad) {
    engine::log("TargetAttacked");
    ClassClanSquad everyone;
    if (!_squad) {
        for (sc_global_unit* lord : Lords(true)) {
            everyone.unit.push_back(engine::handle_of(lord));
        }
        _squad = &everyone;
    }
    _squad->doing = Doing::attack_now;
    for (const engine::Handle<sc_global_unit>& h : _squad->unit) {
        sc_global_unit* lord = h.get();
        sc_global_move* move = lord ? MoveOf(*lord) : nullptr;
        if (move) {
            // Lords whose mover has `move` unset go idle and can be chosen for another squad at
            // once.
            move->doing = move->move ? Doing::attack_now : Doing::idle;
        }
    }
}

void sc_clan_ai::AttackFalse(int _squad) {
    ClassClanSquad* s = At(squad, _squad);
    if (!s) {
        return;
    }
    for (const engine::Handle<sc_global_unit>& h : s->unit) {
        sc_global_unit* lord = h.get();
        if (sc_global_move* move = lord ? MoveOf(*lord) : nullptr) {
            move->doing = Doing::idle;
            move->enemy_siege = {};
        }
    }
    squad.erase(squad.begin() + _squad);
}

// ---- targets ----

int sc_clan_ai::FindEnemyClan() {
    sc_info* info = Info();
    enemy_clan.clear();
    if (!info) {
        return -1;
    }
    for (int c : info->current_mod.clans) {
        if (c != clan && info->GetClanWar(clan, c)) {
            enemy_clan.push_back(c);
        }
    }
    if (enemy_clan.empty()) {
        return -1;
    }
    auto owns = [&](int c) {
        const ClassClan* k = At(info->clan, c);
        return k && !k->building.empty();
    };
    // A random enemy is tried first, and the list order decides only if it owns nothing: with
    // enemies 2, 5 and 7 and 5 drawn without buildings, 2 is returned if it owns one, otherwise 7
    // if it does.
    const int drawn =
        enemy_clan[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(enemy_clan.size())))];
    if (owns(drawn)) {
        return drawn;
    }
    for (int c : enemy_clan) {
        if (owns(c)) {
            return c;
        }
    }
    return -1;
}

sc_global_unit* sc_clan_ai::FindNearEnemy() {
    const int e = FindEnemyClan();
    sc_info* info = Info();
    sc_global_game* game = Game();
    ClassClan* own = Clan();
    ClassClan* other = info && e >= 0 ? At(info->clan, e) : nullptr;
    if (!other || !own || own->building.empty() || !game) {
        return nullptr;
    }
    const engine::Vec3 centre = game->MiddleClanPos(*own);
    sc_global_unit* best = nullptr;
    float nearest = kFar;
    for (int index : other->building) {
        const engine::Handle<sc_global_unit>* h = At(game->unit, index);
        sc_global_unit* b = h ? h->get() : nullptr;
        const ClassGlobalMapUnit* r = b ? b->global_unit() : nullptr;
        if (!r || r->type == kVillage) {
            continue;
        }
        // The strict comparison keeps the earlier building on a tie. Only the one clan from
        // FindEnemyClan is searched, so a nearer building of another enemy is not considered, and
        // a clan with villages alone yields no target.
        if (const float d = engine::distance(centre, Position(*b)); d < nearest) {
            nearest = d;
            best = b;
        }
    }
    return best;
}
