// A function of one variable drawn in the scene data: falloffs, fades, ramps.
#pragma once

#include <vector>

namespace engine {

struct CurveKey {
    float time = 0;
    float value = 0;

    template <class V>
    void fields(V& v) {
        v("time", time)("value", value);
    }
};

/// Straight lines between keys given in rising time; flat before the first key and
/// after the last. A curve without keys is 0 everywhere.
struct Curve {
    std::vector<CurveKey> keys;

    float evaluate(float t) const;

    template <class V>
    void fields(V& v) {
        v("keys", keys);
    }
};

}  // namespace engine
