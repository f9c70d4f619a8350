// The older squad leader: its orders (formation slots, the loose order, release), its
// walk toward its target and the castle stop point.
#include "battle/squad/sc_squad.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/battle_layers.h"
#include "battle/scene/game_records.h"
#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/scene_scripts.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_man.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/random.h"

ENGINE_COMPONENT(sc_squad);

namespace {

using engine::Vec3;

constexpr float kRadToDeg = 57.2957795f;
constexpr float kAhead = 10;        // how far forward jumps and where it sends the loose order
constexpr float kFollowAhead = 10;  // the follow command walks this far ahead of the player
constexpr float kFormUpTime = 5;    // the leader stands this long after a formation change
constexpr float kRetry = 2;         // waiting for an enemy to attack

// Distance over the ground; height is left out so that a slope neither delays arrival nor shifts
// the edge of the stop circle.
float Flat(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Degrees about the vertical axis, counted from +z: (0, 0, 1) gives 0 and (1, 0, 0) gives 90.
float Yaw(Vec3 d) {
    return std::atan2(d.x, d.z) * kRadToDeg;
}

}  // namespace

float sc_squad::Dt() const {
    return engine().time().delta_time;
}

// Every pointer that Members returns has passed this test, which is why the order methods use
// script_bot without checking it. Keep the bot test here if the rules change.
bool sc_squad::Matches(const sc_man* m) const {
    const sc_bot* b = m && !m->death ? m->script_bot.get() : nullptr;
    if (!b || !b->can_command || m->position_point) {
        return false;
    }
    // The weapon is read at the moment of the order, so a soldier who changes from sword to bow
    // changes groups with it.
    const EnumWeaponType kind = m->current_weapon.kick_type.type;
    switch (solders) {
        case 1:
            return kind == EnumWeaponType::sword;
        case 2:
            return kind == EnumWeaponType::bow;
        default:
            return true;
    }
}

// Built anew for each order, so the fallen and the released drop out by themselves. The order of
// the result matters: a soldier's place in it decides his slot in Squad.
std::vector<sc_man*> sc_squad::Members() const {
    std::vector<sc_man*> out;
    const sc_game* g = script_game.get();
    if (!g || team < 0 || static_cast<std::size_t>(team) >= g->team.size()) {
        return out;
    }
    for (const engine::Handle<sc_man>& h : g->team[static_cast<std::size_t>(team)].man) {
        if (sc_man* m = h.get(); Matches(m)) {
            out.push_back(m);
        }
    }
    return out;
}

std::vector<sc_man*> sc_squad::Enemies() const {
    std::vector<sc_man*> out;
    const sc_game* g = script_game.get();
    if (!g) {
        return out;
    }
    for (std::size_t t = 0; t < g->team.size(); ++t) {
        if (!battle_layers::IsEnemy(team, static_cast<int>(t))) {
            continue;
        }
        for (const engine::Handle<sc_man>& h : g->team[t].man) {
            if (sc_man* m = h.get(); m && !m->death) {
                out.push_back(m);
            }
        }
    }
    return out;
}

// ---- orders ---------------------------------------------------------------------------------

void sc_squad::Solders(int _solders) {
    solders = _solders;
}

// Sets the leader's own goal first, then passes the order on: to every fitting soldier in the
// loose order, otherwise just to those without a slot, since the others are tied to slot objects.
// A number outside 0..3 clears the target and changes nothing for the soldiers.
void sc_squad::SquadCommand(int _command) {
    // Cleared before the choice, so a follow order without a player's soldier leaves no target and
    // on_update goes on toward the last target_position.
    target = {};
    switch (_command) {
        case 1: {
            const std::vector<sc_man*> foes = Enemies();
            if (foes.empty()) {
                target = object().handle();
            } else {
                target =
                    foes[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(foes.size())))]
                        ->object()
                        .handle();
            }
            break;
        }
        case 0:
            target = object().handle();
            break;
        case 2:
            if (const sc_game* g = script_game.get()) {
                if (const sc_man* p = g->script_man.get()) {
                    target = p->object().handle();
                }
            }
            break;
        case 3: {
            // The leader jumps at once and then becomes its own target, so it has nowhere left to
            // walk. LooseOrder reads the transform after this jump, so a loose soldier is sent 10
            // ahead of the new place, 20 ahead of the old one, plus his offset.
            engine::Transform& t = transform();
            t.set_position(t.position() + t.forward() * kAhead);
            target = object().handle();
            break;
        }
        default:
            break;
    }
    if (squad == kLoose) {
        CommandRanSquad(_command);
    } else {
        OverflowLoose(_command);
    }
    command = _command;
}

