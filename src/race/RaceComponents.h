#pragma once
// Registration of the race flow's component classes with the scene loader.

namespace ironlap {

/// Adds GameFlowController and FinishCollider to the component registry. Safe to call more than once.
void registerRaceComponents();

}  // namespace ironlap
