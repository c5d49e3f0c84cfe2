/*
 * Hands a scene's gravity and layer rules to the PhysicsWorld. The fields are read in onEnable,
 * and without a physics world they have no effect.
 */
#include "platform/physics/PhysicsSceneSettings.h"

#include <string>

#include "platform/engine/Diagnostics.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace ironlap {

void PhysicsSceneSettings::describe(ComponentType<PhysicsSceneSettings>& t) {
    t.name("PhysicsSceneSettings")
        .field("gravity", &PhysicsSceneSettings::gravity)
        .field("ignoredLayerPairs", &PhysicsSceneSettings::ignoredLayerPairs);
}

void PhysicsSceneSettings::onEnable() {
    PhysicsWorld* physics = PhysicsWorld::of(world());
    if (!physics) return;
    if (ignoredLayerPairs.size() % 2 != 0)
        logError(object().path() + ": PhysicsSceneSettings.ignoredLayerPairs: an odd number of layers (" +
                 std::to_string(ignoredLayerPairs.size()) + "); the last one is ignored");
    // Starts from a fresh matrix, so the list replaces earlier layer rules instead of adding to
    // them.
    LayerMatrix layers;
    // Testing i + 1 leaves out an unpaired last entry, so {8, 9, 10} yields only the pair 8, 9; an
    // empty list yields none.
    for (size_t i = 0; i + 1 < ignoredLayerPairs.size(); i += 2) {
        const int a = ignoredLayerPairs[i];
        const int b = ignoredLayerPairs[i + 1];
        // A bad pair is skipped on its own; the pairs after it still count.
        if (!layerBit(a) || !layerBit(b)) {
            logError(object().path() + ": PhysicsSceneSettings.ignoredLayerPairs: layer pair (" +
                     std::to_string(a) + ", " + std::to_string(b) + ") is outside 0 to 31; ignored");
            continue;
        }
        layers.set(a, b, false);
    }
    physics->setLayerMatrix(layers);
    physics->setGravity(gravity);
}

}  // namespace ironlap
