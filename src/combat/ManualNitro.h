#pragma once
// The player's nitro. The gauge holds `useTime` seconds of boost; while the nitro button (or
// `nitroKey` / `nitroGamepadKey`) is held it drains in `updateInterval` steps, the first at once,
// and the car's fakeOvertackingBoostCoeff rises to `accelerationCoefficient`. On release the
// multiplier falls back to 1 and the gauge refills at `regenerationSpeed` seconds a second. A
// press needs more than `timeToActivateDuringHold` per cent of a full gauge; a press with less
// raises PlayerNitroAborted once and, if the button stays held, boosts as soon as the refill
// passes that mark. A gauge that runs dry with the button held refills one step at once and
// boosts on from there.
//
// A press before the countdown ends is taken but boosts nothing: the button must come up and go
// down again once the car is racing. A respawn ends a boost the same way: the button held on
// does nothing until it has come up, and the gauge refills as after a release.
//
// While boosting the main camera's field of view widens towards 60 + 80 × (multiplier − 1) degrees
// and its motion blur (if the camera has one) rises to `motionBlurScale`. The gauge shows on the
// slider of the HUD object "Button Nitro". Only the player's car uses it: on another car it
// switches itself off at start.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class Camera;
class MotionBlur;
class SimpleVehicle;
class Slider;

class ManualNitro : public Component {
public:
    float updateInterval = 0.25f;           ///< s, the step of Process, CoolDown and Regeneration
    float accelerationCoefficient = 1.02f;  ///< the multiplier while boosting
    float accelerationChangingTime = 1;     ///< s of ramp; also the ramp's rate factor
    float useTime = 5;                      ///< s of boost in a full gauge (the nitro upgrade sets it)
    float regenerationSpeed = 5;            ///< s of gauge regained per second of refill
    float timeToActivateDuringHold = 5;     ///< per cent of a full gauge a boost needs to start
    Ref<Slider> slider;                     ///< "Button Nitro"'s slider, found at start
    bool activated = false;                 ///< the press was taken (boosting, or waiting to resume)
    bool isInUse = false;                   ///< a boost runs
    float useTimer = 5;                     ///< s in the gauge
    Ref<SimpleVehicle> vehicle;             ///< the own car, found at start
    float currentAccelerationCoefficient = 1;
    double startTime = 0;  ///< game time the running boost started, s
    Ref<Camera> cam;       ///< the main camera, found at start
    bool NP = false;       ///< the nitro button is held
    float zoomSpeed = 0.5f;
    bool manualDeActivated = false;       ///< the button has been up since the last taken or refused press
    std::string nitroKey = "left shift";  ///< desktop key that works the nitro button
    std::string nitroGamepadKey = "gamepad y";  ///< gamepad button that works it
    Ref<MotionBlur> motionBlur;                 ///< the main camera's motion blur, found at start (optional)
    float motionBlurScale = 0.5f;               ///< its motion scale at the full multiplier
    float motionBlurSpeed = 2;                  ///< motion scale per second it moves towards its goal

    // ---- what the race report reads ----
    double nitroSeconds = 0;  ///< s of game time boosting

    void NitroButtonPressed() { NP = true; }
    void NitroButtonReleased() { NP = false; }
    void RegeneratePersents(float persents);
    void OnRespawn();
    void StartUsing();
    void EndUsing();
    /// The button (or a key) is held this frame.
    bool buttonHeld() const;

    static void describe(ComponentType<ManualNitro>& t);
    AuthoredProblem checkAuthored() const override;

protected:
    void start() override;
    void frameUpdate() override;

private:
    void ManualNitroActivated();
    void updateSlider();
    void followCamera(float dt);
    float activationLevel() const { return useTime / 100 * timeToActivateDuringHold; }

    bool waitForRelease_ = false;  ///< a respawn spent the press; the button must come up first

    Sequence Process();
    Sequence CoolDown();
    Sequence Regeneration();
};

}  // namespace ironlap
