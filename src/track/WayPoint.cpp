/*
 * Gives the engine the component's type name and a field name for each of its four tuning values.
 */
#include "track/WayPoint.h"

#include "platform/engine/SceneObject.h"

namespace ironlap {

void WayPoint::describe(ComponentType<WayPoint>& t) {
    t.name("WayPoint")
        .field("roadWidth", &WayPoint::roadWidth)
        .field("softBrake", &WayPoint::softBrake)
        .field("hardBrake", &WayPoint::hardBrake)
        .field("inTurn", &WayPoint::inTurn);
}

}  // namespace ironlap
