/*
 * Turns the results of a run into one line of JSON or a small text table. Both take the same cars
 * and run figures and build the whole report in a string, leaving the printing to the caller. Two
 * helpers keep the JSON valid: one escapes strings, the other formats numbers and replaces those
 * JSON cannot hold. Cars appear in the order given, without sorting by place.
 */
#include "app/RaceJson.h"

#include <cmath>
#include <cstdio>

#include "combat/BasicBonus.h"

namespace ironlap {
namespace {
// Returns the text with its surrounding quotes, so callers add none.
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    // Six characters and the terminating zero need 7 bytes.
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}
// Fixed decimals, never an exponent: 12.3456 with 1 decimal gives 12.3.
std::string number(double v, int decimals) {
    if (!std::isfinite(v)) return "null";  // JSON has no inf or nan
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}
}  // namespace

std::string raceJson(const std::string& scene, uint64_t seed, const std::vector<CarResult>& cars,
                     const RunFigures& run) {
    std::string s = "{\"scene\": " + quoted(scene) + ", \"seed\": " + std::to_string(seed) + ", \"cars\": [";
    for (size_t i = 0; i < cars.size(); ++i) {
        const CarResult& c = cars[i];
        // The comma goes before each car but the first, so there is none trailing, and an empty
        // list gives a valid [].
        if (i) s += ", ";
        // A car that did not finish has null for its order and time, not 0, which could be read as
        // a result. Its place is written all the same.
        s += "{\"nickname\": " + quoted(c.nickname) + ", \"player\": " + (c.player ? "true" : "false") +
             ", \"finished\": " + (c.finished ? "true" : "false") +
             ", \"finish_order\": " + (c.finished ? std::to_string(c.finishOrder) : "null") +
             ", \"place\": " + std::to_string(c.place) +
             ", \"finish_time_s\": " + (c.finished ? number(c.finishTime, 3) : "null") +
             ", \"top_speed_kmh\": " + number(c.topSpeed, 1) +
             ", \"avg_speed_kmh\": " + number(c.averageSpeed, 1) +
             ", \"off_road_s\": " + number(c.offRoad, 2) + ", \"race_time_s\": " + number(c.raceTime, 3);
        // For a car without combat figures these keys are left out rather than written as 0, so a
        // reader has to test for them.
        if (c.combat)
            s += ", \"shots_fired\": " + std::to_string(c.shotsFired) +
                 ", \"hits\": " + std::to_string(c.hits) + ", \"damage_dealt\": " + number(c.damageDealt, 1) +
                 ", \"damage_taken\": " + number(c.damageTaken, 1) +
                 ", \"kills\": " + std::to_string(c.kills) +
                 ", \"times_destroyed\": " + std::to_string(c.timesDestroyed) +
                 ", \"respawns\": {\"killed\": " + std::to_string(c.respawnsKilled) +
                 ", \"with_player\": " + std::to_string(c.respawnsWithPlayer) +
                 ", \"stuck\": " + std::to_string(c.respawnsStuck) +
                 ", \"overturned\": " + std::to_string(c.respawnsOverturned) + "}" +
                 ", \"ghost_s\": " + number(c.ghostSeconds, 2) +
                 ", \"missiles_fired\": " + std::to_string(c.missilesFired) +
                 ", \"missile_hits\": " + std::to_string(c.missileHits) +
                 ", \"freezes\": " + std::to_string(c.freezes) +
                 ", \"frozen_s\": " + number(c.secondsFrozen, 2);
        s += ", \"nitro_s\": " + number(c.nitroSeconds, 2);
        // Coins are written for the player's car alone; the other cars lack the key.
        if (c.player) s += ", \"coins\": " + std::to_string(c.coins);
        s += ", \"pickups\": {";
        // The index is used as the bonus type, so `pickups` must stay in the order of the
        // BonusType values, or counts would appear under the wrong names.
        for (size_t k = 0; k < c.pickups.size(); ++k)
            s += std::string(k ? ", " : "") + quoted(std::string(bonusTypeName(static_cast<BonusType>(k)))) +
                 ": " + std::to_string(c.pickups[k]);
        s += "}";
        s += "}";
    }
    // Closes the car list and adds the run's totals. The factor is game time over wall time: 90 s
    // played in 0.5 s gives 180.0, and a wall time of 0 gives 0.
    s += "], \"run\": {\"frames\": " + std::to_string(run.frames) +
         ", \"physics_steps\": " + std::to_string(run.physicsSteps) +
         ", \"game_seconds\": " + number(run.gameSeconds, 3) +
         ", \"wall_seconds\": " + number(run.wallSeconds, 4) +
         ", \"realtime_factor\": " + number(run.realtimeFactor(), 1) + "}}\n";
    return s;
}

// Shows fewer figures than the JSON: combat, nitro and pickups are absent.
std::string raceText(const std::string& scene, uint64_t seed, const std::vector<CarResult>& cars,
                     const RunFigures& run) {
    std::string s = "scene " + scene + ", seed " + std::to_string(seed) + "\n";
    // With no cars, just the scene line and the run's line are written, without an empty table.
    if (!cars.empty()) {
        s += "  car            finish  place  time s   top km/h  avg km/h  off-road s\n";
        for (const CarResult& c : cars) {
            char line[200];
            // The widths match the header above and must change with it. They pad but do not cut,
            // so a player's nickname over 12 characters, with its " *", shifts the columns. The
            // temporary strings behind c_str() live until the call ends, which is long enough.
            std::snprintf(line, sizeof line, "  %-14s %6s  %5d  %7s  %8.1f  %8.1f  %10.2f\n",
                          (c.nickname + (c.player ? " *" : "")).c_str(),
                          c.finished ? std::to_string(c.finishOrder).c_str() : "-", c.place,
                          c.finished ? number(c.finishTime, 2).c_str() : "-", c.topSpeed, c.averageSpeed,
                          c.offRoad);
            s += line;
        }
        s += "  (* the player's car)\n";
        // A second pass, so that the coins come below the table and its footnote.
        for (const CarResult& c : cars)
            if (c.player) s += "  coins picked up by the player: " + std::to_string(c.coins) + "\n";
    }
    char line[200];
    // The step count is cast because the type behind uint64_t differs between platforms, while
    // %llu needs unsigned long long.
    std::snprintf(line, sizeof line,
                  "frames %ld, physics steps %llu, game %.2f s, wall %.3f s, real-time factor %.0f\n",
                  run.frames, static_cast<unsigned long long>(run.physicsSteps), run.gameSeconds,
                  run.wallSeconds, run.realtimeFactor());
    return s + line;
}

}  // namespace ironlap
