/*
 * Holds the two volumes as plain fields and pushes them to two outputs: the listener volume for
 * effects and the music source's own volume. created() settles which object survives and reads the
 * store, and start() then applies the result and sets up the sliders. Slider changes pass through
 * the Change methods, which clamp and apply, and are then stored. The Temporary methods touch only
 * the outputs, so ResetVolumes() can undo them from the fields. A scene change saves both fields,
 * zeroes them and later fades them up to the saved levels.
 */
#include "audio/SoundOptions.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/CustomEventHandler.h"
#include "core/Settings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSource.h"
#include "platform/engine/Diagnostics.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Slider.h"

namespace ironlap {
namespace {

// The music's object in the scenes (templates/race/Sound.json). Not "MusicSource": the chase camera
// takes an object of that name under itself, and a scene reloaded from the race (retry, next race)
// would then destroy the music with the camera.
constexpr const char* kMusicObject = "Music";

// In a world without an audio system this does nothing; the caller's sfxVolume still holds the
// level.
void setListenerVolume(World& world, float volume) {
    if (AudioSystem* audio = world.system<AudioSystem>()) audio->setListenerVolume(volume);
}

// A volume read back from the store: 0..1, or clamped into it with a warning naming the key.
float storedVolume(const Settings& settings, const SettingsKey<float>& key) {
    const float v = settings.get(key);
    // NaN fails both comparisons and so also ends up in the warning path below.
    if (v >= 0 && v <= 1) return v;
    // A stored 1.4 becomes 1 and -0.2 becomes 0. NaN has to be caught first because std::clamp
    // would return it unchanged; it gives the key's fallback.
    const float used = std::isnan(v) ? key.fallback : std::clamp(v, 0.0f, 1.0f);
    std::ostringstream text;
    text << "Settings key '" << key.name << "' holds " << v << ", outside 0..1; using " << used;
    logWarning(text.str());
    return used;
}

void setSlider(Slider* slider, float value, SceneObject& target, const char* operation) {
    if (!slider) return;
    // Set without notifying, so that showing the current volume doesn't run the change handler and
    // write to the settings.
    slider->setValueWithoutNotify(value);
    // Binds only when target and operation are both unset; a slider with either one keeps its own
    // binding.
    if (!slider->notifyTarget && slider->notifyOperation.empty()) {
        slider->notifyTarget.reset(&target);
        slider->notifyOperation = operation;
    }
}

}  // namespace

SoundOptions::SoundOptions()
    : musicVolumePrefName(SettingsKeys::musicVolume.name), sfxVolumePrefName(SettingsKeys::sfxVolume.name) {}

// "OnMusicVolumeChange" and "OnSfxVolumeChange" must stay equal to the operation names
// SetupSliders() gives the sliders, which find the handlers by name.
void SoundOptions::describe(ComponentType<SoundOptions>& t) {
    t.name("SoundOptions")
        .field("musicAudioSource", &SoundOptions::musicAudioSource)
        .field("musicVolume", &SoundOptions::musicVolume)
        .field("sfxVolume", &SoundOptions::sfxVolume)
        .field("musicVolumePrefName", &SoundOptions::musicVolumePrefName)
        .field("sfxVolumePrefName", &SoundOptions::sfxVolumePrefName)
        .message("OnMusicVolumeChange", &SoundOptions::OnMusicVolumeChange)
        .message("OnSfxVolumeChange", &SoundOptions::OnSfxVolumeChange)
        .message("ChangeMusicVolume", &SoundOptions::ChangeMusicVolume)
        .message("ChangeSfxVolume", &SoundOptions::ChangeSfxVolume)
        .message("ChangeMusicVolumeTemporary", &SoundOptions::ChangeMusicVolumeTemporary)
        .message("ChangeSfxVolumeTemporary", &SoundOptions::ChangeSfxVolumeTemporary)
        .message("ResetVolumes", &SoundOptions::ResetVolumes)
        .message("StartMusic", &SoundOptions::StartMusic)
        .message("StopMusic", &SoundOptions::StopMusic)
        .message("ScenesTransactionStarted", &SoundOptions::ScenesTransactionStarted)
        .message("ScenesTransactionFinished", &SoundOptions::ScenesTransactionFinished);
}

void SoundOptions::created() {
    // Done before the check for a copy, so the music source this object finds ignores the listener
    // volume even when the object itself is about to go.
    if (SoundSource* m = music()) m->ignoreListenerVolume = true;
    if (SoundOptions* kept = Instance.get(); kept && kept != this) {
        kept->sceneLoaded_ = true;  // the copy came with a new scene
        // The return after this keeps the copy from taking over Instance or reading the store over
        // the survivor's volumes.
        world().destroyNow(object());
        return;
    }
    Instance.reset(this);
    world().keepAcrossScenes(object());
    readStoredVolumes();
}

void SoundOptions::readStoredVolumes() {
    if (startMuted) {
        // The backups are zeroed too; otherwise a fade could raise the sound of a muted game.
        musicVolume = sfxVolume = sfxVolBackup = musicVolBackup = 0;
        return;
    }
    const Settings settings = gameSettings();
    // The keys carry the current field values as fallbacks, which storedVolume() uses for a stored
    // NaN.
    const SettingsKey<float> musicKey(musicVolumePrefName, musicVolume);
    const SettingsKey<float> sfxKey(sfxVolumePrefName, sfxVolume);
    // A player's stored choice is also what the fade after a scene load returns to; without one
    // the fade keeps its defaults.
    if (settings.has(musicKey)) musicVolume = musicVolBackup = storedVolume(settings, musicKey);
    if (settings.has(sfxKey)) sfxVolume = sfxVolBackup = storedVolume(settings, sfxKey);
}

void SoundOptions::start() {
    lastSceneTime_ = world().time().timeSinceSceneLoad;
    ResetVolumes();  // the volumes read back apply from the first frame
    SetupSliders();
}

void SoundOptions::onEnable() {
    subscribe();
}

void SoundOptions::onDisable() {
    unsubscribe();
}

// Called by onEnable() and again after each detected scene load; the flag makes the repeat a
// no-op, so a handler isn't registered twice.
void SoundOptions::subscribe() {
    if (subscribed_) return;
    subscribed_ = true;
    CustomEventHandler::ScenesTransactionStarted.subscribe(this, &SoundOptions::ScenesTransactionStarted);
    CustomEventHandler::ScenesTransactionFinished.subscribe(this, &SoundOptions::ScenesTransactionFinished);
}

void SoundOptions::unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    CustomEventHandler::ScenesTransactionStarted.unsubscribe(this, &SoundOptions::ScenesTransactionStarted);
    CustomEventHandler::ScenesTransactionFinished.unsubscribe(this, &SoundOptions::ScenesTransactionFinished);
}

