// The computer soldier's decisions: the frame's order, the goal and its refresh,
// the goal choice in each game mode, the horse search, the enemy search (one
// candidate a frame), engine seats and horses, and paths on the mesh.
#include "battle/soldier/sc_bot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/scene/sc_bomb.h"
#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_flag.h"
#include "battle/scene/sc_game.h"
#include "battle/siege/sc_siege.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/soldier_memory.h"
#include "battle/squad/sc_squad_soldiers.h"
#include "engine/engine.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/navigation.h"
#include "engine/physics.h"
#include "engine/update_prefetch.h"

// Runs a computer-controlled soldier from one update per frame, built around countdown timers with
// random lengths so that bots do not all think in the same frame. Without a living enemy he picks
// a goal, refreshes it and steers or holds; with one he fights, while the enemy search goes on
// beside both. Sight is asked in one frame and answered in a later one, so the search keeps its
// state between updates. A seat or horse is reserved on the target object as well as here, and
// both sides must be released together.
ENGINE_COMPONENT(sc_bot);
// The flag exists to run this lambda once during static initialization, which hooks the bot's
// prefetch routine to its component type before updates begin.
static const bool sc_bot_prefetch_registered = [] {
    engine::set_update_prefetch(engine::component_type<sc_bot>(), [](const engine::Component& c, int stage) {
        static_cast<const sc_bot&>(c).AskMemory(stage);
    });
    return true;
}();

namespace {

using engine::Vec3;

constexpr int kNavArea = 1;  // the walked ground of the battle meshes

// Gives null for a negative or too large index, so a team number that has no team becomes a
// pointer the callers can test.
template <class T>
T* At(std::vector<T>& list, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? &list[static_cast<std::size_t>(i)] : nullptr;
}

constexpr float kRadToDeg = 57.2957795f;

// fmod keeps the sign of its input, so negative results are moved up: -30 becomes 330, and 370
// becomes 10.
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360 : a;
}

}  // namespace

// The look rotation's angles straight from the direction: the bots ask for them
// every frame, and building the rotation to read them back costs ten times as much.
Vec3 sc_bot::LookAngles(Vec3 d) {
    // A zero direction has no heading and would divide by zero, so it yields zero angles instead.
    const float len = engine::magnitude(d);
    if (len <= 0) {
        return Vec3(0);
    }
    // Pitch is negated because looking up is a negative turn: (0, 1, 0) gives -90, wrapped to 270,
    // while (1, 0, 0) gives yaw 90. The clamp keeps rounding from pushing the ratio past 1, where
    // asin returns NaN.
    return {Wrap360(-std::asin(std::clamp(d.y / len, -1.0f, 1.0f)) * kRadToDeg),
            Wrap360(std::atan2(d.x, d.z) * kRadToDeg), 0};
}

// Prefers the game's own step and falls back to the engine's frame time when there is no game or
// its step is not positive.
float sc_bot::Dt() const {
    const sc_game* g = script_game.get();
    return g && g->DeltaTime > 0 ? g->DeltaTime : engine().time().delta_time;
}

// Decided by the current weapon's attack type and asked anew at each use, so a change of weapon
// alters search range, sight height and fighting style at once.
bool sc_bot::Ranged() const {
    const sc_man* m = script_man.get();
    return m && m->current_weapon.kick_type.type == EnumWeaponType::bow;
}

// ---- first frame -----------------------------------------------------------------------

void sc_bot::on_start() {
    sc_game* g = engine::Linked(engine(), script_game, "Game");
    if (!script_man) {
        script_man = engine::handle_of(get_component<sc_man>());
    }
    rigid_body = engine::handle_of(get_component<engine::Rigidbody>());
    engine::Random& r = engine().random();
    const sc_man* m = script_man.get();
    const bool spread = g && g->game_mod == EnumGameMod::Battle && !(m && m->fight_unit.support);
    // In Battle mode a soldier who is not support waits up to ten seconds before his first search,
    // which spreads the searches of a large army over many frames; otherwise it is one to three
    // seconds.
    find_enemy_timer = spread ? r.range(0.0f, 10.0f) : r.range(1.0f, 3.0f);
    dir_timer = r.range(0.0f, 1.0f);
    find_target_timer = r.range(3.0f, 5.0f);
    find_horse_timer = r.range(3.0f, 5.0f);
    voice_timer = r.range(0.0f, 2.0f);
    // This one counts frames, not seconds. The random start gives bots different phases, and they
    // keep them because the counter then restarts at 30 for each.
    update_timer_05 = r.range(0, 60);
    doing_timer = r.range(10.0f, 15.0f);
    direction_temp = {0, 0, 1};
    stop_distance = 1;
    // Records whether the scene has a navigation mesh; without one, goals are still set but no
    // path is requested.
    nav_mesh = g && g->navmesh;
    started_ = true;
}

