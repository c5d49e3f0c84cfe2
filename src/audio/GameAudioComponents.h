#pragma once

namespace ironlap {

/// Makes the game's sound components (engine sound, the player's cues, the volume settings)
/// nameable in scene files.
void registerGameAudioComponents();

}  // namespace ironlap