void SoundOptions::frameUpdate() {
    // A new scene: its copy of this object said so before it went, or (a scene without one) the
    // time since the scene loaded fell back.
    const double sinceLoad = world().time().timeSinceSceneLoad;
    // Either sign is enough: with 42.0 s kept from the last frame, a reading of 0.02 s means that
    // a scene has loaded.
    if (sceneLoaded_ || sinceLoad < lastSceneTime_) {
        sceneLoaded_ = false;
        subscribe();
        SetupSliders();
        if (SoundSource* m = music()) m->ignoreListenerVolume = true;
    }
    lastSceneTime_ = sinceLoad;
}

void SoundOptions::SetupSliders() {
    // The panel decides whether the scene has an options window; without it the sliders aren't
    // looked up.
    SceneObject* panel = world().find("UIPanel - Settings");
    if (!panel) return;
    SceneObject* musicSlider = world().find("Slider - Music");
    SceneObject* sfxSlider = world().find("Slider - SFX");
    // A slider missing from this scene resets its reference to null, and setSlider() then skips
    // it.
    musicVolumeSlider.reset(musicSlider ? musicSlider->getComponent<Slider>() : nullptr);
    sfxVolumeSlider.reset(sfxSlider ? sfxSlider->getComponent<Slider>() : nullptr);
    setSlider(musicVolumeSlider.get(), musicVolume, object(), "OnMusicVolumeChange");
    setSlider(sfxVolumeSlider.get(), sfxVolume, object(), "OnSfxVolumeChange");
    panel->setActive(false);  // the options window starts hidden
}

