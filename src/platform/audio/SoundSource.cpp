/*
 * Plays one clip at a time by turning the component's fields into requests to the world's audio
 * system. An immediate play resolves the clip name and keeps the returned voice id, while a
 * delayed one only records a due time. stop() clears both the id and the pending flag, so
 * disabling and destroying go through it before they detach.
 */
#include "platform/audio/SoundSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundClip.h"
#include "platform/engine/Diagnostics.h"
#include "platform/engine/SceneObject.h"

namespace ironlap {

void SoundSource::describe(ComponentType<SoundSource>& t) {
    t.name("SoundSource")
        .field("clip", &SoundSource::clip)
        .field("volume", &SoundSource::volume)
        .field("pitch", &SoundSource::pitch)
        .field("loop", &SoundSource::loop)
        .field("playOnStart", &SoundSource::playOnStart)
        .field("priority", &SoundSource::priority)
        .field("spatial", &SoundSource::spatial)
        .field("minDistance", &SoundSource::minDistance)
        .field("maxDistance", &SoundSource::maxDistance)
        .field("ignoreListenerVolume", &SoundSource::ignoreListenerVolume)
        .message("Play", &SoundSource::play)
        .message("Stop", &SoundSource::stop);
}

AudioSystem* SoundSource::audio() const {
    return world().system<AudioSystem>();
}

void SoundSource::setClip(std::string name) {
    if (name == clip && resolveTried_) return;
    clip = std::move(name);
    resolved_.reset();
    resolveTried_ = false;
}

void SoundSource::setClip(std::shared_ptr<const SoundClip> c) {
    clip = c ? c->name() : std::string{};
    resolved_ = std::move(c);
    // Recording the object as the result for its own name keeps resolvedClip() from looking that
    // name up and replacing it.
    resolvedName_ = clip;
    resolveTried_ = true;
}

std::shared_ptr<const SoundClip> SoundSource::resolvedClip() {
    // clip is a public field, so a direct write to it is noticed by comparing names. A failed
    // lookup is remembered too and gives null without another try until the name changes.
    if (resolveTried_ && resolvedName_ == clip) return resolved_;
    resolveTried_ = true;
    resolvedName_ = clip;
    resolved_.reset();
    AudioSystem* sys = audio();
    if (clip.empty() || !sys) return nullptr;
    std::string error;
    bool firstFailure = false;
    resolved_ = sys->clip(clip, world().assetRoot(), error, &firstFailure);
    if (firstFailure) logError("Sound source '" + object().path() + "' (SoundSource.clip): " + error);
    return resolved_;
}

VoiceParams SoundSource::voiceParams(float listenerVolume) const {
    VoiceParams p;
    // volume == volume is false only for NaN, which clamp would let through; it becomes 0.
    p.volume = std::clamp(volume == volume ? volume : 0.0f, 0.0f, 1.0f);
    p.listenerGain = ignoreListenerVolume ? 1.0f : listenerVolume;
    p.pitch = pitch > 0 ? pitch : 0.01f;
    p.loop = loop;
    p.spatial = spatial;
    p.position = transform().position();
    p.minDistance = std::max(minDistance, 0.0f);
    // Keeps the range from inverting: a minimum of 10 with a maximum of 5 gives 10 and 10.
    p.maxDistance = std::max(maxDistance, p.minDistance);
    p.priority = std::clamp(priority, 0, 256);
    return p;
}

void SoundSource::play() {
    // Runs before the checks, so the old sound ends even when no new one can start.
    stop();
    AudioSystem* sys = audio();
    if (!sys) return;
    if (!isActiveAndEnabled()) {
        logWarning("Sound source '" + object().path() + "' can't play while it is disabled");
        return;
    }
    sys->attach(*this);
    std::shared_ptr<const SoundClip> c = resolvedClip();
    if (c) voice_ = sys->startVoice(*this, c, world().time().time);
}

void SoundSource::playDelayed(float seconds) {
    stop();
    AudioSystem* sys = audio();
    if (!sys) return;
    if (!isActiveAndEnabled()) {
        logWarning("Sound source '" + object().path() + "' can't play while it is disabled");
        return;
    }
    sys->attach(*this);
    pending_ = true;
    // At game time 12 a delay of 1.5 gives 13.5; a negative or NaN delay gives 12.
    pendingAt_ = world().time().time + std::max(seconds == seconds ? seconds : 0.0f, 0.0f);
}

void SoundSource::stop() {
    pending_ = false;
    if (voice_ == 0) return;
    if (AudioSystem* sys = audio()) sys->backend().stop(voice_);
    voice_ = 0;
}

bool SoundSource::isPlaying() const {
    if (pending_) return true;
    if (voice_ == 0) return false;
    AudioSystem* sys = audio();
    return sys && sys->backend().isPlaying(voice_);
}

void SoundSource::start() {
    if (playOnStart) play();
}

void SoundSource::onEnable() {
    if (AudioSystem* sys = audio()) sys->attach(*this);
}

void SoundSource::onDisable() {
    stop();
    if (AudioSystem* sys = audio()) sys->detach(*this);
}

void SoundSource::destroyed() {
    // Changes nothing if onDisable() has already stopped the sound, since the flag and the id are
    // then clear.
    stop();
    if (AudioSystem* sys = audio()) sys->detach(*this);
}

}  // namespace ironlap
