/*
 * Enters the three sound component types in the component registry, which must happen before a
 * scene naming them is loaded.
 */
#include "audio/GameAudioComponents.h"

#include "audio/CarSoundController.h"
#include "audio/PlayerSFX.h"
#include "audio/SoundOptions.h"
#include "platform/engine/ComponentRegistry.h"

namespace ironlap {

void registerGameAudioComponents() {
    ComponentRegistry& registry = componentRegistry();
    registry.add<CarSoundController>();
    registry.add<PlayerSFX>();
    registry.add<SoundOptions>();
}

}  // namespace ironlap
