#pragma once
// Small track files written in code for the tests: circles, stadiums and hand-made loops.

#include <cmath>
#include <string>
#include <vector>

#include "trackshape/TrackFile.h"
#include "trackshape/TrackShape.h"

namespace ironlap::test {

inline std::string pointsJson(const std::vector<std::pair<float, float>>& xz) {
    std::string s = "[";
    for (size_t i = 0; i < xz.size(); ++i) {
        if (i) s += ", ";
        s += "{\"x\": " + std::to_string(xz[i].first) + ", \"z\": " + std::to_string(xz[i].second) + "}";
    }
    return s + "]";
}

/// Points on a circle of `radius` round the origin, clockwise seen from above (x right, z up).
inline std::vector<std::pair<float, float>> circlePoints(float radius, int count) {
    std::vector<std::pair<float, float>> p;
    for (int i = 0; i < count; ++i) {
        const float a = 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(count);
        p.push_back({-radius * std::cos(a), radius * std::sin(a)});  // starts west, heading north
    }
    return p;
}

/// A stadium: two straights of `straight` metres along z joined by half circles of `radius`,
/// clockwise, starting at the bottom of the left straight heading north.
inline std::vector<std::pair<float, float>> stadiumPoints(float straight, float radius,
                                                          float pointStep = 12) {
    std::vector<std::pair<float, float>> p;
    const float h = straight / 2;
    const int straightPoints = std::max(2, static_cast<int>(straight / 60));
    const int arcPoints = std::max(4, static_cast<int>(3.14159265f * radius / pointStep));
    auto addStraight = [&](float x, float z0, float z1) {
        for (int i = 0; i < straightPoints; ++i)
            p.push_back({x, z0 + (z1 - z0) * static_cast<float>(i) / static_cast<float>(straightPoints)});
    };
    auto addArc = [&](float cz, float from) {
        for (int i = 0; i < arcPoints; ++i) {
            const float a = from + 3.14159265f * static_cast<float>(i) / static_cast<float>(arcPoints);
            p.push_back({-radius * std::cos(a), cz + radius * std::sin(a)});
        }
    };
    addStraight(-radius, -h, h);
    addArc(h, 0);
    addStraight(radius, h, -h);
    addArc(-h, 3.14159265f);
    return p;
}

/// A whole track file around the given points; `extra` is spliced in as further top-level fields.
inline std::string trackJson(const std::vector<std::pair<float, float>>& points,
                             const std::string& extra = "", float width = 12, float spacing = 20) {
    return "{\"name\": \"Test\", \"width\": " + std::to_string(width) +
           ", \"waypointSpacing\": " + std::to_string(spacing) + ", \"points\": " + pointsJson(points) +
           (extra.empty() ? "" : ", " + extra) + "}";
}

/// Parses and builds a track; the test fails with the error text when either step fails.
inline TrackResult<TrackShape> buildTrack(const std::string& json) {
    auto file = TrackFile::parse(json, "test.track.json");
    if (!file) return TrackResult<TrackShape>::failure(file.error());
    return TrackShape::build(file.value());
}

inline std::string assetPath(const std::string& relative) {
    return std::string(IRONLAP_SOURCE_DIR) + "/assets/" + relative;
}

/// Loads and builds a track from assets/.
inline TrackResult<TrackShape> buildAsset(const std::string& relative) {
    auto file = TrackFile::load(assetPath(relative), relative);
    if (!file) return TrackResult<TrackShape>::failure(file.error());
    return TrackShape::build(file.value());
}

}  // namespace ironlap::test
