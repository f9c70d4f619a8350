// Battle tactics: a soldier spawned to defend takes a free wall point (archers'
// or swordsmen's) and holds it, an attacker marches on the first attack point;
// each point serves one soldier at a time. Also the soldier's hooks for its
// computer control: adding it, the opponent, and answering an opponent.
#include <algorithm>

#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_man.h"
#include "data/functions.h"
#include "engine/engine.h"

namespace {

using engine::Vec3;
using List = ClassTacticPoints::EnumList;

constexpr int kBowSlot = 5;  // the catalogue's ranged weapon kind

bool Bowman(const sc_man& m) {
    return m.current_weapon.kick_type.type == EnumWeaponType::bow || m.current_weapon.info.type == kBowSlot;
}

}  // namespace

// ---- the point lists ------------------------------------------------------------------

std::vector<engine::Handle<engine::GameObject>>* ClassTacticPoints::List(sc_fight* f, EnumList _list) {
    if (!f) {
        return nullptr;
    }
    switch (_list) {
        case EnumList::archer:
            return &f->points_archer;
        case EnumList::sworder:
            return &f->points_sworder;
        case EnumList::attack:
            return &f->points_attack;
        default:
            return nullptr;
    }
}

bool ClassTacticPoints::Take(sc_fight& _fight, EnumList _list) {
    auto* points = List(&_fight, _list);
    if (!points) {
        return false;
    }
    std::erase_if(*points, [](const engine::Handle<engine::GameObject>& p) { return !p; });  // destroyed points
    if (points->empty()) {
        return false;
    }
    GiveBack();  // a soldier holds one point at a time
    fight = engine::handle_of(&_fight);
    list = _list;
    point = points->front();
    points->erase(points->begin());
    return true;
}

void ClassTacticPoints::GiveBack() {
    auto* points = List(fight.get(), list);
    if (points && point && std::find(points->begin(), points->end(), point) == points->end()) {
        points->insert(points->begin(), point);
    }
    point = {};
    list = EnumList::none;
}

// ---- tactics ------------------------------------------------------------------------------

namespace {

// A defender's point: an archer point for a bowman (or on the second roll), else a
// swordsman's; `place` puts the soldier on it at once unless he came with a
// reinforcement wave.
void DefencePoint(sc_man& m, int _random, int _random_all, bool place) {
    engine::Random& r = m.engine().random();
    sc_fight* f = m.script_fight.get();
    if (!f || r.range(0, 100) >= _random) {
        return;
    }
    const bool archer = Bowman(m) || r.range(0, 100) < _random_all;
    if (!m.target_points.Take(*f, archer ? List::archer : List::sworder)) {
        return;  // an empty list changes nothing
    }
    m.target_point = m.target_points.point->transform().position();
    if (place && !m.fight_unit.support) {
        m.transform().set_position(m.target_point);
    }
    if (sc_bot* bot = m.script_bot.get()) {
        bot->doing = EnumBotDoing::tactic_defence;
        bot->defence_angle = static_cast<float>(f->defence_angle);
        bot->target_position = m.target_point;
        bot->stop_distance = 1;
    }
}

// An attacker's point: the first attack point; its computer control marches on the
// ground under it. `own_goal` also makes it the soldier's own target position.
void AttackPoint(sc_man& m, int _random, bool own_goal) {
    sc_fight* f = m.script_fight.get();
    if (!f || m.engine().random().range(0, 100) >= _random || !m.target_points.Take(*f, List::attack)) {
        return;
    }
    m.target_point = m.target_points.point->transform().position();
    if (own_goal) {
        m.target_position = m.target_point;
    }
    if (sc_bot* bot = m.script_bot.get()) {
        bot->doing = EnumBotDoing::tactic_attack;
        bot->defence_angle = static_cast<float>(f->attack_angle);
        bot->target_position = Functions::RayPos(m.target_point, 50, 100);
        bot->stop_distance = 1;
    }
}

}  // namespace

void sc_man::TacticDefence(int _random, int _random_all) {
    DefencePoint(*this, _random, _random_all, true);
}

void sc_man::Defence(int _random, int _random_all) {
    DefencePoint(*this, _random, _random_all, false);
}

void sc_man::TacticAttack(int _random) {
    AttackPoint(*this, _random, true);
}

void sc_man::Attack(int _random) {
    AttackPoint(*this, _random, false);
}

// ---- the computer control and the opponent ------------------------------------------------

void sc_man::AddScriptBot() {
    if (script_bot) {
        return;
    }
    sc_bot& bot = object().add_component<sc_bot>();
    bot.script_man = engine::handle_of(this);
    bot.script_game = script_game;
    script_bot = engine::handle_of(&bot);
}

void sc_man::Enemy(sc_man* _script) {
    script_enemy = engine::handle_of(_script);
    enemy = _script ? _script->object().handle() : engine::Handle<engine::GameObject>{};
}

void sc_man::SetEnemy(sc_man* _enemy) {
    sc_bot* bot = script_bot.get();
    if (!bot || !_enemy) {
        return;
    }
    const sc_man* current = bot->enemy.get();
    if (current && !current->death) {
        return;  // already has an opponent
    }
    if (fe_distance_type >= _enemy->fe_distance_type) {
        bot->SetEnemy(_enemy);
    }
}
