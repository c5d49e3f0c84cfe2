/*
 * Reads rows of coins from the track file and later turns them into single coins standing on the
 * road. Reading checks only what the file alone can tell, such as ranges and totals; placing needs
 * the finished centreline, so the lap's length and the road's width are checked there. Both stop
 * at the first row that fails.
 */
#include "trackshape/TrackCoins.h"

#include <cmath>
#include <cstdio>

#include "trackshape/TrackJsonReader.h"

namespace ironlap {

namespace trackjson {

namespace {
// Far beyond a real track's coins, low enough that a bad file can't make the game build
// thousands of triggers.
constexpr size_t kMostCoinRows = 200;
constexpr int kMostCoinsInARow = 50;
// Needed beside the two limits above, which together would still let 10000 coins through.
constexpr int kMostCoins = 1000;
}  // namespace

void readTrackCoins(const Json& node, TrackFile& track, Checker& c) {
    if (!node.is_array() || node.size() > kMostCoinRows) {
        c.fail("coins", "expected a list of at most " + std::to_string(kMostCoinRows) +
                            " rows of coins, got " +
                            (node.is_array() ? std::to_string(node.size()) + " rows" : describe(node)));
        return;
    }
    int total = 0;
    for (size_t i = 0; i < node.size() && !c.failed(); ++i) {
        const std::string path = indexed("coins", i);
        if (!node[i].is_object()) {
            c.fail(path, "expected an object, got " + describe(node[i]));
            return;
        }
        ObjectReader r(node[i], path, c);
        TrackCoinRow row;
        r.number("at", row.at, Range{0, 100000, "m"}, true);
        r.number("offset", row.offset, Range{-20, 20, "m"});
        // Set before the optional toOffset is read, so a row without one runs parallel to the
        // middle of the road.
        row.toOffset = row.offset;
        r.number("toOffset", row.toOffset, Range{-20, 20, "m"});
        r.integer("count", row.count, 1, kMostCoinsInARow);
        r.number("spacing", row.spacing, Range{1, 50, "m"});
        if (!r.finish()) return;
        // Counted only after the row has passed its own checks, and tested before the row is
        // stored.
        total += row.count;
        if (total > kMostCoins) {
            c.fail(r.path("count"),
                   "the track would have more than " + std::to_string(kMostCoins) + " coins");
            return;
        }
        track.coins.push_back(row);
    }
}

}  // namespace trackjson

TrackResult<std::vector<TrackCoin>> placeTrackCoins(const TrackFile& file, const TrackCentreline& line) {
    using Result = TrackResult<std::vector<TrackCoin>>;
    std::vector<TrackCoin> placed;
    char buf[200];
    for (size_t i = 0; i < file.coins.size(); ++i) {
        const TrackCoinRow& row = file.coins[i];
        // A row stays on one lap: its last coin before the end of the lap, so that rows never
        // overlap across the start of the centreline unnoticed.
        const float last = row.at + row.spacing * static_cast<float>(row.count - 1);
        // A row at 100 m with 5 coins 5 m apart ends at 120 m, so the lap must be longer than 120
        // m.
        if (last >= line.length()) {
            std::snprintf(buf, sizeof buf,
                          ": coins[%zu].at: the row runs to %.1f m, past the end of the %.1f m lap", i, last,
                          line.length());
            return Result::failure(file.source + buf);
        }
        for (int k = 0; k < row.count; ++k) {
            // Runs from 0 at the first coin to 1 at the last; a single coin gets 0, which avoids
            // dividing by zero. Offsets from -2 to 2 over 5 coins give -2, -1, 0, 1, 2.
            const float share =
                row.count > 1 ? static_cast<float>(k) / static_cast<float>(row.count - 1) : 0.0f;
            const float distance = row.at + row.spacing * static_cast<float>(k);
            const float offset = row.offset + (row.toOffset - row.offset) * share;
            const TrackCentrePoint c = line.at(distance);
            // The whole coin on the asphalt: its middle at least a metre inside the edge.
            const float room = c.width * 0.5f - 1.0f;
            // On a road 10 m wide the coin's middle may lie up to 4 m either side.
            if (std::abs(offset) > room) {
                std::snprintf(buf, sizeof buf,
                              ": coins[%zu].%s: coin %d at %.1f m is %.1f m off the middle, off the road (at "
                              "most %.1f m either side there)",
                              i, k > 0 && row.toOffset != row.offset ? "toOffset" : "offset", k + 1, distance,
                              offset, room);
                // Coins placed so far are dropped: the caller gets the whole list or an error.
                return Result::failure(file.source + buf);
            }
            TrackCoin coin;
            coin.row = static_cast<int>(i);
            coin.index = k;
            coin.distance = distance;
            coin.offset = offset;
            // Moves along the banked right vector, so the coin stays on the surface where the road
            // tilts.
            coin.position = c.position + c.right * offset;
            coin.rotation = c.rotation();
            placed.push_back(coin);
        }
    }
    return Result::success(std::move(placed));
}

}  // namespace ironlap