// Gives up a seat or horse he was still walking to, since the engine or horse may outlive him.
void sc_bot::on_destroy() {
    ReleaseReservations();
}

// ---- the frame -------------------------------------------------------------------------

// What the frame reads of the bot, of its soldier and of his enemy, asked for a few
// components before the bot's turn (see engine/update_prefetch.h).
void sc_bot::AskMemory(int stage) const {
    using namespace soldier_memory;
    // The first stage fetches the soldier and enemy objects themselves, so that the later stage
    // can follow pointers inside them without stalling on the objects first.
    if (stage == 0) {
        Lines(&path, &seen_end_);  // the first lines come with the pass itself
        Target(script_man);
        Target(enemy);
        return;
    }
    if (const sc_man* m = script_man.get()) {
        Lines(&m->use, &m->use);
        Lines(&m->current_weapon.info.info, &m->current_weapon.kick_type.direction);
        Lines(&m->death, &m->death);
        Lines(&m->kick_index, &m->kick_index);
        Lines(&m->potencial_speed, &m->current_velocity);
        Lines(&m->script_horse, &m->script_siege);
        __builtin_prefetch(&m->transform());
        // The weapon's reach and attack directions live on the heap; the soldier comes
        // just before his bot in the pass, so his own ask has mostly brought these in.
        __builtin_prefetch(m->current_weapon.info.info.data());
        const auto& dirs = m->current_weapon.kick_type.direction;
        __builtin_prefetch(dirs.data());
        // The bounds test comes before the element's address is formed, because the planned blow
        // may not fit the current weapon's direction list.
        if (kick_index > 0 && static_cast<std::size_t>(kick_index) < dirs.size()) {
            // The planned blow's timing.
            __builtin_prefetch(&dirs[static_cast<std::size_t>(kick_index)].time_kick_middle);
        }
    }
    if (const sc_man* foe = enemy.get()) {
        Lines(&foe->death, &foe->death);
        Lines(&foe->current_velocity, &foe->current_velocity);
        __builtin_prefetch(&foe->transform());
    }
}

// Takes one of three courses: attack a bomb, pursue a goal, or fight the living enemy. The search,
// the sight check and the tactic change follow whichever course ran, and a man operating an engine
// skips the whole block.
void sc_bot::on_update() {
    sc_game* g = script_game.get();
    sc_man* m = script_man.get();
    if (!m || m->death) {
        return;
    }
    if (g && g->pause) {
        return;  // no countdown moves
    }
    const float dt = Dt();
    // Reaches zero once in 30 frames and is reset at the end of the update, so the code between
    // sees zero or less for that one frame and does its periodic work then.
    --update_timer_05;
    if (!m->script_siege) {
        sc_bomb* bomb = enemy_bomb.get();
        if (bomb && bomb->death) {
            bomb = nullptr;
        }
        const sc_man* foe = enemy.get();
        if (bomb) {
            // Archers do not attack the bomb: the handle is dropped here, and from the next frame
            // the ordinary goal or fight branch applies.
            if (Ranged()) {
                enemy_bomb = {};
            } else {
                BombAttack();
            }
        } else if (!foe || foe->death) {
            find_target_timer -= dt;
            if (find_target_timer <= 0) {
                FindTarget();
            }
            // A search runs only if the map has horses and he neither rides one nor is on his way
            // to one.
            if (g && !g->horse.empty() && !m->script_horse && !script_horse) {
                find_horse_timer -= dt;
                if (find_horse_timer <= 0) {
                    FindHorse();
                }
            }
            if (target) {
                GoalRefresh();
                // The distance comes from the refresh just above, so that call has to stay first;
                // within the stop distance he holds his place instead of walking.
                if (distance > stop_distance) {
                    Steer();
                } else {
                    Hold();
                }
            }
        } else {
            if (Ranged()) {
                // The early return also skips the counter's reset below, so the periodic work
                // stays due and is done in the next frame that gets that far.
                if (FightRangedLeash()) {
                    return;  // called back to the squad post: the rest waits for the next frame
                }
                FightRanged();
            } else {
                FightMelee();
            }
            // In these modes the objective can matter more than the duel, so a fighting bot
            // reconsiders every ten to fifteen seconds.
            if (g && (g->game_mod == EnumGameMod::CaptureFlag || g->game_mod == EnumGameMod::Bomb)) {
                doing_timer -= dt;
                if (doing_timer <= 0) {
                    Doing();
                }
            }
        }
        find_enemy_timer -= dt;
        if (find_enemy_timer <= 0) {
            FindEnemyNew();
        }
        // Handles the question whether the present enemy is still visible. An answer of -1 leaves
        // everything waiting, 1 keeps the enemy for another three to five seconds, and 0 drops him
        // and starts a full search.
        if (look_.keep_check && look_.man) {
            const int seen = SightAnswer();
            if (seen == 1) {
                find_enemy_timer = engine().random().range(3.0f, 5.0f);
            }
            if (seen >= 0) {
                const bool lost = seen == 0;
                look_ = {};
                if (lost) {
                    // The enemy stepped out of sight: a new search.
                    enemy = {};
                    fe_near_enemy = {};
                    fe_index = 0;
                    find_enemy_update = true;
                    find_enemy_timer = 100;
                }
            }
        }
        // Comes after the countdown, so a search started in this frame examines its first
        // candidate at once.
        if (find_enemy_update) {
            FindEnemyUpdate();
        }
        // A tactical advance turns into a plain attack once the fight permits attacking, tested on
        // the 30-frame beat.
        if (update_timer_05 <= 0 && doing == EnumBotDoing::tactic_attack) {
            const sc_fight* f = m->script_fight.get();
            if (f && f->can_attack) {
                doing = EnumBotDoing::attack;
            }
        }
    }
    if (update_timer_05 <= 0) {
        update_timer_05 = 30;
    }
}

