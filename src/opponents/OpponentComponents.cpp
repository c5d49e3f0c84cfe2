/*
 * Adds the two drivers and the two balancing components to the component registry in one call,
 * which has to run before anything looks them up by name.
 */
#include "opponents/OpponentComponents.h"

#include "opponents/BotDistanceController.h"
#include "opponents/BotParamsSetup.h"
#include "opponents/VehicleBotControl.h"
#include "opponents/VehicleBotControlFirst.h"
#include "platform/engine/ComponentRegistry.h"

namespace ironlap {

void registerOpponentComponents() {
    componentRegistry().add<VehicleBotControl>();
    componentRegistry().add<VehicleBotControlFirst>();
    componentRegistry().add<BotDistanceController>();
    componentRegistry().add<BotParamsSetup>();
}

}  // namespace ironlap
