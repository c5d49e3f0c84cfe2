#pragma once
// The camera's intro flight during the countdown: it sweeps low along the last stretch of the lap,
// coming down from high above, and ends behind the grid at the chase camera's height, looking at
// the cars, so that the chase camera takes over without a jump.

#include <vector>

#include "trackshape/TrackShape.h"

namespace ironlap {

/// The poses of the flight, evenly spaced in time; eased in and out along the track.
std::vector<TrackCameraPose> buildTrackCameraPath(const TrackFile& file, const TrackCentreline& line,
                                                  float gridBackDistance);

}  // namespace ironlap
