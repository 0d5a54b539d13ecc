#include <gtest/gtest.h>

#include "engine/tween/ease.h"

using namespace eng;

namespace {

// Reference values worked out by hand from the curves' definitions.
TEST(Ease, SamplePoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
        float overshoot = kDefaultOvershoot;
        float period = 0;
    };
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::Unset, 0.5f, 0.75f},  // the default is OutQuad
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::OutBounce, 0.2f, 0.3025f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.9f, 0.988125f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutElastic, 0.5f, 0.9783663f},
        {Ease::OutElastic, 0.1f, 1.25f, 1.0f, 0.3f},
        // Default 1.70158 flashes: out to the end at 0.5877, then on the way back.
        {Ease::InFlash, 0.25f, 0.1809609f},
        {Ease::InFlash, 1.0f, 0.0890545f},
        {Ease::Flash, 0.5f, 0.85079f},
        {Ease::OutFlash, 0.8f, 0.8694883f},
        // Whole numbers of flashes: two end where they began, one is the plain curve.
        {Ease::Flash, 0.5f, 1.0f, 2.0f},
        {Ease::Flash, 1.0f, 0.0f, 2.0f},
        {Ease::InFlash, 0.5f, 0.25f, 1.0f},
        // Decay 1 with four flashes: the second there-and-back peaks at half height.
        {Ease::Flash, 0.75f, 0.5f, 4.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << EaseName(c.ease) << " at " << c.t);
        EXPECT_NEAR(EvaluateEase(c.ease, c.t, c.overshoot, c.period), c.expected, 1e-5f);
    }
}

TEST(Ease, EveryCurveButTheFlashesRunsFromZeroToOne) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(EaseName(e));
        EXPECT_NEAR(EvaluateEase(e, 0), 0, 1e-6f);
        EXPECT_NEAR(EvaluateEase(e, 1), 1, 1e-6f);
        // Outside [0, 1] the fraction is clamped.
        EXPECT_NEAR(EvaluateEase(e, -0.5f), 0, 1e-6f);
        EXPECT_NEAR(EvaluateEase(e, 1.5f), 1, 1e-6f);
    }
}

TEST(Ease, NamesRoundTripAndIntegersParse) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutFlash); ++i) {
        Ease e = static_cast<Ease>(i), back = Ease::Unset;
        ASSERT_TRUE(ParseEase(EaseName(e), back)) << EaseName(e);
        EXPECT_EQ(back, e);
    }
    Ease e = Ease::Unset;
    EXPECT_TRUE(ParseEase("1", e));
    EXPECT_EQ(e, Ease::Linear);
    EXPECT_FALSE(ParseEase("Bouncy", e));
    EXPECT_FALSE(ParseEase("99", e));
    EXPECT_FALSE(ParseEase("", e));
    EXPECT_EQ(e, Ease::Linear);  // untouched by failures
}

}  // namespace
