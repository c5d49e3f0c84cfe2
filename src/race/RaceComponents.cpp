/*
 * Registers the race flow's two component types so that the scene loader can create them.
 */
#include "race/RaceComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "race/FinishCollider.h"
#include "race/GameFlowController.h"

namespace ironlap {

void registerRaceComponents() {
    componentRegistry().add<GameFlowController>();
    componentRegistry().add<FinishCollider>();
}

}  // namespace ironlap
