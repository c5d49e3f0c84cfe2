/*
 * Moves the race camera once per frame in afterFrame(), but only outside the fly-through. That
 * state is on from the beginning and ends when FlyThroughAnimationFinished() is called. Bus events
 * just change goals, such as the distance factor, and FollowStraightBefore() eases the camera
 * toward them. While the scene is open the camera also carries the music object, which it hands
 * back before the scene changes. Three small components that turn their own objects, and the
 * registration of all the types, complete the code.
 */
#include "camera/AsphaltCamera.h"

#include <cmath>

#include "core/CustomEventHandler.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Diagnostics.h"

namespace ironlap {

void AsphaltCamera::describe(ComponentType<AsphaltCamera>& t) {
    t.name("AsphaltCamera")
        .field("upVectorTarget", &AsphaltCamera::upVectorTarget)
        .field("target", &AsphaltCamera::target)
        .field("distance", &AsphaltCamera::distance)
        .field("height", &AsphaltCamera::height)
        .field("rotationDamping", &AsphaltCamera::rotationDamping)
        .field("zRotationSpeed", &AsphaltCamera::zRotationSpeed)
        .field("targetOffset", &AsphaltCamera::targetOffset)
        .field("flyThroughAnimation", &AsphaltCamera::flyThroughAnimation)
        .message("FlyThroughAnimationFinished", &AsphaltCamera::FlyThroughAnimationFinished)
        .message("CountdownStarted", &AsphaltCamera::CountdownStarted)
        .message("PlayerRocketTriggered", &AsphaltCamera::PlayerRocketTriggered);
}

// Direction and length are interpolated apart. From (1,0,0) to (0,3,0) at t 0.5 the angle is 90
// degrees, both weights are 0.707 and the length is 2, which gives about (1.41, 1.41, 0).
Vec3 slerpVector(Vec3 from, Vec3 to, float t) {
    t = glm::clamp(t, 0.0f, 1.0f);
    const float la = glm::length(from);
    const float lb = glm::length(to);
    // A vector of almost no length has no direction to divide out, so a straight interpolation
    // stands in.
    if (la < 1e-6f || lb < 1e-6f) return from + (to - from) * t;
    const Vec3 a = from / la;
    const Vec3 b = to / lb;
    const float angle = std::acos(glm::clamp(glm::dot(a, b), -1.0f, 1.0f));
    Vec3 dir;
    // Parallel vectors give a sine near 0, which the weights below would divide by.
    if (angle < 1e-5f) {
        dir = a;
    } else {
        const float s = std::sin(angle);
        dir = (std::sin((1 - t) * angle) / s) * a + (std::sin(t * angle) / s) * b;
    }
    return dir * (la + (lb - la) * t);
}

void AsphaltCamera::onEnable() {
    CustomEventHandler::CountdownStarted.subscribe(this, &AsphaltCamera::CountdownStarted);
    CustomEventHandler::PlayerRocketTriggered.subscribe(this, &AsphaltCamera::PlayerRocketTriggered);
    CustomEventHandler::GameBeforeSceneChanged.subscribe(this, &AsphaltCamera::GameBeforeSceneChanged);
    // The music player rides along with the race camera while the scene is open.
    if (SceneObject* music = world().find("MusicSource")) {
        // The object and its former parent are remembered so that GameBeforeSceneChanged() can
        // undo the move.
        musicSourceTransform_ = music;
        musicSourceNativeParent_ = music->parent();
        music->setParent(&object(), true);
        music->transform().setPosition(Vec3(0));
    }
}

void AsphaltCamera::onDisable() {
    CustomEventHandler::CountdownStarted.unsubscribe(this, &AsphaltCamera::CountdownStarted);
    CustomEventHandler::PlayerRocketTriggered.unsubscribe(this, &AsphaltCamera::PlayerRocketTriggered);
    CustomEventHandler::GameBeforeSceneChanged.unsubscribe(this, &AsphaltCamera::GameBeforeSceneChanged);
}

void AsphaltCamera::CountdownStarted() {
    // Set even when no animation is assigned; the camera then still waits for
    // FlyThroughAnimationFinished().
    isInFlyThrough_ = true;
    if (Animation* a = flyThroughAnimation.get()) a->play("CameraFlighThrough");
}

void AsphaltCamera::FlyThroughAnimationFinished() {
    isInFlyThrough_ = false;
}

void AsphaltCamera::PlayerRocketTriggered() {
    additionalDistance_ = 2;
    // A new lock restarts the wait. With rockets at 0 s and 0.6 s the goal drops back at 1.6 s;
    // the first wait, left running, would drop it at 1.0 s.
    stopSequence("ReturnCamOffset");
    startSequence("ReturnCamOffset", ReturnCamOffset());
}

Sequence AsphaltCamera::ReturnCamOffset() {
    co_await waitSeconds(1);
    additionalDistance_ = 1;
}

void AsphaltCamera::GameBeforeSceneChanged() {
    SceneObject* music = musicSourceTransform_.get();
    if (!music) return;
    music->setParent(musicSourceNativeParent_.get(), true);
    music->transform().setPosition(Vec3(0));
    // Forgetting the object makes a repeated event do nothing.
    musicSourceTransform_.reset();
}

void AsphaltCamera::afterFrame() {
    if (!isInFlyThrough_) FollowStraightBefore();
}

void AsphaltCamera::FollowStraightBefore() {
    SceneObject* t = target.get();
    if (!t) {
        logInfo(" ! ! ! ! ! ! ! ! ! ! ! ! !  cam Can't find target to follow");
        return;
    }
    const float dt = world().time().deltaTime;
    // Eases toward the goal, a little slower on the way back. At 0.02 s per frame the first step
    // out goes from 1 to 1.02, and 50 steps reach about 1.64, so the one-second pull ends short of
    // the full factor of 2.
    additionalDistanceCurrent_ = lerpClamped(additionalDistanceCurrent_, additionalDistance_,
                                             additionalDistance_ > 1 ? dt : 0.8f * dt);
    const Transform& tt = t->transform();
    const float heading = lerpAngle(transform().eulerAngles().y, tt.eulerAngles().y, rotationDamping * dt);
    // Built from the heading alone, so the car's pitch and roll don't swing the camera's position.
    // With the car at the origin, heading 0 and the default distances, the camera sits at (0, 5,
    // -10).
    const Quat r = quatAngleAxis(heading, kUp);
    transform().setPosition(tt.position() + Vec3(0, height, 0) -
                            r * Vec3(0, 0, distance * additionalDistanceCurrent_));

    // slerpVector() clamps this to 1, so at speed 10 a frame longer than 0.1 s lands on the goal
    // instead of passing it.
    const float fraction = dt * zRotationSpeed;
    const Vec3 u = upVectorTarget ? upVectorTarget->transform().up() : kUp;
    currentUp_ = slerpVector(currentUp_, Vec3(u.x, u.y, 2 * u.z), fraction);
    const Vec3 targetUp = tt.up();
    // A tilted car also draws the up direction back toward the world's; an upright one gives an
    // angle of 0 and skips this. The clamp keeps a dot product rounded above 1 from turning acos
    // into NaN.
    if (std::acos(glm::clamp(glm::dot(glm::normalize(targetUp), kUp), -1.0f, 1.0f)) > 0)
        currentUp_ = slerpVector(currentUp_, kUp, fraction);
    transform().lookAt(tt.position() + targetOffset, currentUp_);
}

void CameraFacingBillboard::start() {
    // An authored target is kept; the search by name only fills an empty one.
    if (!targetTransform) targetTransform = world().find("MainCamera");
}

void CameraFacingBillboard::frameUpdate() {
    if (SceneObject* cam = targetTransform.get()) transform().lookAt(cam->transform().position(), kUp);
}

void Panorama::frameUpdate() {
    transform().rotateLocal({0, rotationSpeed * world().time().deltaTime, 0});
}

void SimpleRotation::physicsStep() {
    // Not scaled by time: 2 degrees per step at 0.02 s steps make 100 degrees per second.
    transform().rotateLocal({x_rotationSpeed, y_rotationSpeed, z_rotationSpeed});
}

void registerCameraComponents() {
    componentRegistry().add<Animation>();
    componentRegistry().add<AsphaltCamera>();
    componentRegistry().add<CameraFacingBillboard>();
    componentRegistry().add<Panorama>();
    componentRegistry().add<SimpleRotation>();
}

}  // namespace ironlap
