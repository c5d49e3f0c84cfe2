/*
 * Places the start grid and the finish trigger by sampling the centreline at distances measured
 * from the same finishDistance. The grid needs the waypoints built beforehand, since each slot
 * records the one its car heads for, and one slot off the road fails the whole grid. The trigger
 * has no failure case.
 */
#include "trackshape/TrackGrid.h"

#include <cstdio>

#include "trackshape/TrackWaypointPlanner.h"

namespace ironlap {

TrackResult<std::array<TrackGridSlot, TrackShape::kGridSize>> buildTrackGrid(
    const TrackFile& file, const TrackCentreline& line, float finishDistance,
    const std::vector<TrackWaypoint>& waypoints) {
    using Result = TrackResult<std::array<TrackGridSlot, TrackShape::kGridSize>>;
    const TrackGridSettings& g = file.grid;
    constexpr int kRows = TrackShape::kGridSize / 2;
    std::array<TrackGridSlot, TrackShape::kGridSize> slots{};
    for (int k = 0; k < TrackShape::kGridSize; ++k) {
        TrackGridSlot& slot = slots[k];
        slot.slot = k;
        // Slot 0 is front left: by default it stands 8 + 16 + 3 = 27 m past the line, and slot 5
        // stands 8 m past it.
        slot.row = k / 2;
        slot.column = k % 2;
        // The back row stands grid.distance past the line; the left column a stagger ahead.
        const float along = g.distance + g.rowSpacing * static_cast<float>(kRows - 1 - slot.row) +
                            (slot.column == 0 ? g.stagger : 0.0f);
        const TrackCentrePoint p = line.at(finishDistance + along);
        const float lateral = slot.column == 0 ? -g.columnOffset : g.columnOffset;
        // Tested per slot because the road width can change along the grid; the default offset
        // needs 2 * (3.2 + 1.2) = 8.8 m.
        if (g.columnOffset + kTrackCarHalfWidth > p.width * 0.5f) {
            char buf[160];
            std::snprintf(
                buf, sizeof buf,
                ": grid.columnOffset: %.1f m puts cars off the road, which is %.1f m wide at the grid "
                "(at most %.1f m)",
                g.columnOffset, p.width, p.width * 0.5f - kTrackCarHalfWidth);
            return Result::failure(file.source + buf);
        }
        slot.distance = p.distance;
        slot.position = p.position + p.right * lateral;
        slot.forward = p.forward;
        slot.rotation = p.rotation();
        // Searched from the car's own position, not from the centreline point beside it.
        slot.currentWaypoint = nearestForwardTrackWaypoint(waypoints, slot.position);
    }
    return Result::success(slots);
}

TrackFinishTrigger buildTrackFinish(const TrackFile& file, const TrackCentreline& line,
                                    float finishDistance) {
    const TrackCentrePoint p = line.at(finishDistance);
    TrackFinishTrigger f;
    f.distance = p.distance;
    // Raised by half the height so that the box stands on the road instead of being half buried.
    f.centre = p.position + p.up * (kTrackFinishHeight * 0.5f);
    f.rotation = p.rotation();
    f.size = {p.width + 2 * file.verge.width, kTrackFinishHeight, kTrackFinishDepth};
    return f;
}

}  // namespace ironlap
