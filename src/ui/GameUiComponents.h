#pragma once
// Registration of the game's HUD components, and the pointer test that counts them.

#include "platform/engine/Math.h"
#include "platform/ui/Widget.h"

namespace ironlap {

class World;

/// Adds MeterArrow, SteerButtons, GunButton and UnitHUD to the component registry. Safe to call more than
/// once.
void registerGameUiComponents();

/// True when a finger is down on `rect` (px of the reference screen) this frame.
bool fingerOn(World& world, const ScreenRect& rect);

/// True when a point of the reference screen (px, origin top-left, y down) is over the UI: a
/// control of the UI kit, a panel with an area, or a shown steer or gun button.
bool isPointerOverGameUi(const World& world, Vec2 referencePoint);

}  // namespace ironlap
