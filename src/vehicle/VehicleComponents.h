#pragma once

namespace ironlap {

/// Registers the car's component classes (SimpleVehicle, Wheel, TyreRotate, InputController)
/// so that scene and template files can name them.
void registerVehicleComponents();

}  // namespace ironlap
