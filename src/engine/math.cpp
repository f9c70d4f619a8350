// Interpolation, angle and rotation helpers. Rotations are decomposed in double so
// that Euler angles read back from a float quaternion are as exact as it allows.
#include "engine/math.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace engine {

namespace {

using DQuat = glm::dquat;
using DMat3 = glm::dmat3;

constexpr double kDPi = 3.14159265358979323846;

// Below this cos(x) the Euler decomposition is in gimbal lock: y and z turn about
// the same axis, so z is folded into y. A pitch of 90 built up from float steps
// (nine turns of 10 degrees, say) leaves about 1e-7 here, well inside the margin.
constexpr double kGimbalCos = 1e-5;

double wrap_degrees(double deg) {
    double v = std::fmod(deg, 360.0);
    if (v < 0) {
        v += 360.0;
    }
    if (v >= 360.0 || v == 0) {
        v = 0;  // also turns -0 into 0
    }
    return v;
}

float wrap_degrees_float(double deg) {
    float f = static_cast<float>(wrap_degrees(deg));
    return f >= 360.0f ? 0.0f : f;
}

DQuat to_double(Quat q) {
    return DQuat(q.w, q.x, q.y, q.z);
}
Quat to_float(const DQuat& q) {
    return Quat(static_cast<float>(q.w), static_cast<float>(q.x), static_cast<float>(q.y),
                static_cast<float>(q.z));
}

}  // namespace

float clamp(float v, float lo, float hi) {
    if (v < lo) {
        return lo;
    }
    if (v > hi) {
        return hi;
    }
    return v;
}

int clamp(int v, int lo, int hi) {
    if (v < lo) {
        return lo;
    }
    if (v > hi) {
        return hi;
    }
    return v;
}

float clamp01(float v) {
    return clamp(v, 0.0f, 1.0f);
}

float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}

Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * clamp01(t);
}

