// "8%": the share of a strength that one nominal blow takes, as the damage popups
// show it, rounded up. Worked in doubles from the product so that exact shares
// (45 of 500 is 9) do not round up to the next whole number.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

namespace battle {

inline std::string DamageShare(int health_max, float damage) {
    if (health_max <= 0 || !(damage > 0) || !std::isfinite(damage)) {
        return "0%";
    }
    const double share = std::ceil(100.0 * static_cast<double>(damage) / static_cast<double>(health_max));
    return std::to_string(static_cast<long long>(std::min(share, 1e9))) + "%";
}

}  // namespace battle
