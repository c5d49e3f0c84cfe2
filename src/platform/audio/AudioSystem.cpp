/*
 * Drives the voices of the attached sound sources on one backend. At the start of a frame the
 * backend moves on by real time; after the updates, render makes the starts that are due, clears
 * the ids of voices that have ended and sends the others their current settings. Clips come from
 * one cache by name, filled from files or by addClip. A new listener volume reaches a playing
 * voice at the next render, through the source's voiceParams.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundListener.h"
#include "platform/audio/SoundSource.h"

namespace ironlap {
namespace {

// Clip names that are file paths stay inside the asset folder.
bool safeAssetPath(std::string_view name) {
    const std::filesystem::path p(name);
    // A path with a root would replace the asset folder when joined to it. On Windows "C:a.wav" is
    // not absolute but still has a root name.
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    return std::none_of(p.begin(), p.end(), [](const std::filesystem::path& part) { return part == ".."; });
}

}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

NullAudioBackend* AudioSystem::nullBackend() {
    return dynamic_cast<NullAudioBackend*>(backend_.get());
}

void AudioSystem::setListenerVolume(float volume) {
    // NaN is the one value unequal to itself, and std::clamp would let it through.
    listenerVolume_ = volume == volume ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

std::shared_ptr<const SoundClip> AudioSystem::clip(std::string_view name,
                                                   const std::filesystem::path& assetRoot, std::string& error,
                                                   bool* firstFailure) {
    if (firstFailure) *firstFailure = false;
    const std::string key(name);
    if (auto it = clips_.find(key); it != clips_.end()) {
        error = it->second.error;
        return it->second.clip;
    }
    CachedClip entry;
    if (!safeAssetPath(name)) {
        entry.error = "Sound clip path '" + key + "' must stay inside the asset folder";
    } else {
        entry.clip = SoundClip::fromFile(key, assetRoot / key, entry.error);
    }
    error = entry.error;
    if (firstFailure) *firstFailure = !entry.clip;
    // A failure is stored too, with a null clip, so the file is not opened again on the next ask.
    return clips_.emplace(key, std::move(entry)).first->second.clip;
}

void AudioSystem::addClip(std::shared_ptr<const SoundClip> c) {
    if (!c) return;
    const std::string name = c->name();
    // Overwrites a stored failure of the same name as well.
    clips_[name] = CachedClip{std::move(c), {}};
}

void AudioSystem::attach(SoundSource& source) {
    for (const Ref<SoundSource>& s : sources_)
        if (s.get() == &source) return;
    sources_.emplace_back(&source);
}

void AudioSystem::detach(SoundSource& source) {
    // Takes the chance to drop entries whose source is gone.
    std::erase_if(sources_, [&](const Ref<SoundSource>& s) { return !s || s.get() == &source; });
}

VoiceId AudioSystem::startVoice(SoundSource& source, const std::shared_ptr<const SoundClip>& c,
                                double gameTime) {
    return backend_->start(c, source.voiceParams(listenerVolume_), gameTime);
}

void AudioSystem::setListener(SoundListener* listener) {
    listener_.reset(listener);
}

void AudioSystem::beginFrame(World& world) {
    backend_->advance(world.time().unscaledDeltaTime);
}

void AudioSystem::render(World& world) {
    const double now = world.time().time;
    // Index loop: a source started here may not add sources, but a stale entry is dropped later.
    for (size_t i = 0; i < sources_.size(); ++i) {
        SoundSource* s = sources_[i].get();
        if (!s) continue;
        // The tolerance lets a start due at 2.0 s go out when the summed clock reads 1.9999995,
        // not a frame later.
        if (s->pending_ && now + 1e-6 >= s->pendingAt_) {
            s->pending_ = false;
            if (std::shared_ptr<const SoundClip> c = s->resolvedClip())
                s->voice_ = backend_->start(c, s->voiceParams(listenerVolume_), s->pendingAt_);
            continue;
        }
        if (s->voice_ == 0) continue;
        if (!backend_->isPlaying(s->voice_))
            s->voice_ = 0;
        else
            backend_->update(s->voice_, s->voiceParams(listenerVolume_));
    }
    // Done after the loop, so that no index shifts while it runs.
    std::erase_if(sources_, [](const Ref<SoundSource>& s) { return !s; });
    if (SoundListener* l = listener_.get())
        backend_->setListener(l->transform().position(), l->transform().rotation());
}

}  // namespace ironlap
