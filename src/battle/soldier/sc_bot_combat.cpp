// The computer soldier's orders: walking to the goal (along its path or straight),
// holding there, melee spacing and blow timing on foot and on horseback, the
// archer's aim and its leash to the squad post, the attack on the other team's
// bomb, the countdown between blows and the aim point of a bow shot.
#include <algorithm>
#include <cmath>
#include <string>

#include "battle/scene/sc_bomb.h"
#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "battle/squad/sc_squad_soldiers.h"
#include "data/functions.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/navigation.h"
#include "engine/physics.h"

namespace {

using engine::Vec3;

// Moves and fights through shared fields that each step overwrites: CommonFightStart sets
// `distance`, `delta` and `angle` from the target, PlanBlow turns them into a swing direction and
// a `kick_distance`, and EngageAndStrike turns the soldier and strikes when both allow it.
// FightMelee and BombAttack run those three in that order. Steer and Hold read the same fields as
// they find them, so the goal's values must be in place before either is called. The fighting
// routines use `script_man` and their target without a null check, so the caller must hold live
// ones.
constexpr Vec3 kAhead{0, 0, 1};

// LookAngles reports a look upward as just below 360, so pitch and heading differences pass
// through here before they reach RotateVer.
float Fold(float a) {
    return Functions::AngleSingle180(a);
}
float Off(float a, float b) {
    return Functions::AngleSingle180Abs(a - b);
}
float HeadingTo(Vec3 from, Vec3 to) {
    return sc_bot::LookAngles(to - from).y;
}

}  // namespace

// Falls back to 1 when the weapon's list has fewer than two entries. FightMelee derives its
// spacing from this value and PlanBlow its striking distance.
float sc_bot::Reach() const {
    const std::vector<float>& info = script_man->current_weapon.info.info;
    return info.size() > 1 ? info[1] : 1.0f;
}

// ---- walking and holding ---------------------------------------------------------------

// A served path never changes: what steering reads of it is kept here, so that a
// walking bot does not reach into the path's corners every frame.
void sc_bot::SeePath() {
    const engine::NavPath* p = path.get();
    // A pending path leaves the values of the previous one in place; Steer tells the two apart by
    // comparing `path` with `seen_path_` and walks straight until they match.
    if (p == seen_path_.get() || (p && p->pending())) {
        return;
    }
    seen_path_ = path;  // held, so that a new path never takes the old one's address
    // Forces Steer to fetch its corner again, even if `point` has the same number on the new path.
    seen_corner_ = -1;
    if (!p) {
        return;
    }
    seen_status_ = p->status();
    seen_corners_ = static_cast<int>(p->corners().size());
    // The zero end of a path without corners is never used: Steer asks for two corners before
    // PathServesPost reads it.
    seen_end_ = seen_corners_ > 0 ? p->corners().back() : Vec3(0);
}

