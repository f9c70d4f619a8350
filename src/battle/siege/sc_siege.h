// The siege engine core: crew places, driving, aiming and its current target. What
// the battle and the soldiers use of it; the engine's own parts bring the rest.
#pragma once

#include <vector>

#include "battle/siege/sc_unit.h"
#include "data/records_units.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"

class sc_game;
class sc_man;
class sc_scuad_soldier;

class sc_siege : public sc_unit {
public:
    enum class EnumSiegeType : int { catapult = 0, ram = 1, siege_tower = 2, balista = 3, tower = 4 };
    enum class EnumTarget : int { none = 0, man = 1, siege = 2, gate = 3 };

    /// One crew place: where the crewman stands and the animation it plays there.
    class ClassPlace {
    public:
        engine::Handle<engine::GameObject> point;
        int anim = 0;  // the animator's "doing" value
        engine::Handle<sc_man> man;
        engine::Handle<sc_man> busy_man;  // reserved by a soldier on his way
        int man_id = 0;                   // the crewman's view id

        template <class V>
        void fields(V& v) {
            v("point", point)("anim", anim);
        }
    };

    EnumSiegeType type = EnumSiegeType::catapult;
    bool activate = true;
    bool full = false;
    std::vector<ClassPlace> place;
    int controll_place = 0;
    bool controlled = false;
    float throttle = 0;
    float steer = 0;
    float mans_throttle = 0;
    int kill_icon = 0;
    int projectile_count = 0;
    ClassInventoryItem item;  // the campaign item it was made from
    engine::Handle<engine::GameObject> find_point;
    float find_radius = 0;
    engine::Handle<engine::GameObject> target_point;
    float range = 0;
    float range_min = 0;
    engine::Handle<engine::GameObject> camera_point;
    int camera_index = 0;
    engine::Handle<sc_game> script_game;
    engine::Handle<sc_scuad_soldier> script_squad_gui;
    // Orders and the current enemy.
    engine::Handle<engine::GameObject> target;
    bool other_doing = false;
    EnumTarget main_target_type = EnumTarget::none;
    engine::Handle<engine::GameObject> enemy;
    engine::Handle<sc_man> enemy_man;
    engine::Handle<sc_unit> enemy_siege;
    EnumTarget current_target_type = EnumTarget::none;
    int team_spawn = -1;
    int spawn_defence_index = -1;
    // The crew.
    engine::Handle<sc_man> controll_man;  // the driver: the man of the lowest-index occupied place
    bool takeover = false;                // an empty engine belongs to no side
    bool full_busy = false;               // every place has a reservation

    void UpdatePlaces();
    void SetViewID(engine::NetView* view, int place_index);
    void SetOwner();
    void Fire();
    void FindNearMans();
    /// Joins the top-up list of team `_team`.
    void SetTeamSpawn(int _team);
    /// Stands in castle defence slot `_index`.
    void SetSpawnDefenceIndex(int _index);
    void SetHealth(int _health);
    /// On the engine's owner: the crewman of place `_place` has view `_id`.
    void SetViewIDNet(int _id, int _place);

    void on_destroy() override;

    static void methods(engine::Methods<sc_siege>& m) {
        sc_unit::methods(m);
        m.remote("SetViewIDNet", &sc_siege::SetViewIDNet);
    }

    template <class V>
    void fields(V& v) {
        sc_unit::fields(v);
        v("type", type)("activate", activate)("place", place)("controll_place", controll_place);
        v("mans_throttle", mans_throttle)("kill_icon", kill_icon)("projectile_count", projectile_count);
        v("find_point", find_point)("find_radius", find_radius)("target_point", target_point)("range", range);
        v("range_min", range_min)("camera_point", camera_point)("camera_index", camera_index);
        v("script_game", script_game)("script_squad_gui", script_squad_gui);
    }
};
