#include "PhysicsFixture.h"

namespace ironlap::testing {
namespace {

TEST_F(PhysicsTest, BallFallsAndComesToRestOnAMesh) {
    meshGround();
    RigidBody& b = ball("Ball", {0, 5, 0});
    steps(200);
    const Vec3 p = b.transform().position();
    EXPECT_NEAR(p.y, 0.5f, 0.03f);
    EXPECT_NEAR(p.x, 0, 0.01f);
    EXPECT_LT(glm::length(b.velocity()), 0.05f);
}

}  // namespace
}  // namespace ironlap::testing
