/*
 * Plays voices through OpenAL, on a sound device or into memory that render returns. A start
 * claims a slot, uploads the clip's samples if they are not loaded yet, applies the settings and
 * hands out a new id, by which the later calls find the slot again. A slot's OpenAL source
 * outlives its sound and is used for the next one. The once-a-frame advance frees finished voices
 * and moves the loops to the default device when the current one is lost. With no device left the
 * backend stays silent for good.
 */
#include "platform/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SoundClip.h"
#include "platform/engine/Diagnostics.h"

namespace ironlap {
namespace {

// Our frame is left-handed (z forward); OpenAL's is right-handed (-z forward).
void toAl(Vec3 v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

// Clamps before scaling, so a sample beyond full scale saturates and does not wrap round to the
// other sign. 0.5 becomes 16384 and -1 becomes -32767.
std::vector<int16_t> toPcm16(const std::vector<float>& samples) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    return pcm;
}

}  // namespace

struct OpenAlBackend::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    std::string deviceName;
    int maxVoices = 32;

    // A clip's samples as loaded into OpenAL. The weak pointer shows when the clip is gone without
    // keeping it in memory.
    struct Buffer {
        std::weak_ptr<const SoundClip> clip;
        ALuint id = 0;
    };
    // Keyed by address, which can be used again after a clip is freed, so bufferFor also compares
    // the clip itself.
    std::unordered_map<const SoundClip*, Buffer> buffers;

    // A slot for one sound at a time. When the sound ends the id goes back to 0, but the source
    // stays for the next sound.
    struct Voice {
        ALuint source = 0;
        VoiceId id = 0;  // 0: free
        int priority = 256;
        std::shared_ptr<const SoundClip> clip;  // kept while it sounds
        VoiceParams params;                     // kept to start it again on a new device
    };
    std::vector<Voice> voices;
    // Only counts up, so an id whose slot was taken over matches nothing any more, and its former
    // owner cannot change the new sound.
    VoiceId lastId = 0;
    bool reportedError = false;
    bool canDisconnect = false;  // the device reports ALC_CONNECTED

    ~Impl() { close(); }

    /// No device any more: the device was lost and no other opened. Everything plays silent.
    bool silent() const { return context == nullptr; }

