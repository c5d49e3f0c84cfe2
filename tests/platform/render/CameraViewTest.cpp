// Camera maths: projection into OpenGL's clip space with our left-handed frame, and the
// conversions between world, viewport and screen.

#include <gtest/gtest.h>

#include "platform/render/CameraView.h"
#include "platform/render/MeshBuilder.h"

namespace ironlap {
namespace {

// The tolerance holds for each component by itself, not for the distance between the points.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Off the origin and turned about all three axes, so that a swapped axis or a wrong sign cannot
// cancel out as it might for a camera looking straight along z.
CameraView turnedCamera(bool orthographic = false) {
    CameraView v;
    v.position = {3, 2, -7};
    v.rotation = quatFromEuler({12, 35, 4});
    v.fieldOfView = 55;
    v.orthographic = orthographic;
    v.orthographicSize = 6;
    v.screenSize = {1280, 720};
    return v;
}

TEST(CameraView, ClipSpaceKeepsRightRightUpUpAndDepthIncreasingAhead) {
    CameraView v;  // at the origin looking along +z
    const Mat4 vp = v.viewProjection();
    auto ndc = [&](Vec3 p) {
        // Dividing by w turns clip space into normalised device coordinates. Behind the camera w
        // is negative and the division would mirror the point, so the last two checks look at w
        // itself.
        const Vec4 c = vp * Vec4(p, 1);
        return Vec3(c) / c.w;
    };
    EXPECT_NEAR(ndc({0, 0, 10}).x, 0, 1e-6f);
    EXPECT_NEAR(ndc({0, 0, 10}).y, 0, 1e-6f);
    EXPECT_GT(ndc({1, 0, 10}).x, 0) << "world right is screen right";
    EXPECT_GT(ndc({0, 1, 10}).y, 0) << "world up is screen up";
    EXPECT_NEAR(ndc({0, 0, v.nearClip}).z, -1, 1e-4f) << "the near plane maps to depth -1";
    EXPECT_NEAR(ndc({0, 0, v.farClip}).z, 1, 1e-3f) << "the far plane maps to depth +1";
    EXPECT_LT(ndc({0, 0, 5}).z, ndc({0, 0, 50}).z);
    EXPECT_GT((vp * Vec4(0, 0, 10, 1)).w, 0) << "points ahead have positive w";
    EXPECT_LT((vp * Vec4(0, 0, -10, 1)).w, 0) << "points behind have negative w";
}

TEST(CameraView, FrontFacesStayCounterClockwiseOnScreen) {
    // The mesh convention (counter-clockwise seen from the front) and the projection must agree,
    // or back-face culling would eat the scene. Every triangle of a box, seen from several
    // sides, must wind counter-clockwise on screen exactly when it faces the camera.
    const MeshData box = MeshBuilder().addBox({2, 2, 2}).take();
    for (Vec3 euler : {Vec3(0, 0, 0), Vec3(20, 45, 0), Vec3(-30, 160, 10), Vec3(60, -100, 0)}) {
        CameraView v;
        v.rotation = quatFromEuler(euler);
        // Backs the camera off 8 units against its own view direction, so that it looks at the
        // origin whichever way it is turned.
        v.position = -(v.rotation * kForward) * 8.0f;
        for (size_t i = 0; i < box.indices.size(); i += 3) {
            const Vec3 a = box.positions[box.indices[i]], b = box.positions[box.indices[i + 1]],
                       c = box.positions[box.indices[i + 2]];
            const Vec3 sa = v.worldToScreenPoint(a), sb = v.worldToScreenPoint(b),
                       sc = v.worldToScreenPoint(c);
            // Twice the signed area, from the cross product of the sides ab and ac. With screen y
            // growing upwards, counter-clockwise is positive: (0,0), (1,0), (0,1) gives 1 * 1 - 0
            // * 0 = 1.
            const float area = (sb.x - sa.x) * (sc.y - sa.y) - (sc.x - sa.x) * (sb.y - sa.y);
            // The faces are flat, so the normal at the first corner serves for the whole triangle.
            // A positive dot product puts the camera on its front side.
            const bool facing = glm::dot(box.normals[box.indices[i]], v.position - a) > 0;
            // With almost no area, rounding would decide the sign.
            if (std::abs(area) < 1e-3f) continue;  // seen edge-on
            EXPECT_EQ(area > 0, facing)
                << "triangle " << i / 3 << " from euler " << euler.x << "," << euler.y;
        }
    }
}

TEST(CameraView, WorldViewportRoundTrip) {
    for (bool ortho : {false, true}) {
        const CameraView v = turnedCamera(ortho);
        for (Vec3 p : {Vec3(0, 0, 0), Vec3(5, 1, 10), Vec3(-4, 3, 2), Vec3(10, -1, 30)}) {
            // The z of the result carries the depth along the view. Without it the way back would
            // have no single answer, since one spot on the screen stands for a whole ray of
            // points.
            const Vec3 vp = v.worldToViewportPoint(p);
            expectNear(v.viewportToWorldPoint(vp), p, 2e-3f);
            const Vec3 sp = v.worldToScreenPoint(p);
            expectNear(v.screenToWorldPoint(sp), p, 2e-3f);
        }
    }
}

TEST(CameraView, ViewportDepthIsMetresAlongTheView) {
    const CameraView v = turnedCamera();
    const Vec3 ahead = v.position + v.forward() * 12.0f;
    expectNear(v.worldToViewportPoint(ahead), {0.5f, 0.5f, 12});
    EXPECT_LT(v.worldToViewportPoint(v.position - v.forward() * 3.0f).z, 0) << "behind reads negative";
    // The step is along the camera's own right, so only x may change. A step along world right
    // would also shift y, because this camera is rolled.
    const Vec3 right = v.worldToViewportPoint(ahead + v.right());
    EXPECT_GT(right.x, 0.5f);
    EXPECT_NEAR(right.y, 0.5f, 1e-4f);
}

TEST(CameraView, ScreenPixelsFollowTheViewportRectangle) {
    CameraView v;
    v.viewportRect = {0.5f, 0, 0.5f, 1};  // the right half of a 1280x720 screen
    expectNear(v.viewportToScreenPoint({0, 0, 3}), {640, 0, 3});
    expectNear(v.viewportToScreenPoint({1, 1, 3}), {1280, 720, 3});
    // 960 / 1280 = 0.75 of the screen, and (0.75 - 0.5) / 0.5 = 0.5 of the rectangle. The depth
    // passes through unchanged both ways.
    expectNear(v.screenToViewportPoint({960, 360, 1}), {0.5f, 0.5f, 1});
    // The aspect is that of the rectangle in pixels, about 0.89, not the 1.78 of the whole screen.
    EXPECT_NEAR(v.aspect(), 640.0f / 720.0f, 1e-5f);
    v.aspectOverride = 1.6f;
    EXPECT_FLOAT_EQ(v.aspect(), 1.6f);
}

TEST(CameraView, ScreenRayPassesThroughTheProjectedPoint) {
    for (bool ortho : {false, true}) {
        const CameraView v = turnedCamera(ortho);
        const Vec3 target(4, 0.5f, 15);
        const Vec3 screen = v.worldToScreenPoint(target);
        const ViewRay ray = v.screenPointToRay({screen.x, screen.y});
        EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
        // As the direction has length 1, the dot product is the distance along the ray to the
        // point nearest the target. The next check thus measures how far the ray misses it.
        const float along = glm::dot(target - ray.origin, ray.direction);
        expectNear(ray.pointAt(along), target, 5e-3f);
        EXPECT_NEAR(v.worldToViewportPoint(ray.origin).z, v.nearClip, 1e-3f)
            << "rays start on the near plane";
    }
    const CameraView v = turnedCamera();
    // The middle of the 1280x720 screen, where the ray must run along the view axis.
    const ViewRay centre = v.screenPointToRay({640, 360});
    expectNear(centre.direction, v.forward());
}

TEST(CameraView, FrustumKeepsWhatCanBeSeen) {
    const CameraView v = turnedCamera();
    const auto planes = v.frustumPlanes();
    struct Case {
        Vec3 centre;
        float radius;
        bool visible;
    };
    const Case cases[] = {
        {v.position + v.forward() * 20.0f, 1, true},
        {v.position - v.forward() * 20.0f, 1, false},                      // behind
        {v.position + v.forward() * 2000.0f, 1, false},                    // beyond the far plane
        {v.position + v.forward() * 10.0f + v.right() * 40.0f, 1, false},  // far off to the side
        {v.position + v.forward() * 10.0f + v.right() * 40.0f, 40, true},  // ... but big enough to reach in
    };
    // The last two cases share a centre 10 ahead and 40 to the right, some 76 degrees off the
    // axis. With radius 1 the sphere stays outside, while with radius 40 it reaches the view axis
    // itself, so testing the centre alone would wrongly drop it.
    for (const Case& c : cases) EXPECT_EQ(CameraView::sphereInFrustum(planes, c.centre, c.radius), c.visible);
}

}  // namespace
}  // namespace ironlap
