#include "progression/ProgressionComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "progression/CoinsManager.h"
#include "progression/CoinsStrategy.h"
#include "progression/MenuBarsController.h"
#include "progression/PlayerStats.h"
#include "progression/RandomNaming.h"
#include "progression/ShopItemParams.h"

namespace ironlap {

void registerProgressionComponents() {
    componentRegistry().add<CoinsStrategy>();
    componentRegistry().add<CoinsManager>();
    componentRegistry().add<RandomNaming>();
    componentRegistry().add<ShopItemParams>();
    componentRegistry().add<MenuBarsController>();
    componentRegistry().add<StatsEntry>();
    componentRegistry().add<PlayerStats>();
}

}  // namespace ironlap