// The pointer leads into `type` and holds until that vector changes. Callers take null as a
// formation in which nobody has a slot.
const std::vector<engine::Handle<engine::GameObject>>* sc_squad::SlotList(int _squad) const {
    return _squad >= 0 && static_cast<std::size_t>(_squad) < type.size()
               ? &type[static_cast<std::size_t>(_squad)]._transform
               : nullptr;
}

int sc_squad::TeamSize() const {
    const sc_game* g = script_game.get();
    return g && team >= 0 && static_cast<std::size_t>(team) < g->team.size()
               ? static_cast<int>(g->team[static_cast<std::size_t>(team)].man.size())
               : 0;
}

void sc_squad::Squad(int _squad) {
    // Zero speed starts the wait in on_update, during which the leader stands while soldiers reach
    // their slots. Another change within the wait does not start the count again.
    speed = 0;
    // A leader that leaves the loose order, or was not placed yet, is moved among its soldiers
    // before slots are given out. The test needs the old formation, so it has to come before
    // `squad` is overwritten.
    if ((_squad != kLoose && squad == kLoose) || !create_squad) {
        SquadPos();
    }
    if (!start_command) {
        StartCommand();
    }
    squad = _squad;
    if (_squad == kLoose) {
        // The loose order has no slots to hand out; the current command is simply given again to
        // everyone who fits.
        CommandRanSquad(command);
        return;
    }
    const std::vector<engine::Handle<engine::GameObject>>* slots = SlotList(_squad);
    if (!slots) {
        engine::log("sc_squad \"" + object().name() + "\": formation " + std::to_string(_squad) +
                    " has no slot list; its soldiers take the loose order");
    }
    int i = 0;
    for (sc_man* m : Members()) {
        sc_bot& b = *m->script_bot;
        // Slot 0 is nobody's: the first soldier takes slot 1.
        const std::size_t at = static_cast<std::size_t>(i) + 1;
        ++i;
        // With four entries in the list the first three soldiers take slots 1 to 3 and the fourth,
        // at 4, gets none. An empty handle skips its soldier too, but the count has already moved
        // on, so later soldiers keep their own slots.
        engine::GameObject* slot = slots && at < slots->size() ? (*slots)[at].get() : nullptr;
        if (!slot) {
            continue;  // past the last slot: OverflowLoose below
        }
        b.target = true;
        b.other_doing = true;
        b.target_enemy = {};
        // The bot gets the slot object itself, not a copy of its place; LooseOrder clears this
        // handle when the soldier goes loose.
        b.squad_target = slot->handle();
        b.stop_distance = 1;
        b.offset_angle = 0;
    }
    // Reads the member `squad`, so it has to follow the assignment above.
    OverflowLoose(command);
}

void sc_squad::OverflowLoose(int _command) {
    if (squad == kLoose) {
        return;
    }
    const std::vector<engine::Handle<engine::GameObject>>* slots = SlotList(squad);
    const int n = TeamSize();
    int i = 0;
    for (sc_man* m : Members()) {
        // Must number soldiers just as Squad does, or one with a slot would be sent off loose and
        // one without would get no order.
        const std::size_t at = static_cast<std::size_t>(i) + 1;
        ++i;
        if (!slots || at >= slots->size() || !(*slots)[at]) {
            LooseOrder(*m->script_bot, _command, n / 5);
        }
    }
}

