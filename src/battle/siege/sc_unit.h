// The base of the battle objects that soldiers, stones and rams can damage: siege
// engines, the castle gate and the bomb. The collider is only named here, so the
// header mixes with the drawing headers; registering files include the physics.
#pragma once

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/net.h"
#include "engine/scene.h"

namespace engine {
class Collider;
}

class sc_man;

class sc_unit : public engine::Component {
public:
    enum class EnumUnitType : int { siege = 0, gate = 1, bomb = 2 };

    engine::Handle<engine::NetView> net_view;  // empty offline
    engine::Handle<engine::Collider> collision;
    engine::Handle<engine::GameObject> center_point;  // where engines aim at it
    EnumUnitType unit_type = EnumUnitType::siege;
    bool damage_melee = true;
    int team = 0;
    int health = 100;
    int health_max = 100;
    int material = 0;
    float speed = 0;
    bool death = false;
    bool unkillable = false;
    bool player = false;  // the human player's own army's
    engine::Vec3 velocity{0, 0, 0};

    /// A hit of nominal `_damage`; each destructible kind decides what it does, the
    /// base takes no damage.
    virtual void Damage(float _damage, engine::Vec3 _force, int _material, sc_man* _killer);
    /// Removes the object on every device: through its owner (or the room's master)
    /// when it has a network view, at once otherwise.
    void DestroyObject();
    /// Runs on the owner: destroys the object over the network, or here when not in a room.
    void DestroyObjectNet();

    template <class V>
    void fields(V& v) {
        v("net_view", net_view)("collision", collision)("center_point", center_point)("unit_type", unit_type);
        v("damage_melee", damage_melee)("team", team)("health", health)("health_max", health_max);
        v("material", material)("speed", speed)("death", death)("unkillable", unkillable)("player", player);
        v("velocity", velocity);
    }
    // A template, so every destructible kind answers the removal call under its own type.
    template <class T>
    static void methods(engine::Methods<T>& m) {
        m.remote("DestroyObjectNet", &sc_unit::DestroyObjectNet);
    }
};
