#pragma once

namespace ironlap {

/// Registers the computer drivers (VehicleBotControl, VehicleBotControlFirst) and the balancing
/// (BotDistanceController, BotParamsSetup) so that scene and template files can name them.
void registerOpponentComponents();

}  // namespace ironlap
