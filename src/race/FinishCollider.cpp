/*
 * Turns colliders entering the finish trigger into calls on the race flow, passing the entering
 * collider's own object rather than a car.
 */
#include "race/FinishCollider.h"

#include "platform/engine/Diagnostics.h"
#include "platform/engine/SceneObject.h"
#include "race/GameFlowController.h"

namespace ironlap {

void FinishCollider::describe(ComponentType<FinishCollider>& t) {
    t.name("FinishCollider")
        .field("finishMessageReceiver", &FinishCollider::finishMessageReceiver)
        .field("vehicleColliderGOTag", &FinishCollider::vehicleColliderGOTag);
}

void FinishCollider::triggerEntered(Component& otherCollider) {
    // Checked before the tag, so without a receiver an error is logged for whatever enters, car or
    // not.
    if (!finishMessageReceiver) {
        logError("There is no finish message receiver");
        return;
    }
    SceneObject& entering = otherCollider.object();
    if (entering.hasTag(vehicleColliderGOTag)) finishMessageReceiver->OnFinishColliderCollision(&entering);
}

}  // namespace ironlap
