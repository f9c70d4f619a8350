// The relay on an animated thrower model: its firing animation calls these two to
// release the shot of an older tower or catapult and to show the next load.
#pragma once

#include "engine/handle.h"
#include "engine/methods.h"
#include "engine/scene.h"

class sc_catapult_old;
class sc_tower_old;

class sc_tower_shoot : public engine::Component {
public:
    engine::Handle<sc_tower_old> script_tower;
    engine::Handle<sc_catapult_old> script_catapult;
    engine::Handle<engine::GameObject> bullet;  // the load held until the release

    /// Releases the shot and hides the load.
    void Shoot();
    /// Shows the next load.
    void ShootFalse();

    static void methods(engine::Methods<sc_tower_shoot>& m) {
        m.add("Shoot", &sc_tower_shoot::Shoot).add("ShootFalse", &sc_tower_shoot::ShootFalse);
    }

    template <class V>
    void fields(V& v) {
        v("script_tower", script_tower)("script_catapult", script_catapult)("bullet", bullet);
    }
};
