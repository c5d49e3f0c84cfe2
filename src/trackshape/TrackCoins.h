#pragma once
// The coins lying along a track: the file's "coins" list gives rows of coins (where a row starts,
// how far it runs and how it crosses the road), and each coin is stood on the road surface, on
// its distance along the lap and its offset across it.

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "trackshape/TrackCentreline.h"
#include "trackshape/TrackFile.h"
#include "trackshape/TrackResult.h"

namespace ironlap {

/// One placed coin.
struct TrackCoin {
    int row = 0;                     ///< index in the file's "coins" list
    int index = 0;                   ///< place in its row, 0 first
    float distance = 0;              ///< metres along the centreline from points[0]
    float offset = 0;                ///< metres to the right of the centreline
    glm::vec3 position{0};           ///< on the road surface
    glm::quat rotation{1, 0, 0, 0};  ///< local z along the racing direction, y the road's normal
};

/// Places the file's coin rows; a row that runs past the end of the lap or a coin beside the road
/// is an error naming the file, the row and the field.
TrackResult<std::vector<TrackCoin>> placeTrackCoins(const TrackFile& file, const TrackCentreline& line);

}  // namespace ironlap
