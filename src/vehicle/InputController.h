#pragma once
// The tap on a frozen car. Every frame, a touch that begins on a car (a ray from `gameCamera`
// through the touch, at most 100 m, against the layers of `carTouchLayerMask`) sends the by-name
// message "Touched" to the car it hits; the player's freeze effect counts it as a breaking tap.
// On the desktop and a gamepad, pressing `tapKey` or `tapGamepadKey` taps the player's car.
// Touches over the UI are the UI's. One per race scene.
//
// The car's freeze lives in the combat layer above the car, so the tap goes by name: whatever
// component on the car answers "Touched" takes it.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class SimpleVehicle;

class InputController : public Component {
public:
    /// Length of the ray cast through a touch, m.
    static constexpr float kTouchRayLength = 100;

    Ref<SceneObject> gameCamera;              ///< the camera that shows the race (the main camera when unset)
    int carTouchLayerMask = 0;                ///< layer mask of the cars' touch colliders
    std::string tapKey = "f";                 ///< desktop key that taps the player's car
    std::string tapGamepadKey = "gamepad a";  ///< gamepad button that taps the player's car

    static void describe(ComponentType<InputController>& t);

protected:
    void frameUpdate() override;

private:
    SceneObject* playerCar();
    void tap(SceneObject& car);
    Ref<SimpleVehicle> player_;
};

}  // namespace ironlap
