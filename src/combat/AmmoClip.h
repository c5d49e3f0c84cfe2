#pragma once
// What a rocket or missile pickup hands to a car's launcher: a number of missiles of one kind,
// carried by the "AddAmmo" message. The pickup keeps the record; receivers only read it.

#include "platform/engine/Message.h"

namespace ironlap {

enum class AmmoType { HomingMissile = 0, FrozenMissile = 1, nAmmoTypeCount = 2 };

struct AmmoClip : MessageRecord {
    int amount = 0;
    AmmoType ammoType = AmmoType::HomingMissile;
};

}  // namespace ironlap
