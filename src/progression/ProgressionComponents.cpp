/*
 * Adds the component types for coins, naming, upgrades, cars and the store to the shared component
 * registry in one call. A progression component created later needs its header included above and
 * its own add line in the function.
 */
#include "progression/ProgressionComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "progression/CarsCustomization.h"
#include "progression/CoinsManager.h"
#include "progression/CoinsStrategy.h"
#include "progression/CustomCars.h"
#include "progression/MenuBarsController.h"
#include "progression/PlayerStats.h"
#include "progression/RandomNaming.h"
#include "progression/ShopItemParams.h"
#include "progression/StoreButtons.h"
#include "progression/StoreController.h"

namespace ironlap {

void registerProgressionComponents() {
    componentRegistry().add<CoinsStrategy>();
    componentRegistry().add<CoinsManager>();
    componentRegistry().add<RandomNaming>();
    componentRegistry().add<ShopItemParams>();
    componentRegistry().add<MenuBarsController>();
    // Stat entries are components of their own, which PlayerStats refers to through its Entries,
    // so both types are registered.
    componentRegistry().add<StatsEntry>();
    componentRegistry().add<PlayerStats>();
    componentRegistry().add<CustomCars>();
    componentRegistry().add<CustomWheels>();
    componentRegistry().add<StoreController>();
    componentRegistry().add<CarsCustomization>();
    componentRegistry().add<CustomizedOnPress>();
    componentRegistry().add<StoreObjectKeeper>();
}

}  // namespace ironlap