// Follows the path only when the mesh is on, the path is served, it has at least two corners and
// it still leads to the post. Otherwise the soldier walks straight along `angle.y`, which must
// already point at the goal.
void sc_bot::Steer() {
    sc_man* m = script_man.get();
    engine::Transform& t = m->transform();
    const Vec3 own = t.position();
    SeePath();
    const bool ready = path && path == seen_path_;
    // The status decides only the log line; whether the path is followed rests on the corner count
    // below.
    if (ready && seen_status_ == engine::NavPathStatus::Invalid && !path_warned_) {
        path_warned_ = true;
        engine::log("sc_bot: " + m->object().name() + " has no path to (" + std::to_string(target_position.x) +
                    ", " + std::to_string(target_position.z) + "); it walks straight");
    }
    if (nav_mesh && ready && seen_corners_ >= 2 && PathServesPost(own)) {
        const int last = seen_corners_ - 1;
        // `point` may come from a longer path: 7 on a path of four corners becomes 3.
        point = std::clamp(point, 0, last);
        if (point != seen_corner_) {
            seen_corner_ = point;
            seen_corner_at_ = path->corners()[static_cast<std::size_t>(point)];
        }
        const Vec3 k = seen_corner_at_;
        // Height counts half, so a corner 0.8 above the soldier's position is 0.4 away and counts
        // as reached.
        if (engine::distance(Vec3(k.x, 0.5f * k.y, k.z), Vec3(own.x, 0.5f * own.y, own.z)) < 0.5f) {
            if (point < last) {
                ++point;
            }
            // No Run is issued on a frame that finds a corner reached. At the last corner `point`
            // stays, so this repeats while the soldier remains within range.
            return;
        }
        m->Run(t.forward(), kAhead, HeadingTo(own, k), true);
        return;
    }
    const float heading = m->OwnAngles().y;
    if (m->script_horse) {
        // A rider moves only when nearly aligned: facing 90, a goal at 98 lets him run, one at 105
        // makes him turn on the spot.
        if (Off(angle.y, heading) < 10) {
            m->Run(t.forward(), kAhead, angle.y, true);
        } else {
            m->RotateTo(angle.y, 2);  // turn the horse first
        }
        return;
    }
    // `offset_angle` bends only this straight walk on foot, not path following or riding.
    m->Run(t.forward(), kAhead, angle.y + offset_angle, true);
}

// A squad post moves with its squad: once the post has left the path's end, or is
// close, the bot walks straight to it.
bool sc_bot::PathServesPost(Vec3 own) const {
    const engine::GameObject* post = squad_target.get();
    if (!post) {
        return true;
    }
    constexpr float kStraight = 3;
    const Vec3 at = post->transform().position();
    const Vec3 end = seen_end_;
    // Heights are left out. With the soldier 10 away, a path ending 2 from the post is followed;
    // if the post moves to 4 from that end, or the soldier comes within 3 of it, the straight walk
    // takes over.
    return engine::distance(Vec3(own.x, 0, own.z), Vec3(at.x, 0, at.z)) > kStraight &&
           engine::distance(Vec3(end.x, 0, end.z), Vec3(at.x, 0, at.z)) < kStraight;
}

void sc_bot::Hold() {
    sc_man* m = script_man.get();
    const float heading = m->OwnAngles().y;
    // A squad post takes precedence: with one set, `defence_angle` is not looked at.
    if (const engine::GameObject* post = squad_target.get()) {
        const float post_heading = sc_man::Yaw(post->transform().rotation());
        if (Off(heading, post_heading) > 5) {
            m->RotateTo(post_heading, 2);
        }
        if (distance > 0.5f * stop_distance) {
            const Vec3 u = engine::normalized(delta);
            m->Run(u, u, angle.y, false);  // creeps onto the post without turning
        }
        return;
    }
    if (doing == EnumBotDoing::tactic_defence && Off(heading, defence_angle) > 5) {
        // A soldier still moving at 0.5 or more keeps his heading until he slows down; without a
        // rigid body he turns at once.
        const engine::Rigidbody* rb = rigid_body.get();
        if (!rb || engine::magnitude(rb->velocity()) < 0.5f) {
            m->RotateTo(defence_angle, 2);
        }
    }
}

// ---- fighting --------------------------------------------------------------------------

void sc_bot::CommonFightStart(Vec3 at) {
    transform_position = script_man->transform().position();
    temp_position = at;
    distance = engine::distance(transform_position, temp_position);
    delta = temp_position - transform_position;
    // On the very same spot the old `angle` is kept, since LookAngles would answer zero and swing
    // the aim round to heading 0.
    if (engine::magnitude(delta) > 0) {
        angle = LookAngles(delta);
    }
}

// Returns true when it has dropped the enemy because the archer on foot strayed too far from his
// post under a nonzero squad command. It also refreshes `squad_distance`, which the mounted branch
// of FightRanged reads, so it has to run first. Riders are never pulled off here; FightRanged
// rides them back while they shoot.
bool sc_bot::FightRangedLeash() {
    sc_man* m = script_man.get();
    const engine::GameObject* post = squad_target.get();
    if (!post) {
        return false;
    }
    const Vec3 own = m->transform().position();
    const Vec3 at = post->transform().position();
    squad_distance = engine::distance(Vec3(own.x, 0, own.z), Vec3(at.x, 0, at.z));
    const sc_squad_soldiers* s = squad.get();
    if (!m->script_horse && squad_distance > stop_distance && s && s->squad_command != 0) {
        enemy = {};
        return true;
    }
    return false;
}

