// xoshiro256** seeded through splitmix64: the same seed gives the same draws on
// every platform, since no standard-library distribution is involved.
#include "engine/random.h"

#include <algorithm>

namespace engine {

namespace {

std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

constexpr std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

Random::Random(std::uint64_t seed) {
    this->seed(seed);
}

void Random::seed(std::uint64_t seed) {
    // Four consecutive splitmix64 outputs are never all zero, the one state
    // xoshiro cannot leave.
    std::uint64_t x = seed;
    for (std::uint64_t& s : s_) {
        s = splitmix64(x);
    }
}

std::uint64_t Random::next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int Random::range(int a, int b) {
    if (a == b) {
        return a;
    }
    // Half-open at the far end: a..b-1 upwards, b+1..a downwards.
    const std::int64_t lo = a < b ? a : std::int64_t{b} + 1;
    const std::uint64_t span = static_cast<std::uint64_t>(a < b ? std::int64_t{b} - a : std::int64_t{a} - b);
    // Reject the lowest (2^64 mod span) values so every result is equally likely.
    const std::uint64_t threshold = (0 - span) % span;
    std::uint64_t r;
    do {
        r = next();
    } while (r < threshold);
    return static_cast<int>(lo + static_cast<std::int64_t>(r % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 reach both 0 and 1 exactly.
    const std::uint64_t bits = next() >> 40;
    return static_cast<float>(static_cast<double>(bits) / 16777215.0);
}

float Random::range(float a, float b) {
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    const double v = lo + (hi - lo) * static_cast<double>(value());
    return std::clamp(static_cast<float>(v), static_cast<float>(lo), static_cast<float>(hi));
}

}  // namespace engine
