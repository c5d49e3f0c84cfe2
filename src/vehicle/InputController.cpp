/*
 * Turns key presses, gamepad presses and touches into the "Touched" message. Each frame the keys
 * are handled first and go to the player's car, then a new touch is followed by a ray to the
 * object under it; both ways end in tap.
 */
#include "vehicle/InputController.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {

void InputController::describe(ComponentType<InputController>& t) {
    t.name("InputController")
        .field("gameCamera", &InputController::gameCamera)
        .field("carTouchLayerMask", &InputController::carTouchLayerMask)
        .field("tapKey", &InputController::tapKey)
        .field("tapGamepadKey", &InputController::tapGamepadKey);
}

// The remembered car is used only while it is still ControlledByPlayer; otherwise all cars are
// searched again. Null when no car is the player's, and a key press then does nothing.
SceneObject* InputController::playerCar() {
    if (SimpleVehicle* v = player_.get(); v && v->ControlledByPlayer) return &v->object();
    player_.reset();
    for (SimpleVehicle* v : world().findComponents<SimpleVehicle>())
        if (v->ControlledByPlayer) {
            player_.reset(v);
            return &v->object();
        }
    return nullptr;
}

void InputController::tap(SceneObject& car) {
    static const MessageName touched("Touched");
    car.send(touched);
}

void InputController::frameUpdate() {
    const InputState& in = InputSystem::stateOf(world());
    if (in.keyDown(tapKey) || in.keyDown(tapGamepadKey)) {
        if (SceneObject* car = playerCar()) tap(*car);
    }
    // Only the first touch counts, and only in the frame it begins, so a held finger gives one
    // tap.
    if (in.touches().empty() || in.isPointerOverUi()) return;
    const Touch& first = in.touches().front();
    if (first.phase != TouchPhase::Began) return;
    const SceneObject* cameraObject = gameCamera.get();
    // The main camera stands in only when gameCamera is unset; a set object without a Camera ends
    // the touch below.
    const Camera* camera = cameraObject ? cameraObject->getComponent<Camera>() : Camera::main(world());
    PhysicsWorld* physics = PhysicsWorld::of(world());
    if (!camera || !physics) return;
    const ViewRay ray = camera->screenPointToRay(first.position);
    RayHit hit;
    if (physics->rayCast(ray.origin, ray.direction, kTouchRayLength, hit,
                         static_cast<uint32_t>(carTouchLayerMask)) &&
        hit.object)
        tap(*hit.object);
}

}  // namespace ironlap
