// The two volumes and the music: the effects volume heard scaling the effects and not the music,
// the pause's silence, the volumes stored and read back at the next start, the fade after a scene
// change, the options window's sliders and the one object kept across scenes.
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <limits>

#include "GameAudioFixture.h"
#include "audio/GameAudioComponents.h"
#include "audio/SoundOptions.h"
#include "core/SettingsKeys.h"
#include "platform/audio/AudioComponents.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiComponents.h"

namespace ironlap::testing {
namespace {

// The pointers stay null until build() has run, and the world owns the components behind them. The
// tests that call build() first choose useLoopback, to measure the mixed sound, or useRecorder, to
// read the volumes that were set.
class SoundOptionsTest : public GameAudioTest {
protected:
    SoundSource* music = nullptr;
    SoundSource* engine = nullptr;
    SoundOptions* options = nullptr;

    // startMuted is static and would outlive the test that sets it. Clearing it in the destructor
    // also covers a test that ends early on a failed assertion.
    ~SoundOptionsTest() override { SoundOptions::startMuted = false; }

    /// The music (a 294 Hz loop on "MusicSource"), an effect (a 441 Hz loop) and the options,
    /// started; the music plays through StartMusic.
    void build() {
        // Each sound has its own pitch so that levelAt can pick one of them out of the mix. The
        // horn is only made available here; the pause test plays it.
        addTone("music", 294);
        addTone("engine", 441);
        addTone("horn", 882);
        music = &world.createObject("Music").addComponent<SoundSource>();
        music->setClip(std::string("music"));
        engine = &world.createObject("Engine").addComponent<SoundSource>();
        engine->setClip(std::string("engine"));
        engine->loop = true;
        options = &world.createObject("SoundOptions").addComponent<SoundOptions>();
        // The options get a frame to start before StartMusic is called on them.
        frames(1);
        options->StartMusic();
        engine->play();
    }
    // The fallback of -1 lies outside 0..1, so a key that was never written cannot pass for a
    // stored volume.
    float stored(const SettingsKey<float>& key) const { return settingsStore().getFloat(key.name, -1); }
};

TEST_F(SoundOptionsTest, TheEffectsVolumeScalesEveryEffectButNotTheMusic) {
    useLoopback();
    build();
    EXPECT_TRUE(music->ignoreListenerVolume) << "set by the options";
    // The comma operator runs the three frames before the recording is made, so the mix is
    // measured after the current volumes have had time to apply. The same form is used in the
    // tests below.
    std::vector<float> mix = (frames(3), hear(12));
    EXPECT_NEAR(levelAt(mix, 294), heardLevel(0.8f), 0.01f) << "the music at its default 0.8";
    EXPECT_NEAR(levelAt(mix, 441), heardLevel(1), 0.01f);

    // Sending by name, as a slider's binding would, also checks that the component answers to this
    // message.
    options->object().send("OnSfxVolumeChange", 0.25f);  // the effects slider
    mix = (frames(3), hear(12));
    EXPECT_NEAR(levelAt(mix, 441), heardLevel(0.25f), 0.01f);
    // If the music followed the listener as the effects do, its volume would now be 0.8 * 0.25 =
    // 0.2.
    EXPECT_NEAR(levelAt(mix, 294), heardLevel(0.8f), 0.01f) << "the music does not follow the effects";
    EXPECT_FLOAT_EQ(stored(SettingsKeys::sfxVolume), 0.25f);

    options->object().send("OnMusicVolumeChange", 0.3f);  // the music slider
    mix = (frames(3), hear(12));
    EXPECT_NEAR(levelAt(mix, 294), heardLevel(0.3f), 0.01f);
    EXPECT_NEAR(levelAt(mix, 441), heardLevel(0.25f), 0.01f) << "effects unchanged";
    EXPECT_FLOAT_EQ(stored(SettingsKeys::musicVolume), 0.3f);
    EXPECT_FLOAT_EQ(stored(SettingsKeys::sfxVolume), 0.25f);
}

TEST_F(SoundOptionsTest, ThePausesMuteSilencesEverythingUntilTheVolumesAreReset) {
    useLoopback();
    build();
    // Proves that the sounds can be heard at all, without which the silence checks below would
    // pass for the wrong reason.
    EXPECT_GT(rmsOf((frames(3), hear(6))), 0.2f);
    // The temporary calls change what is heard but leave musicVolume and sfxVolume alone.
    // ResetVolumes relies on that, since those fields are what it goes back to.
    options->ChangeMusicVolumeTemporary(0);  // the pause button
    options->ChangeSfxVolumeTemporary(0);
    EXPECT_LT(rmsOf((frames(3), hear(12))), 1e-5f);
    // This source did not exist when the volumes were set to zero, so silencing only the sources
    // present at that moment would let it be heard.
    SoundSource& horn = world.createObject("Horn").addComponent<SoundSource>();
    horn.setClip(std::string("horn"));
    horn.play();
    EXPECT_LT(rmsOf((frames(3), hear(12))), 1e-5f) << "a sound started while muted is silent too";
    EXPECT_FLOAT_EQ(options->musicVolume, 0.8f) << "the player's settings stay";
    EXPECT_FLOAT_EQ(options->sfxVolume, 1);

    options->ChangeMusicVolumeTemporary(0.25f);
    // GetMusicVolume gives the volume in effect, here 0.25, while the player's setting is still
    // 0.8.
    EXPECT_FLOAT_EQ(options->GetMusicVolume(), 0.25f);
    options->ResetVolumes();  // resume
    const std::vector<float> mix = (frames(3), hear(12));
    EXPECT_NEAR(levelAt(mix, 294), heardLevel(0.8f), 0.01f);
    EXPECT_NEAR(levelAt(mix, 441), heardLevel(1), 0.01f);
}

TEST_F(SoundOptionsTest, StartedMutedTheGameIsSilentAndTheStoredVolumesStay) {
    // The store is filled before build() because the options read it when they start. The keys are
    // spelled out here and read through SettingsKeys below, so the test also pins their names.
    settingsStore().setFloat("musicVolume", 0.6f);
    settingsStore().setFloat("sfxVolume", 0.7f);
    SoundOptions::startMuted = true;  // ironlap --mute
    useLoopback();
    build();
    // These two calls would normally bring the volumes back, so both are tried against the mute.
    options->ResetVolumes();               // the countdown
    options->ScenesTransactionFinished();  // the loading fade
    // The wait is long enough for a fade to be well under way, so silence means that the mute
    // held.
    EXPECT_LT(rmsOf((frames(70), hear(12))), 1e-5f);
    // Muting must not write its zeros to the store, or the next start without it would be silent
    // too.
    EXPECT_FLOAT_EQ(stored(SettingsKeys::musicVolume), 0.6f);
    EXPECT_FLOAT_EQ(stored(SettingsKeys::sfxVolume), 0.7f);
    options->OnSfxVolumeChange(0.5f);  // a slider brings the sound back
    EXPECT_NEAR(levelAt((frames(3), hear(12)), 441), heardLevel(0.5f), 0.01f);
}

TEST_F(SoundOptionsTest, TheVolumesAreReadBackAtTheNextStartAndClampedIntoRange) {
    // NaN compares false with everything, so a plain clamp could let it through. It is expected to
    // give the default instead of an end of the range.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float music, sfx;  // stored; -9: missing
        float wantMusic, wantSfx;
        // Counts stored values outside 0..1. NaN counts as one, and a missing key does not.
        int warnings;
    };
    // In the third case 1.7 becomes 1 and -0.2 becomes 0, with a warning for each. In the fourth
    // only the music falls back to its default of 0.8, and the good 0.5 beside it is kept.
    const Case cases[] = {
        {0.3f, 0.6f, 0.3f, 0.6f, 0},
        {-9, -9, 0.8f, 1, 0},
        {1.7f, -0.2f, 1, 0, 2},
        {nan, 0.5f, 0.8f, 0.5f, 1},
    };
    for (const Case& c : cases) {
        // Each case gets an empty store, so a key left out is really missing and not left over
        // from the case before. It is declared before the world and therefore outlives it.
        ScopedMemoryStore fresh;
        // NaN differs from -9, so it passes this test and is stored.
        if (c.music != -9) settingsStore().setFloat("musicVolume", c.music);
        if (c.sfx != -9) settingsStore().setFloat("sfxVolume", c.sfx);
        World next{WorldSettings{IRONLAP_SOURCE_DIR "/assets"}};  // the next start of the game
        AudioSystem& sound = next.addSystem(std::make_unique<AudioSystem>());
        SoundSource& m = next.createObject("Music").addComponent<SoundSource>();
        // The capture has to exist before the options start, because reading the store is what
        // raises the warnings.
        DiagnosticCapture capture;
        SoundOptions& o = next.createObject("SoundOptions").addComponent<SoundOptions>();
        next.runFrame(kFrame);
        // Puts the settings on the music source and the listener, where the next checks look for
        // them.
        o.ResetVolumes();
        EXPECT_FLOAT_EQ(o.musicVolume, c.wantMusic) << c.music;
        EXPECT_FLOAT_EQ(m.volume, c.wantMusic) << c.music;
        EXPECT_FLOAT_EQ(sound.listenerVolume(), c.wantSfx) << c.sfx;
        EXPECT_EQ(capture.count(Severity::Warning, "outside 0..1"), c.warnings) << c.music << " " << c.sfx;
        if (c.warnings == 2) {
            EXPECT_TRUE(capture.has(Severity::Warning, "Settings key 'musicVolume' holds 1.7"));
        }
        // The fade after the first scene load returns to the stored choice (the defaults without one).
        o.ScenesTransactionFinished();
        // A fade rises by the frame time, one unit a second, so a full volume of 1 needs about a
        // second. Ninety frames leave room for that.
        for (int i = 0; i < 90; ++i) next.runFrame(kFrame);
        EXPECT_FLOAT_EQ(sound.listenerVolume(), c.sfx == -9 ? 1 : c.wantSfx);
        // With no stored music volume the fade ends at 0.5 and not at the 0.8 used at the start. A
        // key that holds NaN counts as stored, so that case still expects 0.8.
        EXPECT_FLOAT_EQ(m.volume, c.music == -9 ? 0.5f : c.wantMusic);
    }
}

TEST_F(SoundOptionsTest, ASceneChangeSilencesBothAndTheLoadingFadeBringsThemBackByTheFrameTime) {
    useRecorder();
    build();
    options->OnSfxVolumeChange(0.6f);
    options->OnMusicVolumeChange(0.4f);
    CustomEventHandler::ScenesTransactionStarted.raise();
    // No frame has run since the event, so the silence has to be set inside the handler itself.
    EXPECT_EQ(audio->listenerVolume(), 0);
    EXPECT_EQ(music->volume, 0);
    frames(10);
    EXPECT_EQ(audio->listenerVolume(), 0) << "silent until the loading screen has faded";

    CustomEventHandler::ScenesTransactionFinished.raise();
    for (int frame = 1; frame <= 40; ++frame) {
        // Iteration n sees n steps: one made by the event and n - 1 by the frames run so far. At
        // 60 frames a second the music stops rising at 0.4 after 24 steps and the effects at 0.6
        // after 36, so forty iterations cover both limits.
        const float rise = static_cast<float>(frame) * kFrame;  // the first step runs at once
        EXPECT_NEAR(audio->listenerVolume(), std::min(rise, 0.6f), 1e-4f) << frame;
        EXPECT_NEAR(music->volume, std::min(rise, 0.4f), 1e-4f) << frame;
        frames(1);
    }
    // The fade moves only the volumes in effect. If it wrote its steps into the settings, it would
    // lose the value it is rising to.
    EXPECT_FLOAT_EQ(options->sfxVolume, 0.6f);
    EXPECT_FLOAT_EQ(options->musicVolume, 0.4f);
    // The sequence must end at its target; one left running could override a later change of
    // volume.
    EXPECT_FALSE(options->isSequenceRunning("ChangeSfxVolume"));
    EXPECT_FLOAT_EQ(stored(SettingsKeys::sfxVolume), 0.6f) << "the store keeps the player's choice";
}

TEST_F(SoundOptionsTest, OneObjectKeepsTheVolumesAcrossScenesAndSetsUpEachScenesSliders) {
    // The scene file names its components by type, so the types are registered before it is
    // loaded.
    registerUiComponents();
    registerAudioComponents();
    registerGameAudioComponents();
    useRecorder();
    // The process id keeps test runs going on at the same time from sharing one file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("ironlap-options-" + std::to_string(::getpid()) + ".json");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before it is loaded.
    std::ofstream(file) << R"({ "objects": [
        { "name": "UIPanel - Settings", "children": [
            { "name": "Slider - Music", "components": [ { "type": "Slider" } ] },
            { "name": "Slider - SFX", "components": [ { "type": "Slider" } ] } ] },
        { "name": "Music", "components": [ { "type": "SoundSource", "fields": { "clip": "sounds/music.ogg" } } ] },
        { "name": "SoundOptions", "components": [ { "type": "SoundOptions" } ] } ] })";
    auto slider = [&](const char* name) { return world.find(name)->getComponent<Slider>(); };

    ASSERT_TRUE(world.loadSceneFile(file, "Options"));
    // The sliders are looked up before the first frame, because that frame hides their window and
    // find() no longer returns it.
    Slider* musicSlider = slider("Slider - Music");
    Slider* sfxSlider = slider("Slider - SFX");
    frames(1);
    SoundOptions* first = SoundOptions::Instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(musicSlider->value, 0.8f);
    EXPECT_FLOAT_EQ(sfxSlider->value, 1);
    EXPECT_FALSE(world.find("UIPanel - Settings")) << "the options window starts hidden";
    // One setValue has to reach the store, the options' field and the listener, which the checks
    // below sample between the two sliders.
    musicSlider->setValue(0.3f);  // the player drags it
    sfxSlider->setValue(0.7f);
    EXPECT_FLOAT_EQ(stored(SettingsKeys::musicVolume), 0.3f);
    EXPECT_FLOAT_EQ(first->sfxVolume, 0.7f);
    EXPECT_FLOAT_EQ(audio->listenerVolume(), 0.7f);

    ASSERT_TRUE(world.loadSceneFile(file, "Options"));  // the next scene brings another copy
    frames(1);
    EXPECT_EQ(SoundOptions::Instance.get(), first);
    EXPECT_EQ(world.findComponents<SoundOptions>().size(), 1u) << "the copy destroyed itself";
    EXPECT_FLOAT_EQ(first->musicVolume, 0.3f);
    EXPECT_FALSE(world.find("UIPanel - Settings"));
    // The kept object's own slider fields are used from here on, as musicSlider and sfxSlider were
    // taken from the first scene.
    EXPECT_FLOAT_EQ(first->musicVolumeSlider->value, 0.3f) << "the new scene's slider shows the volume";
    first->sfxVolumeSlider->setValue(0.2f);
    EXPECT_FLOAT_EQ(stored(SettingsKeys::sfxVolume), 0.2f) << "and is bound to the kept object";
    // A second subscription, from the copy or from setting up again, would make every scene change
    // run its handler twice.
    EXPECT_EQ(CustomEventHandler::ScenesTransactionStarted.size(), 1u) << "subscribed once";
    EXPECT_EQ(CustomEventHandler::ScenesTransactionFinished.size(), 1u);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace ironlap::testing