// ---- the goal --------------------------------------------------------------------------

void sc_bot::GoalRefresh() {
    // Sources of the goal are tried in a fixed order: reserved engine, reserved horse, a
    // reservation whose object vanished, chased enemy, squad post. The first that applies sets the
    // position, and the distance and heading below are worked out from it.
    sc_man* m = script_man.get();
    const Vec3 own = m->transform().position();
    if (sc_siege* s = script_siege.get()) {
        const engine::GameObject* fp = s->find_point.get();
        target_position = fp ? fp->transform().position() : s->transform().position();
        const float d = engine::distance(own, target_position);
        // The engine may have filled up, been destroyed or been switched off while he was walking,
        // so this is tested before boarding.
        if (s->full || s->death || !s->activate) {
            ReleaseReservations();  // the seat goes back and the goal with it
        } else if (d < s->find_radius) {
            BoardSiege(*s);
        } else if (d < 2 * s->find_radius) {
            path.reset();  // close enough to walk straight
        }
    } else if (sc_horse* h = script_horse.get()) {
        // The horse is lost to him if someone mounted it, it died, or its reservation now names
        // another man.
        if (h->script_man || h->death || h->script_man_busy.get() != m) {
            ReleaseReservations();
        } else {
            target_position = h->transform().position();
            const float d = engine::distance(own, target_position);
            // A horse that has moved more than 15 units away is given up; below 1.5 he mounts.
            if (d > 15) {
                ReleaseReservations();
            } else if (d < 1.5f) {
                m->Mounting(h);
                script_horse = {};
                // Cleared together with the handle. If it stayed set, the next refresh would find
                // a reservation without an object, take the horse for vanished and cancel his
                // goal.
                reserved_ = false;
                target = false;
            }
        }
    } else if (reserved_) {
        ReleaseReservations();  // the reserved engine or horse is gone
    } else if (sc_man* chased = target_enemy.get()) {
        if (update_timer_05 > 0) {
            return;  // the last distance and heading serve until the next refresh
        }
        if (chased->death) {
            target_position = own;
            target_enemy = {};
            target = false;
        } else {
            target_position = chased->transform().position();
        }
    } else if (const engine::GameObject* post = squad_target.get()) {
        target_position = post->transform().position();
    }
    Vec3 from = own;
    Vec3 to = target_position;
    // A busy man's distance is measured on the ground plane, so a post 3 units away and 4 units
    // higher counts as 3 instead of 5 and he can reach his stop distance. The heading below still
    // uses the full height.
    if (other_doing) {
        from.y = to.y = 0;
    }
    distance = engine::distance(from, to);
    delta = target_position - own;
    // Standing exactly on the goal gives no direction, so the last heading is kept.
    if (engine::magnitude(delta) > 0) {
        angle = LookAngles(delta);
    }
}

// The walking reservation ends here and the soldier's own engine handle takes over. From the next
// frame on_update sees that handle and leaves goals and fighting alone.
void sc_bot::BoardSiege(sc_siege& s) {
    sc_man* m = script_man.get();
    m->UseSiege(&s);
    script_siege = {};
    reserved_ = false;
    target = false;
    // Busy only while seated: an engine that sent him away at once (its recount found
    // it stopped) leaves him free, or he would stand beside it with no goal for good.
    other_doing = m->script_siege.get() == &s;
}

