#pragma once
// A sound source: a component that plays one clip at a time from its object's position.

#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/engine/Component.h"

namespace ironlap {

class AudioSystem;
class SoundClip;

/// Plays its clip through the world's AudioSystem. Without an AudioSystem in the world it stays
/// silent and never reports playing. Changes to volume, pitch, loop and the distances reach a
/// playing voice at the end of the frame.
class SoundSource : public Component {
public:
    std::string clip;                   ///< clip name: an asset path under assets/ or a generated clip's name
    float volume = 1;                   ///< 0..1, times the listener volume unless ignoreListenerVolume
    float pitch = 1;                    ///< playback speed factor (also raises the tone), > 0
    bool loop = false;                  ///< starts again at its end until stopped
    bool playOnStart = false;           ///< plays once the component has started
    int priority = 128;                 ///< 0 most important .. 256 least; a full output drops the least
    bool spatial = false;               ///< true: heard from the object's position, quieter with distance
    float minDistance = 1;              ///< m within which a spatial source plays at full volume
    float maxDistance = 500;            ///< m beyond which it no longer gets quieter
    bool ignoreListenerVolume = false;  ///< true: the global listener volume does not scale it (music)

    /// Puts a clip by name on the source (a playing clip plays on until play() or stop()).
    void setClip(std::string name);
    /// Puts a clip object on the source; its name becomes `clip`.
    void setClip(std::shared_ptr<const SoundClip> c);
    /// The clip that play() would start, loaded on first use; null when there is none.
    std::shared_ptr<const SoundClip> resolvedClip();

    /// Plays the clip from its beginning, replacing whatever this source played or had scheduled.
    void play();
    /// Plays the clip after `seconds` of game time (held while the time scale is 0), replacing
    /// whatever this source played or had scheduled. Counts as playing while it waits.
    void playDelayed(float seconds);
    /// Stops the sound and any scheduled start.
    void stop();
    /// True while the clip sounds or a delayed start is waiting.
    bool isPlaying() const;

    /// The voice sounding now (0: none); for tests and tools that ask the backend about it.
    VoiceId voice() const { return voice_; }

    /// How this source's voice sounds at a listener volume (0..1).
    VoiceParams voiceParams(float listenerVolume) const;

    static void describe(ComponentType<SoundSource>& t);

protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void destroyed() override;

private:
    friend class AudioSystem;
    AudioSystem* audio() const;

    std::shared_ptr<const SoundClip> resolved_;
    std::string resolvedName_;
    bool resolveTried_ = false;
    VoiceId voice_ = 0;
    bool pending_ = false;
    double pendingAt_ = 0;  ///< game time of a delayed start, s
};

}  // namespace ironlap
