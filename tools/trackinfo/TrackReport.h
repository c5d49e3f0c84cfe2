#pragma once
// What ironlap-trackinfo prints and draws about one track.

#include <ostream>
#include <string>

#include "trackshape/TrackShape.h"

namespace ironlap {

/// Length, waypoints, turns and the table of braking hints.
void printTrackReport(std::ostream& out, const TrackShape& shape);

/// A top view of the track (ground, scenery, verges, road, kerbs, markings, barriers, finish,
/// waypoint gates coloured by braking, grid, camera flight), `widthPx` wide, of the whole track or
/// of `area` (x0, z0, x1, z1 in metres); false on a write error.
bool writeTrackTopView(const TrackShape& shape, const std::string& path, int widthPx,
                       const glm::vec4* area = nullptr);

}  // namespace ironlap