// Turns the goal on unless he is busy with something else, then plans a path if there is both a
// mesh and an active goal.
void sc_bot::Go() {
    if (!other_doing) {
        target = true;
    }
    if (nav_mesh && target) {
        GoNMA();
    }
}

void sc_bot::GoNMA() {
    // The old path and its waypoint index go together, as the index would point into the wrong
    // path otherwise.
    path.reset();
    point = 0;
    sc_man* m = script_man.get();
    if (!m) {
        return;
    }
    engine::Navigation& nav = engine().service<engine::Navigation>();
    Vec3 p = target_position;
    // Goals often lie off the walked ground, on an engine for instance, so the end is moved to a
    // mesh point within 10 units.
    if (const auto on_mesh = nav.sample_position(target_position, 10, kNavArea)) {
        p = on_mesh->position;
    }
    // If the sampled point is more than 2 units from the goal, or none was found and the edge
    // query... the nearest mesh edge is tried instead.
    if (engine::distance(p, target_position) > 2) {
        if (const auto edge = nav.closest_edge(target_position, kNavArea)) {
            p = edge->position;
        }
    }
    path = nav.request_path(m->transform().position(), p, kNavArea);
}

// Plans a path to the squad post without turning the goal on, so the caller decides whether he
// walks as a goal or by other means.
void sc_bot::GoSquadPost() {
    const engine::GameObject* post = squad_target.get();
    if (!post || !nav_mesh) {
        return;
    }
    target_position = post->transform().position();
    GoNMA();
}

// ---- goal choice -----------------------------------------------------------------------

void sc_bot::FindTarget() {
    engine::Random& r = engine().random();
    // Set before the early exits, so a failed choice also waits three to five seconds for the next
    // try.
    find_target_timer = r.range(3.0f, 5.0f);
    sc_game* g = script_game.get();
    sc_man* m = script_man.get();
    if (!g || !m) {
        return;
    }
    ClassTeam* own_team = At(g->team, m->team);
    ClassTeam* enemy_team = At(g->team, m->team_enemy);
    const auto jitter = [&r](Vec3 p) { return p + Vec3(r.range(-5.0f, 5.0f), 0, r.range(-5.0f, 5.0f)); };
    // Four times in five the flag decides the goal; in the remaining fifth the bot goes on to the
    // ordinary choice below, so part of the team keeps hunting enemies.
    if (g->game_mod == EnumGameMod::CaptureFlag && r.range(0, 100) >= 20) {
        sc_flag* own_flag = own_team ? own_team->script_flag.get() : nullptr;
        sc_flag* enemy_flag = enemy_team ? enemy_team->script_flag.get() : nullptr;
        bool chosen = false;
        // A carrier runs to his own flag's base point. Otherwise, with the own flag at home he
        // goes for the enemy's flag, and with it away he goes to wherever it is now.
        if (m->script_flag && own_flag) {
            if (const engine::GameObject* base = own_flag->base_point.get()) {
                target_position = base->transform().position();
                chosen = true;
            }
        } else if (own_flag && own_flag->condition == sc_flag::EnumCondition::Base && enemy_flag) {
            target_position = enemy_flag->transform().position();
            if (enemy_flag->condition == sc_flag::EnumCondition::Taken) {
                target_position = jitter(target_position);  // escort the carrier
            }
            chosen = true;
        } else if (own_flag) {
            target_position = own_flag->transform().position();
            chosen = true;
        }
        // A flag goal clears the chased enemy, because a refresh would otherwise replace this
        // position with that man's.
        if (chosen) {
            target = true;
            target_enemy = {};
            if (nav_mesh) {
                GoNMA();
            }
            return;
        }
    }
    // A false answer from the bomb choice falls through to the ordinary goal, which a reservation
    // or another duty blocks.
    if (g->game_mod == EnumGameMod::Bomb && g->game_setting.bomb && FindTargetBomb()) {
        target = true;
        target_enemy = {};
    } else if (!other_doing && !script_siege && !script_horse) {
        const bool melee_shield = !Ranged() && m->have_shield && !m->shielding;
        const bool lance = m->script_horse && !m->current_weapon.info.value.empty() && m->current_weapon.info.value[0];
        sc_man* chased = target_enemy.get();
        // Under a tactical order no enemy is picked: the goal is switched on unless he was told to
        // stop, and a melee fighter raises his shield.
        if (doing == EnumBotDoing::tactic_defence || doing == EnumBotDoing::tactic_attack) {
            if (!command_stop) {
                target = true;
            }
            if (melee_shield) {
                m->Shield(true, false);
            }
        } else if ((!chased || chased->death) && enemy_team && !enemy_team->man.empty()) {
            // The upper bound is exclusive, so 40 men give an index from 0 to 39. A dead or
            // vanished pick sets no new goal, and the next round draws again.
            const int pick = r.range(0, static_cast<int>(enemy_team->man.size()));
            target_enemy = enemy_team->man[static_cast<std::size_t>(pick)];
            sc_man* other = target_enemy.get();
            if (other && !other->death) {
                const sc_fight* f = m->script_fight.get();
                // A man without orders and away from the battle stops 5 units short of his quarry.
                if (doing == EnumBotDoing::none && !(f && f->near_battle)) {
                    stop_distance = 5;
                }
                if (!command_stop) {
                    target = true;
                    target_position = other->transform().position();
                    if (lance) {
                        m->Shield(true, false);  // couch the lance
                    }
                    if (doing != EnumBotDoing::none && melee_shield) {
                        m->Shield(true, false);
                    }
                    if (r.range(0, 3) == 0) {
                        m->invoke("VoiceAttack", r.range(0.0f, 5.0f));
                    }
                    offset_angle = static_cast<float>(r.range(-30, 30));
                }
            }
        } else if (chased && !chased->death) {
            if (!command_stop) {
                target = true;
            }
            if (lance) {
                m->Shield(true, false);
            }
        }
    }
    // This also serves a goal left from earlier: a man on his way to a reserved seat or horse gets
    // a fresh path each time the timer fires.
    if (nav_mesh && target) {
        GoNMA();
    }
}

