/*
 * Turns the track file's pickup entries into poses on the road, in one pass that keeps the file's
 * order. Each entry is checked against the lap length, then against the road's width at that
 * distance, and only then placed. The first bad entry ends the pass, so the caller gets either one
 * pickup per entry or just an error.
 */
#include "trackshape/TrackPickups.h"

#include <cmath>
#include <cstdio>

#include "trackshape/TrackShape.h"
#include "trackshape/TrackWaypointPlanner.h"

namespace ironlap {

TrackResult<std::vector<TrackPickup>> placeTrackPickups(const TrackFile& file, const TrackCentreline& line,
                                                        const std::vector<TrackWaypoint>& waypoints) {
    using Result = TrackResult<std::vector<TrackPickup>>;
    std::vector<TrackPickup> placed;
    placed.reserve(file.pickups.size());
    char buf[200];
    for (size_t i = 0; i < file.pickups.size(); ++i) {
        const TrackPickupPlace& p = file.pickups[i];
        // A distance equal to the lap length fails too: the loop closes there, back at distance 0.
        if (p.at >= line.length()) {
            std::snprintf(buf, sizeof buf, ": pickups[%zu].at: %.1f m is past the end of the %.1f m lap", i,
                          p.at, line.length());
            // The source name is joined outside buf, so a long one cannot cut the message short.
            return Result::failure(file.source + buf);
        }
        const TrackCentrePoint c = line.at(p.at);
        // The whole pickup on the asphalt: its middle at least a metre inside the edge.
        const float room = c.width * 0.5f - 1.0f;
        // On a 10 m road, room is 4 m, so offsets of 4 and -4 pass; below 2 m of width even 0
        // fails.
        if (std::abs(p.offset) > room) {
            std::snprintf(buf, sizeof buf,
                          ": pickups[%zu].offset: %.1f m is off the road (at most %.1f m either side there)",
                          i, p.offset, room);
            return Result::failure(file.source + buf);
        }
        TrackPickup t;
        t.kind = p.kind;
        t.entry = static_cast<int>(i);
        t.distance = p.at;
        t.offset = p.offset;
        t.position = c.position + c.right * p.offset;
        t.rotation = c.rotation();
        t.coolDown = p.coolDown;
        t.amount = p.amount;
        // Looks up from the offset position, so t.position must be set first.
        t.forwardWaypoint = nearestForwardTrackWaypoint(waypoints, t.position);
        placed.push_back(t);
    }
    return Result::success(std::move(placed));
}

}  // namespace ironlap
