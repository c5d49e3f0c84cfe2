/*
 * Turns a held button into a boost that drains a gauge, and moves the car's multiplier, the camera
 * and the HUD along with it. frameUpdate reads the button and sets activated for an accepted
 * press, while isInUse marks a boost that is really running. StartUsing and EndUsing swap the
 * timed sequences: Process drains the gauge and raises the multiplier, CoolDown and Regeneration
 * together undo both. They share useTimer and currentAccelerationCoefficient, so Process must not
 * overlap the other two. A sequence takes its first step inside startSequence, so flags have to be
 * right before that call.
 */
#include "combat/ManualNitro.h"

#include <algorithm>
#include <cmath>

#include "core/CustomEventHandler.h"
#include "platform/engine/Diagnostics.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/MotionBlur.h"
#include "platform/ui/Slider.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {

void ManualNitro::describe(ComponentType<ManualNitro>& t) {
    t.name("ManualNitro")
        .field("updateInterval", &ManualNitro::updateInterval)
        .field("accelerationCoefficient", &ManualNitro::accelerationCoefficient)
        .field("accelerationChangingTime", &ManualNitro::accelerationChangingTime)
        .field("useTime", &ManualNitro::useTime)
        .field("regenerationSpeed", &ManualNitro::regenerationSpeed)
        .field("timeToActivateDuringHold", &ManualNitro::timeToActivateDuringHold)
        .field("zoomSpeed", &ManualNitro::zoomSpeed)
        .field("nitroKey", &ManualNitro::nitroKey)
        .field("nitroGamepadKey", &ManualNitro::nitroGamepadKey)
        .field("motionBlurScale", &ManualNitro::motionBlurScale)
        .field("motionBlurSpeed", &ManualNitro::motionBlurSpeed)
        .message("NitroButtonPressed", &ManualNitro::NitroButtonPressed)
        .message("NitroButtonReleased", &ManualNitro::NitroButtonReleased)
        .message("RegeneratePersents", &ManualNitro::RegeneratePersents)
        .message("OnRespawn", &ManualNitro::OnRespawn);
}

Component::AuthoredProblem ManualNitro::checkAuthored() const {
    // A step of 0 s would repeat forever within one frame; the gauge needs a size.
    if (!(updateInterval > 0)) return {"updateInterval", "must be above 0 s"};
    // The negated comparison rejects NaN as well. updateSlider divides by this value.
    if (!(useTime > 0)) return {"useTime", "must be above 0 s"};
    if (!(regenerationSpeed >= 0)) return {"regenerationSpeed", "must not be negative"};
    // At 100 the activation level would equal a full gauge. The test against it is strictly
    // greater and useTimer is capped at useTime, so no press could start a boost.
    if (!(timeToActivateDuringHold >= 0 && timeToActivateDuringHold < 100))
        return {"timeToActivateDuringHold", "must be from 0 up to (not including) 100 per cent"};
    // Below 1 the boost would lower the multiplier, and CoolDown, which runs only while it is
    // above 1, would not bring it back.
    if (!(accelerationCoefficient >= 1)) return {"accelerationCoefficient", "must be at least 1"};
    return {};
}

void ManualNitro::start() {
    vehicle.reset(getComponent<SimpleVehicle>());
    if (!vehicle || !vehicle->ControlledByPlayer) {
        // RegeneratePersents also relies on this switch to ignore calls on other cars.
        setEnabled(false);  // a computer car boosts through its NitroController
        return;
    }
    cam.reset(Camera::main(world()));
    if (Camera* c = cam.get()) motionBlur.reset(c->getComponent<MotionBlur>());
    // The field's default need not match the configured useTime, so the gauge is filled here,
    // before the slider is first set.
    useTimer = useTime;
    if (SceneObject* button = world().find("Button Nitro")) {
        slider.reset(button->getComponent<Slider>());
        if (!slider) logError("ERROR: Can't Find Nitro Slider");
    } else {
        logError("ERROR: Can't Find Nitro Slider GO");
    }
    updateSlider();
}

bool ManualNitro::buttonHeld() const {
    if (NP) return true;
    const InputState& in = InputSystem::stateOf(world());
    return in.key(nitroKey) || in.key(nitroGamepadKey);
}

void ManualNitro::frameUpdate() {
    const float dt = world().time().deltaTime;
    const bool held = buttonHeld();
    // A button still held after a respawn matches neither branch, so nothing starts until it comes
    // up.
    if (held && !waitForRelease_) {
        ManualNitroActivated();
    } else if (!held) {
        waitForRelease_ = false;
        manualDeActivated = true;
        if (activated) {
            // Cleared before EndUsing, because Regeneration takes its first step inside that call
            // and would restart the boost if it still saw activated set.
            activated = false;
            EndUsing();
        }
    }
    if (isInUse) nitroSeconds += dt;
    followCamera(dt);
}

// Runs on each held frame until the press is taken. With a useTime of 5 and a threshold of 5 per
// cent, the gauge must hold more than 0.25 s. The press counts as taken even when StartUsing
// declines because the car has not started. On a low gauge manualDeActivated lets
// PlayerNitroAborted out once per press, while later frames keep trying.
void ManualNitro::ManualNitroActivated() {
    if (activated) return;
    if (useTimer > activationLevel()) {
        StartUsing();
        activated = true;
        manualDeActivated = false;
    } else if (manualDeActivated) {
        manualDeActivated = false;
        CustomEventHandler::PlayerNitroAborted.raise();
    }
}

