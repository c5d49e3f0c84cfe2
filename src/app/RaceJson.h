#pragma once
// The simulator's report of a run, as JSON for scripts or as text for people.

#include <cstdint>
#include <string>
#include <vector>

#include "sim/RaceRecorder.h"

namespace ironlap {

struct RunFigures {
    long frames = 0;
    uint64_t physicsSteps = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;
    double realtimeFactor() const { return wallSeconds > 0 ? gameSeconds / wallSeconds : 0; }
};

/// {"scene", "seed", "cars": [...], "run": {...}} on one line, ending in a newline.
std::string raceJson(const std::string& scene, uint64_t seed, const std::vector<CarResult>& cars,
                     const RunFigures& run);
/// A small table for a terminal.
std::string raceText(const std::string& scene, uint64_t seed, const std::vector<CarResult>& cars,
                     const RunFigures& run);

}  // namespace ironlap
