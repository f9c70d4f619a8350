// The share of a strength one hit takes, as the hit popups write it ("37%").
#pragma once

#include <cmath>
#include <string>

namespace battle {

/// ceil(100 / (health_max / damage)) followed by "%"; "0%" when either is not positive.
inline std::string DamageShare(int health_max, float damage) {
    if (health_max <= 0 || !(damage > 0) || !std::isfinite(damage)) {
        return "0%";
    }
    const float share = std::ceil(100.0f / (static_cast<float>(health_max) / damage));
    return std::to_string(static_cast<long long>(share)) + "%";
}

}  // namespace battle
