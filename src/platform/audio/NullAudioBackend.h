#pragma once
// The headless sound output: plays nothing, keeps time like a real one and records what played.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace ironlap {

/// One recorded start of a clip.
struct PlayedSound {
    std::string clip;  ///< clip name
    float volume = 1;  ///< the source's volume, 0..1
    float gain = 1;    ///< volume times the listener volume it was mixed at
    float pitch = 1;
    bool loop = false;
    double time = 0;  ///< game time of the start, s
};

/// Voices last their clip's duration divided by the pitch, in real time; looping voices last until
/// stopped. Every start is recorded.
class NullAudioBackend final : public AudioBackend {
public:
    std::string_view name() const override { return "null"; }
    VoiceId start(const std::shared_ptr<const SoundClip>& clip, const VoiceParams& params,
                  double gameTime) override;
    void update(VoiceId voice, const VoiceParams& params) override;
    void stop(VoiceId voice) override;
    bool isPlaying(VoiceId voice) const override;
    void setListener(Vec3 position, Quat rotation) override;
    void advance(float realSeconds) override;

    /// Every start so far, oldest first.
    const std::vector<PlayedSound>& played() const { return played_; }
    /// Number of starts of the clip named `clip`.
    int playCount(std::string_view clip) const;
    /// The last start of `clip`, or null.
    const PlayedSound* lastPlayed(std::string_view clip) const;
    void clearRecord() { played_.clear(); }
    /// Voices sounding now.
    size_t voiceCount() const { return voices_.size(); }
    /// The parameters a sounding voice was last given, or null.
    const VoiceParams* voiceParams(VoiceId voice) const;
    Vec3 listenerPosition() const { return listenerPosition_; }

private:
    struct Voice {
        VoiceParams params;
        double duration = 0;  ///< s at pitch 1
        double position = 0;  ///< s into the clip
    };
    std::unordered_map<VoiceId, Voice> voices_;
    std::vector<PlayedSound> played_;
    VoiceId lastId_ = 0;
    Vec3 listenerPosition_{0};
};

}  // namespace ironlap
