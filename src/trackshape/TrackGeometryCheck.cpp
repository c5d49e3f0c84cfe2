/*
 * Looks for the first place where a centreline could not carry its road and barriers. Three passes
 * read the same samples, and each returns an empty text or an error naming the stretch. They run
 * as slopes, radii, overlaps and stop at the first error, so the pairwise comparison starts only
 * once the two single passes succeed.
 */
#include "trackshape/TrackGeometryCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ironlap {
namespace {

std::string metres(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f m", v);
    return buf;
}

std::string checkSlopes(const TrackFile& file, const TrackCentreline& line) {
    for (const TrackCentrePoint& p : line.samples()) {
        const float run = std::sqrt(p.forward.x * p.forward.x + p.forward.z * p.forward.z);
        // The floor on run keeps a vertical forward from dividing by zero; a grade equal to the
        // limit passes.
        const float grade = std::abs(p.forward.y) / std::max(run, 1e-6f);
        if (grade > kTrackMaxGrade) {
            char buf[96];
            std::snprintf(buf, sizeof buf, ": the road %s %.0f%% (at most %.0f%%)",
                          p.forward.y > 0 ? "climbs" : "falls", grade * 100, kTrackMaxGrade * 100);
            return file.source + ": " + trackStretchName(file, p.segment) + buf;
        }
    }
    return {};
}

// The inside barrier of a turn lies outerOffset nearer the turn's centre than the centreline;
// past that radius it would fold back over itself.
std::string checkTurnRadii(const TrackFile& file, const TrackCentreline& line) {
    for (const TrackCentrePoint& p : line.samples()) {
        // Adds 1 m of slack: a 10 m road with the default verge and barrier needs 5 + 4 + 0.6 + 1
        // = 10.6 m.
        const float needed = trackOuterOffset(file, p.width) + 1.0f;
        if (p.radius() < needed)
            return file.source + ": " + trackStretchName(file, p.segment) +
                   ": the road turns with a radius of " + metres(p.radius()) +
                   "; the road, verge and barrier on the inside need more than " + metres(needed) +
                   " (spread the points of this turn wider)";
    }
    return {};
}

// Two stretches of the lap must keep their barriers apart. Samples closer along the lap than a
// half circle of that clearance are neighbours on the same stretch and are not compared.
std::string checkOverlaps(const TrackFile& file, const TrackCentreline& line) {
    const auto& s = line.samples();
    const int n = static_cast<int>(s.size());
    // Compares samples about 2 m apart: a 0.5 m step gives a stride of 4. A step above 4 m rounds
    // to 0, and the floor of 1 keeps the loops advancing.
    const int stride = std::max(1, static_cast<int>(std::lround(2.0f / line.step())));
    const float length = line.length();
    for (int i = 0; i < n; i += stride) {
        for (int j = i + stride; j < n; j += stride) {
            const float clearance = trackOuterOffset(file, s[i].width) + trackOuterOffset(file, s[j].width);
            // The lap is closed, so the shorter way round counts: on a 1000 m lap, distances 10
            // and 990 are 20 m apart.
            const float along =
                std::min(s[j].distance - s[i].distance, length - (s[j].distance - s[i].distance));
            // 1.6 is just above pi/2, the ratio of a half circle's length to its diameter.
            if (along <= clearance * 1.6f) continue;
            // Height is left out, so a crossing on two levels is refused too.
            const float dx = s[i].position.x - s[j].position.x;
            const float dz = s[i].position.z - s[j].position.z;
            const float apart = std::sqrt(dx * dx + dz * dz);
            if (apart < clearance)
                return file.source + ": " + trackStretchName(file, s[i].segment) + " and " +
                       trackStretchName(file, s[j].segment) + ": the track passes within " + metres(apart) +
                       " of itself; the two roads with their verges and barriers need " + metres(clearance);
        }
    }
    return {};
}

}  // namespace

std::string trackStretchName(const TrackFile& file, int segment) {
    const int n = static_cast<int>(file.points.size());
    // The modulo names the closing stretch: with 12 points, segment 11 ends at points[0].
    return "between points[" + std::to_string(segment) + "] and points[" + std::to_string((segment + 1) % n) +
           "]";
}

std::string checkTrackGeometry(const TrackFile& file, const TrackCentreline& line) {
    std::string error = checkSlopes(file, line);
    if (error.empty()) error = checkTurnRadii(file, line);
    if (error.empty()) error = checkOverlaps(file, line);
    return error;
}

}  // namespace ironlap