void sc_bot::FightRanged() {
    sc_man* m = script_man.get();
    sc_man* foe = enemy.get();
    engine::Transform& t = m->transform();
    if (attack_timer_enemy_ != enemy) {
        // Time spent far from an earlier enemy does not count against this one.
        attack_timer = 0;
        attack_timer_enemy_ = enemy;
    }
    CommonFightStart(foe->transform().position());
    const float dt = Dt();
    if (m->script_horse) {
        if (const engine::GameObject* post = squad_target.get()) {
            const float h = HeadingTo(t.position(), post->transform().position());
            if (squad_distance > stop_distance) {
                if (Off(h, m->OwnAngles().y) < 5) {
                    m->Run(t.forward(), kAhead, h, true);
                } else {
                    m->RotateTo(h, 2);
                }
            }
        } else {
            // Eases towards the chosen direction: a frame of 0.02 s covers a tenth of the
            // remaining gap.
            direction = engine::lerp(direction, direction_temp, dt * 5);
            static constexpr float kCircle[] = {0, 0, 0, 90, -90, 45, -45};
            // `horse_doing` indexes the table: 2 rides at the enemy, 3 and 4 pass at right angles,
            // 5 and 6 at 45 degrees. Draws of 0 and 1 issue no Run, so the first two entries are
            // never read.
            if (horse_doing >= 2 && horse_doing <= 6) {
                m->Run(direction, direction, angle.y + kCircle[horse_doing], true);
            }
            dir_timer -= dt;
            if (dir_timer <= 0) {
                engine::Random& r = engine().random();
                horse_doing = r.range(0, 7);
                dir_timer = r.range(5.0f, 10.0f);
            }
        }
    } else {
        m->RotateTo(angle.y, 2);
    }
    m->RotateVer(Fold(angle.x), Fold(angle.y - m->OwnAngles().y));
    // Direction 0 belongs to the ranged shot here; PlanBlow never picks it for a melee blow.
    m->Kick(0);
    m->Fight();
    // The time adds up over separate spells: 3 s beyond 10 units, a spell closer in, then a little
    // over 2 s far away again drops the enemy.
    if (doing == EnumBotDoing::attack && distance > 10) {
        attack_timer += dt;
        if (attack_timer > 5) {
            enemy = {};
            attack_timer = 0;
        }
    }
}

void sc_bot::PlanBlow(Vec3 other_velocity) {
    sc_man* m = script_man.get();
    // While the soldier's swing is under way the plan is frozen. `m->kick_index` is the running
    // swing, the bot's own `kick_index` the one planned next.
    if (m->kick_index != 0) {
        return;
    }
    const auto& dirs = m->current_weapon.kick_type.direction;
    const int n = static_cast<int>(dirs.size());
    if (n < 2) {
        engine::log_once("sc_bot: kick type \"" + m->current_weapon.kick_type.name +
                         "\" has fewer than two attack directions; its soldiers never strike");
        // Zero keeps EngageAndStrike from striking, as it needs an index above 0.
        kick_index = 0;
        kick_distance = 0;
        return;
    }
    // The planned direction survives from frame to frame until it is struck; it is drawn again if
    // the present weapon has too few directions for it.
    if (kick_index <= 0 || kick_index >= n) {
        kick_index = engine().random().range(1, n);  // direction 0 is never chosen
    }
    // Only closing speed counts, retreat gives 0. Advancing at 3 on a foe coming at 1 makes 4;
    // with a `time_kick_middle` of 0.25 and a reach of 1.5 the blow may start at 1.5 + 0.5 + 1 =
    // 3.
    kick_speed = std::max(0.0f, glm::dot(engine::normalized(delta), m->current_velocity - other_velocity));
    kick_distance = Reach() + 0.5f + kick_speed * dirs[static_cast<std::size_t>(kick_index)].time_kick_middle;
}

