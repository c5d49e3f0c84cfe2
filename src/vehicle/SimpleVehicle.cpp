/*
 * Sets the car up and fixes the order of its work in each physics step and frame. Creation finds
 * the body and health, and start checks the authored values, applies upgrades, loads the tuning
 * panel and records the pose, waypoint and control flag it began with. Each physics step then
 * updates the place, reads the player's input and drives, in that order; after each frame the
 * speed is measured, for the next frame to use. The countdown holds the car by making its body
 * kinematic, and isStarted marks its release.
 */
#include "vehicle/SimpleVehicle.h"

#include <string>

#include "core/CustomEventHandler.h"
#include "core/HealthStatus.h"
#include "platform/audio/SoundSource.h"
#include "platform/engine/Diagnostics.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/ParticleEmitter.h"
#include "track/TrackData.h"
#include "track/WayPoint.h"

namespace ironlap {

namespace {

// Finds a component by its registered type name, so the caller needs no header for that type. The
// match is exact, the first one wins, and the object keeps ownership of the result.
Component* componentNamed(const SceneObject& o, std::string_view typeName) {
    for (const auto& c : o.components())
        if (c->typeInfo().name == typeName) return c.get();
    return nullptr;
}

}  // namespace

// A range call follows the field it limits, so a new field must not be put between the two.
void SimpleVehicle::describe(ComponentType<SimpleVehicle>& t) {
    t.name("SimpleVehicle")
        .field("ControlledByPlayer", &SimpleVehicle::ControlledByPlayer)
        .field("nickName", &SimpleVehicle::nickName)
        .field("showSpeed", &SimpleVehicle::showSpeed)
        .field("underControl", &SimpleVehicle::underControl)
        .field("HandBrake", &SimpleVehicle::HandBrake)
        .field("FrontLeftWheel", &SimpleVehicle::FrontLeftWheel)
        .field("FrontRightWheel", &SimpleVehicle::FrontRightWheel)
        .field("BackLeftWheel", &SimpleVehicle::BackLeftWheel)
        .field("BackRightWheel", &SimpleVehicle::BackRightWheel)
        .field("bodyTransform", &SimpleVehicle::bodyTransform)
        .field("trackData", &SimpleVehicle::trackData)
        .field("carsContainer", &SimpleVehicle::carsContainer)
        .field("fake2Torque", &SimpleVehicle::fake2Torque)
        .range(0, 1e6)
        .field("FakeGearRatio", &SimpleVehicle::FakeGearRatio)
        .field("torqueChangingCurve", &SimpleVehicle::torqueChangingCurve)
        .field("dragCoeffMultiplayer", &SimpleVehicle::dragCoeffMultiplayer)
        .field("fakeOvertackingBoostCoeff", &SimpleVehicle::fakeOvertackingBoostCoeff)
        .field("fakeSlowDownCoeff", &SimpleVehicle::fakeSlowDownCoeff)
        .field("fakeDistanceSpeedCoeff", &SimpleVehicle::fakeDistanceSpeedCoeff)
        .field("fake2BreakingSpeed", &SimpleVehicle::fake2BreakingSpeed)
        .field("fake2BreakingMin", &SimpleVehicle::fake2BreakingMin)
        .field("torqueLowerByStearingCoeff", &SimpleVehicle::torqueLowerByStearingCoeff)
        .field("brakeKey", &SimpleVehicle::brakeKey)
        .field("brakeAltKey", &SimpleVehicle::brakeAltKey)
        .field("brakeGamepadKey", &SimpleVehicle::brakeGamepadKey)
        .field("playerBrakeTorque", &SimpleVehicle::playerBrakeTorque)
        .range(0, 1e6)
        .field("normalMaxAngleVelocity", &SimpleVehicle::normalMaxAngleVelocity)
        .field("fakeMaxSpeed", &SimpleVehicle::fakeMaxSpeed)
        .field("EngineTorque", &SimpleVehicle::EngineTorque)
        .range(0, 1e6)
        .field("dragCoeff", &SimpleVehicle::dragCoeff)
        .field("mobileStearingCoeff", &SimpleVehicle::mobileStearingCoeff)
        .field("sideForce", &SimpleVehicle::sideForce)
        .field("torqueForce", &SimpleVehicle::torqueForce)
        .field("fakeTurnCoeff", &SimpleVehicle::fakeTurnCoeff)
        .field("maxStearingAngle", &SimpleVehicle::maxStearingAngle)
        .field("inputSteer", &SimpleVehicle::inputSteer)
        .field("inputTorque", &SimpleVehicle::inputTorque)
        .field("inputBreak", &SimpleVehicle::inputBreak)
        .field("carSpeed", &SimpleVehicle::carSpeed)
        .field("fakeCurrentGear", &SimpleVehicle::fakeCurrentGear)
        .field("currentAccelerationCurveTime", &SimpleVehicle::currentAccelerationCurveTime)
        .field("currentAccelerationCurveValue", &SimpleVehicle::currentAccelerationCurveValue)
        .field("fake2CurrentTorque", &SimpleVehicle::fake2CurrentTorque)
        .field("currentTorque", &SimpleVehicle::currentTorque)
        .field("fake2CurrentBrakeCoeff", &SimpleVehicle::fake2CurrentBrakeCoeff)
        .field("currentWaypoint", &SimpleVehicle::currentWaypoint)
        .field("currentLap", &SimpleVehicle::currentLap)
        .field("currentPlaceOnTheTrack", &SimpleVehicle::currentPlaceOnTheTrack)
        .field("estimateDistance", &SimpleVehicle::estimateDistance)
        .field("WPSwitchRadius", &SimpleVehicle::WPSwitchRadius)
        .field("explosionEffectName", &SimpleVehicle::explosionEffectName)
        .field("respawnEffectName", &SimpleVehicle::respawnEffectName)
        .field("respawnTime", &SimpleVehicle::respawnTime)
        .field("respawnSpeedThrash", &SimpleVehicle::respawnSpeedThrash)
        .field("needToTrackRespawn", &SimpleVehicle::needToTrackRespawn)
        .field("effectsSound", &SimpleVehicle::effectsSound)
        .field("crashSound", &SimpleVehicle::crashSound)
        .field("skidSound", &SimpleVehicle::skidSound)
        .field("collideEffect", &SimpleVehicle::collideEffect)
        .field("respawnForwardKick", &SimpleVehicle::respawnForwardKick)
        .message("SteerButtons_Right", &SimpleVehicle::SteerButtons_Right)
        .message("SteerButtons_Left", &SimpleVehicle::SteerButtons_Left)
        .message("SteerButtonsUnpressed", &SimpleVehicle::SteerButtonsUnpressed)
        .message("CountDownStarted", &SimpleVehicle::CountDownStarted)
        .message("CountDownFinished", &SimpleVehicle::CountDownFinished)
        .message("Finish", &SimpleVehicle::Finish)
        .message("LevelRestart", &SimpleVehicle::LevelRestart)
        .message("OnKill", &SimpleVehicle::OnKill)
        .message("KillAnimationEnded", &SimpleVehicle::KillAnimationEnded)
        .message("Respawn", &SimpleVehicle::Respawn)
        .message("Suicide", &SimpleVehicle::Suicide)
        .message("SetSkidParam", &SimpleVehicle::SetSkidParam);
}

RigidBody* SimpleVehicle::body() const {
    return body_.get();
}

void SimpleVehicle::findHealth() {
    // The health component lives in the combat layer; it is found by what it reports.
    health.reset(object().componentImplementing<HealthStatus>());
}

// A missing health component is only logged here, since start looks once more.
void SimpleVehicle::created() {
    body_.reset(getComponent<RigidBody>());
    findHealth();
    if (!health) logError("Can't find health component");
}

// Paired with onDisable, so a disabled car does not react to the event. The same method is also
// registered as a message in describe, and can be reached either way.
void SimpleVehicle::onEnable() {
    CustomEventHandler::KillAnimationEnded.subscribe(this, &SimpleVehicle::KillAnimationEnded);
}

void SimpleVehicle::onDisable() {
    CustomEventHandler::KillAnimationEnded.unsubscribe(this, &SimpleVehicle::KillAnimationEnded);
}

// The order matters: the centre of mass and the upgrades are set before the tuning panel is told
// to load, so its sliders show the values the car will really drive with.
void SimpleVehicle::start() {
    if (!body_) body_.reset(getComponent<RigidBody>());
    if (!health) findHealth();  // added after the car was made (tools and tests)
    checkAuthoredValues();
    respawnDeadTimer = 0;
    isFinished = false;
    placeAtFinish = 0;
    isStarted = false;
    // Lowers the centre of mass by 0.75 m below the object's origin, which makes the car harder to
    // tip over. It replaces any value set earlier.
    if (RigidBody* rb = body()) rb->setCentreOfMass(Vec3(0, -0.75f, 0));
    GetCars();
    UpdateWPData();
    if (ControlledByPlayer) applyUpgrades();
    if (settingsController) settingsController->object().send("CarHaveStarted");
    // The starting state is recorded here, before the race can move the car on to other waypoints
    // or clear ControlledByPlayer.
    initialPos = transform().position();
    initialRotation = transform().rotation();
    currentWaypointBackup = currentWaypoint;
    controlledByPlayerBackup = ControlledByPlayer;
    if (RigidBody* rb = body()) rb->setMaxAngularVelocity(normalMaxAngleVelocity);
    // Every car looks for the needle, but frameUpdate sends to it only from a car with showSpeed.
    // Without the object or its "MeterArrow" component the reference stays empty and no speed is
    // sent.
    if (SceneObject* arrow = world().find("ArrowOffset"))
        speedArrow.reset(componentNamed(*arrow, "MeterArrow"));
    if (ControlledByPlayer) MakePlayerNickName();
    if (SoundSource* s = effectsSound.get(); s && !crashSound.empty()) s->setClip(crashSound);
    // The sparks are made as a child of the car so that they move with it, and are stopped at once
    // so that none show at the start.
    if (collideEffect.prototype) {
        SceneObject& sparks = world().instantiate(*collideEffect.prototype, transform().position(),
                                                  Quat(1, 0, 0, 0), &object());
        collideEmitter.reset(sparks.getComponentInChildren<ParticleEmitter>(true));
        if (ParticleEmitter* e = collideEmitter.get()) e->stop(true, true);
    }
    collectCarParts();
}

// Reports bad gear data and lets the car run on. Only the current gear is corrected; a short
// FakeGearRatio is left as it is. With 4 entries and a current gear of 5, both errors are logged
// and the gear becomes fallbackGear().
void SimpleVehicle::checkAuthoredValues() {
    const int count = static_cast<int>(FakeGearRatio.size());
    if (count < 6)
        logError(
            "SimpleVehicle on '" + object().path() + "': FakeGearRatio has " + std::to_string(count) +
            " entries, at least 6 are needed (gear 5 is the one the throttle falls back to); using gear " +
            std::to_string(fallbackGear()) + " instead");
    // With an empty list no index could be valid, so the gear is left alone and only the first
    // error appears.
    if (count > 0 && (fakeCurrentGear < 0 || fakeCurrentGear >= count)) {
        logError("SimpleVehicle on '" + object().path() + "': fakeCurrentGear " +
                 std::to_string(fakeCurrentGear) + " is not a gear of FakeGearRatio; using " +
                 std::to_string(fallbackGear()));
        fakeCurrentGear = fallbackGear();
    }
}

// The place is updated even for a car that is not under control. Input is read before
// FakeControlls2, so a steering or brake change acts in the same step.
void SimpleVehicle::physicsStep() {
    const float step = world().time().deltaTime;
    UpdatePlaceOnTrack();
    // The player's devices are read only between the release and the finish. In every other case
    // playerBraking is cleared, so a brake held while crossing the line does not stay on.
    if (ControlledByPlayer && !isFinished && isStarted && underControl)
        UpdateInputControls(step, deviceTiltX(), brakeKeyHeld());
    else
        playerBraking = false;
    if (underControl) FakeControlls2(step);
}

void SimpleVehicle::frameUpdate() {
    // Both speeds come from afterFrame, so this compares the last two measurements and sends only
    // on a change. The needle gets half the speed: 120 km/h is sent as 60.
    if (showSpeed && carPrevSpeed != carSpeed && speedArrow)
        speedArrow->object().send("SetSpeed", carSpeed * 0.5f);
    TrackRespawning();
    UpdateSkidSound();
    CheckWPSwitching();
    ConstrainAngles();
}

// The old speed must be saved before the new one is measured, or frameUpdate would never see a
// difference.
void SimpleVehicle::afterFrame() {
    carPrevSpeed = carSpeed;
    // Converts m/s to km/h: 20 m/s gives 72. It is the length of the whole velocity, so reversing
    // and falling count as speed too.
    if (RigidBody* rb = body()) carSpeed = glm::length(rb->velocity()) * 3.6f;
    // The flag goes up only once the car has exceeded respawnSpeedThrash (5 km/h by default), so a
    // car still waiting on the grid has not raised it.
    if (!needToTrackRespawn && carSpeed > respawnSpeedThrash) needToTrackRespawn = true;
    FakeBodyRotation();
}

// Each press sets both flags, so they are never both true after it, and pressing the other side
// without a release simply swaps the direction.
void SimpleVehicle::SteerButtons_Right() {
    turningRight = true;
    turningLeft = false;
}

void SimpleVehicle::SteerButtons_Left() {
    turningRight = false;
    turningLeft = true;
}

// Clears both sides whichever button was let go.
void SimpleVehicle::SteerButtonsUnpressed() {
    turningRight = false;
    turningLeft = false;
}

void SimpleVehicle::CountDownStarted() {
    // Forces do not move a kinematic body, so the car keeps its place on the grid until
    // CountDownFinished.
    if (RigidBody* rb = body()) rb->setKinematic(true);
    if (soundController) soundController->object().send("CountDownStart");
    MakeNickname();
}

void SimpleVehicle::CountDownFinished() {
    // A repeated message neither releases the body nor raises the event a second time. The event
    // is raised by each car for itself, so with several cars its listeners hear it several times.
    if (!isStarted) {
        isStarted = true;
        // The body is freed before the event is raised, so listeners find a car that can already
        // move.
        if (RigidBody* rb = body()) rb->setKinematic(false);
        CustomEventHandler::CountDownFinished.raise();
    }
    // The looping skid sound starts silent; it is turned up while the car skids.
    if (SoundSource* s = skidSound.get()) {
        // This part runs on every call, outside the isStarted test. The volume goes to 0 before
        // play so that no skid is heard at the release, and a sound already playing is not
        // restarted.
        s->loop = true;
        s->volume = 0;
        if (!s->isPlaying()) s->play();
    }
}

}  // namespace ironlap
