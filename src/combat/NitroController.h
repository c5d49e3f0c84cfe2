#pragma once
// A computer car's nitro, through the car's dragCoeffMultiplayer. Each nitro pickup starts an
// automatic boost ("AutoNitroStart"): for `AutoNitroTime` seconds the multiplier rises linearly
// from 1 to 1 + `gravityAddition` at half time and falls back to 1; a second pickup during a boost
// starts it over. A button mode (OnNitroPress / OnNitroRelease, bound on a HUD button where one is
// wanted; nothing presses it today) boosts at 2.5 while held and its 0..1 gauge lasts, and sets the
// camera's motion blur. On a car driven by the player the automatic boost does nothing.
//
// While the car boosts, the flare and trail of its TrailLight show.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class MotionBlur;
class ProgressBar;
class SimpleVehicle;
class TrailLight;

class NitroController : public Component {
public:
    Ref<SimpleVehicle> playerCar;    ///< the car this controller drives (its own car when unset)
    Ref<ProgressBar> indicator;      ///< gauge display, used only when isPlayer
    Ref<MotionBlur> motionBlur;      ///< optional; its motion scale is set by the button mode
    float decreaseSpeed = 0.5f;      ///< per s, the button mode's drain
    float regenerationSpeed = 0.1f;  ///< per s, the button mode's refill
    float currentValue = 1;          ///< 0..1, the button mode's gauge
    bool isPressed = false;
    float gravityAddition = 2.5f;  ///< peak extra multiplier of an automatic boost
    float AutoNitroTime = 3;       ///< s, length of an automatic boost
    float AutoNitroTimer = 0;      ///< s left of the running automatic boost
    bool isPlayer = false;

    // ---- what the race report reads ----
    double nitroSeconds = 0;  ///< s of game time boosting (button mode or automatic)

    void OnNitroPress() { isPressed = true; }
    void OnNitroRelease() { isPressed = false; }
    void AutoNitroStart() { AutoNitroTimer = AutoNitroTime; }
    /// The car boosts now (button mode, or an automatic boost running on a computer car).
    bool boosting() const { return boosting_; }

    static void describe(ComponentType<NitroController>& t);
    AuthoredProblem checkAuthored() const override;

protected:
    void start() override;
    void frameUpdate() override;

private:
    void AutoNitroUpdate(float dt, SimpleVehicle& car);

    Ref<TrailLight> trail_;
    bool boosting_ = false;
};

}  // namespace ironlap
