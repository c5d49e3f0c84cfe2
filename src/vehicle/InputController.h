#pragma once
// The tap on a frozen car: a touch that begins on a car's touch collider tells the car's freeze
// effect that it was touched. One per race scene.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class InputController : public Component {
public:
    Ref<SceneObject> gameCamera;  ///< the camera that shows the race
    int carTouchLayerMask = 0;    ///< layer mask of the cars' touch colliders

    static void describe(ComponentType<InputController>& t);
};

}  // namespace ironlap
