#pragma once
// What is painted on the road: red and white kerbs through the turns, edge lines, the dashed
// centre line, the chequered finish line and a line ahead of each grid slot. All of it lies a
// centimetre or two above the asphalt and is only drawn, never collided with.

#include <array>

#include "trackshape/TrackShape.h"

namespace ironlap {

/// Height of the kerbs above the asphalt, metres.
constexpr float kTrackKerbLift = 0.02f;
/// Height of the paint above the asphalt, metres.
constexpr float kTrackPaintLift = 0.01f;

/// Stretches of the lap that get kerbs, as [start, end] distances (end may pass the lap length).
std::vector<std::array<float, 2>> trackKerbZones(const TrackFile& file, const TrackCentreline& line);

/// Kerb blocks on both road edges through every kerb zone, alternating kerbA and kerbB.
void addTrackKerbs(TrackMesh& mesh, const TrackFile& file, const TrackCentreline& line);

/// Edge lines, centre dashes, the finish line and the grid slot lines.
void addTrackMarkings(TrackMesh& mesh, const TrackFile& file, const TrackCentreline& line,
                      float finishDistance, const std::array<TrackGridSlot, TrackShape::kGridSize>& grid);

}  // namespace ironlap
