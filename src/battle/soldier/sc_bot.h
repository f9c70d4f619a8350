// The computer control of a battle soldier: each frame it chooses what the soldier
// does and drives it only through the soldier's own operations. Its searches are
// spread over frames: one enemy candidate a frame, sight lines through the battle's
// per-frame budget (answers read a frame later), paths through the mesh's queue.
#pragma once

#include <cstdint>
#include <memory>

#include "data/enums.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"

namespace engine {
class NavPath;
enum class NavPathStatus;
class Rigidbody;
}  // namespace engine

class sc_bomb;
class sc_game;
class sc_horse;
class sc_man;
class sc_siege;
class sc_squad_soldiers;

enum class EnumBotDoing : int { none = 0, tactic_defence = 1, tactic_attack = 2, attack = 3 };

class sc_bot : public engine::Component {
public:
    EnumBotDoing doing = EnumBotDoing::none;
    bool target = false;       // has a walking goal; stays set after arrival (holds there)
    bool other_doing = false;  // busy with an order: flat goal distance, no own goals, search range 10
    bool can_command = true;
    bool command_stop = false;
    int horse_doing = 1;
    int point = 0;  // next corner of the path
    float stop_distance = 0.5f;
    float defence_angle = 0;
    float offset_angle = 0;
    engine::Handle<sc_game> script_game;
    engine::Handle<sc_man> script_man;
    engine::Handle<sc_man> enemy;
    engine::Handle<sc_bomb> enemy_bomb;
    engine::Handle<sc_man> target_enemy;
    engine::Handle<sc_siege> script_siege;  // the engine whose seat it reserved
    engine::Handle<sc_horse> script_horse;  // the horse it reserved
    engine::Handle<sc_squad_soldiers> squad;
    engine::Handle<engine::GameObject> squad_target;
    engine::Handle<engine::Rigidbody> rigid_body;
    std::shared_ptr<const engine::NavPath> path;
    engine::Vec3 direction{0, 0, 0};
    engine::Vec3 direction_temp{0, 0, 1};
    engine::Vec3 angle{0, 0, 0};
    engine::Vec3 angle_run{0, 0, 0};
    engine::Vec3 delta{0, 0, 0};
    engine::Vec3 target_position{0, 0, 0};
    bool nav_mesh = false;
    bool find_enemy_update = false;
    int kick_index = 0;
    int fe_index = 0;
    int update_timer_05 = 0;
    float find_target_timer = 4;
    float find_horse_timer = 4;
    float distance = 0;
    float squad_distance = 0;
    float dir_timer = 0;
    float kick_timer = 0;
    float kick_distance = 0;
    float kick_speed = 0;
    float find_enemy_timer = 2;
    float voice_timer = 0;
    float attack_timer = 0;
    float doing_timer = 12;
    engine::Vec3 temp_velocity{0, 0, 0};
    engine::Vec3 temp_position{0, 0, 0};
    engine::Vec3 transform_position{0, 0, 0};
    float temp_distance = 0;
    float temp_distance_timer = 0;
    float temp_near_distance = 0;
    float temp_delta_y = 0;
    bool temp_raycast = false;
    float fe_distance = 0;
    float fe_distance_big = 20;
    float fe_distance_timer = 1000;
    float fe_height = 2;
    engine::Handle<sc_man> fe_enemy;
    engine::Handle<sc_man> fe_near_enemy;
    engine::Handle<sc_horse> temp_horse;

    // ---- public operations
    void Go();
    void GoToSiege(sc_siege* _siege);
    void GoToHorse(sc_horse* _horse);
    void SetEnemy(sc_man* _enemy);
    void ResetFindEnemyTimer();
    void ResetKickTimer();
    void SetKickTimer(float _time);
    /// The aim point of the soldier's bow shot.
    engine::Vec3 CalculateTargetPos();
    void VoiceAttack();
    /// Euler angles (degrees, 0 to 360) of the look rotation along `d`: x the pitch
    /// (looking up is below 360), y the heading; zero for a zero vector.
    static engine::Vec3 LookAngles(engine::Vec3 d);
    /// Drops the reserved engine seat and horse and the goal they gave (a give-up, a death).
    void ReleaseReservations();
    /// Asks the mesh for a path to the squad post (`squad_target`), answered within the
    /// navigation's per-frame budget; nothing without a mesh or a post.
    void GoSquadPost();

    /// Asks for the memory the next update reads (stage 0 its own fields, 1 what they reach).
    void AskMemory(int stage) const;

    void on_start() override;
    void on_update() override;
    void on_destroy() override;

    template <class V>
    void fields(V&) {}
    static void methods(engine::Methods<sc_bot>& m) {
        m.add("VoiceAttack", &sc_bot::VoiceAttack).add("ResetFindEnemyTimer", &sc_bot::ResetFindEnemyTimer);
    }

private:
    friend struct BotTestAccess;
    // A sight line waiting for its answer: the candidate it looks at, its place in
    // the enemy list, and the frame it was asked in.
    struct PendingLook {
        engine::Handle<engine::GameObject> from;  // the object the line was asked from
        engine::Handle<sc_man> man;
        int index = -1;
        std::int64_t asked = -1;
        bool keep_check = false;  // checking the current enemy, not a search candidate
    };
    PendingLook look_;
    bool started_ = false;
    bool reserved_ = false;  // holds an engine seat or a horse (their handles may outlive nothing)
    engine::Handle<sc_man> attack_timer_enemy_;  // the enemy attack_timer counts for
    bool path_warned_ = false;  // one log line per bot for an unreachable goal
    bool swinging_ = false;  // the soldier's swing was under way last frame
    bool close_in_ = false;  // the last blow met nothing: step in before the next
    std::int64_t path_asked_ = -1;
    // What steering reads of the served path, kept apart from the path itself.
    std::shared_ptr<const engine::NavPath> seen_path_;
    engine::NavPathStatus seen_status_{};
    int seen_corners_ = 0;
    int seen_corner_ = -1;  // the corner `seen_corner_at_` holds
    engine::Vec3 seen_corner_at_{0, 0, 0};
    engine::Vec3 seen_end_{0, 0, 0};

    float Dt() const;
    void GoalRefresh();
    void Steer();
    void Hold();
    void FightRanged();
    bool FightRangedLeash();
    void FightMelee();
    void BombAttack();
    void PlanBlow(engine::Vec3 other_velocity);
    void EngageAndStrike(float reach);
    void CommonFightStart(engine::Vec3 at);
    void GoNMA();
    /// Takes a seat on the engine it walked to; busy with it only when seated.
    void BoardSiege(sc_siege& s);
    /// Whether the served path (`seen_end_` its end) still leads to the squad post: its end
    /// near the post, the post not yet near.
    bool PathServesPost(engine::Vec3 own) const;
    /// Takes what steering reads of `path` once it is served.
    void SeePath();
    void FindTarget();
    bool FindTargetBomb();
    void Doing();
    void FindHorse();
    void FindEnemyNew();
    void FindEnemyUpdate();
    void EndSearch();
    /// The distance rule of the enemy search: 3D for a ranged soldier, heights
    /// counted five times for a melee one.
    float SearchDistance(const sc_man& other) const;
    void AskSight(sc_man& other, int index, bool keep_check);
    /// The answer to the waiting sight line: 1 seen, 0 not, -1 not yet.
    int SightAnswer();
    bool Ranged() const;
    float Reach() const;
};
