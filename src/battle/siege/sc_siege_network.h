// The siege engine's state stream: the observed component of its network view. The
// owner writes place, turn, motion, clip, lists, health, driver's place, clip speed,
// turret, crew reservations and the crewmen's view ids; the copies read them, glide
// toward the engine's place (jumping when far behind) and damp their own physics.
// Offline it removes itself and the view.
#pragma once

#include <string>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

namespace engine {
class Rigidbody;
class StateStream;
}  // namespace engine

class sc_siege;

class sc_siege_network : public engine::Component {
public:
    engine::Handle<sc_siege> script_siege;
    engine::Handle<engine::Rigidbody> rigid_body;
    engine::Vec3 correctPlayerPos{0, 0, 0};
    engine::Vec3 correctPlayerRot{0, 0, 0};  // (0, 0, 0) until the first record: the turn is left alone
    engine::Vec3 velocity{0, 0, 0};
    engine::Vec3 turret_angle{0, 0, 0};

    void on_create() override;
    void on_update() override;
    void on_stream(engine::StateStream& stream) override;

private:
    /// One line for the first out-of-range value this engine's records bring.
    void Bad(const std::string& what);
    bool bad_logged_ = false;
    double dropped_logged_ = -1;
};
