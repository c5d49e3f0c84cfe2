#pragma once
// What the audio system asks of a sound output: start, update and stop voices.

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/engine/Math.h"

namespace ironlap {

class SoundClip;

/// How one voice sounds. `volume * listenerGain` is the gain it is mixed at.
struct VoiceParams {
    float volume = 1;        ///< the source's own volume, 0..1
    float listenerGain = 1;  ///< the listener volume, or 1 for a source that ignores it
    float pitch = 1;         ///< playback speed factor, > 0
    bool loop = false;
    bool spatial = false;     ///< false: plays at the listener, unattenuated
    Vec3 position{0};         ///< world position, m (spatial voices)
    float minDistance = 1;    ///< m within which the voice plays at full volume
    float maxDistance = 500;  ///< m beyond which it no longer gets quieter
    int priority = 128;       ///< 0 most important .. 256 least; a full output drops the least
    float gain() const { return volume * listenerGain; }
};

/// A voice: one playing of a clip. 0 is no voice.
using VoiceId = uint32_t;

/// A sound output. Main thread only.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Short name for diagnostics ("null", "OpenAL").
    virtual std::string_view name() const = 0;
    /// Starts `clip` (never null) from its beginning; `gameTime` (s) is when, for records. Returns 0 when the
    /// voice can't be had (no free voice of lower importance).
    virtual VoiceId start(const std::shared_ptr<const SoundClip>& clip, const VoiceParams& params,
                          double gameTime) = 0;
    /// Changes a playing voice's volume, pitch, loop and position.
    virtual void update(VoiceId voice, const VoiceParams& params) = 0;
    /// Stops a voice; unknown or finished voices are ignored.
    virtual void stop(VoiceId voice) = 0;
    /// True while the voice is sounding.
    virtual bool isPlaying(VoiceId voice) const = 0;
    /// Places the listener (the ears) in the world.
    virtual void setListener(Vec3 position, Quat rotation) = 0;
    /// Once a frame, with the real (unscaled) frame time in seconds: sound plays in real time.
    virtual void advance(float realSeconds) = 0;
};

}  // namespace ironlap