void sc_bot::EngageAndStrike(float reach) {
    sc_man* m = script_man.get();
    const float heading = m->OwnAngles().y;
    // The wait between blows runs down only inside this range or during a swing.
    if (distance < reach + 5 || distance < kick_distance || m->kick_index != 0) {
        m->RotateVer(Fold(angle.x), 0);
        if (m->script_horse) {
            // In FightMelee the other riding modes steer the horse through Run, so only a standing
            // horse is turned here; the rider's own turn goes through RotateHor.
            if (horse_doing == 0) {
                m->RotateTo(angle.y, 2);
            }
            m->RotateHor(angle.y - heading);
        } else {
            m->RotateTo(angle.y, 2);
        }
        m->Fight();
        kick_timer -= Dt();
    } else {
        kick_timer = 0;  // arriving from afar, it may strike at once
    }
    // `rotation_hor` lets a rider strike sideways: horse at 0, rider turned 80, enemy at 90 leaves
    // 10 degrees, which is close enough.
    if (kick_index > 0 && distance < kick_distance && !m->knight_spear && kick_timer <= 0 &&
        Off(angle.y, m->OwnAngles().y + m->rotation_hor) < 15) {
        m->Kick(kick_index);
        ResetKickTimer();
        // Clearing the plan makes PlanBlow draw a new direction once this swing is over.
        kick_index = 0;
    }
}

void sc_bot::FightMelee() {
    sc_man* m = script_man.get();
    sc_man* foe = enemy.get();
    engine::Transform& t = m->transform();
    const float dt = Dt();
    const float r = Reach();
    CommonFightStart(foe->transform().position());
    direction = engine::lerp(direction, direction_temp, dt * 5);
    const bool riding = static_cast<bool>(m->script_horse);
    if (riding) {
        temp_near_distance = 30;
        const auto approach = [&] {
            const Vec3 aim = foe->transform().position() - t.right();  // 1 to the rider's left of the enemy
            // The riding course has its own field, so `angle` stays on the enemy for the blow.
            angle_run = LookAngles(aim - t.position());
            m->Run(t.transform_direction(direction), direction, angle_run.y, true);
        };
        if (horse_doing == 2) {
            m->Run(t.transform_direction(direction), direction, angle.y + 180, true);
        } else if (horse_doing == 1 || (horse_doing == 0 && distance > r + 0.5f)) {
            approach();
        }
    } else {
        temp_near_distance = 10;
    }
    engine::Random& rnd = engine().random();
    if (distance < temp_near_distance) {
        dir_timer -= dt;
        if (dir_timer <= 0) {
            const int roll = rnd.range(0, 6);
            if (riding) {
                // Of six equal rolls two hold near the enemy, three ride away and one charges.
                horse_doing = roll <= 1 ? 0 : roll <= 4 ? 2 : 1;
            } else if (roll == 0) {
                direction_temp = {0, 0, 0};
            } else if (roll <= 2) {
                // The sideways part is -1 to 1 in steps of 0.5; this roll backs off at -1, the
                // last one advances at 0.5 or 1.
                direction_temp = Vec3(static_cast<float>(rnd.range(-2, 3)), 0, -2) * 0.5f;
            } else {
                direction_temp =
                    Vec3(static_cast<float>(rnd.range(-2, 3)), 0, static_cast<float>(rnd.range(1, 3))) * 0.5f;
            }
            dir_timer = rnd.range(5.0f, 10.0f);
        }
    } else {
        direction_temp = {0, 0, 1};
        horse_doing = 1;
    }
    const bool swinging = m->kick_index != 0;
    // The result is read only on the frame the swing ends, so `close_in_` holds until the next
    // swing has ended.
    if (swinging_ && !swinging) {
        close_in_ = !m->kick_touched;
    }
    swinging_ = swinging;
    if (!riding) {
        constexpr float kCloseMargin = 0.1f;
        // With a reach of 2 he backs off below 1.4 and moves in `direction` beyond 2.5. Between
        // them he stands, unless his last blow missed: then he steps in as far as 1.5, the margin
        // keeping him out of the back-off band.
        if (distance < 0.7f * r) {
            const Vec3 back{0, 0, -0.5f};
            m->Run(t.transform_direction(back), back, angle.y, true);
        } else if (distance > r + 0.5f) {
            m->Run(t.transform_direction(direction), direction, angle.y, true);
        } else if (close_in_ && distance > 0.7f * r + kCloseMargin) {
            // Its last blow fell short of a foe standing just inside the reach: it
            // steps in, or two soldiers would swing at the air between them for good.
            m->Run(t.forward(), kAhead, angle.y, true);
        }
    }
    PlanBlow(foe->current_velocity);
    EngageAndStrike(r);
    if (distance > r + 1) {
        voice_timer -= dt;
        if (voice_timer <= 0) {
            voice_timer = rnd.range(5.0f, 10.0f);
            if (rnd.range(0, 3) == 0) {
                m->VoiceAttackEnemey();
            }
        }
    }
}

