#pragma once
// The audio system: owns the sound output, the clip cache, the listener volume, and drives the
// sound sources' voices once a frame.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/engine/World.h"

namespace ironlap {

class NullAudioBackend;
class SoundClip;
class SoundListener;
class SoundSource;

/// Plugs sound into the World loop: voices advance at the start of each frame, and after the
/// frame's updates delayed starts are made and the sources' settings reach their voices.
class AudioSystem final : public WorldSystem {
public:
    /// Uses `backend`, or a NullAudioBackend when none is given.
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioSystem() override;

    AudioBackend& backend() { return *backend_; }
    /// The backend as a NullAudioBackend (tests read what played), or null for another backend.
    NullAudioBackend* nullBackend();

    /// The global listener volume 0..1 (the effects volume): scales every source that does not
    /// ignore it. Values outside are clamped; NaN reads as 0.
    void setListenerVolume(float volume);
    float listenerVolume() const { return listenerVolume_; }

    /// The clip named `name`: a generated clip added before, or a sound file at that path under
    /// `assetRoot`, loaded once. Null with `error` set when it can't be had. The failure is kept:
    /// `firstFailure`, when given, is set only for the ask that found it, so that a broken file
    /// that six cars name is reported once.
    std::shared_ptr<const SoundClip> clip(std::string_view name, const std::filesystem::path& assetRoot,
                                          std::string& error, bool* firstFailure = nullptr);
    /// Makes a clip (usually generated) available under its name.
    void addClip(std::shared_ptr<const SoundClip> clip);

    // ---- called by SoundSource and SoundListener ----
    void attach(SoundSource& source);
    void detach(SoundSource& source);
    VoiceId startVoice(SoundSource& source, const std::shared_ptr<const SoundClip>& clip, double gameTime);
    void setListener(SoundListener* listener);

    /// Advances the voices by the real frame time.
    void beginFrame(World& world) override;
    /// Makes the delayed starts that are due, passes the sources' settings on, places the listener.
    void render(World& world) override;

private:
    std::unique_ptr<AudioBackend> backend_;
    float listenerVolume_ = 1;
    std::vector<Ref<SoundSource>> sources_;
    Ref<SoundListener> listener_;
    struct CachedClip {
        std::shared_ptr<const SoundClip> clip;
        std::string error;
    };
    std::unordered_map<std::string, CachedClip> clips_;
};

}  // namespace ironlap
