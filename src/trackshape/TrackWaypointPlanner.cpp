/*
 * Turns a closed centreline into evenly spaced waypoints and into a list of bends.
 * planTrackWaypoints settles the count first, builds two speed profiles that differ only in grip,
 * fills each waypoint from the centreline and those profiles, then has checkChords reject a lap
 * whose straight hops leave too little road. Failures come back as a TrackResult whose text begins
 * with the track's source. findTrackTurns works from the centreline's samples and needs no
 * waypoints, while nearestForwardTrackWaypoint relies on each waypoint's index being its place in
 * the vector, as the planner sets it.
 */
#include "trackshape/TrackWaypointPlanner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/Math.h"
#include "trackshape/TrackGeometryCheck.h"
#include "trackshape/TrackSpeedProfile.h"

namespace ironlap {
namespace {

constexpr float kMsToKmh = 3.6f;
// Two opposite turns make a chicane when both are this tight, this short and this close.
constexpr float kChicaneRadius = 60.0f;
constexpr float kChicaneTurnLength = 50.0f;
constexpr float kChicaneGap = 40.0f;

// Horizontal distance from p to the segment a–b.
float distanceToSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
    // Height is left out, so a crest or dip between two waypoints does not count as straying.
    const glm::vec2 q{p.x, p.z};
    return glm::length(q - nearestOnSegment(glm::vec2{a.x, a.z}, glm::vec2{b.x, b.z}, q).point);
}

// Braking hints for one waypoint, from the two profiles' lowest limits on the way to it.
void setBrakeHints(TrackWaypoint& wp, float softLimit, float hardLimit, const TrackSpeedSettings& s) {
    // Rounding down keeps the figure at or under the limit: 27.7 m/s is 99.7 km/h and gives 99.
    const int soft = static_cast<int>(std::floor(softLimit * kMsToKmh));
    const int hard = static_cast<int>(std::floor(hardLimit * kMsToKmh));
    if (static_cast<float>(soft) >= s.noLimitAbove) {
        wp.softBrake = wp.hardBrake = 0;  // fast enough for any car: no braking asked
        return;
    }
    // A limit that rounds down to 0 is raised to 1, since 0 would read as no braking. The hard
    // hint stays above the soft one: 99 and 99 become 99 and 100.
    wp.softBrake = std::max(soft, 1);
    wp.hardBrake = std::max(hard, wp.softBrake + 1);
}

// Follows the road in centreline steps from each waypoint's predecessor and measures how far it
// strays from the chord between the two. Returns the message for the first chord that fails, or an
// empty string when they all hold.
std::string checkChords(const TrackFile& file, const TrackCentreline& line,
                        const std::vector<TrackWaypoint>& wps) {
    const int n = static_cast<int>(wps.size());
    for (int i = 0; i < n; ++i) {
        // Waypoint 0 is paired with the last one, so the chord that closes the lap is checked too.
        const TrackWaypoint& a = wps[(i + n - 1) % n];
        const TrackWaypoint& b = wps[i];
        const float span = line.wrap(b.distance - a.distance);
        float worst = 0;
        // The huge allowance lets the first sample set all three values.
        float allowed = 1e9f;
        int segment = 0;
        for (float s = 0; s <= span; s += line.step()) {
            const TrackCentrePoint p = line.at(a.distance + s);
            const float off = distanceToSegment(p.position, a.position, b.position);
            // A 10 m wide road leaves 10 / 2 - 1.5 = 3.5 m on either side of its centre.
            const float room = p.width * 0.5f - kTrackChordMargin;
            // Keeps the largest excess over the sample's own room, not the largest offset, because
            // the width can change along the chord: 3 m off with 2.5 m of room outranks 4 m off
            // with 5 m.
            if (off - room > worst - allowed) {
                worst = off;
                allowed = room;
                segment = p.segment;
            }
        }
        if (worst > allowed) {
            char buf[200];
            std::snprintf(
                buf, sizeof buf,
                ": waypointSpacing: %.1f m is too coarse for the turn %s: the road strays %.1f m from the "
                "straight line between waypoints %d and %d (at most %.1f m there); use a smaller spacing",
                line.wrap(b.distance - a.distance), trackStretchName(file, segment).c_str(), worst, a.index,
                b.index, allowed);
            return file.source + buf;
        }
    }
    return {};
}

}  // namespace

