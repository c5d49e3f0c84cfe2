#pragma once
// Sound clips: a named piece of sound, decoded from a file or made from generated samples.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ironlap {

/// A decoded sound, shared by every source that plays it. Immutable once made.
class SoundClip {
public:
    /// A clip from samples in -1..1, interleaved when there is more than one channel.
    static std::shared_ptr<const SoundClip> fromSamples(std::string name, std::vector<float> samples,
                                                        int sampleRate, int channels = 1);
    /// A clip decoded from a sound file (WAV, OGG, FLAC, ...). On failure returns null and sets
    /// `error` to one line naming the file.
    static std::shared_ptr<const SoundClip> fromFile(std::string name, const std::filesystem::path& file,
                                                     std::string& error);

    /// The name sources ask for: the asset path ("sounds/Go.wav") or the generator's name.
    const std::string& name() const { return name_; }
    /// The file it was decoded from; empty for generated clips.
    const std::filesystem::path& file() const { return file_; }
    /// Samples in -1..1, interleaved by channel.
    const std::vector<float>& samples() const { return samples_; }
    /// Samples per second per channel, Hz.
    int sampleRate() const { return sampleRate_; }
    /// 1 (mono) or 2 (stereo).
    int channels() const { return channels_; }
    /// Frames (samples per channel).
    size_t frameCount() const { return channels_ > 0 ? samples_.size() / static_cast<size_t>(channels_) : 0; }
    /// Length at pitch 1, seconds.
    double duration() const {
        return sampleRate_ > 0 ? static_cast<double>(frameCount()) / sampleRate_ : 0.0;
    }

    SoundClip(std::string name, std::filesystem::path file, std::vector<float> samples, int sampleRate,
              int channels);

private:
    std::string name_;
    std::filesystem::path file_;
    std::vector<float> samples_;
    int sampleRate_;
    int channels_;
};

}  // namespace ironlap
