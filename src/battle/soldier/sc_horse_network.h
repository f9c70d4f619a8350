// The horse's state stream: the observed component of its network view. The owning
// device writes place, motion, banking, item, health, team, rider and clip; the
// other copies read them and glide toward them. Offline it removes itself and the view.
#pragma once

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

namespace engine {
class Rigidbody;
class StateStream;
}  // namespace engine

class sc_horse;

class sc_horse_network : public engine::Component {
public:
    void on_create() override;
    void on_update() override;
    void on_stream(engine::StateStream& stream) override;

private:
    engine::Handle<sc_horse> script_horse;
    engine::Handle<engine::Rigidbody> rigid_body;
    engine::Vec3 correctPlayerPos{0, 0, 0};
    engine::Vec3 correctPlayerRot{0, 0, 0};
    engine::Vec3 velocity{0, 0, 0};
    engine::Vec3 body_rotation{0, 0, 0};

    bool received_ = false;  // a record has come: until then nothing is corrected
    double dropped_logged_ = -1;
};