void sc_bot::BombAttack() {
    sc_bomb* bomb = enemy_bomb.get();
    const Vec3 at = bomb->transform().position();
    CommonFightStart(at);
    // Aims half a unit below the bomb's position; `distance` keeps the value measured to the
    // position itself.
    delta = at - transform_position - Vec3(0, 0.5f, 0);
    if (engine::magnitude(delta) > 0) {
        angle = LookAngles(delta);
    }
    PlanBlow(Vec3(0));  // the bomb does not move
    EngageAndStrike(Reach());
    if (distance > 2 || bomb->condition == sc_bomb::EnumCondition::Taken) {
        enemy_bomb = {};
    }
}

// ---- the countdown between blows and the aim point -------------------------------------

void sc_bot::ResetKickTimer() {
    const sc_man* m = script_man.get();
    const float level = m ? static_cast<float>(m->unit.level) : 0.0f;
    // Higher levels wait less: level 0 draws 1.25 to 2.5, level 10 draws 0.75 to 1.5, and from
    // level 25 there is no wait.
    const float most = engine::clamp(2.5f - 0.1f * level, 0.0f, 2.5f);
    kick_timer = engine().random().range(0.5f * most, most);
}

// A parry holds the counter-blow back for a while; a wait already running is not
// lengthened, or foes warning it in turn would keep a surrounded bot behind its guard
// for good.
void sc_bot::SetKickTimer(float _time) {
    if (kick_timer > 0) {
        return;
    }
    kick_timer = engine().random().range(0.5f * _time, _time);
}

// Without a living enemy it returns the soldier's own target position, and without a soldier the
// bot's. Otherwise it overwrites `distance` too.
Vec3 sc_bot::CalculateTargetPos() {
    sc_man* m = script_man.get();
    sc_man* foe = enemy.get();
    if (!m) {
        return target_position;
    }
    if (!foe || foe->death) {
        return m->target_position;
    }
    const Vec3 own = m->transform().position();
    const Vec3 at = foe->transform().position();
    distance = engine::distance(own, at);
    // Leads the foe by 0.0165 s per unit of distance: at 60 units a foe moving at 4 is led by
    // about 4 units.
    temp_velocity = foe->current_velocity * (distance * 0.0165f);
    temp_delta_y = at.y - own.y;
    // The lift grows with the square of the distance: 87 units give 8.7. A foe 20 higher raises
    // that to about 9.1; between 5 below and 15 above it is unchanged.
    temp_distance = distance * distance / 870.0f;
    if (temp_delta_y > 15) {
        temp_distance *= 1 + std::abs(temp_delta_y) / 410.0f;
    } else if (temp_delta_y < -5) {
        temp_distance /= 1 + std::abs(temp_delta_y) / 450.0f;
    }
    return at + temp_velocity + Vec3(0, temp_distance + 1.5f, 0);
}
