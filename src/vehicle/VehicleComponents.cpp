/*
 * Adds the car's component types to the one registry that componentRegistry() returns.
 */
#include "vehicle/VehicleComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "vehicle/CarLook.h"
#include "vehicle/CarSettingsController.h"
#include "vehicle/InputController.h"
#include "vehicle/SimpleVehicle.h"
#include "vehicle/TyreRotate.h"
#include "vehicle/Wheel.h"

namespace ironlap {

// A further component class needs its own add line here. TuningPanelPlacer has no header of its
// own name above, so its declaration comes through one of the others.
void registerVehicleComponents() {
    ComponentRegistry& registry = componentRegistry();
    registry.add<SimpleVehicle>();
    registry.add<Wheel>();
    registry.add<TyreRotate>();
    registry.add<CarLook>();
    registry.add<InputController>();
    registry.add<CarSettingsController>();
    registry.add<TuningPanelPlacer>();
}

}  // namespace ironlap
