#pragma once
// The HUD is laid out on the UI kit's 1280 x 720 reference screen (pixels, origin top-left, y
// down), the phone layout; on the real screen it is scaled uniformly, as large as fits, and each
// element keeps its place by its anchor (platform/ui/UiScreen.h). The game calls the mapping by
// this name.

#include "platform/ui/UiScreen.h"

namespace ironlap {

using ReferenceScreen = UiScreen;

}  // namespace ironlap
