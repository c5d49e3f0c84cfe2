#pragma once
// The record on each waypoint object. The object's position is the waypoint; its forward axis
// points along the racing direction and its right axis across the road.

#include "platform/engine/Component.h"

namespace ironlap {

class WayPoint : public Component {
public:
    float roadWidth = 4.0f;  ///< m, full road width, centred on the waypoint along its right axis
    int softBrake = 0;  ///< km/h; a bot heading here brakes softly above it (0 with hardBrake 0: no braking)
    int hardBrake = 0;  ///< km/h; a bot heading here brakes hard above it
    bool inTurn = false;  ///< the waypoint lies in a turn

    static void describe(ComponentType<WayPoint>& t);
};

}  // namespace ironlap
