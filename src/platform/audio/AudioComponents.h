#pragma once
// Registration of the audio component classes with the scene loader.

namespace ironlap {

/// Adds SoundSource and SoundListener to the component registry. Safe to call more than once.
void registerAudioComponents();

}  // namespace ironlap