Color lerp(Color a, Color b, float t) {
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float repeat(float t, float length) {
    if (!(length > 0)) {
        return 0;
    }
    float r = t - std::floor(t / length) * length;
    // A tiny negative t rounds up to exactly `length`; that is the same place as 0.
    if (r >= length || r < 0) {
        r = 0;
    }
    return r;
}

float delta_angle(float a, float b) {
    float d = repeat(b - a, 360.0f);
    if (d > 180.0f) {
        d -= 360.0f;
    }
    return d;
}

float lerp_angle(float a, float b, float t) {
    return a + delta_angle(a, b) * clamp01(t);
}

float move_towards(float current, float target, float max_delta) {
    if (std::fabs(target - current) <= max_delta) {
        return target;
    }
    return current + (target > current ? max_delta : -max_delta);
}

Vec3 move_towards(Vec3 current, Vec3 target, float max_delta) {
    Vec3 d = target - current;
    float dist = glm::length(d);
    if (dist <= max_delta || dist == 0) {
        return target;
    }
    return current + d / dist * max_delta;
}

float move_towards_angle(float current, float target, float max_delta) {
    float d = delta_angle(current, target);
    if (-max_delta < d && d < max_delta) {
        return target;
    }
    return move_towards(current, current + d, max_delta);
}

float angle(Vec3 a, Vec3 b) {
    // atan2 of |a x b| and a.b stays accurate for nearly parallel vectors, where
    // acos of the normalised dot product loses most of its digits.
    glm::dvec3 da(a), db(b);
    double c = glm::length(glm::cross(da, db));
    double d = glm::dot(da, db);
    if (c == 0 && d == 0) {
        return 0;
    }
    return static_cast<float>(std::atan2(c, d) * 180.0 / kDPi);
}

float signed_angle(Vec3 from, Vec3 to, Vec3 axis) {
    float a = angle(from, to);
    return glm::dot(axis, glm::cross(from, to)) < 0 ? -a : a;
}

float distance(Vec3 a, Vec3 b) {
    return glm::length(a - b);
}

Vec3 normalized(Vec3 v) {
    float m = glm::length(v);
    return m > 1e-5f ? v / m : Vec3(0, 0, 0);
}

float magnitude(Vec3 v) {
    return glm::length(v);
}

Quat angle_axis(float degrees, Vec3 axis) {
    glm::dvec3 a(axis);
    double len = glm::length(a);
    if (len == 0) {
        return kIdentity;
    }
    return to_float(glm::angleAxis(static_cast<double>(degrees) * kDPi / 180.0, a / len));
}

Quat euler(float x, float y, float z) {
    auto axis_rot = [](double deg, glm::dvec3 axis) { return glm::angleAxis(deg * kDPi / 180.0, axis); };
    DQuat q = axis_rot(y, {0, 1, 0}) * axis_rot(x, {1, 0, 0}) * axis_rot(z, {0, 0, 1});
    return to_float(q);
}

Quat euler(Vec3 degrees) {
    return euler(degrees.x, degrees.y, degrees.z);
}

Vec3 to_euler(Quat q) {
    DQuat dq = to_double(q);
    double n = glm::length(dq);
    if (n == 0) {
        return {0, 0, 0};
    }
    // R = Ry * Rx * Rz; glm indexes m[column][row].
    DMat3 m = glm::mat3_cast(dq / n);
    double r02 = m[2][0], r12 = m[2][1], r22 = m[2][2];
    double r10 = m[0][1], r11 = m[1][1];
    double r00 = m[0][0], r01 = m[1][0];
    double cos_x = std::sqrt(r02 * r02 + r22 * r22);
    double x, y, z;
    if (cos_x < kGimbalCos) {
        double sin_x = r12 < 0 ? 1.0 : -1.0;
        x = sin_x * 90.0;
        y = std::atan2(sin_x * r01, r00) * 180.0 / kDPi;
        z = 0;
    } else {
        x = std::atan2(-r12, cos_x) * 180.0 / kDPi;
        y = std::atan2(r02, r22) * 180.0 / kDPi;
        z = std::atan2(r10, r11) * 180.0 / kDPi;
    }
    return {wrap_degrees_float(x), wrap_degrees_float(y), wrap_degrees_float(z)};
}

Quat look_rotation(Vec3 forward, Vec3 up) {
    glm::dvec3 f(forward);
    double flen = glm::length(f);
    if (flen == 0) {
        return kIdentity;
    }
    glm::dvec3 z = f / flen;
    glm::dvec3 x = glm::cross(glm::dvec3(up), z);
    double xlen = glm::length(x);
    if (xlen < 1e-6 * std::max(1.0, glm::length(glm::dvec3(up)))) {
        // Up is zero or along forward: take the smallest turn from the world forward.
        return from_to_rotation(kForward, forward);
    }
    x /= xlen;
    glm::dvec3 y = glm::cross(z, x);
    return to_float(glm::normalize(glm::quat_cast(DMat3(x, y, z))));
}

namespace {

DQuat slerp_double(DQuat a, DQuat b, double t) {
    double d = glm::dot(a, b);
    if (d < 0) {
        b = -b;
        d = -d;
    }
    if (d > 1.0 - 1e-9) {
        return glm::normalize(a + (b - a) * t);
    }
    double th = std::acos(std::min(d, 1.0));
    double s = std::sin(th);
    return glm::normalize(a * (std::sin((1 - t) * th) / s) + b * (std::sin(t * th) / s));
}

// Angle in radians of the rotation taking a to b.
double rotation_between(DQuat a, DQuat b) {
    DQuat r = glm::conjugate(glm::normalize(a)) * glm::normalize(b);
    double v = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return 2.0 * std::atan2(v, std::fabs(r.w));
}

}  // namespace

Quat slerp(Quat a, Quat b, float t) {
    return to_float(slerp_double(to_double(a), to_double(b), clamp01(t)));
}

Quat rotate_towards(Quat from, Quat to, float max_degrees) {
    double full = rotation_between(to_double(from), to_double(to)) * 180.0 / kDPi;
    if (full == 0 || max_degrees >= full) {
        return to;
    }
    if (max_degrees <= 0) {
        return from;
    }
    return to_float(slerp_double(to_double(from), to_double(to), max_degrees / full));
}

float angle(Quat a, Quat b) {
    return static_cast<float>(rotation_between(to_double(a), to_double(b)) * 180.0 / kDPi);
}

Quat inverse(Quat q) {
    return glm::inverse(q);
}

Quat from_to_rotation(Vec3 from, Vec3 to) {
    glm::dvec3 a(from), b(to);
    double la = glm::length(a), lb = glm::length(b);
    if (la == 0 || lb == 0) {
        return kIdentity;
    }
    a /= la;
    b /= lb;
    double d = glm::dot(a, b);
    if (d < -1.0 + 1e-12) {
        // Opposite: half a turn about any perpendicular; prefer one that keeps up.
        glm::dvec3 axis = glm::cross(a, glm::dvec3(1, 0, 0));
        if (glm::length(axis) < 1e-6) {
            axis = glm::cross(a, glm::dvec3(0, 1, 0));
        }
        axis = glm::normalize(axis);
        return to_float(DQuat(0, axis.x, axis.y, axis.z));
    }
    glm::dvec3 c = glm::cross(a, b);
    return to_float(glm::normalize(DQuat(1.0 + d, c.x, c.y, c.z)));
}

std::string float_text(float v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

float round_to_nearest(float v) {
    if (!std::isfinite(v)) {
        return v;
    }
    // v - floor(v) is exact for every float, so the halfway test is exact too.
    float f = std::floor(v);
    float frac = v - f;
    float r = f;
    if (frac > 0.5f || (frac == 0.5f && std::fmod(f, 2.0f) != 0)) {
        r = f + 1.0f;
    }
    return r == 0 ? std::copysign(0.0f, v) : r;
}

int round_to_int(float v) {
    float r = round_to_nearest(v);
    if (std::isnan(r)) {
        return 0;
    }
    // Saturate instead of the undefined float-to-int overflow.
    if (r >= 2147483648.0f) {
        return INT_MAX;
    }
    if (r < -2147483648.0f) {
        return INT_MIN;
    }
    return static_cast<int>(r);
}

}  // namespace engine
