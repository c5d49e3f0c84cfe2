/*
 * Builds a two-car result by hand and checks the exact spelling, spacing and decimals of the JSON
 * made from it.
 */
#include <gtest/gtest.h>

#include "app/RaceJson.h"

namespace ironlap {
namespace {

TEST(RaceJsonTest, KeysAndValuesScriptsRead) {
    CarResult winner;
    winner.nickname = "ACE \"the\" BEST";
    winner.player = true;
    winner.finished = true;
    winner.finishOrder = 1;
    winner.place = 1;
    winner.finishTime = 61.25;
    // Keeps its default finish fields, which must come out as "finished": false and a null
    // finish_order.
    CarResult dnf;
    dnf.nickname = "SLOW";
    // 10.0 game seconds over 0.01 wall seconds gives the realtime_factor 1000.0.
    const std::string json = raceJson("Level1", 7, {winner, dnf}, RunFigures{600, 500, 10.0, 0.01});
    // Substring search leaves key order free, but a changed space or decimal count fails.
    for (const char* key :
         {"\"scene\": \"Level1\"", "\"seed\": 7", "\"nickname\": \"ACE \\\"the\\\" BEST\"",
          "\"player\": true", "\"finished\": false", "\"finish_order\": 1", "\"finish_order\": null",
          "\"finish_time_s\": 61.250", "\"top_speed_kmh\"", "\"avg_speed_kmh\"", "\"off_road_s\"",
          "\"physics_steps\": 500", "\"game_seconds\": 10.000", "\"wall_seconds\": 0.0100",
          "\"realtime_factor\": 1000.0"})
        EXPECT_NE(json.find(key), std::string::npos) << key << " in " << json;
}

}  // namespace
}  // namespace ironlap
