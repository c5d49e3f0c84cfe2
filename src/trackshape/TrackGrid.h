#pragma once
// The start grid of six cars just past the finish line, and the finish line's trigger box. The
// cars start past the line so that the first time any of them crosses it, it has driven a lap.

#include <array>

#include "trackshape/TrackShape.h"

namespace ironlap {

/// Height of the finish trigger box, metres.
constexpr float kTrackFinishHeight = 4.0f;
/// Depth of the finish trigger box along the road, metres.
constexpr float kTrackFinishDepth = 2.0f;
/// Half a car's width plus a little room, metres: grid cars stand at least this far inside the edge.
constexpr float kTrackCarHalfWidth = 1.2f;

/// The six grid slots, or an error when a column would stand off the road.
TrackResult<std::array<TrackGridSlot, TrackShape::kGridSize>> buildTrackGrid(
    const TrackFile& file, const TrackCentreline& line, float finishDistance,
    const std::vector<TrackWaypoint>& waypoints);

/// The finish trigger: across the road and both verges, from barrier to barrier.
TrackFinishTrigger buildTrackFinish(const TrackFile& file, const TrackCentreline& line, float finishDistance);

}  // namespace ironlap
