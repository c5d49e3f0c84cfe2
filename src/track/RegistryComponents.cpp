/*
 * Adds the four track component classes to the shared registry, which has to happen before a scene
 * that names them is loaded.
 */
#include "track/RegistryComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "track/BoundsChecker.h"
#include "track/Obstacle.h"
#include "track/TrackData.h"
#include "track/WayPoint.h"

namespace ironlap {

void registerTrackRegistryComponents() {
    ComponentRegistry& registry = componentRegistry();
    registry.add<TrackData>();
    registry.add<WayPoint>();
    registry.add<Obstacle>();
    registry.add<BoundsChecker>();
}

}  // namespace ironlap
