#pragma once
// The player's two volumes, music and effects, and the background music. One object that survives
// scene loads (a copy in a later scene destroys itself at once) owns them:
//   - the effects volume is the global listener volume, which scales every sound but the music;
//   - the music source ignores the listener volume and has its own volume;
//   - both are stored in the settings store on every slider change and read back when the first
//     copy is made (the next start), a stored value outside 0..1 clamped with a warning;
//   - a scene change silences both, and the end of the loading fade brings them back over about a
//     second of game time;
//   - the race flow and the menus change them for the moment (pause, finish) without touching the
//     player's settings, and ResetVolumes() puts the settings back.
//
// The options window's sliders ("Slider - Music" and "Slider - SFX" under "UIPanel - Settings")
// are found after every scene load, set to the volumes and, when nothing else is bound to them,
// bound to OnMusicVolumeChange and OnSfxVolumeChange.

#include <string>

#include "core/RaceVolumes.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class Slider;
class SoundSource;

class SoundOptions : public RaceVolumes {
public:
    Ref<SoundSource> musicAudioSource;  ///< plays the music; found by name ("Music") when not set
    float musicVolume = 0.8f;           ///< the player's music volume, 0..1
    float sfxVolume = 1;                ///< the player's effects volume, 0..1
    Ref<Slider> musicVolumeSlider;      ///< the options window's sliders, found after each scene load
    Ref<Slider> sfxVolumeSlider;
    std::string musicVolumePrefName;  ///< settings key written on every music-slider change
    std::string sfxVolumePrefName;    ///< settings key written on every effects-slider change
    float sfxVolBackup = 1;           ///< effects volume saved when a scene change begins
    float musicVolBackup = 0.5f;      ///< music volume saved when a scene change begins

    /// The one live object (null before the first is made).
    static inline Ref<SoundOptions> Instance;
    /// Set before the first scene loads (ironlap --mute): the game starts with both volumes at 0,
    /// and the stored volumes stay as they were until a slider moves.
    static inline bool startMuted = false;

    SoundOptions();

    // ---- the sliders (bound by name: "OnMusicVolumeChange", "OnSfxVolumeChange"; value 0..1) ----
    void OnMusicVolumeChange(float volume);
    void OnSfxVolumeChange(float volume);

    // ---- RaceVolumes and the menus ----
    void ChangeMusicVolume(float volume) override;
    void ChangeSfxVolume(float volume);
    void ChangeMusicVolumeTemporary(float volume) override;
    void ChangeSfxVolumeTemporary(float volume) override;
    void ResetVolumes() override;
    /// The music source's volume now (temporary changes included).
    float GetMusicVolume() const;
    /// Plays the music; music already playing plays on (it runs across scenes).
    void StartMusic() override;
    void StopMusic();
    float playerMusicVolume() const override { return musicVolume; }

    // ---- scene changes (bus events, also called directly by the menus) ----
    void ScenesTransactionStarted();
    void ScenesTransactionFinished();

    /// The music source: the authored one, else the "Music" object's, else the main camera's.
    SoundSource* music();

    static void describe(ComponentType<SoundOptions>& t);

protected:
    void created() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void frameUpdate() override;

private:
    void readStoredVolumes();
    void SetupSliders();
    void subscribe();
    void unsubscribe();
    Sequence FadeIn();

    bool subscribed_ = false;
    bool sceneLoaded_ = false;  ///< a later scene's copy was made (and destroyed) since the last frame
    double lastSceneTime_ = 0;  ///< timeSinceSceneLoad last frame: it falls back when a scene loads
};

}  // namespace ironlap
