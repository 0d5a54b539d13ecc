#pragma once
// Component-wise comparison of vectors within a tolerance; a failure names the
// component that is off.

#include <gtest/gtest.h>

#include "engine/math/math.h"

namespace testsupport {

inline void ExpectVec(const eng::Vec2& got, const eng::Vec2& want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
}

inline void ExpectVec(const eng::Vec3& got, const eng::Vec3& want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

}  // namespace testsupport
