#pragma once
// The chase camera: plays the fly-through when the countdown begins, then follows the player's
// car from behind and above, turning with its heading under damping and rolling gently with it.
// A missile locking on to the player pulls it back to twice its distance for a moment.

#include "platform/engine/Animation.h"
#include "platform/engine/World.h"

namespace ironlap {

class AsphaltCamera : public Component {
public:
    Ref<SceneObject> upVectorTarget;     ///< object whose up axis the roll follows
    Ref<SceneObject> target;             ///< the followed object: the player's car
    float distance = 10;                 ///< m behind the target
    float height = 5;                    ///< m above the target
    float rotationDamping = 3;           ///< per s: how fast the heading follows the target's
    float zRotationSpeed = 10;           ///< per s: how fast the up direction follows its goal
    Vec3 targetOffset{0};                ///< m from the target's position to the point looked at
    Ref<Animation> flyThroughAnimation;  ///< plays the clip "CameraFlighThrough"

    static void describe(ComponentType<AsphaltCamera>& t);

    void CountdownStarted();
    void FlyThroughAnimationFinished();
    void PlayerRocketTriggered();
    void GameBeforeSceneChanged();
    void FollowStraightBefore();

    bool isInFlyThrough() const { return isInFlyThrough_; }
    float additionalDistanceCurrent() const { return additionalDistanceCurrent_; }
    float additionalDistance() const { return additionalDistance_; }

protected:
    void onEnable() override;
    void onDisable() override;
    void afterFrame() override;

private:
    Sequence ReturnCamOffset();

    Vec3 currentUp_{0, 1, 0};
    float additionalDistance_ = 1;
    float additionalDistanceCurrent_ = 1;
    Ref<SceneObject> musicSourceTransform_;
    Ref<SceneObject> musicSourceNativeParent_;
    bool isInFlyThrough_ = true;
};

/// Turns its object to face the main camera every frame.
class CameraFacingBillboard : public Component {
public:
    Ref<SceneObject> targetTransform;
    static void describe(ComponentType<CameraFacingBillboard>& t) {
        t.name("CameraFacingBillboard").field("targetTransform", &CameraFacingBillboard::targetTransform);
    }

protected:
    void start() override;
    void frameUpdate() override;
};

/// Turns its object about its own vertical axis, `rotationSpeed` degrees per second.
class Panorama : public Component {
public:
    float rotationSpeed = 2;
    static void describe(ComponentType<Panorama>& t) {
        t.name("Panorama").field("rotationSpeed", &Panorama::rotationSpeed);
    }

protected:
    void frameUpdate() override;
};

/// Turns its object about its own axes by fixed degrees every physics step.
class SimpleRotation : public Component {
public:
    float x_rotationSpeed = 0;
    float y_rotationSpeed = 0;
    float z_rotationSpeed = 2;
    static void describe(ComponentType<SimpleRotation>& t) {
        t.name("SimpleRotation")
            .field("x_rotationSpeed", &SimpleRotation::x_rotationSpeed)
            .field("y_rotationSpeed", &SimpleRotation::y_rotationSpeed)
            .field("z_rotationSpeed", &SimpleRotation::z_rotationSpeed);
    }

protected:
    void physicsStep() override;
};

/// The spherical interpolation of two vectors that also interpolates their length; t in 0..1.
Vec3 slerpVector(Vec3 from, Vec3 to, float t);

void registerCameraComponents();

}  // namespace ironlap