    void makeCurrent() const {
        // OpenAL calls act on whichever context is current in the process, and a second backend,
        // such as a loopback one, may have switched it.
        if (context && alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    // Lets go of the sources, buffers, context and device (the voices' records stay).
    void close() {
        if (!context) return;
        makeCurrent();
        // Sources go before buffers, because OpenAL refuses to delete a buffer that is still
        // attached to a source.
        for (Voice& v : voices) {
            alSourceStop(v.source);
            alDeleteSources(1, &v.source);
            v.source = 0;
        }
        for (auto& [clip, b] : buffers) alDeleteBuffers(1, &b.id);
        buffers.clear();
        // A context must not be current when it is destroyed.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        if (device) alcCloseDevice(device);
        context = nullptr;
        device = nullptr;
    }

    // Takes over an opened device and its context. The context must be current already, since the
    // distance model is set on the current one, and loopback must be set before the call because
    // canDisconnect depends on it.
    void adopt(ALCdevice* d, ALCcontext* c) {
        device = d;
        context = c;
        const ALCchar* n = alcGetString(device, ALC_DEVICE_SPECIFIER);
        deviceName = n ? n : "";
        canDisconnect = !loopback && alcIsExtensionPresent(device, "ALC_EXT_disconnect");
        // With a minDistance of 2 m a voice plays at full gain up to 2 m and at 2/8 = 0.25 at 8 m;
        // past maxDistance the gain stays where it is.
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    }

    bool connected() const {
        // A device that cannot report a loss counts as connected.
        if (!canDisconnect) return true;
        // Starts at 1 so that a query that fails does not pass for a lost device.
        ALCint on = 1;
        alcGetIntegerv(device, ALC_CONNECTED, 1, &on);
        return on != 0;
    }

    // The device is gone (headphones pulled out, a USB card unplugged): the default device takes
    // over, and the loops that were playing (engines, music) go on there from their start; one-shot
    // sounds that were cut off stay cut. With no device left the game plays on silent.
    void deviceLost() {
        // Copied for the log, because adopt overwrites deviceName.
        const std::string lost = deviceName;
        close();
        for (Voice& v : voices)
            if (!v.params.loop) v = Voice{};
        // Also removes slots whose loop was stopped earlier: stop clears the id but leaves the
        // loop setting on.
        std::erase_if(voices, [](const Voice& v) { return v.id == 0; });
        ALCdevice* d = alcOpenDevice(nullptr);
        ALCcontext* c = d ? alcCreateContext(d, nullptr) : nullptr;
        if (!c || !alcMakeContextCurrent(c)) {
            if (c) alcDestroyContext(c);
            if (d) alcCloseDevice(d);
            // The context is null from here on, so the public calls return early and no later
            // frame tries to open a device again.
            voices.clear();
            logWarning("Sound device '" + lost + "' was lost and no other opens: the game plays on silent");
            return;
        }
        adopt(d, c);
        // The slots keep their ids, so whoever started a loop can still update and stop it. The
        // clips are uploaded again, as close deleted the buffers with the old device.
        for (Voice& v : voices) {
            alGenSources(1, &v.source);
            alSourcei(v.source, AL_BUFFER, static_cast<ALint>(bufferFor(v.clip)));
            apply(v, v.params);
            alSourcePlay(v.source);
        }
        check("starting the loops again on a new sound device");
        logWarning("Sound device '" + lost + "' was lost: sound goes on on the default device '" +
                   deviceName + "'");
    }

    void check(const char* what) {
        // Reading the error also clears it, so it is read even after the one report; claim would
        // otherwise take an old error for a failure of its new source.
        const ALenum err = alGetError();
        if (err == AL_NO_ERROR || reportedError) return;
        reportedError = true;  // one report: a broken driver would otherwise flood the log
        logWarning(std::string("OpenAL error ") + std::to_string(err) + " in " + what + " (reported once)");
    }

    bool sounding(const Voice& v) const {
        if (v.id == 0) return false;
        // Stays at stopped if the query fails, so the slot counts as free.
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING || state == AL_INITIAL;
    }

    ALuint bufferFor(const std::shared_ptr<const SoundClip>& clip) {
        auto it = buffers.find(clip.get());
        if (it != buffers.end()) {
            // An expired clip locks to null, which never equals the clip asked for.
            if (it->second.clip.lock() == clip) return it->second.id;
            alDeleteBuffers(1, &it->second.id);  // a new clip at the address of a freed one
            buffers.erase(it);
        }
        const std::vector<int16_t> pcm = toPcm16(clip->samples());
        ALuint id = 0;
        alGenBuffers(1, &id);
        // OpenAL positions mono buffers only: a stereo clip is not attenuated by distance, even in
        // a spatial voice.
        alBufferData(id, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->sampleRate());
        check("loading a sound clip");
        buffers[clip.get()] = Buffer{clip, id};
        return id;
    }

    Voice* voice(VoiceId id) {
        // Free slots carry id 0, so a search for 0 would find one of them.
        if (id == 0) return nullptr;
        for (Voice& v : voices)
            if (v.id == id) return &v;
        return nullptr;
    }

    // A free voice, a new one while under the limit, or the least important one if it matters less.
    Voice* claim(int priority) {
        for (Voice& v : voices)
            if (!sounding(v)) return &v;
        if (static_cast<int>(voices.size()) < maxVoices) {
            Voice v;
            alGenSources(1, &v.source);
            // The driver may have fewer sources than maxVoices. In that case a sounding voice has
            // to give way, as when the limit is reached.
            if (alGetError() == AL_NO_ERROR) {
                voices.push_back(v);
                return &voices.back();
            }
        }
        Voice* least = nullptr;
        for (Voice& v : voices)
            if (!least || v.priority > least->priority) least = &v;
        // A higher number matters less, and a tie goes to the new sound. With 64, 128 and 128
        // playing, a new 128 takes over the first 128, while a new 200 gets nothing.
        return least && least->priority >= priority ? least : nullptr;
    }

    void apply(const Voice& v, const VoiceParams& p) {
        alSourcef(v.source, AL_GAIN, std::max(p.gain(), 0.0f));
        // OpenAL rejects a pitch of 0 or below and would leave the source at its previous one.
        alSourcef(v.source, AL_PITCH, std::clamp(p.pitch, 0.01f, 4.0f));
        alSourcei(v.source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        ALfloat pos[3] = {0, 0, 0};
        if (p.spatial) toAl(p.position, pos);
        // A voice that is not spatial sits at zero relative to the listener, so it moves along
        // with the ears and distance never quietens it.
        alSourcei(v.source, AL_SOURCE_RELATIVE, p.spatial ? AL_FALSE : AL_TRUE);
        alSourcefv(v.source, AL_POSITION, pos);
        alSourcef(v.source, AL_REFERENCE_DISTANCE, std::max(p.minDistance, 0.001f));
        // Keeps the range from turning inside out when maxDistance is set below minDistance.
        alSourcef(v.source, AL_MAX_DISTANCE, std::max(p.maxDistance, p.minDistance));
    }
};

OpenAlBackend::OpenAlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying the implementation needs its full type. Its own destructor
// closes the device.
OpenAlBackend::~OpenAlBackend() = default;

std::unique_ptr<OpenAlBackend> OpenAlBackend::open(const OpenAlOptions& options) {
    ALCdevice* device = alcOpenDevice(options.deviceName.empty() ? nullptr : options.deviceName.c_str());
    if (!device) {
        logWarning(options.deviceName.empty()
                       ? std::string("No sound device opens: the game plays silent")
                       : "Sound device '" + options.deviceName + "' does not open: the game plays silent");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        logWarning("Sound device opened but no sound context could be made: the game plays silent");
        // Undoes just the steps that succeeded; the device goes last because the context belongs
        // to it.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->adopt(device, context);
    impl->maxVoices = std::max(options.maxVoices, 1);
    // The null driver opens like a real device, so without this line nothing would explain the
    // silence.
    if (const char* drivers = std::getenv("ALSOFT_DRIVERS"); drivers && std::string_view(drivers) == "null")
        logWarning("Sound goes to OpenAL's null output (ALSOFT_DRIVERS=null): the game plays silent");
    return std::make_unique<OpenAlBackend>(std::move(impl));
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::openLoopback(int sampleRate, int maxVoices) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        logWarning("OpenAL has no loopback device (ALC_SOFT_loopback)");
        return nullptr;
    }
    // Extension functions are looked up by name at run time, as an OpenAL library need not have
    // them.
    auto openDevice = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ALCdevice* device = openDevice ? openDevice(nullptr) : nullptr;
    if (!device || !renderSamples) {
        logWarning("OpenAL loopback device does not open");
        return nullptr;
    }
    // Pairs of key and value, ended by 0. The output buffer in render relies on stereo float.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        logWarning("OpenAL loopback device rejects stereo float samples at " + std::to_string(sampleRate) +
                   " Hz");
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->loopback = true;
    impl->adopt(device, context);
    impl->renderSamples = renderSamples;
    impl->maxVoices = std::max(maxVoices, 1);
    // Set after adopt, which fills in the name the driver reports.
    impl->deviceName = "loopback";
    return std::make_unique<OpenAlBackend>(std::move(impl));
}

const std::string& OpenAlBackend::deviceName() const {
    return impl_->deviceName;
}

bool OpenAlBackend::silent() const {
    return impl_->silent();
}

std::vector<float> OpenAlBackend::render(int frames) {
    // Two interleaved samples a frame: 480 frames give 960 floats. The buffer starts as silence,
    // which is what a backend without loopback returns.
    std::vector<float> out(static_cast<size_t>(std::max(frames, 0)) * 2, 0.0f);
    if (!impl_->loopback || impl_->silent() || frames <= 0) return out;
    impl_->makeCurrent();
    impl_->renderSamples(impl_->device, out.data(), frames);
    return out;
}

VoiceId OpenAlBackend::start(const std::shared_ptr<const SoundClip>& clip, const VoiceParams& params,
                             double) {
    if (!clip || clip->frameCount() == 0 || impl_->silent()) return 0;
    impl_->makeCurrent();
    Impl::Voice* v = impl_->claim(params.priority);
    if (!v) return 0;
    // The claimed slot may still be sounding, and OpenAL does not change the buffer of a playing
    // source.
    alSourceStop(v->source);
    // Detached before bufferFor runs, which may have to delete this very buffer when a new clip
    // has the address of a freed one.
    alSourcei(v->source, AL_BUFFER, 0);
    alSourcei(v->source, AL_BUFFER, static_cast<ALint>(impl_->bufferFor(clip)));
    impl_->apply(*v, params);
    alSourcePlay(v->source);
    impl_->check("starting a voice");
    // The new id cuts off the previous owner of a slot that was taken over.
    v->id = ++impl_->lastId;
    v->priority = params.priority;
    v->clip = clip;
    v->params = params;
    return v->id;
}

void OpenAlBackend::update(VoiceId voice, const VoiceParams& params) {
    if (impl_->silent()) return;
    impl_->makeCurrent();
    if (Impl::Voice* v = impl_->voice(voice)) {
        // Remembered so that a loop restarted on another device has its latest volume and
        // position. The slot's priority stays as it was at the start.
        v->params = params;
        impl_->apply(*v, params);
    }
}

void OpenAlBackend::stop(VoiceId voice) {
    if (impl_->silent()) return;
    impl_->makeCurrent();
    if (Impl::Voice* v = impl_->voice(voice)) {
        alSourceStop(v->source);
        v->id = 0;
        v->priority = 256;
        // Gives up this slot's share of the clip, so that it can be freed once nobody else holds
        // it.
        v->clip.reset();
    }
}

bool OpenAlBackend::isPlaying(VoiceId voice) const {
    if (impl_->silent()) return false;
    impl_->makeCurrent();
    for (const Impl::Voice& v : impl_->voices)
        if (v.id == voice) return impl_->sounding(v);
    return false;
}

void OpenAlBackend::setListener(Vec3 position, Quat rotation) {
    if (impl_->silent()) return;
    impl_->makeCurrent();
    ALfloat pos[3];
    toAl(position, pos);
    alListenerfv(AL_POSITION, pos);
    ALfloat at[3], up[3];
    toAl(rotation * kForward, at);
    toAl(rotation * kUp, up);
    // OpenAL takes the view direction first, then up. A listener without rotation looks along -z
    // there.
    const ALfloat orientation[6] = {at[0], at[1], at[2], up[0], up[1], up[2]};
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlBackend::advance(float) {
    // The device mixes in real time on its own; finished voices give their clips back here, and a
    // lost device is noticed here, once a frame.
    if (impl_->silent()) return;
    impl_->makeCurrent();
    if (!impl_->connected()) impl_->deviceLost();
    // Asked again because deviceLost may have found no other device, and no OpenAL call may follow
    // without a context.
    if (impl_->silent()) return;
    for (Impl::Voice& v : impl_->voices)
        if (v.id != 0 && !impl_->sounding(v)) {
            v.id = 0;
            v.priority = 256;
            v.clip.reset();
        }
    // Comes after the loop above, which may just have released the last hold on a clip.
    std::erase_if(impl_->buffers, [](auto& entry) {
        if (!entry.second.clip.expired()) return false;
        alDeleteBuffers(1, &entry.second.id);
        return true;
    });
}

std::unique_ptr<AudioBackend> openSoundOutput(const OpenAlOptions& options) {
    // Falls back to the backend without sound, so the caller gets a usable output and never null.
    if (auto al = OpenAlBackend::open(options)) return al;
    return std::make_unique<NullAudioBackend>();
}

}  // namespace ironlap
