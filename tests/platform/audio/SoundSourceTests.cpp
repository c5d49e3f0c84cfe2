/*
 * Checks what a SoundSource asks of the audio output, using a backend that records plays and
 * voices. A test sets a clip, plays it, runs frames and reads the result from out. Two clocks are
 * at work: a playing voice runs out in real time, while a delayed start waits in game time, and a
 * time scale of 0 tells them apart. Settings changed after play reach the voice when a frame runs.
 */
#include "AudioFixture.h"

namespace ironlap::testing {
namespace {

class SoundSourceTest : public AudioTest {
protected:
    void SetUp() override {
        // Clips registered by name need no file. Their lengths, 1 s and 0.5 s, are what the frame
        // counts in the tests are based on.
        audio.addClip(tone("secondPlaceSound", 1.0));
        audio.addClip(tone("congratsSound", 0.5));
    }
};

TEST_F(SoundSourceTest, PlayRecordsTheClipWithItsVolumePitchAndGameTime) {
    SoundSource& s = source();
    s.setClip("secondPlaceSound");
    s.volume = 0.8f;
    s.pitch = 2;
    audio.setListenerVolume(0.5f);
    frames(30);
    s.play();
    ASSERT_EQ(out.played().size(), 1u);
    const PlayedSound& p = out.played()[0];
    EXPECT_EQ(p.clip, "secondPlaceSound");
    EXPECT_FLOAT_EQ(p.volume, 0.8f);
    // The gain is the source's volume times the listener's, 0.8 * 0.5. The volume is recorded
    // before that product.
    EXPECT_FLOAT_EQ(p.gain, 0.4f);
    EXPECT_FLOAT_EQ(p.pitch, 2);
    EXPECT_NEAR(p.time, 0.5, 1e-6);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(SoundSourceTest, AVoiceLastsItsClipOverThePitchInRealTime) {
    SoundSource& s = source();
    s.setClip("secondPlaceSound");
    s.pitch = 2;  // one second of clip: half a second
    s.play();
    world.setTimeScale(0);  // a paused game does not hold sound that plays
    // Half a second is 30 frames: after 29 the voice still sounds. The two frames that follow go
    // one past the end, which leaves room for rounding.
    frames(29);
    EXPECT_TRUE(s.isPlaying());
    frames(2);
    EXPECT_FALSE(s.isPlaying());
    s.loop = true;
    s.play();
    // Five seconds are ten passes of the clip at pitch 2, so only the loop flag can keep it
    // playing.
    frames(300);
    EXPECT_TRUE(s.isPlaying());
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(out.voiceCount(), 0u);
}

TEST_F(SoundSourceTest, PlayingAgainReplacesTheSoundOfTheSameSource) {
    SoundSource& s = source();
    s.setClip("secondPlaceSound");
    s.play();
    s.setClip("congratsSound");
    s.play();
    // One voice remains although both plays stay in the record: voiceCount tells what sounds now,
    // playCount what was ever started.
    EXPECT_EQ(out.voiceCount(), 1u);
    EXPECT_EQ(out.playCount("secondPlaceSound"), 1);
    EXPECT_EQ(out.playCount("congratsSound"), 1);
}

TEST_F(SoundSourceTest, DelayedPlayWaitsGameTimeAndCountsAsPlaying) {
    SoundSource& s = source();
    s.setClip("congratsSound");
    frames(6);
    s.playDelayed(1.2f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(out.playCount("congratsSound"), 0);
    world.setTimeScale(0);
    frames(200);
    EXPECT_EQ(out.playCount("congratsSound"), 0) << "a delay in game time is held by a paused game";
    world.setTimeScale(1);
    // 1.2 s are 72 frames. The sound must still wait after 71 of them, and the 200 paused frames
    // count for nothing.
    frames(71);
    EXPECT_EQ(out.playCount("congratsSound"), 0);
    frames(1);
    ASSERT_EQ(out.playCount("congratsSound"), 1);
    // Six frames, 0.1 s, had passed before the delay began.
    EXPECT_NEAR(out.lastPlayed("congratsSound")->time, 0.1 + 1.2, 1e-5);
    EXPECT_TRUE(s.isPlaying());

    s.playDelayed(1);
    s.stop();
    // Two seconds, twice the delay, so a start that was not cancelled would show in the count.
    frames(120);
    EXPECT_EQ(out.playCount("congratsSound"), 1) << "stop cancels a scheduled start";
}

TEST_F(SoundSourceTest, SettingsReachAPlayingVoiceAtTheEndOfTheFrame) {
    SoundSource& s = source();
    s.setClip("secondPlaceSound");
    s.play();
    s.volume = 0.25f;
    audio.setListenerVolume(0.5f);
    frames(1);
    const VoiceParams* p = out.voiceParams(s.voice());
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->gain(), 0.125f);
    s.ignoreListenerVolume = true;  // the music ignores the effects volume
    frames(1);
    // The voice is looked up again after the frame. Without the listener's 0.5 the gain is the
    // plain volume, 0.25.
    EXPECT_FLOAT_EQ(out.voiceParams(s.voice())->gain(), 0.25f);
}

TEST_F(SoundSourceTest, ListenerVolumeIsClampedToZeroToOne) {
    struct Case {
        float in, out;
    };
    // NaN needs its own case because every ordered comparison with it is false, so a plain clamp
    // would let it through.
    for (Case c : {Case{0.3f, 0.3f}, Case{-1, 0}, Case{4, 1}, Case{std::nanf(""), 0}}) {
        audio.setListenerVolume(c.in);
        EXPECT_FLOAT_EQ(audio.listenerVolume(), c.out) << c.in;
    }
}

TEST_F(SoundSourceTest, DisablingOrDestroyingTheSourceStopsItsSound) {
    SoundSource& a = source("A");
    a.setClip("secondPlaceSound");
    a.loop = true;
    a.play();
    a.setEnabled(false);
    EXPECT_FALSE(a.isPlaying());
    DiagnosticCapture capture;
    a.play();
    EXPECT_TRUE(capture.has(Severity::Warning, "Sound source 'A' can't play while it is disabled"));
    SoundSource& b = source("B");
    b.setClip("secondPlaceSound");
    b.playDelayed(0.5f);
    world.destroy(b.object());
    // One second is past B's delay of 0.5 s, so a start left behind by the destroyed source would
    // have happened by now.
    frames(60);
    EXPECT_EQ(out.played().size(), 1u) << "A's first play only: B was destroyed before its start";
}

TEST_F(SoundSourceTest, SourcesWithoutClipOrWithoutAudioSystemStaySilent) {
    SoundSource& s = source();
    s.play();
    EXPECT_FALSE(s.isPlaying());
    // This World has no AudioSystem, so play and playDelayed find nothing to play on and must do
    // nothing.
    World silent;
    SoundSource& lone = silent.createObject("Lone").addComponent<SoundSource>();
    lone.setClip("secondPlaceSound");
    lone.play();
    lone.playDelayed(1);
    silent.runFrame(kFrame);
    EXPECT_FALSE(lone.isPlaying());
    EXPECT_TRUE(out.played().empty());
}

}  // namespace
}  // namespace ironlap::testing
