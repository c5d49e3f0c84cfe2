#pragma once
// Lays the waypoints evenly round the lap from the finish line, gives each its road width, its
// inTurn flag and the bots' braking hints, and finds the turns of the lap.

#include <vector>

#include "trackshape/TrackShape.h"

namespace ironlap {

/// How far before a waypoint a car already heads for the next one: the car's default
/// switch radius, metres. A waypoint's limits therefore cover the stretch from this far before
/// the previous waypoint up to itself.
constexpr float kTrackWaypointSwitchLead = 10.0f;

/// Room a car needs between the straight line from waypoint to waypoint and the road edge, metres.
constexpr float kTrackChordMargin = 1.5f;

/// The waypoints of the lap, waypoint 0 on the finish line; or an error when the spacing gives
/// too many or too few waypoints, or cuts the turns so coarsely that the straight line between
/// two waypoints leaves the road.
TrackResult<std::vector<TrackWaypoint>> planTrackWaypoints(const TrackFile& file, const TrackCentreline& line,
                                                           float finishDistance);

/// The first waypoint not yet passed from a position, as the track registry finds it: the nearest
/// waypoint (the lowest index among equals), or the next one when the position is on or past the
/// nearest one's plane. 0 when there are no waypoints.
int nearestForwardTrackWaypoint(const std::vector<TrackWaypoint>& waypoints, glm::vec3 position);

/// The turns of the lap, in order from the finish line, with chicanes marked.
std::vector<TrackTurn> findTrackTurns(const TrackCentreline& line, float inTurnRadius, float finishDistance);

}  // namespace ironlap
