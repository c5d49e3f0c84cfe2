#pragma once
// Sweeps the road's cross-section along the centreline into meshes: asphalt, verges, barrier
// walls and a ground plane. Cross-sections are close together in turns and far apart on
// straights, so that a lap stays cheap to draw and to collide with.

#include <array>
#include <vector>

#include "trackshape/TrackShape.h"

namespace ironlap {

/// Longest stretch between two cross-sections, metres.
constexpr float kTrackMaxSectionLength = 10.0f;
/// Largest turn of the road between two cross-sections, radians (about 3.4 degrees).
constexpr float kTrackMaxSectionAngle = 0.06f;

/// Indices of the centreline samples where the meshes place a cross-section, in order; the
/// first is sample 0 and the loop closes back onto it.
std::vector<int> trackMeshSections(const TrackCentreline& line);

/// All the meshes of the track.
TrackMeshes buildTrackMeshes(const TrackFile& file, const TrackCentreline& line, float finishDistance,
                             const std::array<TrackGridSlot, TrackShape::kGridSize>& grid, float groundHeight,
                             float groundMargin);

}  // namespace ironlap
