// The breaking of a spent shield on the scene object "Exploder": the detached mesh
// is cut into pieces that fly off along the blow, fall, spin and vanish.
#pragma once

#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

class shield_exploder : public engine::Component {
public:
    int pieces = 6;
    float speed = 4;       // along the blow
    float scatter = 2;     // sideways and up, at random
    float life = 2;        // seconds the pieces fly
    float piece_scale = 0.4f;

    /// Breaks `mesh` (already detached) into pieces flying along `direction`; the
    /// mesh itself goes.
    void Explode(engine::GameObject& mesh, engine::Vec3 direction);
    std::size_t flying() const { return flying_.size(); }

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("pieces", pieces)("speed", speed)("scatter", scatter)("life", life)("piece_scale", piece_scale);
    }

private:
    struct Piece {
        engine::Handle<engine::GameObject> object;
        engine::Vec3 velocity{0};
        engine::Vec3 spin{0};
        float age = 0;
    };
    std::vector<Piece> flying_;
};
