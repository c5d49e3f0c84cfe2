#pragma once
// Small enumerations shared across the game.

namespace ironlap {

/// Kinds of pickup lying on the track.
enum class BonusType {
    Nitro = 0,
    Freeze = 1,
    Repair = 2,
    Rocket = 3,
    Shield = 4,
    Bullet = 5,
    SimpleMissile = 6
};

/// Car parameters raised by upgrades; also the names of three settings-store keys.
enum class UpgradeEffects { Acceleration = 0, Speed = 1, Handling = 2 };

}  // namespace ironlap
