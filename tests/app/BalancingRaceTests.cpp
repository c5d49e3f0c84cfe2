// The balancing report's races: the player model, the grid slot and the outcome line, raced from
// the scene files the way ironlap-sim races them.
#include <gtest/gtest.h>

#include "app/SimRace.h"
#include "core/CustomEventHandler.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SettingsStore.h"
#include "sim/BalancingRun.h"

namespace ironlap {
namespace {

// Runs one race on a fresh in-memory settings store, so progress saved by an earlier race does not
// reach it. The result is kept in a local because the event handlers have to be cleared after the
// race and before the return, or they would still be registered when the next race starts.
SimRaceResult race(const std::string& scene, uint64_t seed, std::optional<Skill> skill, int slot,
                   float frameTime = 1.0f / 60) {
    installSettingsStore(std::make_unique<MemorySettingsStore>());
    SimOptions options;
    options.scene = scene;
    options.quiet = true;
    options.frameTime = frameTime;
    options.raceLimit = 240;
    SimRaceResult result = runSimRace(options, {seed, skill, slot});
    CustomEventHandler::clearAll();
    return result;
}

// Returns a reference into r, so r has to outlive it. Without a player's car the first car is
// returned, which needs a list that is not empty.
const CarResult& playerOf(const SimRaceResult& r) {
    for (const CarResult& c : r.cars)
        if (c.player) return c;
    return r.cars.front();
}

// Every track, frame times from 1/30 to 1/144 s, every skill and grid slot: all six cars come home,
// nobody is stuck, and the place field agrees with the finish order.
TEST(BalancingRaceTest, EveryCarFinishesOnEveryTrackAndThePlacesAgreeWithTheFinishOrder) {
    struct Case {
        const char* scene;
        float frameTime;
        Skill skill;
        int slot;
    };
    const Case cases[] = {
        {"Level1", 1.0f / 30, Skill::Novice, 6},   {"Level1", 1.0f / 144, Skill::Expert, 3},
        {"Hairpins", 1.0f / 60, Skill::Novice, 1}, {"Hairpins", 1.0f / 144, Skill::Average, 4},
        {"Hills", 1.0f / 30, Skill::Expert, 5},    {"Hills", 1.0f / 100, Skill::Average, 2},
        {"Level2", 1.0f / 30, Skill::Novice, 4},   {"Level4", 1.0f / 144, Skill::Expert, 3},
    };
    uint64_t seed = 11;
    for (const Case& c : cases) {
        // Adding 0.5 before the cast rounds to the nearest whole rate; a quotient just under 144
        // would otherwise be cut to 143.
        SCOPED_TRACE(std::string(c.scene) + " at 1/" +
                     std::to_string(static_cast<int>(1 / c.frameTime + 0.5f)));
        // The eight cases get the seeds 11 to 18 in order, so inserting or moving a case changes
        // the races of the cases after it.
        const SimRaceResult r = race(c.scene, seed++, c.skill, c.slot, c.frameTime);
        ASSERT_EQ(r.status, 0);
        ASSERT_EQ(r.cars.size(), 6u);
        EXPECT_TRUE(r.outcome.ended);
        EXPECT_EQ(r.outcome.slowCars, 0);
        EXPECT_EQ(r.outcome.placeDisagreements, 0);
        for (const CarResult& car : r.cars) EXPECT_EQ(car.place, car.finishOrder) << car.nickname;
    }
}

// Finish times are compared exactly, without a tolerance: a repeat with the same seed has to
// reproduce the race to the last bit, not just closely.
TEST(BalancingRaceTest, OneSeedIsOneRaceAndAnotherSeedAnother) {
    const SimRaceResult a = race("Level1", 3, Skill::Average, 4);
    const SimRaceResult again = race("Level1", 3, Skill::Average, 4);
    const SimRaceResult other = race("Level1", 4, Skill::Average, 4);
    EXPECT_EQ(playerOf(a).finishTime, playerOf(again).finishTime);  // one seed, one race
    EXPECT_EQ(a.outcome.line(), again.outcome.line());
    EXPECT_NE(playerOf(a).finishTime, playerOf(other).finishTime);
}

// The timeline marks every pickup taken and every missile hit on the car that scored it.
TEST(BalancingRaceTest, TheTimelineMarksThePickupsAndTheMissileHits) {
    const SimRaceResult r = race("Level1", 5, Skill::Expert, 3);
    ASSERT_EQ(r.status, 0);
    // One counter per car, indexed by the car number in the mark, which therefore has to be a
    // position in r.cars.
    std::vector<int> pickups(r.cars.size(), 0), hits(r.cars.size(), 0);
    for (const RaceTimeline::Mark& m : r.marks) {
        if (m.kind == RaceTimeline::MarkKind::Pickup) ++pickups[static_cast<size_t>(m.car)];
        if (m.kind == RaceTimeline::MarkKind::MissileHit) ++hits[static_cast<size_t>(m.car)];
    }
    int taken = 0;
    for (size_t i = 0; i < r.cars.size(); ++i) {
        int sum = 0;
        for (int count : r.cars[i].pickups) sum += count;
        taken += sum;
        EXPECT_EQ(pickups[i], sum) << r.cars[i].nickname;
        EXPECT_EQ(hits[i], r.cars[i].missileHits) << r.cars[i].nickname;
    }
    // In a race without pickups the comparisons above would hold as 0 == 0, so at least one has to
    // be taken.
    EXPECT_GT(taken, 0);
}

TEST(BalancingSummaryTest, AnOutcomeLineReadsBackAndTheSummaryCountsIt) {
    RaceOutcome o;
    o.seed = 42;
    o.skill = Skill::Novice;
    o.gridSlot = 5;
    o.ended = true;
    o.playerPlace = 1;
    o.winnerMargin = 0.75;
    o.fieldSpread = 4.5;
    o.overtakes = 7;
    o.respawnsStuck = 2;
    o.respawnsWithPlayer = 5;
    o.bandAbove = 12.5f;
    const auto back = RaceOutcome::parse(o.line());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->line(), o.line());
    // Empty text, a line without fields, one with fields left out, a seed that is no number and a
    // wrong first word each have to give no outcome at all, not a partly filled one.
    for (const char* bad : {"", "race", "race seed=1", "race seed=x skill=novice", "nonsense seed=1"})
        EXPECT_FALSE(RaceOutcome::parse(bad)) << bad;

