// The crowd's own velocity sampler against Detour's: the same velocity, to the
// last bit, over seeded scenes of neighbours and walls at every quality the crowd uses.
#include <gtest/gtest.h>

#include <DetourObstacleAvoidance.h>

#include <cstdint>
#include <memory>

#include "engine/navigation_internal.h"

namespace {

using engine::nav_detail::VelocitySampler;

// Feeds the same random agents, neighbours and walls to Detour's avoidance query and to
// VelocitySampler, then compares the chosen velocities. Both keep the obstacles they were given,
// so each scene resets both and adds everything to both in the same order before sampling. One
// seeded generator drives all scenes, so an added or removed draw changes every scene after it.
struct Lcg {
    std::uint32_t s;
    float next(float lo, float hi) {
        // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on every
        // platform.
        s = s * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly; dividing by 2^24 gives a
        // fraction from 0 to just under 1.
        return lo + (hi - lo) * static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
};

struct Quality {
    unsigned char divs, rings, depth;
    float vel_bias;
};

struct FreeQuery {
    // Detour allocated the query with its own allocator, so its own function must free it, not
    // delete.
    void operator()(dtObstacleAvoidanceQuery* q) const { dtFreeObstacleAvoidanceQuery(q); }
};

TEST(VelocitySampler, ChoosesDetoursVelocityAtEveryQuality) {
    // The crowd's near and far settings, Detour's own presets, the limits.
    const Quality qualities[] = {{5, 2, 1, 0.5f}, {5, 1, 1, 0.5f}, {7, 2, 3, 0.4f},
                                 {7, 3, 5, 0.5f}, {1, 1, 1, 0.0f}, {31, 4, 2, 0.9f}};
    std::unique_ptr<dtObstacleAvoidanceQuery, FreeQuery> detour(dtAllocObstacleAvoidanceQuery());
    ASSERT_TRUE(detour->init(VelocitySampler::kMaxCircles, VelocitySampler::kMaxSegments));
    VelocitySampler ours;
    Lcg r{7};
    int steered = 0;
    for (const Quality& q : qualities) {
        // The braces zero the fields not set below, so neither side reads an indeterminate value.
        dtObstacleAvoidanceParams params{};
        params.velBias = q.vel_bias;
        params.weightDesVel = 2.0f;
        params.weightCurVel = 0.75f;
        params.weightSide = 0.75f;
        params.weightToi = 2.5f;
        params.horizTime = 2.5f;
        params.adaptiveDivs = q.divs;
        params.adaptiveRings = q.rings;
        params.adaptiveDepth = q.depth;
        for (int scene = 0; scene < 400; ++scene) {
            // Braced lists are evaluated left to right, which fixes the order of the draws;
            // function arguments would not give that guarantee.
            const float pos[3] = {r.next(-2, 2), r.next(-0.2f, 0.2f), r.next(-2, 2)};
            const float radius = r.next(0.3f, 0.6f);
            const float vmax = scene % 50 == 0 ? 0.0f : r.next(0.5f, 4);
            float vel[3] = {r.next(-3, 3), 0, r.next(-3, 3)};
            float dvel[3] = {r.next(-3, 3), 0, r.next(-3, 3)};
            if (scene % 37 == 0) {
                dvel[0] = dvel[2] = 0;  // no way wanted
            }
            detour->reset();
            ours.reset();
            // The cast cuts off the fraction, so the upper end is one past the limit to let a full
            // set be drawn.
            const int ncircles = static_cast<int>(r.next(0, VelocitySampler::kMaxCircles + 1));
            for (int i = 0; i < ncircles; ++i) {
                // Some overlap the agent, a few stand exactly where it stands.
                const float spread = i % 3 == 0 ? 0.5f : 2.0f;
                float p[3] = {pos[0] + r.next(-spread, spread), pos[1] + r.next(-0.1f, 0.1f),
                              pos[2] + r.next(-spread, spread)};
                if (scene % 41 == 0 && i == 0) {
                    // Same x and z as the agent: the offset between them has no length, so it
                    // gives no direction to avoid along.
                    p[0] = pos[0];
                    p[2] = pos[2];
                }
                const float v[3] = {r.next(-3, 3), 0, r.next(-3, 3)};
                const float dv[3] = {r.next(-3, 3), 0, r.next(-3, 3)};
                const float rad = r.next(0.3f, 0.6f);
                detour->addCircle(p, rad, v, dv);
                ours.add_circle(p, rad, v, dv);
            }
            const int nsegments = static_cast<int>(r.next(0, VelocitySampler::kMaxSegments + 1));
            for (int i = 0; i < nsegments; ++i) {
                float p[3] = {pos[0] + r.next(-2, 2), 0, pos[2] + r.next(-2, 2)};
                // This q hides the quality q inside the loop only; the messages further down print
                // the quality.
                float q[3] = {p[0] + r.next(-3, 3), 0, p[2] + r.next(-3, 3)};
                if (i == 0 && scene % 5 == 0) {
                    // A wall the agent stands against.
                    p[0] = pos[0] - 1;
                    p[2] = pos[2] + r.next(-0.005f, 0.005f);
                    q[0] = pos[0] + 1;
                    q[2] = p[2];
                }
                detour->addSegment(p, q);
                ours.add_segment(p, q);
            }
            // The two start from different values, so a component that neither side writes still
            // fails the comparison.
            float want[3] = {9, 9, 9}, got[3] = {7, 7, 7};
            detour->sampleVelocityAdaptive(pos, radius, vmax, vel, dvel, want, &params);
            ours.sample(pos, radius, vmax, vel, dvel, got, params);
            ASSERT_EQ(got[0], want[0]) << "quality " << int(q.divs) << "/" << int(q.rings) << " scene " << scene;
            ASSERT_EQ(got[1], want[1]) << "quality " << int(q.divs) << "/" << int(q.rings) << " scene " << scene;
            ASSERT_EQ(got[2], want[2]) << "quality " << int(q.divs) << "/" << int(q.rings) << " scene " << scene;
            // Counts scenes where the choice differs from the wanted velocity. Out of 6 x 400 =
            // 2400, more than 1000 must, or the agreement would prove little.
            steered += want[0] != dvel[0] || want[2] != dvel[2];
        }
    }
    EXPECT_GT(steered, 1000);  // the scenes do make the agents give way
}

}  // namespace
