// Particle bursts and trails as simulated, before any drawing.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/ParticleSimulation.h"
#include "platform/render/TrailPath.h"

namespace ironlap {
namespace {

// The tests count time in whole steps of this length, so a number of updates reads as seconds: 30
// updates are half a second.
constexpr float kFrame = 1.0f / 60.0f;

TEST(ParticleSimulation, BurstLivesItsLifetimeThenIsGone) {
    ParticleSettings s;
    s.burstCount = 25;
    s.lifetimeMin = 0.5f;
    s.lifetimeMax = 1.0f;
    ParticleSimulation sim(7);
    sim.play(s, Mat4(1));
    EXPECT_EQ(sim.count(), 25u);
    for (int i = 0; i < 27; ++i) sim.update(s, kFrame, Mat4(1));  // 0.45 s
    EXPECT_EQ(sim.count(), 25u) << "none dies before its shortest lifetime";
    // These 34 steps follow the 27 above: 61 steps are about 1.017 s, one step past lifetimeMax,
    // so rounding in the summed frame times cannot leave a last particle alive.
    for (int i = 0; i < 34; ++i) sim.update(s, kFrame, Mat4(1));  // past 1 s
    EXPECT_EQ(sim.count(), 0u);
    EXPECT_FALSE(sim.isAlive()) << "a one-second effect is over after a second";
}

TEST(ParticleSimulation, RateEmitsPerSecondAndTheCapHolds) {
    ParticleSettings s;
    s.burstCount = 0;
    s.emissionRate = 30;
    s.duration = 2;
    // With ten seconds of life nothing dies during the test, so the count equals the number
    // emitted.
    s.lifetimeMin = s.lifetimeMax = 10;
    ParticleSimulation sim;
    sim.play(s, Mat4(1));
    for (int i = 0; i < 60; ++i) sim.update(s, kFrame, Mat4(1));
    // At 30 per second each step owes half a particle, so 60 steps give 30. The slack of one
    // covers how the fraction carried between steps rounds.
    EXPECT_NEAR(static_cast<double>(sim.count()), 30, 1);
    s.maxParticles = 40;
    // Now 122 steps have run, about 2.03 s, just past the duration of 2. Without the cap about 60
    // particles would be out. The cap is changed in the settings handed to update, so it applies
    // to an effect already running.
    for (int i = 0; i < 62; ++i) sim.update(s, kFrame, Mat4(1));
    EXPECT_EQ(sim.count(), 40u);
    EXPECT_FALSE(sim.isPlaying()) << "emission ends with the duration";
}

TEST(ParticleSimulation, PlayingAPlayingEffectAddsNoSecondBurst) {
    ParticleSettings s;
    s.burstCount = 10;
    ParticleSimulation sim;
    sim.play(s, Mat4(1));
    sim.play(s, Mat4(1));
    EXPECT_EQ(sim.count(), 10u);
    // stop ends the playing state but keeps the living particles, which is why the next play adds
    // its ten to the ten already there. clear is the call that removes them.
    sim.stop();
    sim.play(s, Mat4(1));
    EXPECT_EQ(sim.count(), 20u);
    sim.clear();
    EXPECT_EQ(sim.count(), 0u);
}

TEST(ParticleSimulation, SameSeedSameSmoke) {
    ParticleSettings s;
    s.spread = 90;
    s.gravity = {0, -9.8f, 0};
    ParticleSimulation a(42), b(42), c(43);
    std::vector<ParticleSprite> sa, sb, sc;
    // All three get the same calls in the same order, so the seed is the one thing that can set c
    // apart. a and b must then agree exactly, without a tolerance.
    for (ParticleSimulation* sim : {&a, &b, &c}) {
        sim->play(s, Mat4(1));
        for (int i = 0; i < 10; ++i) sim->update(s, kFrame, Mat4(1));
    }
    a.buildSprites(s, Mat4(1), sa);
    b.buildSprites(s, Mat4(1), sb);
    c.buildSprites(s, Mat4(1), sc);
    ASSERT_EQ(sa.size(), sb.size());
    for (size_t i = 0; i < sa.size(); ++i) EXPECT_EQ(sa[i].position, sb[i].position);
    EXPECT_NE(sa[0].position, sc[0].position);
}

TEST(ParticleSimulation, SpreadAndDirectionAimTheParticlesAndColourFades) {
    ParticleSettings s;
    s.direction = {0, 0, 1};
    s.spread = 10;
    s.speedMin = s.speedMax = 5;
    s.burstCount = 50;
    s.lifetimeMin = s.lifetimeMax = 1;
    s.colourStart = {1, 0, 0, 1};
    s.colourEnd = {0, 0, 1, 0};
    s.sizeStart = 1;
    s.sizeEnd = 3;
    ParticleSimulation sim;
    const Mat4 turned = glm::rotate(Mat4(1), kPi / 2, kUp);  // the emitter's +z points along world +x
    sim.play(s, turned);
    for (int i = 0; i < 30; ++i) sim.update(s, kFrame, turned);  // half a lifetime
    std::vector<ParticleSprite> sprites;
    sim.buildSprites(s, turned, sprites);
    for (const ParticleSprite& p : sprites) {
        // The emitter sits at the origin, so a particle's position is also its direction of
        // flight. The bound allows half a degree over the spread of 10 for rounding.
        EXPECT_GT(glm::dot(glm::normalize(p.position), Vec3(1, 0, 0)), std::cos(10.5f * kDegToRad));
        // Half a second of a one-second life: red goes from 1 to 0 and stands at 0.5, size goes
        // from 1 to 3 and stands at 2.
        EXPECT_NEAR(p.colour.r, 0.5f, 0.02f);
        EXPECT_NEAR(p.size, 2, 0.05f);
    }
}

TEST(ParticleSimulation, LocalParticlesFollowTheEmitterWorldOnesStayBehind) {
    ParticleSettings s;
    // Without speed the particles do not move by themselves, so a shift in x can come from the
    // emitter's matrix alone.
    s.speedMin = s.speedMax = 0;
    s.burstCount = 1;
    ParticleSimulation world(1), local(1);
    ParticleSettings ls = s;
    ls.worldSpace = false;
    world.play(s, Mat4(1));
    local.play(ls, Mat4(1));
    const Mat4 moved = glm::translate(Mat4(1), Vec3(10, 0, 0));
    world.update(s, kFrame, moved);
    local.update(ls, kFrame, moved);
    std::vector<ParticleSprite> w, l;
    world.buildSprites(s, moved, w);
    local.buildSprites(ls, moved, l);
    EXPECT_NEAR(w[0].position.x, 0, 1e-5f);
    EXPECT_NEAR(l[0].position.x, 10, 1e-5f);
}

TEST(TrailPath, PointsAreLaidByDistanceAndFadeAfterTheTime) {
    TrailSettings s;
    s.time = 0.5f;
    s.minVertexDistance = 1;
    s.startWidth = 2;
    s.endWidth = 0;
    TrailPath trail;
    double t = 0;
    for (int i = 0; i <= 20; ++i, t += 0.05) trail.update(s, {0, 0, static_cast<float>(i) * 0.5f}, t);
    // Moving 10 m/s with a point every metre and half a second of life: about six points.
    EXPECT_NEAR(static_cast<double>(trail.pointCount()), 6, 1);
    std::vector<TrailVertex> v;
    trail.buildVertices(s, {0, 0, 10.2f}, t, v);
    ASSERT_GE(v.size(), 2u);
    EXPECT_NEAR(v.front().width, 2, 1e-4f) << "full width at the object";
    EXPECT_LT(v.back().width, 1) << "narrowing towards the tail";
    // These updates run from about t = 1.05 to 1.6, longer than the half second the old points
    // live. The one point left is at the object, as the trail is still emitting.
    for (int i = 0; i < 12; ++i, t += 0.05) trail.update(s, {0, 0, 10}, t);  // standing still
    EXPECT_EQ(trail.pointCount(), 1u);
}

TEST(TrailPath, ZeroTimeHidesAndStoppedTrailsFadeOut) {
    TrailSettings s;
    s.minVertexDistance = 0.1f;
    TrailPath trail;
    for (int i = 0; i < 5; ++i) trail.update(s, {0, 0, static_cast<float>(i)}, i * 0.01);
    EXPECT_EQ(trail.pointCount(), 5u);
    s.emitting = false;
    trail.update(s, {0, 0, 50}, 0.06);
    EXPECT_EQ(trail.pointCount(), 5u) << "no new point while not emitting";
    std::vector<TrailVertex> v;
    trail.buildVertices(s, {0, 0, 50}, 0.06, v);
    EXPECT_EQ(v.size(), 5u) << "a stopped trail does not reach to the object";
    s.time = 0;
    trail.update(s, {0, 0, 51}, 0.07);
    // v still holds the five vertices from the call above, so finding it empty also shows that
    // buildVertices clears its output before filling it.
    trail.buildVertices(s, {0, 0, 51}, 0.07, v);
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(trail.pointCount(), 0u);
}

}  // namespace
}  // namespace ironlap
