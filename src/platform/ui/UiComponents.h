#pragma once
// Registration of the UI kit's component classes with the scene loader.

namespace ironlap {

/// Adds Label, Sprite, ProgressBar, Slider, Button, TextInput, Panel, AlphaTween, ScaleTween and
/// PositionTween to the component registry. Safe to call more than once.
void registerUiComponents();

}  // namespace ironlap
