// The soldier's state stream: the observed component of its network view. The owning
// device writes the soldier's place, motion, health, equipment, stance and animator
// values; every other copy reads them and glides toward them between records.
// Offline it removes itself and the view, and the soldier counts as owned.
#pragma once

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

namespace engine {
class Rigidbody;
class StateStream;
}  // namespace engine

class sc_man;

class sc_man_network : public engine::Component {
public:
    void on_create() override;
    void on_update() override;
    void on_stream(engine::StateStream& stream) override;

private:
    engine::Handle<sc_man> script_man;
    engine::Handle<engine::Rigidbody> rigid_body;
    float dir_hor = 0, dir_ver = 0;
    float rot_hor = 0, rot_ver = 0;
    float def_dir_hor = 0, def_dir_ver = 0, kl_weight = 0, ik_weight = 0;
    engine::Vec3 correctPlayerPos{0, 0, 0};
    engine::Vec3 correctPlayerRot{0, 0, 0};
    engine::Vec3 aim_point_rot{0, 0, 0};
    engine::Vec3 velocity{0, 0, 0};
    engine::Vec3 current_velocity{0, 0, 0};
    engine::Vec2 direction_defend{0, 0};

    bool received_ = false;  // a record has come: until then nothing is corrected
    double dropped_logged_ = -1;
    void Write(engine::StateStream& s);
    void Read(engine::StateStream& s);
};
