#pragma once

namespace ironlap {

/// Registers the track registry's component classes (TrackData, WayPoint, Obstacle,
/// BoundsChecker) so that scene files can name them.
void registerTrackRegistryComponents();

}  // namespace ironlap
