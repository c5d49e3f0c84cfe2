/*
 * Puts the track registry's four component types into the engine's shared component registry, in
 * one function called from elsewhere.
 */
#include "track/registry/RegistryComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "track/registry/BoundsChecker.h"
#include "track/registry/Obstacle.h"
#include "track/registry/TrackData.h"
#include "track/registry/WayPoint.h"

namespace ironlap {

void registerTrackRegistryComponents() {
    ComponentRegistry& registry = componentRegistry();
    registry.add<TrackData>();
    registry.add<WayPoint>();
    registry.add<Obstacle>();
    registry.add<BoundsChecker>();
}

}  // namespace ironlap