TrackResult<std::vector<TrackWaypoint>> planTrackWaypoints(const TrackFile& file, const TrackCentreline& line,
                                                           float finishDistance) {
    using Result = TrackResult<std::vector<TrackWaypoint>>;
    const float length = line.length();
    // The lap must hold a whole number of waypoints, so the spacing asked for is only approximate:
    // 1000 m at 30 m gives 33 waypoints, 30.3 m apart.
    const int count = std::max(1, static_cast<int>(std::lround(length / file.waypointSpacing)));
    char buf[200];
    if (count > TrackShape::kMaxWaypoints || count < 8) {
        // The smallest spacing quoted divides by the maximum plus 0.49, which still rounds down to
        // the maximum; the largest gives exactly 8.
        std::snprintf(buf, sizeof buf,
                      ": waypointSpacing: %g m makes %d waypoints on this %.0f m lap; it needs from 8 to %d "
                      "(a spacing from %.1f to %.1f m)",
                      file.waypointSpacing, count, length, TrackShape::kMaxWaypoints,
                      length / (TrackShape::kMaxWaypoints + 0.49f), length / 8.0f);
        return Result::failure(file.source + buf);
    }
    const float spacing = length / static_cast<float>(count);
    const TrackSpeedSettings& limits = file.speedLimits;
    const TrackSpeedProfile hard = TrackSpeedProfile::build(line, limits.lateralGrip, limits.braking);
    const TrackSpeedProfile soft = TrackSpeedProfile::build(line, limits.softGrip, limits.braking);

    std::vector<TrackWaypoint> wps(count);
    for (int i = 0; i < count; ++i) {
        TrackWaypoint& wp = wps[i];
        const float s = line.wrap(finishDistance + spacing * static_cast<float>(i));
        const TrackCentrePoint p = line.at(s);
        wp.index = i;
        wp.distance = s;
        wp.position = p.position;
        wp.forward = p.forward;
        wp.right = p.right;
        wp.up = p.up;
        wp.rotation = p.rotation();
        wp.roadWidth = p.width;
        // With waypoints 20 m apart, the one at 100 m takes its radius from the way in, 80 to 100
        // m, but its inTurn flag from 90 to 110 m, centred on it. Its brake hints look back
        // further, from 70 to 100 m.
        wp.turnRadius = line.minRadius(s - spacing, spacing);
        wp.inTurn = line.minRadius(s - spacing * 0.5f, spacing) < limits.inTurnRadius;
        // A car takes up this waypoint's hints as it nears the previous one and keeps them
        // until it nears this one: the hints must hold over that whole stretch.
        const float from = s - spacing - kTrackWaypointSwitchLead;
        const float span = spacing + kTrackWaypointSwitchLead;
        setBrakeHints(wp, soft.minOver(line, from, span), hard.minOver(line, from, span), limits);
    }
    // Runs after the loop because the first chord starts at the last waypoint.
    const std::string error = checkChords(file, line, wps);
    if (!error.empty()) return Result::failure(error);
    return Result::success(std::move(wps));
}

int nearestForwardTrackWaypoint(const std::vector<TrackWaypoint>& waypoints, glm::vec3 position) {
    if (waypoints.empty()) return 0;
    int nearest = 0;
    float best = std::numeric_limits<float>::infinity();
    for (const TrackWaypoint& wp : waypoints) {
        const float d = glm::distance(wp.position, position);
        if (d < best) {
            best = d;
            nearest = wp.index;
        }
    }
    const TrackWaypoint& wp = waypoints[nearest];
    // The nearest waypoint may already lie behind, so its forward direction decides; a position
    // exactly on its plane counts as past it.
    const bool before = glm::dot(position - wp.position, wp.forward) < 0;
    return before ? nearest : (nearest + 1) % static_cast<int>(waypoints.size());
}

std::vector<TrackTurn> findTrackTurns(const TrackCentreline& line, float inTurnRadius, float finishDistance) {
    const auto& s = line.samples();
    const int n = static_cast<int>(s.size());
    const float step = line.step();
    // Wraps the index, so walk indices may run past the last sample.
    auto sample = [&](int i) -> const TrackCentrePoint& { return s[((i % n) + n) % n]; };
    auto direction = [&](int i) {
        const TrackCentrePoint& p = sample(i);
        return p.radius() < inTurnRadius ? (p.curvature > 0 ? 1 : -1) : 0;
    };
    // Walk the lap from a straight sample at or after the finish, so that no turn is cut in two
    // by the start of the walk. Runs are kept in walk indices.
    int first = line.sampleIndex(finishDistance);
    // Counting to n ends the search on a lap that bends everywhere; first is then back where it
    // began.
    for (int k = 0; k < n && direction(first) != 0; ++k) first = (first + 1) % n;

    struct Run {
        int begin;
        int len;
        int dir;
    };
    std::vector<Run> runs;
    for (int k = 0; k < n;) {
        const int dir = direction(first + k);
        int len = 0;
        while (k + len < n && direction(first + k + len) == dir) ++len;
        // The gap is counted from the end of the last run kept: with 1 m samples, a run of 20 from
        // index 10 and another at 35 lie 5 m apart and become one run from 10. A bend the other
        // way between them becomes the last run and so keeps them apart.
        if (dir != 0) {
            // A short easing of the radius within one bend does not split it.
            if (!runs.empty() && runs.back().dir == dir &&
                static_cast<float>(k - runs.back().begin - runs.back().len) * step < 8.0f)
                runs.back().len = k + len - runs.back().begin;
            else
                runs.push_back({k, len, dir});
        }
        k += len;
    }

    std::vector<TrackTurn> turns;
    for (const Run& r : runs) {
        // Tested after the joining above, so the pieces of one bend count by their joined length.
        if (static_cast<float>(r.len) * step < 4.0f) continue;
        TrackTurn t;
        t.direction = r.dir;
        t.start = sample(first + r.begin).distance;
        // Left unwrapped: it may exceed the lap length, which keeps end minus start equal to the
        // turn's length.
        t.end = t.start + step * static_cast<float>(r.len);
        t.minRadius = std::numeric_limits<float>::infinity();
        for (int i = 0; i < r.len; ++i) {
            const TrackCentrePoint& p = sample(first + r.begin + i);
            if (p.radius() < t.minRadius) {
                t.minRadius = p.radius();
                t.apex = p.distance;
            }
        }
        turns.push_back(t);
    }
    const int m = static_cast<int>(turns.size());
    // The last turn is paired with the first; a lone turn has no partner to test.
    for (int i = 0; m >= 2 && i < m; ++i) {
        TrackTurn& a = turns[i];
        TrackTurn& b = turns[(i + 1) % m];
        const float gap = line.wrap(b.start - a.end);
        // The flag is only ever set here, so a turn between two others keeps a mark earned with
        // either neighbour.
        if (a.direction != b.direction && gap <= kChicaneGap && a.minRadius <= kChicaneRadius &&
            b.minRadius <= kChicaneRadius && a.end - a.start <= kChicaneTurnLength &&
            b.end - b.start <= kChicaneTurnLength)
            a.chicane = b.chicane = true;
    }
    return turns;
}

}  // namespace ironlap
