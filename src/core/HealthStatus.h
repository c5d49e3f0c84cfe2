#pragma once
// What the track registry and the bot drivers read of a car's health. The car's health component
// implements it; the registry finds it on the car's object.

namespace ironlap {

class HealthStatus {
public:
    virtual ~HealthStatus() = default;
    /// The car is not destroyed.
    virtual bool carIsAlive() const = 0;
    /// The car has lost some of its health (current below maximum).
    virtual bool carIsDamaged() const = 0;
};

}  // namespace ironlap
