#pragma once
// One run of ironlap-sim: the scene loaded headless, the player's car on its grid slot and driven
// by the autopilot or a player model, the frames run until every car has finished (or the
// limits), the recorder and the timeline watching. Used for a single race and, in a process of
// its own, for each race of the balancing report.

#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/RaceJson.h"
#include "sim/BalancingRun.h"
#include "sim/RaceTimeline.h"

namespace ironlap {

class PlayerAutopilot;
class PlayerModel;
class ScriptedInputBackend;
class World;

/// The player's hands when the autopilot (or a player model) drives: each frame the tilt, and the
/// brake, gun, rocket, freeze-tap and nitro keys pressed or released as it asks, through the scripted input.
class AutopilotHands {
public:
    void drive(World& world, ScriptedInputBackend& input, PlayerAutopilot& autopilot, PlayerModel* player);

private:
    bool gunHeld_ = false;
    bool rocketHeld_ = false;
    bool tapHeld_ = false;
    bool nitroHeld_ = false;
    bool brakeHeld_ = false;
};

struct SimRace {
    uint64_t seed = 1;
    std::optional<Skill> skill;  ///< none: the plain autopilot
    int gridSlot = 0;            ///< 0: as the scene has it
};

struct SimRaceResult {
    int status = 0;  ///< the program's exit status: 1 when the scene failed or an output could not be written
    std::string scene;
    std::vector<CarResult> cars;
    RunFigures run;
    RaceOutcome outcome;
    std::vector<RaceTimeline::Mark> marks;  ///< what the timeline marked on the cars
};

/// Runs one race with `options` (its scene, frame time, limits and outputs) as `race` says.
SimRaceResult runSimRace(const SimOptions& options, const SimRace& race);

}  // namespace ironlap
