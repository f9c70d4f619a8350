// Rotation convention, Euler round trips, angle helpers and float text/rounding.
#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "engine/math.h"
#include "engine/random.h"

using namespace engine;

namespace {

// Checks the engine's rotation, angle and float helpers, mostly by running a table of inputs and
// expected results through one loop. Rotations are compared either by what they do to a vector or
// by the angle between two quaternions, because q and -q are the same rotation and their
// components would not match. Exact comparison is kept for results that must carry no rounding at
// all, such as the identity or a target that has been reached. Failure messages spell out the
// inputs, since a loop shares one source line among its cases.
void expect_near(Vec3 a, Vec3 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

std::string text(Vec3 v) {
    return "(" + float_text(v.x) + ", " + float_text(v.y) + ", " + float_text(v.z) + ")";
}

}  // namespace

TEST(Math, EulerRotationsTurnAxesAsTheConventionSays) {
    struct Case {
        Vec3 angles;
        Vec3 v;
        Vec3 expected;
    };
    // The cases with two angles pin the order. For {90, 90, 0} on forward, x comes first and gives
    // (0, -1, 0), which the turn about y leaves alone; with y first the result would be (1, 0, 0).
    const Case cases[] = {
        {{0, 0, 0}, kForward, {0, 0, 1}},
        {{90, 0, 0}, kForward, {0, -1, 0}},  // positive x pitches forward down
        {{-90, 0, 0}, kForward, {0, 1, 0}},
        {{90, 0, 0}, kUp, {0, 0, 1}},
        {{0, 90, 0}, kForward, {1, 0, 0}},  // positive y turns forward to the right
        {{0, -90, 0}, kForward, {-1, 0, 0}},
        {{0, 180, 0}, kForward, {0, 0, -1}},
        {{0, 90, 0}, kRight, {0, 0, -1}},
        {{0, 0, 90}, kRight, {0, 1, 0}},  // positive z turns right to up
        {{0, 0, 90}, kForward, {0, 0, 1}},
        {{30, 0, 0}, kForward, {0, -0.5f, 0.8660254f}},
        // Order: z, then x, then y.
        {{90, 90, 0}, kForward, {0, -1, 0}},
        {{90, 90, 0}, kRight, {0, 0, -1}},
        {{0, 90, 90}, kRight, {0, 1, 0}},
        {{0, 90, 90}, kForward, {1, 0, 0}},
        {{90, 0, 90}, kRight, {0, 0, 1}},
        {{90, 0, 90}, kUp, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        expect_near(euler(c.angles) * c.v, c.expected, 1e-5f, "euler" + text(c.angles) + " * " + text(c.v));
    }
}

TEST(Math, AngleAxisMatchesEulerAndAcceptsAnyAxisLength) {
    EXPECT_LT(angle(angle_axis(90, {0, 1, 0}), euler(0, 90, 0)), 1e-3f);
    // An axis of length 3 must turn by the same 40 degrees as a unit axis, so the length may not
    // leak into the quaternion.
    EXPECT_LT(angle(angle_axis(-40, {3, 0, 0}), euler(-40, 0, 0)), 1e-3f);
    expect_near(angle_axis(90, {0, 0, 2}) * kRight, kUp, 1e-5f, "z axis of length 2");
    // A zero axis has no direction to turn about, and the result is exactly the identity instead
    // of NaN.
    EXPECT_EQ(angle_axis(45, {0, 0, 0}), kIdentity);
}

TEST(Math, ToEulerRoundTripsEveryAngleIntoZeroTo360) {
    const float xs[] = {-90, -89.9f, -60, -1, 0, 0.5f, 45, 89.5f, 90, 120, 200, 270, 359.9f};
    const float ys[] = {-170, -90, -0.25f, 0, 10, 90, 179.5f, 180, 300};
    const float zs[] = {-135, -1, 0, 33, 90, 180, 359};
    for (float x : xs) {
        for (float y : ys) {
            for (float z : zs) {
                const Quat q = euler(x, y, z);
                const Vec3 e = to_euler(q);
                const std::string what = "euler(" + float_text(x) + ", " + float_text(y) + ", " +
                                         float_text(z) + ") -> " + text(e);
                for (float c : {e.x, e.y, e.z}) {
                    // The range is half open: a full turn has to come back as 0, not 360.
                    EXPECT_TRUE(c >= 0 && c < 360) << what;
                }
                // The same rotation always comes back.
                EXPECT_LT(angle(euler(e), q), 0.01f) << what;
                // Wraps the input pitch to at most half a turn, so 270 counts as -90 and 200 as
                // -160. Pitches beyond 90 either way, such as 120, have a second set of angles for
                // the same rotation, so for them only the range and the rotation itself are
                // checked.
                const float pitch = delta_angle(0, x);
                if (std::fabs(pitch) == 90) {
                    // Gimbal lock: the roll is folded into the yaw.
                    EXPECT_EQ(e.z, 0) << what;
                    // Straight down reads as 90 and straight up as 270, because -90 wraps into the
                    // range.
                    EXPECT_NEAR(e.x, pitch > 0 ? 90 : 270, 1e-3f) << what;
                } else if (std::fabs(pitch) < 90) {
                    // Inside the principal range the angles themselves come back.
                    EXPECT_NEAR(delta_angle(e.x, x), 0, 2e-3f) << what;
                    // Yaw and roll get ten times the tolerance of pitch: near 89.9 degrees they
                    // turn about almost the same axis, so rounding can shift a little of one into
                    // the other.
                    EXPECT_NEAR(delta_angle(e.y, y), 0, 2e-2f) << what;
                    EXPECT_NEAR(delta_angle(e.z, z), 0, 2e-2f) << what;
                }
            }
        }
    }
}

TEST(Math, ToEulerWrapsNegativesAndNeverGivesNegativeZeroOr360) {
    const Vec3 zero = to_euler(kIdentity);
    EXPECT_EQ(zero, Vec3(0, 0, 0));
    // Negative zero compares equal to zero, so the sign bit has to be read separately.
    EXPECT_FALSE(std::signbit(zero.x) || std::signbit(zero.y) || std::signbit(zero.z));
    expect_near(to_euler(euler(-10, -20, -30)), {350, 340, 330}, 1e-3f, "negative angles");
    // A pitch of 90 reached in float steps still reads as gimbal lock.
    Quat q = kIdentity;
    // Nine rounded products may land slightly off 90 degrees, so the gimbal lock test cannot rely
    // on an exact value. The roll must still come out as exactly 0.
    for (int i = 0; i < 9; ++i) {
        q = q * euler(10, 0, 0);
    }
    expect_near(to_euler(euler(0, 37, 0) * q), {90, 37, 0}, 1e-3f, "stepped pitch");
    EXPECT_EQ(to_euler(euler(0, 37, 0) * q).z, 0);
    // Wrapping -0.0001 gives about 359.9999. Floats near 360 are about 0.00003 apart, so this
    // input is still large enough to stay below 360.
    const Vec3 tiny = to_euler(euler(0, -1e-4f, 0));
    EXPECT_LT(tiny.y, 360.0f);
    EXPECT_GE(tiny.y, 359.99f);
}

TEST(Math, LookRotationPointsForwardAndKeepsUpNearest) {
    EXPECT_LT(angle(look_rotation({1, 0, 0}), euler(0, 90, 0)), 1e-3f);
    // The forward vector need not be of unit length; {0, 0, -5} means the same as {0, 0, -1}.
    EXPECT_LT(angle(look_rotation({0, 0, -5}), euler(0, 180, 0)), 1e-3f);
    EXPECT_LT(angle(look_rotation({0, -1, 1}), euler(45, 0, 0)), 1e-3f);
    EXPECT_EQ(look_rotation({0, 0, 0}), kIdentity);

    struct Case {
        Vec3 forward;
        Vec3 up;
    };
    const Case cases[] = {
        {{1, 1, 1}, kUp},       {{-3, 0.5f, 2}, kUp},   {{0, 1, 0}, kUp},  // along up
        {{0, -2, 0}, kUp},      {{1, 0, 0}, {1, 0, 0}},                    // along a custom up
        {{0, 0, 1}, {0, 0, 0}},                                            // no up at all
        {{0, 0, 1}, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        const Quat q = look_rotation(c.forward, c.up);
        const std::string what = "look_rotation" + text(c.forward) + " up " + text(c.up);
        EXPECT_NEAR(glm::length(q), 1, 1e-5f) << what;
        expect_near(q * kForward, normalized(c.forward), 1e-5f, what);
        const Vec3 up = normalized(c.up);
        // The cross product's length is the sine of the angle between up and forward. It is zero
        // when they are parallel or up is zero; then no level right is defined and only the
        // forward direction is checked.
        if (glm::length(glm::cross(up, normalized(c.forward))) > 1e-3f) {
            // The object's right stays level with respect to up, and up is not flipped.
            EXPECT_NEAR(glm::dot(q * kRight, up), 0, 1e-5f) << what;
            EXPECT_GT(glm::dot(q * kUp, up), 0) << what;
        }
    }
}

TEST(Math, FromToRotationTurnsOneDirectionOntoAnother) {
    struct Case {
        Vec3 from;
        Vec3 to;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {0, 0, -1}},    {{1, 0, 0}, {-2, 0, 0}},
        {{0, 1, 0}, {0, -1, 0}}, {{1, 2, 3}, {-3, 1, 0.5f}}, {{0, 0, 1}, {0, 0, 4}},
    };
    for (const Case& c : cases) {
        const Quat q = from_to_rotation(c.from, c.to);
        // Both ends are normalized because a rotation keeps length. For opposite directions, such
        // as {1, 0, 0} to {-2, 0, 0}, the cross product is zero and gives no axis, yet the half
        // turn must still arrive.
        expect_near(q * normalized(c.from), normalized(c.to), 1e-5f, text(c.from) + " -> " + text(c.to));
    }
    EXPECT_EQ(from_to_rotation({0, 0, 0}, {1, 0, 0}), kIdentity);
}

TEST(Math, SlerpAndRotateTowardsClampAndTakeTheShortWay) {
    const Quat a = kIdentity;
    const Quat b = euler(0, 90, 0);
    // The fraction is clamped to 0..1, so -1 gives the start and 2 gives the end.
    EXPECT_LT(angle(slerp(a, b, -1), a), 1e-3f);
    EXPECT_LT(angle(slerp(a, b, 2), b), 1e-3f);
    EXPECT_LT(angle(slerp(a, b, 0.5f), euler(0, 45, 0)), 1e-3f);
    // -b is the same rotation; the midpoint must not swing the long way round.
    EXPECT_LT(angle(slerp(a, -b, 0.5f), euler(0, 45, 0)), 1e-3f);
    EXPECT_NEAR(angle(b, -b), 0, 1e-3f);

    const Quat step = rotate_towards(a, b, 30);
    EXPECT_NEAR(angle(a, step), 30, 1e-3f);
    EXPECT_NEAR(angle(step, b), 60, 1e-3f);
    // A limit beyond the 90 degrees left returns the target itself, bit for bit, so a caller can
    // compare for arrival.
    EXPECT_EQ(rotate_towards(a, b, 200), b);
    EXPECT_LT(angle(rotate_towards(a, b, 0), a), 1e-3f);

    EXPECT_LT(angle(inverse(b) * b, kIdentity), 1e-3f);
}

TEST(Math, ScalarAngleHelpersWrapTheShortWay) {
    struct Case {
        const char* what;
        float got;
        float expected;
    };
    // Half a turn is reported as +180, never -180 in these cases: 540 - 360 = 180. lerp_angle does
    // not wrap its result: from 350 the short way to 10 is +20, half of that is 10, and the answer
    // is 360, not 0. On arrival move_towards_angle returns the target as given, 10 and not 370.
    const Case cases[] = {
        {"delta 10->350", delta_angle(10, 350), -20},
        {"delta 350->10", delta_angle(350, 10), 20},
        {"delta 0->180", delta_angle(0, 180), 180},
        {"delta 0->540", delta_angle(0, 540), 180},
        {"delta 0->-190", delta_angle(0, -190), 170},
        {"delta -720->5", delta_angle(-720, 5), 5},
        {"lerp_angle 350->10 half", lerp_angle(350, 10, 0.5f), 360},
        {"lerp_angle clamps", lerp_angle(0, 90, 3), 90},
        {"move_towards_angle step", move_towards_angle(350, 10, 5), 355},
        {"move_towards_angle arrive", move_towards_angle(350, 10, 30), 10},
        {"move_towards_angle backwards", move_towards_angle(10, 350, 5), 5},
        {"repeat -1 in 360", repeat(-1, 360), 359},
        {"repeat 725 in 360", repeat(725, 360), 5},
        {"repeat tiny negative", repeat(-1e-9f, 360), 0},
        {"lerp clamps above", lerp(0, 10, 2), 10},
        {"lerp clamps below", lerp(0, 10, -1), 0},
        {"move_towards step", move_towards(0, 10, 3), 3},
        {"move_towards arrive", move_towards(9, 10, 3), 10},
        {"move_towards down", move_towards(0, -10, 4), -4},
        {"clamp int", static_cast<float>(clamp(12, 0, 10)), 10},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.got, c.expected, 1e-4f) << c.what;
    }
    // In float, -1e-9 + 360 rounds to 360 itself, which lies outside the half-open range, so
    // adding the length once is not enough.
    EXPECT_LT(repeat(-1e-9f, 360), 360.0f);
}

TEST(Math, VectorAngleIsAccurateForNearlyParallelAndZeroForZero) {
    EXPECT_NEAR(angle(Vec3(1, 0, 0), Vec3(0, 1, 0)), 90, 1e-4f);
    EXPECT_NEAR(angle(Vec3(1, 0, 0), Vec3(-2, 0, 0)), 180, 1e-4f);
    EXPECT_EQ(angle(Vec3(0, 0, 0), Vec3(1, 0, 0)), 0);
    // acos of a float dot product would report 0 here.
    EXPECT_NEAR(angle(Vec3(1, 0, 0), Vec3(1, 1e-4f, 0)), 1e-4f * kRad2Deg, 1e-6f);
    // The sign follows the axis: forward to right about up is positive, like a positive yaw, and
    // swapping the two vectors negates it.
    EXPECT_NEAR(signed_angle(kForward, kRight, kUp), 90, 1e-4f);
    EXPECT_NEAR(signed_angle(kRight, kForward, kUp), -90, 1e-4f);
    expect_near(move_towards(Vec3(0, 0, 0), Vec3(10, 0, 0), 4), {4, 0, 0}, 1e-6f, "move_towards step");
    // Zero tolerance: a step of 4 over a distance of 1 must land on the target without overshoot
    // or rounding.
    expect_near(move_towards(Vec3(0, 0, 0), Vec3(1, 0, 0), 4), {1, 0, 0}, 0, "move_towards arrive");
    EXPECT_EQ(normalized(Vec3(0, 0, 0)), Vec3(0, 0, 0));
}

TEST(Math, FloatTextIsShortestAndReadsBack) {
    struct Case {
        float v;
        const char* text;
    };
    const Case cases[] = {
        {12, "12"},
        {2.5f, "2.5"},
        {0.1f, "0.1"},
        {-3.75f, "-3.75"},
        {1e-7f, "1e-07"},
        {0, "0"},
        {-0.0f, "-0"},  // the sign of zero is kept
        {16777216.0f, "16777216"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(float_text(c.v), c.text);
    }
    // A fixed seed makes every run try the same values.
    Random rng(7);
    for (int i = 0; i < 10000; ++i) {
        // Random bit patterns reach every exponent, including denormals, where a random number
        // from a plain range would hardly ever land.
        const auto bits = static_cast<std::uint32_t>(rng.next());
        float v;
        std::memcpy(&v, &bits, sizeof v);
        // Some patterns are infinities or NaN; NaN does not even equal itself, so they are
        // skipped.
        if (!std::isfinite(v)) {
            continue;
        }
        EXPECT_EQ(std::strtof(float_text(v).c_str(), nullptr), v) << float_text(v);
    }
}

TEST(Math, RoundToNearestSendsHalvesToEvenInAnyRoundingMode) {
    struct Case {
        float v;
        float expected;
    };
    // From 4194304 to 8388608 floats are 0.5 apart, so ties still occur: 4194304.5 goes down to
    // the even 4194304 and 4194305.5 up to 4194306. From 8388608 on there is no fraction left, and
    // the value must pass through unchanged.
    const Case cases[] = {
        {2.5f, 2},
        {3.5f, 4},
        {-2.5f, -2},
        {-3.5f, -4},
        {0.5f, 0},
        {1.5f, 2},
        {2.4999998f, 2},
        {2.5000002f, 3},
        {-0.4f, -0.0f},
        {7, 7},
        {8388609, 8388609},
        {4194304.5f, 4194304},
        {4194305.5f, 4194306},
        {1e30f, 1e30f},
    };
    // The rounding mode is state of the whole thread. It is put back after the loop so that later
    // tests do not compute under another mode; a failed EXPECT does not leave the test, so that
    // line is still reached.
    const int saved = std::fegetround();
    for (int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        std::fesetround(mode);
        for (const Case& c : cases) {
            EXPECT_EQ(round_to_nearest(c.v), c.expected) << float_text(c.v) << " mode " << mode;
        }
    }
    std::fesetround(saved);
    EXPECT_EQ(round_to_int(2.5f), 2);
    EXPECT_EQ(round_to_int(-7.5f), -8);
    // Values outside int saturate at its limits and NaN becomes 0; a plain cast of any of these
    // would be undefined behaviour.
    EXPECT_EQ(round_to_int(1e20f), INT_MAX);
    EXPECT_EQ(round_to_int(-1e20f), INT_MIN);
    EXPECT_EQ(round_to_int(std::numeric_limits<float>::quiet_NaN()), 0);
}
