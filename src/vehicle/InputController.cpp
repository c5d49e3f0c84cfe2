#include "vehicle/InputController.h"

#include "platform/engine/SceneObject.h"

namespace ironlap {

// The touch test needs the touch input and the freeze effect; until they are in the game the
// controller only carries its authored fields.
void InputController::describe(ComponentType<InputController>& t) {
    t.name("InputController")
        .field("gameCamera", &InputController::gameCamera)
        .field("carTouchLayerMask", &InputController::carTouchLayerMask);
}

}  // namespace ironlap
