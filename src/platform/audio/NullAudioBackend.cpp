/*
 * Simulates voices without any sound. Each start is written to a record and opens a voice, which
 * advance moves through its clip until the end removes it; a voice is therefore playing exactly
 * while it is in the map. The record outlives the voices.
 */
#include "platform/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/SoundClip.h"

namespace ironlap {

VoiceId NullAudioBackend::start(const std::shared_ptr<const SoundClip>& clip, const VoiceParams& params,
                                double gameTime) {
    played_.push_back({clip->name(), params.volume, params.gain(), params.pitch, params.loop, gameTime});
    // Counting up before use keeps 0 free to mean no voice.
    const VoiceId id = ++lastId_;
    voices_[id] = Voice{params, clip->duration(), 0};
    return id;
}

void NullAudioBackend::update(VoiceId voice, const VoiceParams& params) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.params = params;
}

void NullAudioBackend::stop(VoiceId voice) {
    voices_.erase(voice);
}

bool NullAudioBackend::isPlaying(VoiceId voice) const {
    return voices_.count(voice) > 0;
}

void NullAudioBackend::setListener(Vec3 position, Quat) {
    listenerPosition_ = position;
}

void NullAudioBackend::advance(float realSeconds) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        // A 1 s clip at pitch 2 ends after 0.5 s. A negative pitch counts as 0, so the voice
        // stands still.
        v.position += realSeconds * std::max(v.params.pitch, 0.0f);
        if (v.params.loop && v.duration > 0) {
            // Keeps the overshoot: 2.3 s into a 2 s loop becomes 0.3 s. A loop of zero length ends
            // below instead.
            v.position = std::fmod(v.position, v.duration);
        } else if (v.position >= v.duration) {
            it = voices_.erase(it);
            continue;
        }
        ++it;
    }
}

int NullAudioBackend::playCount(std::string_view clip) const {
    int n = 0;
    for (const PlayedSound& p : played_) n += p.clip == clip;
    return n;
}

const PlayedSound* NullAudioBackend::lastPlayed(std::string_view clip) const {
    for (auto it = played_.rbegin(); it != played_.rend(); ++it)
        if (it->clip == clip) return &*it;
    return nullptr;
}

const VoiceParams* NullAudioBackend::voiceParams(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second.params;
}

}  // namespace ironlap
