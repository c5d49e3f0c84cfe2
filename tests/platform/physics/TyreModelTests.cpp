#include <gtest/gtest.h>

#include "platform/physics/TyreModel.h"

namespace ironlap::testing {
namespace {

TEST(TyreCurve, RisesToThePeakThenFallsToTheSlide) {
    const TyreCurve c{1.0f, 1.2f, 4.0f, 0.9f, 1.0f};
    EXPECT_FLOAT_EQ(c.grip(0), 0);
    EXPECT_FLOAT_EQ(c.grip(1.0f), 1.2f);
    EXPECT_FLOAT_EQ(c.grip(-1.0f), 1.2f);
    EXPECT_LT(c.grip(0.5f), 1.2f);
    EXPECT_GT(c.grip(0.5f), 0.6f);  // steepest at zero slip
    EXPECT_LT(c.grip(2.5f), 1.2f);
    EXPECT_GT(c.grip(2.5f), 0.9f);
    EXPECT_FLOAT_EQ(c.grip(4.0f), 0.9f);
    EXPECT_FLOAT_EQ(c.grip(40.0f), 0.9f);
    EXPECT_FLOAT_EQ((TyreCurve{1.0f, 1.2f, 4.0f, 0.9f, 0.5f}).grip(40.0f), 0.45f);
}

}  // namespace
}  // namespace ironlap::testing