void sc_squad::LooseOrder(sc_bot& b, int _command, int spread) {
    // An unknown command returns before any field is touched, so the bot keeps the order it had.
    if (_command < 0 || _command > 3) {
        return;
    }
    b.squad_target = {};
    b.stop_distance = 1;
    engine::Random& r = engine().random();
    // The side's size sets how widely the soldiers scatter: 23 in the list give a spread of 4, so
    // x and z are each drawn between -4 and 4. With fewer than five both bounds are 0.
    const auto offset = [&] {
        const float u = static_cast<float>(r.range(-spread, spread));
        const float v = static_cast<float>(r.range(-spread, spread));
        return Vec3{u, 0, v};
    };
    switch (_command) {
        case 0:
            b.target = false;
            b.other_doing = false;
            b.command_stop = true;
            break;
        case 1:
            b.target = true;
            b.other_doing = false;
            b.command_stop = false;
            b.target_enemy = {};
            break;
        case 2: {
            b.target = true;
            b.other_doing = true;
            b.command_stop = false;
            const Vec3 o = offset();
            const sc_game* g = script_game.get();
            // Without the player's soldier the soldier keeps the point he had.
            if (const sc_man* p = g ? g->script_man.get() : nullptr) {
                // The player's place is copied once for each order; it does not move along with
                // him until the command is given again.
                b.target_position = p->transform().position() + o;
            }
            break;
        }
        case 3: {
            b.target = true;
            b.other_doing = true;
            b.command_stop = true;
            const engine::Transform& t = transform();
            b.target_position = t.position() + t.forward() * kAhead + offset();
            break;
        }
        default:
            break;
    }
}

void sc_squad::CommandRanSquad(int _command) {
    const int n = TeamSize();
    for (sc_man* m : Members()) {
        LooseOrder(*m->script_bot, _command, n / 5);
    }
}

void sc_squad::CanCommand() {
    // Matches refuses these bots from now on, and this class does not set the flag back. Whatever
    // they should still be told has to be ordered before this.
    for (sc_man* m : Members()) {
        m->script_bot->can_command = false;
    }
}

void sc_squad::SquadPos() {
    const sc_game* g = script_game.get();
    if (g && team >= 0 && static_cast<std::size_t>(team) < g->team.size()) {
        const std::vector<engine::Handle<sc_man>>& list = g->team[static_cast<std::size_t>(team)].man;
        const sc_man* at = nullptr;
        if (list.size() > 1) {
            // With more than one in the list the first entry is left out of the draw, though the
            // search below may still return it.
            at = list[static_cast<std::size_t>(engine().random().range(1, static_cast<int>(list.size())))]
                     .get();
            // An empty handle or a soldier with a position_point is replaced by the first one
            // without. If there is none the draw stands, and an empty one leaves the leader where
            // it is.
            if (!at || at->position_point) {
                for (const engine::Handle<sc_man>& h : list) {
                    if (const sc_man* m = h.get(); m && !m->position_point) {
                        at = m;
                        break;
                    }
                }
            }
        } else if (list.size() == 1) {
            at = list.front().get();
        }
        if (at) {
            transform().set_position(at->transform().position());
        }
    }
    const std::vector<sc_man*> foes = Enemies();
    if (!foes.empty()) {
        const sc_man* foe =
            foes[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(foes.size())))];
        const Vec3 d = foe->transform().position() - transform().position();
        // Straight above or below the foe there is no heading to compute, so the old one stays.
        if (d.x != 0 || d.z != 0) {
            transform().set_euler_angles({0, Yaw(d), 0});  // upright: it walks along its forward axis
        }
    }
    // Set even when nobody was found: from here on Squad places the leader again only when it
    // leaves the loose order.
    create_squad = true;
}

// Waits for an enemy by invoking itself by name, so the name has to stay registered in methods().
void sc_squad::StartCommand() {
    if (Enemies().empty()) {
        cancel_invoke("StartCommand");  // one pending retry, however often it is asked
        invoke("StartCommand", kRetry);
        return;
    }
    // Marks the opening attack as given, so later Squad calls do not give it again.
    start_command = true;
    SquadCommand(1);
}

