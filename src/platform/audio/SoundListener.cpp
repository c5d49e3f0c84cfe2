/*
 * Hands this component to the world's audio system as the listener on enable and clears the
 * listener on disable.
 */
#include "platform/audio/SoundListener.h"

#include "platform/audio/AudioSystem.h"

namespace ironlap {

void SoundListener::onEnable() {
    if (AudioSystem* sys = world().system<AudioSystem>()) sys->setListener(this);
}

void SoundListener::onDisable() {
    if (AudioSystem* sys = world().system<AudioSystem>()) sys->setListener(nullptr);
}

}  // namespace ironlap