// Returns true only after setting the target position; false leaves the choice to the caller. It
// reads the game pointer unchecked, so the caller must have tested it.
bool sc_bot::FindTargetBomb() {
    sc_game* g = script_game.get();
    sc_man* m = script_man.get();
    sc_bomb* bomb = g->game_setting.bomb.get();
    if (!bomb || !m) {
        return false;
    }
    engine::Random& r = engine().random();
    const Vec3 at = bomb->transform().position();
    const auto jitter = [&r](Vec3 p) { return p + Vec3(r.range(-5.0f, 5.0f), 0, r.range(-5.0f, 5.0f)); };
    // The carrier has no random share: he heads for the target point chosen by the bomb's index,
    // which is checked against the scene's list.
    if (m->script_bomb.get() == bomb) {
        const auto& points = g->game_setting.bomb_target_point;
        const int i = bomb->target_point_index;
        const engine::GameObject* goal =
            i >= 0 && static_cast<std::size_t>(i) < points.size() ? points[static_cast<std::size_t>(i)].get() : nullptr;
        if (!goal) {
            engine::log_once("sc_bot: the bomb's target point " + std::to_string(i) + " is not in the scene");
            return false;
        }
        target_position = goal->transform().position();
        return true;
    }
    using C = sc_bomb::EnumCondition;
    // Half of the bomb's own team ignores it at each choice. The rest scatter within 5 units along
    // each axis around a carrier, or go straight to a dropped bomb.
    if (m->team == bomb->team) {
        if (r.range(0, 100) < 50) {
            return false;
        }
        if (bomb->condition == C::Taken) {
            target_position = jitter(at);
            return true;
        }
        if (bomb->condition == C::Dropped) {
            target_position = at;
            return true;
        }
        return false;
    }
    // Opponents go to a planted bomb in 80 of 100 draws and to a dropped one in 30. Archers stop
    // at a scattered point near it, melee fighters go to the bomb itself.
    bool go = false;
    if (bomb->condition == C::Planted) {
        go = r.range(0, 100) < 80;
    } else if (bomb->condition == C::Dropped) {
        go = r.range(0, 100) >= 70;
    }
    if (!go) {
        return false;
    }
    target_position = Ranged() ? jitter(at) : at;
    return true;
}

void sc_bot::Doing() {
    engine::Random& r = engine().random();
    doing_timer = r.range(10.0f, 15.0f);
    sc_game* g = script_game.get();
    sc_man* m = script_man.get();
    if (g->game_mod == EnumGameMod::Bomb) {
        // A bomb carrier breaks off the fight and postpones his next enemy search by at least 30
        // seconds, so he goes back to carrying.
        if (m->script_bomb) {
            find_enemy_timer = r.range(30.0f, 35.0f);
            enemy = {};
        }
        return;
    }
    if (g->game_mod != EnumGameMod::CaptureFlag) {
        return;
    }
    // Postponed before the decision, so that a bot who lets his enemy go is not drawn back into a
    // fight by a new search right away.
    find_enemy_timer = r.range(10.0f, 15.0f);
    sc_man* foe = enemy.get();
    if (!foe) {
        return;
    }
    if (m->script_flag) {
        find_enemy_timer = r.range(30.0f, 35.0f);
        enemy = {};
        return;
    }
    // The number is the chance in a hundred of staying in the fight: 50 normally, 20 while the own
    // flag is taken. So four of five then leave to recover it, except the one fighting its
    // carrier.
    int p = 50;
    const ClassTeam* own_team = At(g->team, m->team);
    const sc_flag* own_flag = own_team ? own_team->script_flag.get() : nullptr;
    if (own_flag && own_flag->condition == sc_flag::EnumCondition::Taken) {
        if (own_flag->owner.get() == foe) {
            return;  // keeps fighting the carrier
        }
        p = 20;
    }
    if (r.range(0, 100) >= p) {
        enemy = {};
    }
}

