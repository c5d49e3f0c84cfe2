#pragma once
// The sound output on OpenAL Soft: a device (speakers) or a loopback device that mixes into memory.
// OpenAL's own headers stay inside OpenAlBackend.cpp.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace ironlap {

/// How to open the OpenAL output.
struct OpenAlOptions {
    std::string deviceName;  ///< empty: the system's default device
    int maxVoices = 32;      ///< voices mixed at once; a full output drops the least important
};

/// Mixes voices with OpenAL. Spatial voices use inverse-distance attenuation clamped between the
/// source's min and max distance. A device that is lost while the game runs (headphones pulled
/// out) is noticed in advance(): with one warning the default device takes over and the playing
/// loops go on there; when none opens the backend plays silent from then on.
class OpenAlBackend final : public AudioBackend {
public:
    /// Opens a sound device. Null, with one warning, when none opens (no sound card): the caller
    /// then plays silent. On OpenAL's null output (ALSOFT_DRIVERS=null) it opens, with one warning
    /// that nothing will be heard.
    static std::unique_ptr<OpenAlBackend> open(const OpenAlOptions& options = {});
    /// Opens a loopback device that mixes stereo float samples at `sampleRate` Hz only when
    /// render() asks (tests hear what was played). Null when the extension is missing.
    static std::unique_ptr<OpenAlBackend> openLoopback(int sampleRate = 48000, int maxVoices = 32);
    ~OpenAlBackend() override;

    /// Loopback devices only: mixes the next `frames` frames; returns interleaved left/right samples.
    std::vector<float> render(int frames);
    /// The device's name as OpenAL reports it.
    const std::string& deviceName() const;
    /// True once the device was lost and no other opened: nothing plays any more.
    bool silent() const;

    std::string_view name() const override { return "OpenAL"; }
    VoiceId start(const std::shared_ptr<const SoundClip>& clip, const VoiceParams& params,
                  double gameTime) override;
    void update(VoiceId voice, const VoiceParams& params) override;
    void stop(VoiceId voice) override;
    bool isPlaying(VoiceId voice) const override;
    void setListener(Vec3 position, Quat rotation) override;
    void advance(float realSeconds) override;

    /// The OpenAL state, kept out of this header.
    struct Impl;
    /// Made by open() and openLoopback().
    explicit OpenAlBackend(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl_;
};

/// The game's sound output: OpenAL on the default (or named) device, or, when no device opens,
/// the silent NullAudioBackend.
std::unique_ptr<AudioBackend> openSoundOutput(const OpenAlOptions& options = {});

}  // namespace ironlap
