// The one seedable source of random numbers; all game draws go through it so a
// seeded run replays exactly.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed);

    void seed(std::uint64_t seed);
    /// a < b: a .. b-1; a > b: b+1 .. a; a == b: a.
    int range(int a, int b);
    /// Uniform in [min(a,b), max(a,b)], both ends included.
    float range(float a, float b);
    /// Uniform in [0, 1], both ends included.
    float value();
    /// Raw 64-bit draw.
    std::uint64_t next();

private:
    std::uint64_t s_[4];
};

}  // namespace engine
