#pragma once
// The balancing report: --races seeded races, each raced in a process of its own (a World, its
// physics and the game's event bus are per process, so nothing is shared between races), up to
// --jobs at a time, added up into one report.

#include "app/CommandLine.h"
#include "app/SimRace.h"

namespace ironlap {

/// The skill, grid slot and seed of race `index` of the report: the given ones, or the skills and
/// slots in turn (skill fastest), seeds counting up from --seed.
SimRace raceOfReport(const SimOptions& options, int index);

/// Runs the report and prints it (text, or JSON with --json); returns the exit status.
int runBalancingReport(const SimOptions& options);

}  // namespace ironlap
