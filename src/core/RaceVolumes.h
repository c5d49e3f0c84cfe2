#pragma once
// What the race flow asks of the volume settings: momentary changes that leave the player's own
// settings as they are. The volume settings object implements this.

#include "platform/engine/Component.h"

namespace ironlap {

/// Music and effects volumes (each 0..1) as the race flow changes them.
class RaceVolumes : public Component {
public:
    /// Listener volume back to the player's effects volume, music to the player's music volume.
    virtual void ResetVolumes() = 0;
    /// Sets the player's music volume and the music to it.
    virtual void ChangeMusicVolume(float volume) = 0;
    /// Sets the music's volume for the moment; the player's setting stays.
    virtual void ChangeMusicVolumeTemporary(float volume) = 0;
    /// Sets the listener (effects) volume for the moment; the player's setting stays.
    virtual void ChangeSfxVolumeTemporary(float volume) = 0;
    /// Plays the background music.
    virtual void StartMusic() = 0;
    /// The player's music volume setting.
    virtual float playerMusicVolume() const = 0;

    static void describe(ComponentType<RaceVolumes>& t) { t.name("RaceVolumes"); }
};

}  // namespace ironlap
