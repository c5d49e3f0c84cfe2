#include "opponents/OpponentComponents.h"

#include "opponents/VehicleBotControl.h"
#include "platform/engine/ComponentRegistry.h"

namespace ironlap {

void registerOpponentComponents() {
    componentRegistry().add<VehicleBotControl>();
}

}  // namespace ironlap