// ---- horses and engine seats -----------------------------------------------------------

void sc_bot::FindHorse() {
    sc_game* g = script_game.get();
    sc_man* m = script_man.get();
    temp_distance_timer = 1000;
    const Vec3 own = m->transform().position();
    engine::PhysicsWorld& world = engine().service<engine::PhysicsWorld>();
    const float speed = std::max(m->potencial_speed, 0.1f);
    for (const auto& handle : g->horse) {
        sc_horse* h = handle.get();
        if (!h || h->death || h->script_man || h->script_man_busy) {
            continue;
        }
        temp_horse = handle;
        temp_distance = engine::distance(own, h->transform().position());
        if (temp_distance < 10) {
            const engine::Collider* c = h->collision.get();
            const Vec3 to = c ? c->object().transform().position() : h->transform().position();
            engine::QueryOptions q;
            q.mask = static_cast<engine::LayerMask>(g->layer_mask_unit);
            q.exclude_tree = &object();
            // The line from 2 units above his feet must meet the horse first, compared by root
            // object because the collider may sit on a child. His own colliders are excluded.
            const auto hit = world.linecast(own + Vec3(0, 2, 0), to, q);
            if (hit && hit->root && hit->root.get() == &h->object().root()) {
                GoToHorse(h);
                return;
            }
        }
        // Estimates the seconds until he could come within 10 units of the nearest free horse. At
        // 70 units and speed 3 that is 60 / 3 = 20.
        temp_distance_timer = std::min(temp_distance_timer, (temp_distance - 10) / speed);
    }
    // The clamp gives 10 to 15 seconds for a horse that is near but hidden, where the estimate is
    // negative, and 60 to 65 when no horse was free.
    const float lo = engine::clamp(temp_distance_timer, 10.0f, 60.0f);
    find_horse_timer = engine().random().range(lo, lo + 5);
}

// Reserves the first seat that is neither taken nor booked; if there is none, nothing about him
// changes. A man already heading for a horse refuses.
void sc_bot::GoToSiege(sc_siege* _siege) {
    if (!_siege || script_horse) {
        return;
    }
    sc_man* m = script_man.get();
    for (sc_siege::ClassPlace& seat : _siege->place) {
        if (seat.man || seat.busy_man) {
            continue;
        }
        target_enemy = {};
        script_siege = engine::handle_of(_siege);
        enemy = {};
        // He leaves squad command while bound for the seat, and an earlier order to stop no longer
        // holds him; releasing the reservation makes him commandable again.
        can_command = false;
        command_stop = false;
        seat.busy_man = engine::handle_of(m);
        reserved_ = true;
        stop_distance = 1;
        offset_angle = 0;
        Go();
        return;
    }
}

// The booking is written on the horse as well, since other bots skip a booked horse and
// GoalRefresh drops the goal once the booking names another man.
void sc_bot::GoToHorse(sc_horse* _horse) {
    if (script_siege || !_horse || _horse->script_man || _horse->death) {
        return;
    }
    script_horse = engine::handle_of(_horse);
    _horse->script_man_busy = script_man;
    reserved_ = true;
    target_enemy = {};
    stop_distance = 1;
    offset_angle = 0;
    Go();
}

void sc_bot::ReleaseReservations() {
    const sc_man* m = script_man.get();
    bool had = false;
    if (sc_siege* s = script_siege.get()) {
        for (sc_siege::ClassPlace& seat : s->place) {
            // Clears a booking only where it still names him, so a seat or horse that passed to
            // another man is left alone.
            if (seat.busy_man.get() == m) {
                seat.busy_man = {};
            }
        }
        had = true;
    }
    if (sc_horse* h = script_horse.get()) {
        if (h->script_man_busy.get() == m) {
            h->script_man_busy = {};
        }
        had = true;
    }
    // The flag covers an engine or horse that no longer exists: its handle gives null, yet the
    // goal still has to be cancelled.
    had = had || reserved_;
    reserved_ = false;
    script_siege = {};
    script_horse = {};
    // With nothing reserved the goal and path stay untouched, so the call does no harm to a bot on
    // other business.
    if (had) {
        can_command = true;
        target = false;
        path.reset();
    }
}

