// Townspeople: walking the street graph, keeping a place, facing the talk partner,
// the dialogue memory roll, and turning fighter when hit.
#include "battle/soldier/sc_bot_town.h"

#include <cmath>
#include <string>

#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_take_object.h"
#include "dialogue/town/sc_path.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/linked.h"
#include "engine/log.h"

// Gives a townsperson one behaviour a frame, the first that applies: face the talk partner, walk
// to the goal, or turn as the assigned place does. SetPoint starts a walk and each arrival calls
// NextPoint, so the walk goes on from node to node until a node offers no usable link. Attacked
// adds an sc_bot to the same object; once `script_bot` is set, on_update returns early and leaves
// the soldier to it.
ENGINE_COMPONENT(sc_bot_town);

namespace {

constexpr int kWeaponClub = 402;  // what a frightened townsperson snatches up
constexpr int kWeaponPitchfork = 404;

// Heading in degrees, height ignored: 0 along +z, 90 along +x, so an offset of (1, 0, 1) gives 45.
float YawTowards(engine::Vec3 from, engine::Vec3 to) {
    const engine::Vec3 d = to - from;
    return glm::degrees(std::atan2(d.x, d.z));
}

}  // namespace

void sc_bot_town::on_start() {
    // A soldier assigned beforehand is kept.
    if (!script_man) {
        script_man = engine::handle_of(get_component<sc_man>());
    }
    sc_man* m = script_man.get();
    if (!m) {
        engine::log_once("sc_bot_town: no soldier on \"" + object().name() + "\"");
        return;
    }
    if (engine::Animator* a = m->animator.get()) {
        a->keep_state_on_disable = true;
    }
    engine::Linked(engine(), script_game, "Game");
    m->SpeedCondition(sc_man::EnumSpeed::walk);
    if (take_object > 0) {
        m->TakeObject(take_object);
    }
    m->WeaponSelect(0, false, false);
    m->Doing(man_doing, 0);
    LoadDialogParams();
}

void sc_bot_town::LoadDialogParams() {
    engine::Random& r = engine().random();
    // Integer draws take an exclusive upper end.
    dialog_want_talk = r.range(0, 3);
    dialog_want_fame = r.range(0, 3);
    dialog_want_recruit = r.range(0, 5);
    const sc_man* m = script_man.get();
    const int level = m ? std::max(m->unit.level, 0) : 0;
    // Level 3 draws 15 to 299; level 0, a negative level or no soldier gives 0.
    dialog_dept = level > 0 ? r.range(5 * level, 100 * level) : 0;
    // Entries not drawn below, such as 2 and 4, stay 0.
    dialog.fill(0);
    dialog[0] = r.range(0, 5) == 0 ? 1 : 0;                     // character
    dialog[1] = r.range(0, 3) == 0 ? 1 : 0;                     // mood
    dialog[5] = r.range(0, 2);                                  // conviction
    // Half the time this is 0, otherwise 1 to 3; the price below follows the same pattern with 5
    // to 49.
    dialog[3] = r.range(0, 2) == 0 ? 0 : r.range(1, 4);         // what he did lately
    dialog[6] = r.range(0, 2) == 0 ? 0 : r.range(5, 50);        // price
}

void sc_bot_town::SetPoint(const ClassPathPoint& p) {
    point = p;
    // Tells on_update to go on to another node on arrival instead of stopping.
    has_point_ = true;
    engine::Random& r = engine().random();
    const float spread = std::max(p.radius, 0.0f);
    // The offset falls in a square, not a circle: a radius of 2 can put the goal up to 2.8 from
    // the node. A negative radius counts as 0.
    const float x = r.range(-spread, spread);
    const float z = r.range(-spread, spread);
    target_position = p._position + engine::Vec3(x, 0, z);
    go_to_target = true;
}

