// Records of the baked animation of distant soldiers: the bone table of the baked
// player, the recorded frames, the per-level channel table and the soldier's clip
// grid by local velocity.
#pragma once

#include <string>
#include <vector>

#include "data/enums.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

/// Bones of the baked player's table; the names searched for them are the player's `bone_name`.
enum class EnumAnimBone : int {
    root = -1,
    abdomen = 0,
    spine = 1,
    thorax = 2,
    head = 3,
    shoulderL = 4,
    shoulderR = 5,
    upperarmL = 6,
    upperarmR = 7,
    forearmL = 8,
    forearmR = 9,
    handL = 10,
    handR = 11,
    thighL = 12,
    thighR = 13,
    calfL = 14,
    calfR = 15,
};
inline constexpr int kAnimBones = 16;

/// Play state of the baked player.
enum class EnumAnimCondition : int { play = 0, stop = 1, end = 2 };

/// One bone of one baked frame: local values (the global copies are recorded alike; the
/// player reads only `position` and `rotation`).
class ClassAnimClipBone {
public:
    engine::Vec3 position{0, 0, 0};
    engine::Vec3 rotation{0, 0, 0};  // Euler degrees
    engine::Vec3 scale{1, 1, 1};
    engine::Vec3 g_position{0, 0, 0};
    engine::Vec3 g_rotation{0, 0, 0};

    template <class V>
    void fields(V& v) {
        v("position", position)("rotation", rotation)("scale", scale)("g_position", g_position);
        v("g_rotation", g_rotation);
    }
};

/// One baked frame: a bone per entry of the player's bone table, in that order.
class ClassAnimFrame {
public:
    std::vector<ClassAnimClipBone> bone;

    template <class V>
    void fields(V& v) {
        v("bone", bone);
    }
};

/// Which channels of a bone are written.
class ClassAnimBoneLod {
public:
    bool update_position = false;
    bool update_rotation = false;
    bool update_scale = false;

    template <class V>
    void fields(V& v) {
        v("update_position", update_position)("update_rotation", update_rotation)("update_scale", update_scale);
    }
};

/// An entry of the baked player's bone table.
class ClassAnimBone {
public:
    EnumAnimBone name = EnumAnimBone::abdomen;
    EnumAnimBone root = EnumAnimBone::root;  // entry under which the bone is searched; -1 the player's object
    engine::Handle<engine::GameObject> bone;  // found at creation
    bool global = false;                      // not read
    bool update_position = false;             // channels written on a clip's first frame
    bool update_rotation = false;
    bool update_scale = false;  // not read
    std::vector<ClassAnimBoneLod> bone_lod;  // not read by the player

    template <class V>
    void fields(V& v) {
        v("name", name)("root", root)("global", global)("update_position", update_position);
        v("update_rotation", update_rotation)("update_scale", update_scale)("bone_lod", bone_lod);
    }
};

/// One bone of the shared channel table: its channels by visibility level.
class ClassManAnimSettingBone {
public:
    EnumAnimBone name = EnumAnimBone::abdomen;  // a label
    std::vector<ClassAnimBoneLod> bone_lod;

    template <class V>
    void fields(V& v) {
        v("name", name)("bone_lod", bone_lod);
    }
};

/// The battle controller's channel table of the baked player, indexed like its bone table.
class ClassManAnimSetting {
public:
    std::vector<ClassManAnimSettingBone> bone;

    template <class V>
    void fields(V& v) {
        v("bone", bone);
    }
};

/// One row of a soldier's clip grid: five clips, sideways cell -2..2.
class ClassAnimLegasy {
public:
    std::string name;  // a label
    std::vector<EnumAnimLegasy> anim;

    template <class V>
    void fields(V& v) {
        v("name", name)("anim", anim);
    }
};

/// The clip grid of one weapon animation type: five rows, forward cell -2..2.
class ClassAnimLegasyArray {
public:
    std::vector<ClassAnimLegasy> anim;

    template <class V>
    void fields(V& v) {
        v("anim", anim);
    }
};