// ---- enemy search ----------------------------------------------------------------------

float sc_bot::SearchDistance(const sc_man& other) const {
    const Vec3 a = script_man->transform().position();
    const Vec3 b = other.transform().position();
    if (Ranged()) {
        return engine::distance(a, b);
    }
    // For melee, height counts five times, which pushes men on walls out of reach: 8 units away
    // and 4 higher gives about 21.5, beyond the usual 20, instead of about 9.
    return engine::distance(Vec3(a.x, 5 * a.y, a.z), Vec3(b.x, 5 * b.y, b.z));
}

void sc_bot::AskSight(sc_man& other, int index, bool keep_check) {
    const sc_game* g = script_game.get();
    const engine::LayerMask mask = g ? static_cast<engine::LayerMask>(g->layer_mask_unit) : engine::kDefaultRaycastLayers;
    // A rider looks from his horse's place so that the line never meets his own mount's
    // head or body; his eye stays where it is.
    engine::GameObject& own = script_man->object();
    sc_horse* mount = script_man->script_horse.get();
    engine::GameObject& from = mount && !mount->death ? mount->object() : own;
    // The offset is taken from the looking object, so it includes the rider's height over his
    // horse: 1.5 above it plus an eye height of 2 gives 3.5.
    const Vec3 eye = own.transform().position() - from.transform().position() + Vec3(0, fe_height, 0);
    engine().service<engine::SightLines>().request(from, other.object(), eye, Vec3(0, 1.5f, 0), mask);
    look_.from = from.handle();
    look_.man = engine::handle_of(&other);
    look_.index = index;
    // The frame number lets SightAnswer tell this request's result from an older one for the same
    // pair.
    look_.asked = engine().time().frame_count;
    look_.keep_check = keep_check;
}

// Returns 1 for seen, 0 for not seen and -1 for no answer yet. A candidate who died or vanished in
// the meantime counts as not seen, so the search does not wait for him.
int sc_bot::SightAnswer() {
    sc_man* other = look_.man.get();
    if (!other || other->death) {
        return 0;
    }
    const engine::GameObject* from = look_.from.get();
    if (!from) {
        return 0;  // the horse he looked from is gone: the request went with it
    }
    const engine::SightLine* line = engine().service<engine::SightLines>().result(*from, other->object());
    if (!line || line->frame <= look_.asked) {
        // Not cast yet; a request dropped with its object is never answered.
        return -1;
    }
    temp_raycast = line->clear;
    if (line->clear) {
        return 1;
    }
    // The line met something else first: an engine the candidate operates, or the horse
    // he rides, counts as him.
    const engine::GameObject* met = line->hit && line->hit->root ? line->hit->root.get() : nullptr;
    const sc_siege* s = other->script_siege.get();
    const sc_horse* h = other->script_horse.get();
    return met && ((s && met == &s->object().root()) || (h && met == &h->object().root())) ? 1 : 0;
}

// Either checks the present enemy or starts a new search; the candidates themselves are examined
// by FindEnemyUpdate.
void sc_bot::FindEnemyNew() {
    sc_man* m = script_man.get();
    if (!m->script_fight || find_enemy_update) {
        return;
    }
    engine::Random& r = engine().random();
    fe_distance_big = 20;
    fe_distance_timer = 1000;
    fe_height = 2;
    const sc_fight* f = m->script_fight.get();
    if (Ranged()) {
        // An archer's range grows with skill: a weapon distance of 0.5 and a skill of 50 give 0.5
        // * 80 = 40 units.
        fe_distance_big = m->current_weapon.kick_type.distance * static_cast<float>(m->weapon_skill + 30);
        fe_height = 1.5f;
    } else if (m->script_horse) {
        fe_distance_big = 30;
    } else if (other_doing || doing != EnumBotDoing::none || (f && f->near_battle)) {
        fe_distance_big = 10;
    }
    if (sc_man* foe = enemy.get(); foe && !foe->death) {
        fe_distance = SearchDistance(*foe);
        if (fe_distance < fe_distance_big) {
            // Kept while still seen: the answer comes with a later frame.
            AskSight(*foe, -1, true);
            // Parks the countdown while the sight answer is pending, so no second search starts;
            // whoever handles the outcome sets the real delay.
            find_enemy_timer = 100;
            return;
        }
    }
    const sc_game* g = script_game.get();
    const ClassTeam* enemy_team = g && m->team_enemy >= 0 && static_cast<std::size_t>(m->team_enemy) < g->team.size()
                                      ? &g->team[static_cast<std::size_t>(m->team_enemy)]
                                      : nullptr;
    if (!enemy_team || enemy_team->man.empty()) {
        find_enemy_timer = r.range(3.0f, 5.0f);
        return;
    }
    // The old enemy is let go before the new search, so until someone is seen the bot follows his
    // goal.
    enemy = {};
    fe_near_enemy = {};
    fe_index = 0;
    find_enemy_update = true;
    find_enemy_timer = 100;
    // Drops a pending question, whose answer would otherwise be read as belonging to the new
    // search.
    look_ = {};
}

