// Evaluating a scene-data curve.
#include "engine/curve.h"

namespace engine {

// Interpolates within the first segment whose later key is not before t; where two keys share a
// time the value steps, and that exact time gives the earlier key's value.
float Curve::evaluate(float t) const {
    if (keys.empty()) {
        return 0;
    }
    if (!(t > keys.front().time)) {  // also a NaN time
        return keys.front().value;
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const CurveKey& a = keys[i - 1];
        const CurveKey& b = keys[i];
        if (t <= b.time) {
            const float span = b.time - a.time;
            return span > 0 ? a.value + (b.value - a.value) * (t - a.time) / span : b.value;
        }
    }
    return keys.back().value;
}

}  // namespace engine
