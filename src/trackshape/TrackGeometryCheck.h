#pragma once
// Checks that a centreline can carry its road, verges and barriers: no slope too steep to drive,
// no turn so tight that the inside barrier folds over itself, no stretch that runs into another.

#include <string>

#include "trackshape/TrackCentreline.h"
#include "trackshape/TrackFile.h"

namespace ironlap {

/// Steepest climb or descent a road may have, as a grade (rise over run).
constexpr float kTrackMaxGrade = 0.30f;

/// Distance from the centreline to the outer face of a barrier, for a road of `width`, metres.
inline float trackOuterOffset(const TrackFile& file, float width) {
    return width * 0.5f + file.verge.width + file.barrier.thickness;
}

/// An empty text when the track is sound, else the error naming the file and the points at fault.
std::string checkTrackGeometry(const TrackFile& file, const TrackCentreline& line);

/// How errors name the stretch a sample lies on: "between points[3] and points[4]".
std::string trackStretchName(const TrackFile& file, int segment);

}  // namespace ironlap
