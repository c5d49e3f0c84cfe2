#pragma once
// Scatters trees, pines, bushes and rocks, and sets stands, beside the track from each rule's
// seed. Nothing is placed where its footprint would touch the road, a verge, a barrier (of any
// stretch of the lap) or another placed object.

#include <vector>

#include "trackshape/TrackShape.h"

namespace ironlap {

/// Room kept between a footprint and the barrier's outer face, metres.
constexpr float kTrackSceneryMargin = 0.5f;

/// Footprint radius of a kind's model at scale 1, metres (a stand's depth / 2), from the theme.
float trackSceneryRadius(const TrackFile& file, TrackSceneryKind kind);

/// The placed objects, on the flat ground at `groundHeight`; an error when a stand or object
/// asked for at a given distance finds no room there.
TrackResult<std::vector<TrackSceneryInstance>> placeTrackScenery(const TrackFile& file,
                                                                 const TrackCentreline& line,
                                                                 float groundHeight);

/// True when a placed object keeps clear of the road, verges and barriers of the whole lap.
bool trackSceneryIsClear(const TrackFile& file, const TrackCentreline& line,
                         const TrackSceneryInstance& object);

}  // namespace ironlap
