#pragma once
// The balancing report: what one race tells about the balance (RaceOutcome, sent back from the
// process that raced it as one line of text) and what many races add up to (BalancingSummary),
// printed for people or written as JSON.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/World.h"
#include "sim/PlayerModel.h"
#include "sim/RaceRecorder.h"

namespace ironlap {

class RaceTimeline;

constexpr int kGridSlots = 6;

/// One race, as the balancing report sees it.
struct RaceOutcome {
    uint64_t seed = 0;
    Skill skill = Skill::Expert;
    int gridSlot = 1;          ///< 1 = pole
    bool ended = false;        ///< every car finished within the race limit
    bool crashed = false;      ///< the process racing it died
    int playerPlace = 0;       ///< the player's finish order, 0 when it did not finish
    double winnerMargin = -1;  ///< s between the first two finishers, −1 with fewer than two
    double fieldSpread = -1;   ///< s between the first and the last finisher
    int overtakes = 0;
    int respawnsKilled = 0, respawnsWithPlayer = 0, respawnsStuck = 0, respawnsOverturned = 0;
    float bandAbove = 0;         ///< s of bot racing with the rubber band's multiplier above 1
    float bandBelow = 0;         ///< s below 1
    int placeDisagreements = 0;  ///< finishers whose place field differs from their finish order
    int slowCars = 0;            ///< cars not home or with an average under 20 km/h

    /// From a finished race's recorder and timeline.
    static RaceOutcome of(uint64_t seed, Skill skill, int gridSlot, const std::vector<CarResult>& cars,
                          const RaceTimeline& timeline);
    /// One line of "key=value" words, and back (nullopt for a line that is not one).
    std::string line() const;
    static std::optional<RaceOutcome> parse(const std::string& line);
};

/// Puts the player's car on grid slot `slot` (1 = pole) by swapping it with the car standing
/// there, before the race's first frame. False when there is no such slot or no player's car.
bool putPlayerOnGridSlot(World& world, int slot);

/// Median, 10th and 90th percentile.
struct Spread {
    int count = 0;
    double median = 0, p10 = 0, p90 = 0;
    static Spread of(std::vector<double> values);
};

/// Races of one skill or one grid slot.
struct GroupFigures {
    int races = 0;
    int wins = 0;
    std::array<int, kGridSlots + 1> places{};  ///< [0]: did not finish, [p]: finished p-th
    double winRate() const { return races > 0 ? static_cast<double>(wins) / races : 0; }
};

struct BalancingSummary {
    std::string scene;
    int races = 0;
    std::array<GroupFigures, 3> bySkill{};          ///< by Skill's value
    std::array<GroupFigures, kGridSlots> bySlot{};  ///< [slot − 1]
    std::array<std::array<GroupFigures, kGridSlots>, 3> bySkillAndSlot{};
    Spread winnerMargin, fieldSpread;
    double fieldWithin5s = 0;  ///< share of the ended races whose field finished within 5 s
    double overtakesPerRace = 0;
    Spread overtakes;
    int respawnsKilled = 0, respawnsWithPlayer = 0, respawnsStuck = 0, respawnsOverturned = 0;
    double bandAbovePerRace = 0, bandBelowPerRace = 0;  ///< s summed over the bots
    int placeDisagreements = 0;
    int slowCars = 0;
    std::vector<RaceOutcome> notEnded;  ///< every race that did not end (or whose process died)
    double wallSeconds = 0;
    int jobs = 0;

    static BalancingSummary of(const std::string& scene, const std::vector<RaceOutcome>& outcomes);
    std::string text() const;
    std::string json() const;
    /// Bar charts of the figures (PNG).
    bool writePlot(const std::string& file) const;
};

}  // namespace ironlap
