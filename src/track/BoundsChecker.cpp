/*
 * Describes the component by its name alone, without listing any fields.
 */
#include "track/BoundsChecker.h"

#include "platform/engine/SceneObject.h"

namespace ironlap {

void BoundsChecker::describe(ComponentType<BoundsChecker>& t) {
    t.name("BoundsChecker");
}

}  // namespace ironlap