void sc_bot_town::NextPoint() {
    const sc_path* graph = script_path.get();
    const std::vector<int>& near = point.near_point;
    if (!graph || near.empty()) {
        go_to_target = false;
        return;
    }
    engine::Random& r = engine().random();
    const int count = static_cast<int>(near.size());
    // With a single link he turns back at once; with two, the way back is taken in one case of 64.
    int pick = near[static_cast<std::size_t>(r.range(0, count))];
    // Turning back is allowed only when six draws in a row choose it.
    for (int extra = 0; count >= 2 && pick == point_old.index && extra < 5; ++extra) {
        pick = near[static_cast<std::size_t>(r.range(0, count))];
    }
    const ClassPathPoint* next = graph->At(pick);
    if (!next) {
        engine::log_once("sc_bot_town.NextPoint: node " + std::to_string(point.index) + " links to no node " +
                         std::to_string(pick));
        go_to_target = false;
        return;
    }
    // Must come before SetPoint, which overwrites `point`, the node whose links were just read.
    point_old = point;
    SetPoint(*next);
}

// Works once: a second hit finds `script_bot` set and returns.
void sc_bot_town::Attacked() {
    if (script_bot) {
        return;
    }
    sc_man* m = script_man.get();
    attacked = true;
    sc_bot& bot = object().add_component<sc_bot>();
    bot.script_man = script_man;
    bot.script_game = script_game;
    script_bot = engine::handle_of(&bot);
    // The string has to match the name sc_bot registers in its methods().
    bot.invoke("ResetFindEnemyTimer", 2.0f);
    if (!m) {
        return;
    }
    m->Doing(sc_man::EnumDoing::none, 0);
    m->DropObject();
    m->script_bot = script_bot;
    m->SpeedCondition(sc_man::EnumSpeed::run);
    engine::Random& r = engine().random();
    // Hands come first in the list: a bare hand or a single weapon.
    if (m->weapon.size() <= 2 && r.range(0, 2) == 0) {
        m->AddWeapon(r.range(0, 2) == 0 ? kWeaponClub : kWeaponPitchfork);
    }
    m->WeaponSelectCurrent();
}

// Runs before on_update looks at the talk partner, so a musician's tune is restarted even during a
// talk.
void sc_bot_town::RoleStep(sc_man& m) {
    if (type != EnumManTownType::musician && type != EnumManTownType::man) {
        return;
    }
    const sc_game* g = script_game.get();
    timer_type -= g ? g->DeltaTime : engine().time().delta_time;
    if (timer_type > 0) {
        return;
    }
    timer_type = engine().random().range(5.0f, 10.0f);
    if (type == EnumManTownType::musician) {
        sc_take_object* instrument = m.script_take_object.get();
        if (instrument && !instrument->sound.empty() && !instrument->Playing()) {
            instrument->PlaySound(-1);
        }
    } else if (!talk_man && m.doing != man_doing) {
        m.Doing(man_doing, 0);
    }
}

void sc_bot_town::on_update() {
    sc_man* m = script_man.get();
    if (!m || m->death || script_bot) {
        return;
    }
    RoleStep(*m);
    const engine::Vec3 here = m->transform().position();
    if (const sc_man* partner = talk_man.get()) {
        target_angle = {0, YawTowards(here, partner->transform().position()), 0};
        m->RotateTo(target_angle.y, 1);
        // The check keeps Doing from being called again on each frame of the talk.
        if (m->doing != sc_man::EnumDoing::none) {
            m->Doing(sc_man::EnumDoing::none, 0);
        }
        return;
    }
    if (go_to_target) {
        target_distance = engine::distance(here, target_position);
        const engine::Vec3 to = target_position - here;
        // Directly above or below the goal there is no heading to compute, so the last one stays.
        if (to.x != 0 || to.z != 0) {
            target_angle = {0, YawTowards(here, target_position), 0};
        }
        // Height counts in this distance, so a goal 1 or more above or below him is not reached.
        if (target_distance < 1) {
            if (has_point_) {
                NextPoint();
            } else {
                go_to_target = false;
            }
        } else {
            const engine::Vec3 forward = m->transform().forward();
            m->Run(forward, engine::kForward, target_angle.y, true);
        }
        return;
    }
    // Reached only with no partner and no walk under way; he takes the heading of the place, not a
    // heading towards it.
    if (const engine::GameObject* place = doing_point.get()) {
        m->RotateTo(place->transform().local_euler_angles().y, 1);
    }
}
