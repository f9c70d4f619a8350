// The horse: rider, health, speed and team. What the soldiers and the battle use of it.
#pragma once

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/net.h"
#include "engine/scene.h"

namespace engine {
class Collider;
}

class sc_game;
class sc_man;

class sc_horse : public engine::Component {
public:
    engine::Handle<sc_game> script_game;
    engine::Handle<sc_man> script_man;       // rider
    engine::Handle<sc_man> script_man_busy;  // rider on the way
    int man_id = 0;                          // the rider's view id, streamed
    engine::Handle<engine::Collider> collision;
    engine::Handle<engine::Collider> collision_head;
    engine::Handle<engine::GameObject> bone;  // saddle
    int horse = 0;                            // catalogue item
    float speed = 0;
    float quckly = 0;
    engine::Vec3 velocity{0, 0, 0};
    float magnitude = 0;
    float current_speed = 0;
    int health = 0;
    int health_max = 0;
    int team = 0;
    int team_spawn = -1;
    int material = 0;
    bool death = false;

    void SetTeam(int _team);
    void SetThrottle(float throttle, float steer);
    void DestroyObject();
    void SetOwner();
    void SetViewID(engine::NetView* rider_view);
    void Dismount();
    void ManDeath();
    void Damage(float damage, int _material, sc_man* attacker);
    /// Joins the top-up list of team `_team`.
    void SetTeamSpawn(int _team);

    void on_destroy() override;

    template <class V>
    void fields(V& v) {
        v("collision", collision)("collision_head", collision_head)("bone", bone)("speed", speed);
        v("health", health)("health_max", health_max)("team", team)("material", material);
    }
};
