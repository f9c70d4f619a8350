// The riding animals' tables that the battle controller holds per animal type: the
// clip grid by speed and steering class, and the clips to load on a body model.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

/// A horse's clips; the clip names are the member names.
enum class EnumAnimAnimal : int {
    None = 0,
    idle = 1,
    back = 2,
    left = 3,
    right = 4,
    forward_0 = 5,
    forward_1 = 6,
    forward_2 = 7,
    back_left = 8,
    back_right = 9,
    forward_1_left = 10,
    forward_1_right = 11,
    forward_2_left = 12,
    forward_2_right = 13,
    death_0 = 14,
    death_1 = 15,
};

inline constexpr int kAnimAnimalCount = 16;

/// The clip name of `anim`; empty for None and for a value outside the list.
inline std::string_view AnimAnimalName(EnumAnimAnimal anim) {
    static constexpr std::array<std::string_view, kAnimAnimalCount> kNames = {
        "",          "idle",           "back",            "left",           "right",           "forward_0",
        "forward_1", "forward_2",      "back_left",       "back_right",     "forward_1_left",  "forward_1_right",
        "forward_2_left", "forward_2_right", "death_0", "death_1"};
    const int i = static_cast<int>(anim);
    return i >= 0 && i < kAnimAnimalCount ? kNames[static_cast<std::size_t>(i)] : std::string_view{};
}

/// One speed row of the grid: clip and playback speed by steering class left, straight, right.
class ClassAnimAnimal {
public:
    std::string name;
    std::vector<EnumAnimAnimal> anim;
    std::vector<float> speed;

    template <class V>
    void fields(V& v) {
        v("name", name)("anim", anim)("speed", speed);
    }
};

/// The grid of one animal type: five rows, backing to fastest.
class ClassAnimAnimalArray {
public:
    std::vector<ClassAnimAnimal> anim;

    template <class V>
    void fields(V& v) {
        v("anim", anim);
    }
};

/// The clips of one animal type (asset paths; each is added under its own name).
class ClassAnimationClip {
public:
    std::vector<std::string> clip;

    template <class V>
    void fields(V& v) {
        v("clip", clip);
    }
};
