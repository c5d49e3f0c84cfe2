/*
 * Drives a turret gun and its aimer through target choice, firing, ammunition and leading a moving
 * car. The aimer searches the cars listed by the track registry about every half second, hands its
 * choice to the gun and decides when it fires, by itself or while a button is held. Nothing fires
 * until the countdown event. Tests therefore add their cars, call arm(), and then end the
 * countdown.
 */
#include "CombatFixture.h"
#include "platform/physics/PhysicsWorld.h"

namespace ironlap::testing {
namespace {

class GunTest : public CombatTest {
protected:
    // The turret hangs on the car and the muzzle on the turret, so turning the turret also moves
    // the point where shots begin.
    CarHealth& shooter = addCar("Shooter", Vec3(0));
    SceneObject& turret = world.createObject("Turret", &shooter.object());
    SceneObject& muzzle = world.createObject("Muzzle", &turret);
    MachineGun& gun = turret.addComponent<MachineGun>();
    GunAutoAiming* aimer = nullptr;

    GunTest() {
        muzzle.transform().setLocalPosition(Vec3(0, 0, 1));
        gun.firehole = &muzzle;
    }
    // Call this after adding the other cars, because GetCars runs here and the aimer finds its
    // targets in that list.
    void arm(bool autoFire = true) {
        aimer = &turret.addComponent<GunAutoAiming>();
        aimer->gun = &gun;
        aimer->autoFire = autoFire;
        track->GetCars();
        frames(1);
    }
    /// Ends the countdown and runs the half second until the aimer's next search.
    void countdownOver() {
        CustomEventHandler::CountDownFinished.raise();
        const int before = gun.shotsFired;
        frames(32);
        // Only the counter is put back. Ammunition spent in these frames stays spent, and a gun
        // that has begun to shoot goes on.
        gun.shotsFired = before;  // shots of the first search's frame count from here
    }
};

TEST_F(GunTest, AimerPicksTheNearestLivingCarAheadWithinItsRadius) {
    CarHealth& far = addCar("Far", Vec3(0, 0, 8));
    CarHealth& near = addCar("Near", Vec3(0, 0, 6));
    // This car and the next are closer than the one expected, so distance alone does not decide:
    // one is too near and the other is not ahead.
    addCar("Close", Vec3(0, 0, 1.5f));
    addCar("Beside", Vec3(4, 0, 0));
    addCar("Behind", Vec3(0, 0, -4));
    arm();
    CustomEventHandler::CountDownFinished.raise();
    // Searches at once instead of waiting for the aimer's next regular search.
    aimer->SwitchTarget();
    EXPECT_EQ(gun.target.get(), &near.object());
    near.Kill();
    aimer->SwitchTarget();
    EXPECT_EQ(gun.target.get(), &far.object());
    // The radius of 10 includes its edge: 10.01 is out and exactly 10 is in.
    far.object().transform().setPosition(Vec3(0, 0, 10.01f));
    aimer->SwitchTarget();
    EXPECT_EQ(aimer->currentTargetTransform.get(), nullptr);
    far.object().transform().setPosition(Vec3(0, 0, 10));
    aimer->SwitchTarget();
    EXPECT_EQ(aimer->currentTargetTransform.get(), &far.object());
}

TEST_F(GunTest, AutoFireShootsTheTargetAtItsFireRateFromTheEndOfTheCountdown) {
    CarHealth& target = addCar("Target", Vec3(0, 0, 6));
    target.HP_MAX = target.HP_CUR = 1e6f;
    arm();
    frames(60);
    EXPECT_EQ(gun.shotsFired, 0);  // before the countdown ends nothing fires
    countdownOver();
    // Stopping the gun and clearing the counter makes the measured second begin with a new burst.
    gun.FireStop();
    gun.shotsFired = 0;
    frames(60);  // one second of burst: the first shot at once, then every 0.25 s
    // Shots at 0, 0.25, 0.5 and 0.75 s make four, and a fifth may fall on the last frame.
    EXPECT_GE(gun.shotsFired, 4);
    EXPECT_LE(gun.shotsFired, 5);
    // The clip began with 50 rounds, and the extra one allows for a round fired before the counter
    // was cleared.
    EXPECT_GE(gun.ammo, 50 - gun.shotsFired - 1);
    EXPECT_LT(target.HP_CUR, 1e6f);
    EXPECT_GT(shooter.hitsMade, 0);  // credited to the shooter for the race report
    EXPECT_FLOAT_EQ(shooter.damageDealt, 1e6f - target.HP_CUR);

    // Each hit-scan shot draws its tracer from the muzzle to where it lands, briefly.
    SceneObject& streak = world.createObject("Tracer", &turret);
    gun.tracer = &streak;
    gun.tracerTime = 0.05f;
    gun.Shoot();
    EXPECT_TRUE(streak.activeSelf());
    // The streak is stretched along z to the closest point of the target, not to its centre.
    EXPECT_NEAR(
        streak.transform().localScale().z,
        glm::distance(muzzle.transform().position(), target.GetClosestPoint(muzzle.transform().position())),
        1e-3);
    // Four frames are 0.067 s, just over the tracer's 0.05 s.
    frames(4);
    EXPECT_FALSE(streak.activeSelf());

    target.object().transform().setPosition(Vec3(0, 0, 30));  // out of range: the gun stops
    // Forty frames take in the next half-second search, which is when the aimer drops the target.
    frames(40);
    EXPECT_FALSE(gun.isShooting);
    const int shots = gun.shotsFired;
    frames(60);
    EXPECT_EQ(gun.shotsFired, shots);
}

TEST_F(GunTest, ButtonFiresTheLastRoundThenReportsAnEmptyClipOncePerPress) {
    // The two events differ: one comes when the last round leaves, the other when the button asks
    // for a shot with none left.
    EventCounter outOfAmmo(CustomEventHandler::PlayerOutOfAmmo);
    EventCounter emptyClip(CustomEventHandler::EmptyClip);
    addCar("Target", Vec3(0, 0, 6));
    gun.showAmmo = true;
    gun.ammo = 1;
    arm(false);
    // The button is pressed during the countdown and stays down, so the shot has to follow without
    // a new press.
    aimer->GunButtonPressed();
    frames(5);
    EXPECT_EQ(gun.shotsFired, 0);  // the countdown is not over yet
    countdownOver();
    frames(2);
    EXPECT_EQ(gun.ammo, 0);
    EXPECT_EQ(outOfAmmo.n, 1);
    frames(10);  // button still held
    EXPECT_EQ(emptyClip.n, 1);
    aimer->GunButtonReleased();
    // A frame between release and press lets the aimer see the button up, which makes the next
    // press a new one.
    frames(1);
    aimer->GunButtonPressed();
    frames(10);
    EXPECT_EQ(emptyClip.n, 2);

    turret.broadcast("AddMachineGunAmmo", 30);
    EXPECT_EQ(gun.ammo, 30);
    // 30 + 50 would be 80, but the clip holds no more than 50.
    gun.AddMachineGunAmmo(50);
    EXPECT_EQ(gun.ammo, 50);

    gun.OnFinish();  // after the finish the button does nothing
    aimer->GunButtonReleased();
    frames(1);
    aimer->GunButtonPressed();
    frames(10);
    EXPECT_EQ(gun.ammo, 50);
    EXPECT_EQ(emptyClip.n, 2);
}

TEST_F(GunTest, AimLeadsAMovingTargetAndReturnsStraightWithoutOne) {
    // The target moves by its velocity, which needs the physics system. Its body is kinematic from
    // addCar, so that is switched off too, and gravity with it to keep the car level.
    world.addSystem(std::make_unique<PhysicsWorld>());
    CarHealth& target = addCar("Target", Vec3(0, 0, 6));
    target.getComponent<RigidBody>()->setKinematic(false);
    target.getComponent<RigidBody>()->setAffectedByGravity(false);
    target.getComponent<RigidBody>()->setVelocity(Vec3(4, 0, 0));
    arm();
    countdownOver();
    const Vec3 aim = turret.transform().forward();
    const Vec3 toTarget = target.object().transform().position() - turret.transform().position();
    // Turned toward the target and a little past it, along its motion.
    EXPECT_GT(aim.z, 0);
    // Comparing sideways against forward distance gives the direction without its length. The aim
    // must lie past the car, but by less than 0.2 * 6 = 1.2 units at the target's distance.
    EXPECT_GT(aim.x / aim.z, toTarget.x / toTarget.z);
    EXPECT_LT(aim.x / aim.z, toTarget.x / toTarget.z + 0.2f);
    target.Kill();
    aimer->SwitchTarget();
    frames(1);
    EXPECT_NEAR(turret.transform().forward().z, 1, 1e-3);
}

TEST_F(GunTest, GunWithoutMuzzleOrCarBodyIsReportedAndStillWorks) {
    gun.firehole = nullptr;
    shooter.object().getComponent<RigidBody>()->setEnabled(false);
    // The body is removed before arm(), so the aimer starts on a car that has none.
    world.destroy(*shooter.object().getComponent<RigidBody>());
    frames(1);
    addCar("Target", Vec3(0, 0, 6));
    arm();
    EXPECT_TRUE(diagnostics.has(Severity::Error, "no firehole"));
    EXPECT_TRUE(diagnostics.has(Severity::Error, "NO RIGIDBODY"));
    countdownOver();
    frames(20);
    // Both parts are missing, yet a shot still has to leave the gun, so the errors are reports and
    // do not stop it.
    EXPECT_GE(gun.shotsFired, 1);
}

}  // namespace
}  // namespace ironlap::testing
