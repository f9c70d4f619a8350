// The kinds of projectile a battle launches; each has its own pool and template.
#pragma once

enum class EnumProjectile : int {
    none = -1,
    arrow = 0,
    bolt = 1,
    bolt_big = 2,
    stone = 3,
    fire_stone = 4,
    javelin = 5,
    dart = 6,
    axe = 7,
};

inline constexpr int kProjectileKinds = 8;

/// Whether `kind` names a projectile kind (outside input is checked with this).
constexpr bool IsProjectileKind(int kind) {
    return kind >= 0 && kind < kProjectileKinds;
}
