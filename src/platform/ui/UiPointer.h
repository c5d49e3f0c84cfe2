#pragma once
// Pointer tests against the UI layer: is a screen point over the UI, and which control is under it.

#include "platform/engine/Math.h"

namespace ironlap {

class World;
class Button;
class Slider;
class Widget;

/// Screen points here are UI px (UiScreen.h): top-left origin, y down.
///
/// True when the screen point (px) is over a visible Button, Slider, TextInput or Panel with an area: a touch
/// there belongs to the UI and not to the game (steering, tapping free of the ice).
bool isPointerOverUi(const World& world, Vec2 screenPoint);

/// The topmost visible Button, Slider or TextInput under the point (highest depth, then latest in the tree),
/// or null.
Widget* controlAt(const World& world, Vec2 screenPoint);

/// A tap at the point: clicks the Button under it, moves the Slider under it to the point, or
/// gives the TextInput under it the keyboard focus.
/// Returns false when no control is there.
bool tapUi(World& world, Vec2 screenPoint);

}  // namespace ironlap
