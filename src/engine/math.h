// Vectors, quaternions, colours and rectangles, and the interpolation helpers the
// game uses. Left-handed: x right, y up, z forward; angles in degrees.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-6f;

inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kRight{1, 0, 0};
inline const Quat kIdentity{1, 0, 0, 0};

/// Colour with unclamped float channels; alpha 1 unless given.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
};

/// Axis-aligned rectangle: position of its minimum corner and its size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    bool operator==(const Rect&) const = default;
    float x_max() const { return x + width; }
    float y_max() const { return y + height; }
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
    /// True when p lies inside; the minimum edges are inside, the maximum edges outside.
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool overlaps(const Rect& o) const {
        return o.x < x + width && o.x + o.width > x && o.y < y + height && o.y + o.height > y;
    }
};

float clamp(float v, float lo, float hi);
int clamp(int v, int lo, int hi);
float clamp01(float v);
/// Linear interpolation with t clamped to 0..1.
float lerp(float a, float b, float t);
Vec3 lerp(Vec3 a, Vec3 b, float t);
Color lerp(Color a, Color b, float t);
/// Interpolates angles in degrees along the shorter way round; t clamped to 0..1.
float lerp_angle(float a, float b, float t);
/// Shortest signed difference b - a in degrees, in [-180, 180].
float delta_angle(float a, float b);
/// Wraps t into [0, length).
float repeat(float t, float length);
float move_towards(float current, float target, float max_delta);
Vec3 move_towards(Vec3 current, Vec3 target, float max_delta);
float move_towards_angle(float current, float target, float max_delta);
/// Angle between two vectors in degrees, 0..180; 0 when either is zero.
float angle(Vec3 a, Vec3 b);
float signed_angle(Vec3 from, Vec3 to, Vec3 axis);
float distance(Vec3 a, Vec3 b);
Vec3 normalized(Vec3 v);  ///< zero for a (near) zero vector
float magnitude(Vec3 v);

/// Rotation of `degrees` about `axis` (need not be unit).
Quat angle_axis(float degrees, Vec3 axis);
/// Euler angles in degrees applied z, then x, then y.
Quat euler(float x, float y, float z);
Quat euler(Vec3 degrees);
/// Euler angles of q in degrees, each in [0, 360).
Vec3 to_euler(Quat q);
/// Rotation whose forward is `forward` and whose up is as near `up` as it can be;
/// identity for a zero forward.
Quat look_rotation(Vec3 forward, Vec3 up = kUp);
Quat slerp(Quat a, Quat b, float t);
Quat rotate_towards(Quat from, Quat to, float max_degrees);
float angle(Quat a, Quat b);
Quat inverse(Quat q);
Quat from_to_rotation(Vec3 from, Vec3 to);

/// Shortest decimal text that reads back to the same float ("12", "2.5", "0.1").
std::string float_text(float v);
/// Rounds to the nearest integer, halves to even (2.5 -> 2, 3.5 -> 4).
float round_to_nearest(float v);
int round_to_int(float v);

}  // namespace engine
