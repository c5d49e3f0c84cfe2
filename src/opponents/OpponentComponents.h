#pragma once

namespace ironlap {

/// Registers the computer drivers (VehicleBotControl) so that scene and template files can name them.
void registerOpponentComponents();

}  // namespace ironlap