// Searches only while no source is held and keeps what it finds. The camera is tried when the
// named object is missing or carries no SoundSource.
SoundSource* SoundOptions::music() {
    if (SoundSource* s = musicAudioSource.get()) return s;
    SoundSource* found = nullptr;
    if (SceneObject* named = world().find(kMusicObject)) found = named->getComponent<SoundSource>();
    if (!found)
        if (Camera* camera = Camera::main(world())) found = camera->getComponent<SoundSource>();
    // A failed search stores null, so the next call looks again and a source that appears later is
    // still picked up.
    musicAudioSource.reset(found);
    if (found) found->ignoreListenerVolume = true;
    return found;
}

// ---- the player's settings ----

void SoundOptions::OnMusicVolumeChange(float volume) {
    ChangeMusicVolume(volume);
    // Stores the field, not the argument, so the saved value is the clamped one: 1.2 from a slider
    // is saved as 1.
    gameSettings().set(SettingsKey<float>(musicVolumePrefName, 0), musicVolume);
}

void SoundOptions::OnSfxVolumeChange(float volume) {
    ChangeSfxVolume(volume);
    gameSettings().set(SettingsKey<float>(sfxVolumePrefName, 0), sfxVolume);
}

void SoundOptions::ChangeMusicVolume(float volume) {
    // The self-comparison is false only for NaN, which is turned into 0 because std::clamp would
    // let it through.
    musicVolume = std::clamp(volume == volume ? volume : 0.0f, 0.0f, 1.0f);
    if (SoundSource* m = music()) m->volume = musicVolume;
}

void SoundOptions::ChangeSfxVolume(float volume) {
    sfxVolume = std::clamp(volume == volume ? volume : 0.0f, 0.0f, 1.0f);
    setListenerVolume(world(), sfxVolume);
}

// ---- for the moment ----

void SoundOptions::ChangeMusicVolumeTemporary(float volume) {
    // Leaves musicVolume alone, which is what lets ResetVolumes() bring the player's level back.
    // The value is passed on unclamped.
    if (SoundSource* m = music()) m->volume = volume;
}

void SoundOptions::ChangeSfxVolumeTemporary(float volume) {
    setListenerVolume(world(), volume);
}

void SoundOptions::ResetVolumes() {
    setListenerVolume(world(), sfxVolume);
    if (SoundSource* m = music()) m->volume = musicVolume;
}

// Reads the held reference without searching, so it returns 0 until music() has found a source or
// one was set.
float SoundOptions::GetMusicVolume() const {
    const SoundSource* m = musicAudioSource.get();
    return m ? m->volume : 0;
}

void SoundOptions::StartMusic() {
    SoundSource* m = music();
    if (!m || m->isPlaying()) return;
    m->loop = true;
    m->play();
}

void SoundOptions::StopMusic() {
    if (SoundSource* m = music()) m->stop();
}

// ---- scene changes ----

void SoundOptions::ScenesTransactionStarted() {
    // The copies must come before the zeroing, or the fade would have 0 as its goal. The fields
    // are zeroed along with the outputs, so a ResetVolumes() during loading stays silent. The
    // settings store isn't written.
    sfxVolBackup = sfxVolume;
    musicVolBackup = musicVolume;
    sfxVolume = 0;
    setListenerVolume(world(), 0);
    ChangeMusicVolume(0);
}

void SoundOptions::ScenesTransactionFinished() {
    // Stops a fade still running under this name, so that two of them don't write the volumes in
    // turn.
    stopSequence("ChangeSfxVolume");
    startSequence("ChangeSfxVolume", FadeIn());
}

// Both levels rise by 1 per second of game time, each up to its own backup. With backups of 1 and
// 0.5 and frames of 0.25 s, the music is done after two rounds and the effects after four. With
// both backups at 0 the loop doesn't run and the sound stays off.
Sequence SoundOptions::FadeIn() {
    float sfx = 0;
    float musicLevel = 0;
    while (sfx < sfxVolBackup || musicLevel < musicVolBackup) {
        const float dt = world().time().deltaTime;
        if (sfx < sfxVolBackup) {
            // The minimum cuts the last step to land exactly on the backup, which ends the loop
            // without overshooting.
            sfx = std::min(sfx + dt, sfxVolBackup);
            // The field follows the fade, so a ResetVolumes() in the middle of it applies the
            // level reached so far.
            sfxVolume = sfx;
            setListenerVolume(world(), sfx);
        }
        if (musicLevel < musicVolBackup) {
            musicLevel = std::min(musicLevel + dt, musicVolBackup);
            ChangeMusicVolume(musicLevel);
        }
        co_await nextFrame();
    }
}

}  // namespace ironlap
