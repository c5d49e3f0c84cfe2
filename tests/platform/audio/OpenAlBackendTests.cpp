/*
 * Checks the OpenAL output from opening a device to the sound it mixes. Two tests put an output
 * into the AudioSystem of a World, run frames and count the diagnostics. The loopback tests leave
 * out World and AudioSystem and drive the backend directly: start gives a voice id, update and
 * setListener change what is heard, and render pulls the next frames, whose rms is compared. A
 * loopback device mixes only when asked, so the frames rendered so far decide where a voice stands
 * at the next check.
 */
#include <cstdlib>

#include "AudioFixture.h"
#include "platform/audio/OpenAlBackend.h"

namespace ironlap::testing {
namespace {

// There is no sound card on the build machines: OpenAL's null driver stands in for one, and a
// device name that does not exist stands for a machine without sound.
const bool kNullDriver = (setenv("ALSOFT_DRIVERS", "null", 0), true);

TEST(OpenAlOutput, WithoutADeviceTheGamePlaysSilentWithOneWarning) {
    DiagnosticCapture capture;
    // A device that fails to open still gives a usable backend, so the caller gets no null and
    // learns from name() which output it has.
    std::unique_ptr<AudioBackend> output = openSoundOutput({"No Such Sound Card", 32});
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->name(), "null");
    World world;
    // The move empties output, so later checks must reach the backend through audio.
    AudioSystem& audio = world.addSystem(std::make_unique<AudioSystem>(std::move(output)));
    playLoop(world, "Engine");
    for (int i = 0; i < 60; ++i) world.runFrame(kFrame);
    EXPECT_EQ(audio.backend().name(), "null");
    EXPECT_EQ(capture.count(Severity::Error), 0);
    ASSERT_EQ(capture.count(Severity::Warning), 1) << "one warning, not one a frame";
    EXPECT_TRUE(capture.has(Severity::Warning,
                            "Sound device 'No Such Sound Card' does not open: the game plays silent"));
}

TEST(OpenAlOutput, TheDefaultDeviceOpensOnTheNullDriverWithOneWarning) {
    // The variable is set while globals initialize, before a test can open OpenAL, which reads it
    // when it loads its drivers. The last argument 0 of setenv keeps a value that the environment
    // already has.
    ASSERT_TRUE(kNullDriver);
    DiagnosticCapture capture;
    auto al = OpenAlBackend::open();
    ASSERT_NE(al, nullptr);
    EXPECT_FALSE(al->deviceName().empty());
    EXPECT_EQ(capture.count(Severity::Warning), 1);
    EXPECT_TRUE(capture.has(Severity::Warning, "null output (ALSOFT_DRIVERS=null): the game plays silent"));
    World world;
    AudioSystem& audio = world.addSystem(std::make_unique<AudioSystem>(std::move(al)));
    SoundSource& s = playLoop(world, "Engine");
    world.runFrame(kFrame);
    EXPECT_TRUE(s.isPlaying());
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(audio.backend().name(), "OpenAL");
}

class LoopbackTest : public ::testing::Test {
protected:
    static constexpr int kRate = 48000;
    std::unique_ptr<OpenAlBackend> make() {
        auto b = OpenAlBackend::openLoopback(kRate, 2);
        // ASSERT_ macros need a function that returns void, so this only records the failure, and
        // each test asserts on the returned pointer before using it.
        if (!b) ADD_FAILURE() << "no loopback device";
        return b;
    }
};

TEST_F(LoopbackTest, PlayedVoicesAreHeardAtTheirGainAndStopAtTheClipsEnd) {
    auto al = make();
    ASSERT_NE(al, nullptr);
    auto clip = tone("beep", 0.5, 440, kRate, 0.5f);
    EXPECT_LT(rms(al->render(1024)), 1e-6f);

    VoiceParams full;
    const VoiceId v = al->start(clip, full, 0);
    ASSERT_NE(v, 0u);
    // 2400 frames are 50 ms, 22 whole periods of 440 Hz, so the rms does not depend on the phase
    // at which the block begins.
    const float loud = rms(al->render(2400));
    EXPECT_GT(loud, 0.1f);
    VoiceParams half = full;
    half.listenerGain = 0.5f;
    al->update(v, half);
    al->render(1200);  // the mixer glides to a new gain
    const float quieter = rms(al->render(2400));
    EXPECT_NEAR(quieter / loud, 0.5f, 0.05f);
    EXPECT_TRUE(al->isPlaying(v));
    // 6000 of the clip's 24000 frames are already played. Another 24000 end well past it, so the
    // voice must have stopped by itself.
    al->render(kRate / 2);  // past the end of the 0.5 s clip
    EXPECT_FALSE(al->isPlaying(v));
    EXPECT_LT(rms(al->render(1024)), 1e-6f);
}

TEST_F(LoopbackTest, SilencedListenerAndStoppedVoicesAreNotHeard) {
    auto al = make();
    ASSERT_NE(al, nullptr);
    auto clip = tone("hum", 1.0, 220, kRate);
    VoiceParams muted;
    muted.listenerGain = 0;
    const VoiceId v = al->start(clip, muted, 0);
    EXPECT_LT(rms(al->render(2400)), 1e-6f);
    al->stop(v);
    EXPECT_FALSE(al->isPlaying(v));
    EXPECT_EQ(al->start(SoundClip::fromSamples("empty", {}, kRate), VoiceParams{}, 0), 0u)
        << "an empty clip gets no voice";
}

TEST_F(LoopbackTest, SpatialVoicesFadeWithDistanceFromTheListener) {
    auto al = make();
    ASSERT_NE(al, nullptr);
    auto clip = tone("engine", 1.0, 220, kRate);
    VoiceParams near;
    near.loop = true;
    near.spatial = true;
    near.position = Vec3(0, 0, 1);  // within minDistance: full volume
    const VoiceId v = al->start(clip, near, 0);
    // The first 25 ms are thrown away so that the start of the voice does not colour the reference
    // level.
    al->render(1200);
    const float close = rms(al->render(4800));
    VoiceParams far = near;
    far.position = Vec3(0, 0, 10);  // inverse distance: 1 / (1 + (10 - 1)) of the gain
    al->update(v, far);
    al->render(1200);
    EXPECT_NEAR(rms(al->render(4800)) / close, 0.1f, 0.02f);
    // The source is at z = 10 and the listener now at z = 9: the distance is 1 again, and so is
    // the gain.
    al->setListener(Vec3(0, 0, 9), Quat(1, 0, 0, 0));  // the listener walks up to it
    al->render(1200);
    EXPECT_NEAR(rms(al->render(4800)) / close, 1.0f, 0.05f);
}

TEST_F(LoopbackTest, AFullOutputDropsTheLeastImportantVoiceOnly) {
    auto al = make();  // two voices
    ASSERT_NE(al, nullptr);
    auto clip = tone("loop", 1.0, 220, kRate);
    VoiceParams music;
    music.loop = true;
    music.priority = 0;
    VoiceParams skid = music;
    skid.priority = 200;
    const VoiceId a = al->start(clip, music, 0);
    const VoiceId b = al->start(clip, skid, 0);
    VoiceParams shot = music;
    shot.priority = 100;
    // Both voices are taken. A higher number means less important, so 100 pushes out the 200 and
    // leaves the 0 alone.
    const VoiceId c = al->start(clip, shot, 0);
    EXPECT_NE(c, 0u);
    EXPECT_TRUE(al->isPlaying(a));
    EXPECT_FALSE(al->isPlaying(b)) << "the skid was the least important";
    VoiceParams ambient = music;
    ambient.priority = 250;
    // The voices left have priorities 0 and 100. Both matter more than 250, so the newcomer is
    // refused with id 0 and nothing is cut off.
    EXPECT_EQ(al->start(clip, ambient, 0), 0u) << "nothing less important to drop";
}

}  // namespace
}  // namespace ironlap::testing