void sc_squad::RotateTo(float _angle) {
    engine::Transform& t = transform();
    // A share of the remaining angle, not a fixed rate: at 0.02 s it is 0.04 of what is left, so
    // the turn slows as it nears its end. From half a second on the clamp finishes it in one step.
    const float f = std::clamp(Dt() * 2, 0.0f, 1.0f);
    t.set_euler_angles(engine::to_euler(engine::slerp(t.rotation(), engine::euler(0, _angle, 0), f)));
}

// ---- the frame --------------------------------------------------------------------------------

void sc_squad::on_start() {
    engine::GameObject* g = engine().find("Game").get();
    if (sc_game* game = g ? g->get_component<sc_game>() : nullptr) {
        script_game = engine::handle_of(game);
    }
    // The first side it fights, for the record; orders look at every side it fights.
    team_enemy = std::abs(team - 1);
    // Team 0 starts with 1 and team 1 with 0 from the line above; the first team that counts as an
    // enemy replaces that value.
    if (const sc_game* game = script_game.get()) {
        for (std::size_t t = 0; t < game->team.size(); ++t) {
            if (battle_layers::IsEnemy(team, static_cast<int>(t))) {
                team_enemy = static_cast<int>(t);
                break;
            }
        }
    }
    if (activate) {
        invoke("StartCommand", kRetry);
    }
}

void sc_squad::on_update() {
    if (!activate) {
        return;
    }
    const float dt = Dt();
    engine::GameObject* aim = target.get();
    // A fallen enemy is no target any more.
    if (const sc_man* m = aim ? aim->get_component<sc_man>() : nullptr; m && m->death && command == 1) {
        // Applies to the attack command alone. With the target gone, the timer below chooses the
        // next enemy.
        target = {};
        aim = nullptr;
    }
    if (aim && command >= 0 && command <= 3) {
        // Read each frame, so the leader follows a moving target. Without one the last point stays
        // and the leader still walks there.
        target_position = aim->transform().position();
        if (command == 2) {
            target_position += aim->transform().forward() * kFollowAhead;
        }
    }
    if (!aim && command == 1) {
        // The first wait is the initial 3 seconds; each later one is drawn anew, so leaders do not
        // change targets in step.
        timer += dt;
        if (timer >= timer_max) {
            SquadCommand(1);
            timer = 0;
            timer_max = static_cast<float>(engine().random().range(5, 10));
        }
    }
    engine::Transform& t = transform();
    distance = Flat(t.position(), target_position);
    // Within one unit the leader counts as arrived; without this margin it would keep stepping
    // over the point and turning back.
    if (distance > 1) {
        RotateTo(Yaw(target_position - t.position()));
        // It walks along its forward axis, which the line above has turned only part of the way,
        // so a change of direction becomes a curve. While speed is 0 it turns on the spot.
        t.set_position(t.position() + t.forward() * (speed * dt));
        const sc_game* g = script_game.get();
        const sc_point_radius* stop = g ? g->game_setting.squad_stop_point.get() : nullptr;
        // Checked only while the leader is on its way. Inside the circle it either releases its
        // soldiers, once the fight allows the attack, or takes the order to stand.
        if (castle && stop && Flat(t.position(), stop->transform().position()) < stop->radius) {
            const sc_fight* f = g->scrip_fight.get();
            if (f && f->can_attack) {
                // The order of these three matters: the first two reach the soldiers through
                // Members, and CanCommand takes them out of it.
                Squad(kLoose);
                SquadCommand(1);
                CanCommand();
            } else {
                SquadCommand(0);
            }
        }
    } else if (command == 2 && target) {
        // Arrived at its place ahead of the player, the leader turns to face the way he does.
        RotateTo(target->transform().euler_angles().y);
    }
    // Exactly 0 marks the forming-up wait that Squad starts; a new leader begins with it too.
    // After more than kFormUpTime seconds it walks at speed_max.
    if (speed == 0) {
        speed_timer += dt;
        if (speed_timer > kFormUpTime) {
            speed_timer = 0;
            speed = speed_max;
        }
    }
}
