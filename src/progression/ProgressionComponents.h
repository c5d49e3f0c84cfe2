#pragma once
// Registers the progression components (coins, names, upgrades) with the component registry.

namespace ironlap {

void registerProgressionComponents();

}  // namespace ironlap