    RaceOutcome lost = o;
    lost.playerPlace = 0;
    lost.ended = false;
    // This spread is above 5 s, so counting the unended race would make fieldWithin5s 2/3 instead
    // of the 1.0 expected below.
    lost.fieldSpread = 20;
    const BalancingSummary s = BalancingSummary::of("Level1", {o, o, lost});
    const GroupFigures& novice = s.bySkill[static_cast<size_t>(Skill::Novice)];
    EXPECT_EQ(novice.races, 3);
    EXPECT_EQ(novice.wins, 2);
    // places is indexed by the place itself, with entry 0 for the race that has playerPlace 0.
    // bySlot starts at slot 1 instead, so grid slot 5 is entry 4.
    EXPECT_EQ(novice.places[0], 1);
    EXPECT_EQ(s.bySlot[4].places[1], 2);
    EXPECT_EQ(s.fieldWithin5s, 1.0);  // only the races that ended count
    ASSERT_EQ(s.notEnded.size(), 1u);
    // Respawns are summed over all three races, ended or not: 3 * 2 = 6 and 3 * 5 = 15.
    EXPECT_EQ(s.respawnsStuck, 6);
    EXPECT_EQ(s.respawnsWithPlayer, 15);
    EXPECT_NE(s.json().find("\"not_ended\": [{\"seed\": 42"), std::string::npos);

    // The samples come unsorted, and a percentile is interpolated between sorted neighbours: p10
    // lies at position 0.1 * 4 = 0.4, giving 1.4, and p90 at position 3.6, giving 4.6.
    const Spread spread = Spread::of({5, 1, 3, 2, 4});
    EXPECT_EQ(spread.median, 3);
    EXPECT_NEAR(spread.p10, 1.4, 1e-9);
    EXPECT_NEAR(spread.p90, 4.6, 1e-9);
}

}  // namespace
}  // namespace ironlap
