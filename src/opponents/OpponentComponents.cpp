#include "opponents/OpponentComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "opponents/VehicleBotControl.h"

namespace ironlap {

void registerOpponentComponents() {
    componentRegistry().add<VehicleBotControl>();
}

}  // namespace ironlap
