#pragma once
// Sound clips: a named piece of sound, decoded from a file or made from generated samples.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ironlap {

/// A sound, shared by every source that plays it. Immutable once made. A clip from a file reads
/// only the file's header when it is made and decodes the sound the first time samples() is
/// asked for: the silent output, which needs no more than the length, never decodes (the race
/// music would cost the simulator a tenth of a race).
class SoundClip {
public:
    /// A clip from samples in -1..1, interleaved when there is more than one channel.
    static std::shared_ptr<const SoundClip> fromSamples(std::string name, std::vector<float> samples,
                                                        int sampleRate, int channels = 1);
    /// A clip of a sound file (WAV, OGG, FLAC, ...). On failure (not a sound file, not mono or
    /// stereo, no sound in it) returns null and sets `error` to one line naming the file.
    static std::shared_ptr<const SoundClip> fromFile(std::string name, const std::filesystem::path& file,
                                                     std::string& error);

    /// The name sources ask for: the asset path ("sounds/Go.wav") or the generator's name.
    const std::string& name() const { return name_; }
    /// The file it was decoded from; empty for generated clips.
    const std::filesystem::path& file() const { return file_; }
    /// Samples in -1..1, interleaved by channel (a file's are decoded on the first call).
    const std::vector<float>& samples() const;
    /// Samples per second per channel, Hz.
    int sampleRate() const { return sampleRate_; }
    /// 1 (mono) or 2 (stereo).
    int channels() const { return channels_; }
    /// Frames (samples per channel).
    size_t frameCount() const { return frames_; }
    /// Length at pitch 1, seconds.
    double duration() const {
        return sampleRate_ > 0 ? static_cast<double>(frameCount()) / sampleRate_ : 0.0;
    }

    SoundClip(std::string name, std::filesystem::path file, std::vector<float> samples, int sampleRate,
              int channels);
    /// A clip of `frames` frames in `file`, decoded when first asked for its samples.
    SoundClip(std::string name, std::filesystem::path file, size_t frames, int sampleRate, int channels);

private:
    std::string name_;
    std::filesystem::path file_;
    mutable std::vector<float> samples_;
    mutable size_t frames_;
    mutable bool decoded_;
    int sampleRate_;
    int channels_;
};

}  // namespace ironlap
