/*
 * Turns nitro input into the car's dragCoeffMultiplayer once per frame. The message handlers only
 * set isPressed or AutoNitroTimer; frameUpdate() does the work. It first writes the multiplier for
 * the button mode, then lets a running automatic boost overwrite it on a computer car, and last
 * passes a change of state on to the trail light. That order matters, because the first step puts
 * the multiplier back to 1 whenever the button is up.
 */
#include "combat/NitroController.h"

#include <algorithm>
#include <cmath>

#include "combat/TrailLight.h"
#include "platform/engine/World.h"
#include "platform/render/MotionBlur.h"
#include "platform/ui/ProgressBar.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {
namespace {
constexpr float kButtonBoost = 2.5f;  // the button mode's multiplier
constexpr float kButtonBlur = 0.5f;   // and its motion scale
}  // namespace

void NitroController::describe(ComponentType<NitroController>& t) {
    t.name("NitroController")
        .field("playerCar", &NitroController::playerCar)
        .field("indicator", &NitroController::indicator)
        .field("motionBlur", &NitroController::motionBlur)
        .field("decreaseSpeed", &NitroController::decreaseSpeed)
        .field("regenerationSpeed", &NitroController::regenerationSpeed)
        .field("currentValue", &NitroController::currentValue)
        .field("gravityAddition", &NitroController::gravityAddition)
        .field("AutoNitroTime", &NitroController::AutoNitroTime)
        .field("isPlayer", &NitroController::isPlayer)
        .message("OnNitroPress", &NitroController::OnNitroPress)
        .message("OnNitroRelease", &NitroController::OnNitroRelease)
        .message("AutoNitroStart", &NitroController::AutoNitroStart);
}

Component::AuthoredProblem NitroController::checkAuthored() const {
    // AutoNitroUpdate() divides by this time and by half of it, so zero must be refused; the
    // negated comparison refuses NaN as well.
    if (!(AutoNitroTime > 0)) return {"AutoNitroTime", "must be above 0 s"};
    if (!(gravityAddition >= 0)) return {"gravityAddition", "must not be negative"};
    if (!(decreaseSpeed >= 0)) return {"decreaseSpeed", "must not be negative"};
    if (!(regenerationSpeed >= 0)) return {"regenerationSpeed", "must not be negative"};
    return {};
}

void NitroController::start() {
    if (!playerCar) playerCar.reset(getComponent<SimpleVehicle>());
    trail_.reset(getComponentInChildren<TrailLight>(true));
}

void NitroController::frameUpdate() {
    SimpleVehicle* car = playerCar.get();
    if (!car) return;
    const float dt = world().time().deltaTime;

    // The button mode.
    bool boosting = isPressed;
    if (isPressed)
        currentValue = std::max(currentValue - decreaseSpeed * dt, 0.0f);
    else
        currentValue = std::min(currentValue + regenerationSpeed * dt, 1.0f);
    if (boosting) {
        car->dragCoeffMultiplayer = kButtonBoost;
        if (MotionBlur* blur = motionBlur.get()) blur->motionScale = kButtonBlur;
    } else {
        car->dragCoeffMultiplayer = 1;
        if (MotionBlur* blur = motionBlur.get(); blur && isPlayer) blur->motionScale = 0;
    }

    // The frame that takes the timer to zero or below still runs the update, where the clamp
    // brings the multiplier back to exactly 1.
    if (AutoNitroTimer > 0) {
        AutoNitroUpdate(dt, *car);
        boosting = boosting || !car->ControlledByPlayer;
    }

    if (boosting) nitroSeconds += dt;
    // The light is told only when the state changes, not on every frame.
    if (boosting != boosting_) {
        boosting_ = boosting;
        if (TrailLight* light = trail_.get())
            boosting ? light->TrailLightActivate() : light->TrailLightDeactivate();
    }
}

void NitroController::AutoNitroUpdate(float dt, SimpleVehicle& car) {
    AutoNitroTimer -= dt;
    const float t = AutoNitroTimer, h = AutoNitroTime / 2;
    if (isPlayer)
        if (ProgressBar* bar = indicator.get()) bar->setValue(t / AutoNitroTime);
    // The factor is a triangle over the boost, with its peak where t equals h. With 3 s and
    // gravityAddition 2.5, t = 3 gives 1, t = 2.25 gives 1 + 2.5 * 0.5 = 2.25, and t = 1.5 gives
    // the peak of 3.5.
    if (!car.ControlledByPlayer)
        car.dragCoeffMultiplayer = 1 + gravityAddition * std::clamp(1 - std::abs(t - h) / h, 0.0f, 1.0f);
}

}  // namespace ironlap
