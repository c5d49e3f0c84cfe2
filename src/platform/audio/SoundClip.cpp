/*
 * Builds clips in two ways: from samples in memory, cleaned up and ready at once, or from a sound
 * file, of which only format and length are checked at first. A file clip starts with the frame
 * count its header gives; the first samples() call decodes the file and replaces that count with
 * what was really read. Callers holding a const clip can therefore see frameCount() and duration()
 * change after that call.
 */
#include "platform/audio/SoundClip.h"

#include <sndfile.h>

#include <algorithm>

namespace ironlap {

SoundClip::SoundClip(std::string name, std::filesystem::path file, std::vector<float> samples, int sampleRate,
                     int channels)
    : name_(std::move(name)),
      file_(std::move(file)),
      samples_(std::move(samples)),
      frames_(channels > 0 ? samples_.size() / static_cast<size_t>(channels) : 0),
      decoded_(true),
      sampleRate_(sampleRate),
      channels_(channels) {}

SoundClip::SoundClip(std::string name, std::filesystem::path file, size_t frames, int sampleRate,
                     int channels)
    : name_(std::move(name)),
      file_(std::move(file)),
      frames_(frames),
      decoded_(false),
      sampleRate_(sampleRate),
      channels_(channels) {}

std::shared_ptr<const SoundClip> SoundClip::fromSamples(std::string name, std::vector<float> samples,
                                                        int sampleRate, int channels) {
    channels = std::clamp(channels, 1, 2);
    // Drops a trailing partial frame: 5 stereo samples become 4, so 2 whole frames.
    samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));
    // The self-comparison is needed because clamp alone would let NaN through.
    for (float& s : samples) s = std::clamp(s == s ? s : 0.0f, -1.0f, 1.0f);  // NaN to silence
    return std::make_shared<const SoundClip>(std::move(name), std::filesystem::path{}, std::move(samples),
                                             std::max(sampleRate, 1), channels);
}

std::shared_ptr<const SoundClip> SoundClip::fromFile(std::string name, const std::filesystem::path& file,
                                                     std::string& error) {
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.string().c_str(), SFM_READ, &info);
    if (!sf) {
        // With no handle to ask, a null argument gets the error of the failed open.
        error = "Can't read sound file '" + file.string() + "': " + sf_strerror(nullptr);
        return nullptr;
    }
    sf_close(sf);
    if (info.channels < 1 || info.channels > 2 || info.samplerate < 1 || info.frames < 0) {
        error = "Sound file '" + file.string() + "' has " + std::to_string(info.channels) + " channels at " +
                std::to_string(info.samplerate) + " Hz; only mono or stereo is played";
        return nullptr;
    }
    if (info.frames == 0) {  // a header with no sound after it (a file cut short, an empty recording)
        error = "Sound file '" + file.string() + "' holds no sound";
        return nullptr;
    }
    return std::make_shared<const SoundClip>(std::move(name), file, static_cast<size_t>(info.frames),
                                             info.samplerate, info.channels);
}

const std::vector<float>& SoundClip::samples() const {
    if (decoded_) return samples_;
    // Set before the attempt, so a failed decode is not retried and later calls return the same
    // empty list.
    decoded_ = true;
    SF_INFO info{};
    SNDFILE* sf = sf_open(file_.string().c_str(), SFM_READ, &info);
    // Another channel count would break the interleaving that channels_ promises.
    if (!sf || info.channels != channels_) {  // the file changed since its header was read
        if (sf) sf_close(sf);
        frames_ = 0;
        return samples_;
    }
    samples_.resize(static_cast<size_t>(std::max<sf_count_t>(info.frames, 0)) *
                    static_cast<size_t>(channels_));
    // Counts frames, not samples: 100 stereo frames fill 200 floats.
    const sf_count_t read = sf_readf_float(sf, samples_.data(), info.frames);
    sf_close(sf);
    // A short read leaves an unfilled tail, cut here so that the length matches the decoded sound.
    samples_.resize(static_cast<size_t>(std::max<sf_count_t>(read, 0)) * static_cast<size_t>(channels_));
    frames_ = samples_.size() / static_cast<size_t>(channels_);
    return samples_;
}

}  // namespace ironlap