void ManualNitro::followCamera(float dt) {
    const SimpleVehicle* car = vehicle.get();
    const float coefficient = car ? car->fakeOvertackingBoostCoeff : 1.0f;
    if (Camera* c = cam.get()) {
        // A multiplier of 1.02 asks for 61.6 degrees. The clamp on the next line keeps a long
        // frame from overshooting that goal.
        const float goal = (coefficient - 1) * 80 + 60;
        c->fieldOfView += (goal - c->fieldOfView) * std::clamp(zoomSpeed * dt, 0.0f, 1.0f);
    }
    if (MotionBlur* blur = motionBlur.get()) {
        // The blur follows the share of the boost's multiplier in force.
        const float span = accelerationCoefficient - 1;
        // An accelerationCoefficient of exactly 1 is permitted and makes span zero, hence the test
        // before dividing. With 1.02, a current multiplier of 1.01 gives a share of one half.
        const float share =
            span > 0 ? std::clamp((currentAccelerationCoefficient - 1) / span, 0.0f, 1.0f) : 0.0f;
        const float goal = motionBlurScale * share;
        const float step = motionBlurSpeed * dt;
        // Clamping the goal to one step either side of the present value moves the blur at a
        // steady rate and stops on the goal itself.
        blur->motionScale = std::clamp(goal, blur->motionScale - step, blur->motionScale + step);
    }
}

// startTime and isInUse are set before Process starts: its first step reads the one, and on an
// empty gauge it leaves through EndUsing, which returns unless the other is set. An interrupted
// CoolDown leaves the multiplier where it was, and the ramp climbs on from there.
void ManualNitro::StartUsing() {
    const SimpleVehicle* car = vehicle.get();
    if (isInUse || !car || !car->isStarted) return;
    startTime = world().time().time;
    isInUse = true;
    stopSequence("CoolDown");
    stopSequence("Regeneration");
    startSequence("Process", Process());
    CustomEventHandler::PlayerNitroActivated.raise();
}

void ManualNitro::EndUsing() {
    if (!isInUse) return;
    isInUse = false;
    stopSequence("Process");
    // The cool-down and the end of the boost come before the refill: the refill's first step may
    // resume the boost at once (the button still held after the gauge ran dry), and that resumed
    // boost must then be the last word, for the multiplier and for the listeners.
    startSequence("CoolDown", CoolDown());
    CustomEventHandler::PlayerNitroDeActivated.raise();
    startSequence("Regeneration", Regeneration());
}

Sequence ManualNitro::Process() {
    // On a fresh press ManualNitroActivated sets activated only after StartUsing returns. Without
    // this line the check below would end the boost in its first step.
    activated = true;
    for (;;) {
        if (useTimer <= 0 || !activated) {
            CustomEventHandler::PlayerNitroDepleted.raise();
            EndUsing();
            co_return;
        }
        useTimer -= updateInterval;
        // With steps of 0.25 s, a ramp time of 1 and an accelerationCoefficient of 2, the
        // multiplier goes 1.25, 1.5, 1.75, 2. A coefficient of 1.02 is reached in the first step.
        if (world().time().time - startTime <= accelerationChangingTime)
            currentAccelerationCoefficient =
                std::min(currentAccelerationCoefficient + updateInterval * accelerationChangingTime,
                         accelerationCoefficient);
        updateSlider();
        if (SimpleVehicle* car = vehicle.get())
            car->fakeOvertackingBoostCoeff = currentAccelerationCoefficient;
        co_await waitSeconds(updateInterval);
    }
}

Sequence ManualNitro::CoolDown() {
    while (currentAccelerationCoefficient > 1) {
        // The lower bound makes the last step land on exactly 1, and that value still reaches the
        // car before the loop ends.
        currentAccelerationCoefficient =
            std::max(currentAccelerationCoefficient - updateInterval * accelerationChangingTime, 1.0f);
        if (SimpleVehicle* car = vehicle.get())
            car->fakeOvertackingBoostCoeff = currentAccelerationCoefficient;
        co_await waitSeconds(updateInterval);
    }
}

Sequence ManualNitro::Regeneration() {
    while (useTimer < useTime) {
        useTimer = std::min(useTimer + regenerationSpeed * updateInterval, useTime);
        updateSlider();
        // From an empty gauge, the default values add 5 × 0.25 = 1.25 s in the first step, well
        // above the 0.25 s level, so a held button boosts again at once. StartUsing stops this
        // very sequence.
        if (useTimer > activationLevel() && activated) StartUsing();  // the button is still held
        co_await waitSeconds(updateInterval);
    }
}

void ManualNitro::RegeneratePersents(float persents) {
    if (!enabled()) return;  // not the player's car
    // A value of 30 adds 1.5 s to a 5 s gauge. Process rereads useTimer at each step, so a top-up
    // during a boost prolongs it.
    useTimer = std::min(useTimer + useTime / 100 * persents, useTime);
    updateSlider();
    CustomEventHandler::PlayerBoostAdded.raise();
}

void ManualNitro::OnRespawn() {
    // The respawn spends the press: held on, the button boosts again only once it has come up,
    // and the gauge meanwhile refills as after a release.
    if (activated) waitForRelease_ = true;
    activated = false;
    EndUsing();
    updateSlider();
}

void ManualNitro::updateSlider() {
    if (Slider* s = slider.get()) s->setValueWithoutNotify(useTimer / useTime);
}

}  // namespace ironlap
