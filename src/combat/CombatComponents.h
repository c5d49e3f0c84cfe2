#pragma once

namespace ironlap {

/// Makes the combat components nameable in scene files.
void registerCombatComponents();

}  // namespace ironlap
