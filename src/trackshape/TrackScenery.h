#pragma once
// Scatters trees, pines, bushes and rocks, and sets stands, beside the track from each rule's
// seed. Nothing is placed where its footprint would touch the road, a verge, a barrier (of any
// stretch of the lap) or another placed object.

#include <vector>

#include "trackshape/TrackMesh.h"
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

/// Faces around the skyline's ring.
constexpr int kTrackSkylineSegments = 120;

/// The theme's skyline: two rings of hills round the origin (the game keeps them centred under
/// the camera), a nearer ridge at the skyline's distance and a taller, hazier range a third
/// further out. Their feet, below the ground, are the fog's colour; their tops the skyline's
/// colours, the far range half lost in the haze. Empty when the skyline's height is 0.
TrackMesh buildTrackSkyline(const TrackTheme& theme, float groundHeight);

}  // namespace ironlap
