// The car's restart, names and skid bookkeeping. Destruction and respawn are driven by the car's
// health and the object pool; until those are in the game the hooks below do nothing.

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/Settings.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/physics/RigidBody.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {

void SimpleVehicle::LevelRestart() {
    isFinished = false;
    placeAtFinish = 0;
    isStarted = false;
    isNeedToApplyAdditionalGravityForce = false;
    ControlledByPlayer = controlledByPlayerBackup;
    currentLap = 1;

    const Vec3 up = initialRotation * kUp;
    transform().setPositionAndRotation(initialPos + 0.5f * up, initialRotation);

    inputBreak = inputSteer = inputTorque = 0;
    respawnDeadTimer = 0;
    currentWaypoint = currentWaypointBackup;
    UpdateWPData();

    if (RigidBody* rb = body()) {
        rb->addForce(-rb->velocity(), ForceMode::VelocityChange);
        rb->addForce(10.0f * up, ForceMode::Force);
        rb->setAngularVelocity(Vec3(0));
        rb->setKinematic(true);
    }
    stopSequence("RestoreGravityForce");
    startSequence("RestoreGravityForce", RestoreGravityForce(0.5f));

    fakeCurrentGear = fallbackGear();
    fake2CurrentTorque = 1;
    currentAccelerationCurveTime = 0;
}

Sequence SimpleVehicle::RestoreGravityForce(float seconds) {
    co_await waitSeconds(seconds);
    isNeedToApplyAdditionalGravityForce = true;
}

void SimpleVehicle::SetSkidParam(float newSkidParam) {
    if (newSkidParam > skidParam) {
        skidParam = newSkidParam;
        skidTime = 0.25f;
    }
}

void SimpleVehicle::UpdateSkidSound() {
    if (!isStarted) return;
    if (skidTime > 0) skidTime -= world().time().deltaTime;
    // The skid sound itself joins with the car's sound sources; the slip window runs already.
    if (!(std::fabs(skidParam) > 2 && skidTime > 0)) skidParam = 0;
}

void SimpleVehicle::TrackRespawning() {
    // The stuck and upside-down watch respawns the car; it joins with the respawn.
}

void SimpleVehicle::OnKill() {}

void SimpleVehicle::KillAnimationEnded() {}

void SimpleVehicle::MakeNickname() {
    // Bots take their names from the scene's name generator when it is there.
    SetNameLabel();
}

void SimpleVehicle::MakePlayerNickName() {
    std::string name = gameSettings().get(SettingsKeys::PlayerName);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    nickName = name;
    SetNameLabel();
}

void SimpleVehicle::SetNameLabel() {
    // The name label sits on the car's health bar, which comes with the health component.
}

}  // namespace ironlap
