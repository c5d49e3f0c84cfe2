#pragma once
// The trigger volume across the finish line: reports the cars that cross it to the race flow.

#include <string>

#include "platform/engine/Component.h"

namespace ironlap {

class GameFlowController;

/// Sits on the finish trigger. A collider entering it whose object carries the car-collider tag is
/// reported to `finishMessageReceiver`.
class FinishCollider : public Component {
public:
    Ref<GameFlowController> finishMessageReceiver;  ///< the scene's race flow
    std::string vehicleColliderGOTag = "Vehicle";   ///< tag of a car's collider objects

    static void describe(ComponentType<FinishCollider>& t);

protected:
    void triggerEntered(Component& otherCollider) override;
};

}  // namespace ironlap
