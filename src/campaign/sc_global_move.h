// The map movement of a campaign army: its current order, its speed and the way to
// its target, the ground snap and the icon it shows (figure, ship or camp).
#pragma once

#include <vector>

#include "data/enums.h"
#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"

class sc_global_unit;
class sc_global_build;
class sc_global_bot;
class sc_global_game;
class sc_global_anim;
class sc_info;

/// The icon an army shows on the map.
enum class EnumGlobalMove : int {
    Ground = 0,
    Water = 1,
    Camp = 2,
};

/// The dialogue requests an army answers with a value of its own (sc_global_move.dialog).
enum class EnumDialogMove : int {
    СледоватьЗаИгроком = 0,
    АтаковатьЗамок = 1,
    ОтправитьсяВОдноМесто = 2,
    ПоддержкаЛордов = 3,
};

class sc_global_move : public engine::Component {
public:
    /// An army's order on the map, also kept with the clan AI's squads.
    using EnumDoing = EnumGlobalMoveDoing;

    static constexpr float kGroundProbeHeight = 500;  // downward rays start this far above the army
    static constexpr float kGroundProbeLength = 1000;
    static constexpr float kFriendCheckSeconds = 3;
    static constexpr float kFriendRange = 20;  // a followed friend farther than this is walked to again

    bool move = false;        // marching
    bool out_camera = false;  // far from the camera: coarse steps
    bool camp = false;        // camping
    EnumDoing doing = EnumDoing::idle;
    std::vector<engine::Vec3> points;               // waypoints of the point-graph routing
    std::vector<engine::Vec3> corners;              // unused
    std::vector<int> dialog = std::vector<int>(4);  // by EnumDialogMove
    float speed = 20;                               // base speed, map units per second
    float local_speed = 0;                          // after size, mounts, scouting and fleet
    float timer = 0;                                // since the last step
    float timer_max = 1;                            // length of a coarse step
    float timer_temp = 0;                           // interval between coarse steps; 0 in camera range
    float delta_time = 0;                           // time of the last step
    engine::Handle<engine::GameObject> target;      // map object walked to
    engine::Handle<sc_global_build> enemy_siege;    // building besieged or marched on
    engine::Vec3 target_position{0, 0, 0};
    engine::Vec3 point_position{0, 0, 0};
    bool have_point = false;
    int nma_point = 0;
    // The routing's current graph point, as its entry in sc_global_game.path (-1 none):
    // the point record itself lives in a header that includes this one.
    int point = -1;
    int old_point = 0;
    EnumGlobalMove icon_index = EnumGlobalMove::Ground;
    engine::Handle<engine::GameObject> body;  // child "body": the icon holder
    engine::Handle<engine::GameObject> icon_player;
    engine::Handle<engine::GameObject> icon_ship;
    engine::Handle<engine::GameObject> icon_camp;
    engine::Handle<sc_global_unit> script_target;
    engine::Handle<sc_global_unit> script_target_build;  // building last entered or left
    engine::Handle<sc_global_unit> target_friend;        // friendly army followed
    engine::Handle<sc_global_unit> script_unit;
    engine::Handle<sc_global_bot> script_bot;  // none on the player's army
    engine::Handle<sc_global_game> script_game;
    engine::Handle<sc_global_anim> script_anim;
    float target_timer = 0;

    void on_start() override;
    void on_update() override;

    // ---- orders ----
    /// Walks to `_position`, or to the map object `_target` (its position is then taken).
    void Go(engine::Vec3 _position, engine::GameObject* _target = nullptr);
    void Stop();
    /// Enters (true) or leaves (false) the building `_building`.
    void Hide(bool _hide, sc_global_unit* _building);
    /// Marches to a random ground point near the building to besiege it.
    void Siege(sc_global_unit& _building);
    void SiegeFalse();
    /// Follows a friendly army for 60..120 s.
    void TargetFriend(sc_global_unit& _friend);
    void TargetFriendFalse();
    /// Jumps `_radius` away in a random horizontal direction.
    void RandomNearPosition(float _radius);

    // ---- speed and stepping ----
    /// local_speed from the army's size, mounts and scouting (and the player's fleet on water).
    void UpdateSpeed();
    /// One step of `_dt` seconds of travel toward the aim point; arrival meets the target.
    void Move(float _dt);

    // ---- icons ----
    void UpdateIcon();
    void ActivateIcon(EnumGlobalMove _icon);
    void CreateDefaultIcon();
    void CreateIcon(int _icon);
    void CreateShip(int _object);
    void CreateCamp(int _camp);
    /// Shows the icon and steps every frame (true), or hides it and steps coarsely (false).
    void HideIcon(bool _show);
    void OutCamera(bool _out);

    // ---- point-graph routing (no flow of the game starts it) ----
    void CanGo();
    void FindNearPoint(engine::Vec3 _position);
    void NextPoint();
    void NextNMAPoint();
    /// The ground under `_position` by a downward ray; `_position` when nothing is hit.
    engine::Vec3 PositionNormal(engine::Vec3 _position);

    template <class V>
    void fields(V& v) {
        v("move", move)("out_camera", out_camera)("camp", camp)("doing", doing)("points", points);
        v("corners", corners)("dialog", dialog)("speed", speed)("local_speed", local_speed)("timer", timer);
        v("timer_max", timer_max)("timer_temp", timer_temp)("delta_time", delta_time)("target", target);
        v("enemy_siege", enemy_siege)("target_position", target_position)("point_position", point_position);
        v("have_point", have_point)("nma_point", nma_point)("point", point)("old_point", old_point);
        v("icon_index", icon_index)("body", body)("icon_player", icon_player)("icon_ship", icon_ship);
        v("icon_camp", icon_camp)("script_target", script_target)("script_target_build", script_target_build);
        v("target_friend", target_friend)("script_unit", script_unit)("script_bot", script_bot);
        v("script_game", script_game)("script_anim", script_anim)("target_timer", target_timer);
    }
    static void methods(engine::Methods<sc_global_move>& m);

private:
    sc_global_game* Game();
    sc_info* Info();
    bool Paused();
    float FrameTime();
    // The downward ground probe under `_position`: the hit point and whether it is map water.
    bool GroundProbe(engine::Vec3 _position, engine::Vec3& _hit, bool& _water);
    void FollowFriend();
};
