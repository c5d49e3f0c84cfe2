/*
 * Puts the sound source and sound listener classes in the component registry that components are
 * looked up in.
 */
#include "platform/audio/AudioComponents.h"

#include "platform/audio/SoundListener.h"
#include "platform/audio/SoundSource.h"
#include "platform/engine/ComponentRegistry.h"

namespace ironlap {

void registerAudioComponents() {
    componentRegistry().add<SoundSource>();
    componentRegistry().add<SoundListener>();
}

}  // namespace ironlap
