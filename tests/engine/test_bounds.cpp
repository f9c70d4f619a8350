// A box carried through a matrix: culling compares these boxes with the view every
// frame, so the quick form must give exactly the box of the eight carried corners.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <cmath>
#include <random>

#include "engine/bounds.h"

namespace {

using engine::Bounds;
using engine::Mat4;
using engine::Vec3;
using engine::Vec4;

Bounds CornersCarried(const Bounds& b, const Mat4& m) {
    Bounds out;
    for (int i = 0; i < 8; ++i) {
        const Vec3 c{i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z};
        const Vec3 p = Vec3(m * Vec4(c, 1));
        if (i == 0) {
            out.min = out.max = p;
        } else {
            out.encapsulate(p);
        }
    }
    return out;
}

TEST(Bounds, ACarriedBoxIsTheBoxOfItsEightCarriedCornersToTheBit) {
    std::mt19937 rng(40);
    std::uniform_real_distribution<float> any(-50.0f, 50.0f);
    std::uniform_real_distribution<float> size(-3.0f, 3.0f);
    for (int i = 0; i < 4000; ++i) {
        const Vec3 lo{any(rng), any(rng), any(rng)};
        // Flat and point boxes too, as a bone's box or an empty mesh gives.
        const Vec3 extent = i % 7 == 0 ? Vec3(0)
                                       : Vec3(std::abs(size(rng)), std::abs(size(rng)),
                                              i % 5 == 0 ? 0.0f : std::abs(size(rng)));
        const Bounds box{lo, lo + extent};
        Mat4 m = glm::translate(Mat4(1.0f), Vec3(any(rng), any(rng), any(rng)));
        m = glm::rotate(m, any(rng), glm::normalize(Vec3(any(rng), any(rng), any(rng)) + Vec3(0.01f)));
        // Mirrored, squashed and zero scales, and now and then a general matrix.
        m = glm::scale(m, Vec3(size(rng), size(rng), i % 11 == 0 ? 0.0f : size(rng)));
        if (i % 13 == 0) {
            for (int c = 0; c < 3; ++c) {
                for (int r = 0; r < 3; ++r) {
                    m[c][r] = any(rng);
                }
            }
        }
        const Bounds quick = box.transformed(m);
        const Bounds full = CornersCarried(box, m);
        for (int k = 0; k < 3; ++k) {
            // Equal as numbers (a zero may come out with either sign).
            ASSERT_EQ(quick.min[k], full.min[k]) << "case " << i << " axis " << k;
            ASSERT_EQ(quick.max[k], full.max[k]) << "case " << i << " axis " << k;
        }
    }
}

}  // namespace