// Settles the outstanding sight question first, then moves on to one more candidate. The first man
// in range and visible wins, in list order and not by distance.
void sc_bot::FindEnemyUpdate() {
    sc_man* m = script_man.get();
    const sc_game* g = script_game.get();
    if (!look_.keep_check && look_.index >= 0) {
        const int seen = SightAnswer();
        if (seen < 0) {
            return;  // waits: an earlier candidate seen still wins over later ones
        }
        sc_man* candidate = look_.man.get();
        // Still the asked candidate's distance, since no other is measured while the answer is
        // pending.
        const float d = fe_distance;
        look_ = {};
        if (seen == 1 && candidate) {
            find_enemy_timer = engine().random().range(3.0f, 5.0f);
            enemy = engine::handle_of(candidate);
            m->Enemy(candidate);
            candidate->SetEnemy(m);  // the opponent answers when free
            EndSearch();
            return;
        }
        const float speeds = m->potencial_speed + (candidate ? candidate->potencial_speed : 0.0f);
        // A hidden candidate was within range, so this value is negative and the clamp at the end
        // brings the next search within one to two seconds.
        fe_distance_timer = std::min(fe_distance_timer, (d - fe_distance_big) / std::max(speeds, 0.1f));
    }
    const ClassTeam* enemy_team = g && m->team_enemy >= 0 && static_cast<std::size_t>(m->team_enemy) < g->team.size()
                                      ? &g->team[static_cast<std::size_t>(m->team_enemy)]
                                      : nullptr;
    const int count = enemy_team ? static_cast<int>(enemy_team->man.size()) : 0;
    if (fe_index < count) {
        sc_man* candidate = enemy_team->man[static_cast<std::size_t>(fe_index)].get();
        fe_enemy = enemy_team->man[static_cast<std::size_t>(fe_index)];
        ++fe_index;
        if (!candidate || candidate->death || candidate->team == m->team) {
            return;  // a skipped candidate uses up the frame too
        }
        fe_distance = SearchDistance(*candidate);
        if (fe_distance < fe_distance_big) {
            AskSight(*candidate, fe_index - 1, false);
            return;
        }
        const float speeds = std::max(m->potencial_speed + candidate->potencial_speed, 0.1f);
        // Keeps the shortest time in which a candidate could come into range if both approach: at
        // 80 units with range 20 and speeds 3 and 3, (80 - 20) / 6 = 10 seconds.
        fe_distance_timer = std::min(fe_distance_timer, (fe_distance - fe_distance_big) / speeds);
        if (fe_index < count) {
            return;
        }
    }
    // The list is done and nobody was seen.
    engine::Random& r = engine().random();
    // The start value 1000 still standing means no living enemy was measured, so a short random
    // delay is used. Otherwise the delay follows the estimate, held between 1 and 30 seconds.
    if (fe_distance_timer == 1000) {
        find_enemy_timer = r.range(3.0f, 5.0f);
    } else {
        fe_distance_timer = engine::clamp(fe_distance_timer, 1.0f, 30.0f);
        find_enemy_timer = r.range(fe_distance_timer, fe_distance_timer + 1);
    }
    EndSearch();
}

void sc_bot::EndSearch() {
    fe_index = 0;
    find_enemy_update = false;
    look_ = {};
}

// Sets the opponent from outside the search, tells the soldier too, and holds off the next search
// for three to five seconds so the choice lasts a while.
void sc_bot::SetEnemy(sc_man* _enemy) {
    enemy = engine::handle_of(_enemy);
    if (sc_man* m = script_man.get()) {
        m->Enemy(_enemy);
    }
    find_enemy_timer = engine().random().range(3.0f, 5.0f);
}

// Makes the search due at the next update that reaches the countdown.
void sc_bot::ResetFindEnemyTimer() {
    find_enemy_timer = 0;
}

void sc_bot::VoiceAttack() {
    if (sc_man* m = script_man.get()) {
        m->VoiceAttack();
    }
}
