#pragma once
// What the track registry and the bot drivers read of a pickup lying on the track. The pickup
// component implements it; the registry finds it on each pickup object.

#include "core/SharedTypes.h"

namespace ironlap {

class PickupStatus {
public:
    virtual ~PickupStatus() = default;
    /// The pickup can be picked up now.
    virtual bool pickupIsActive() const = 0;
    /// The first waypoint not yet passed at the pickup's position (set by the pickup at its start).
    virtual int pickupForwardWaypoint() const = 0;
    /// The kind of pickup.
    virtual BonusType pickupKind() const = 0;
};

}  // namespace ironlap
