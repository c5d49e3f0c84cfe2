/*
 * Checks how clips are made from samples, loaded from files and refused. The fixture gives a test
 * its own temporary folder and a World that uses it as asset root, with an AudioSystem inside. A
 * test writes files there and plays them through a SoundSource, then looks at the resolved clip,
 * the diagnostics and the plays recorded by the null backend.
 */
#include "AudioFixture.h"

namespace ironlap::testing {
namespace {

class SoundClipTest : public AudioTest {
protected:
    // The test's name is part of the path, so tests that run at the same time in separate
    // processes do not delete each other's files.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() /
        ("ironlap-audio-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Must stay below root: members are initialized in order of declaration, and the World takes
    // its asset folder from there.
    World assets{WorldSettings{root}};
    AudioSystem& assetAudio = assets.addSystem(std::make_unique<AudioSystem>());

    void TearDown() override { std::filesystem::remove_all(root); }
};

TEST_F(SoundClipTest, GeneratedClipsKnowTheirLength) {
    // 8001 values in two channels are 4000 whole frames and one value left over. At 4000 frames a
    // second that lasts exactly 1 s.
    auto clip = SoundClip::fromSamples("stereo", std::vector<float>(8001, 2.0f), 4000, 2);
    EXPECT_EQ(clip->frameCount(), 4000u) << "a half frame at the end is dropped";
    EXPECT_DOUBLE_EQ(clip->duration(), 1.0);
    EXPECT_FLOAT_EQ(clip->samples()[0], 1.0f) << "samples are clamped to -1..1";
}

TEST_F(SoundClipTest, ASourceLoadsItsClipFromTheAssetFolderOnce) {
    writeWav(root / "sounds/Go.wav", std::vector<int16_t>(2205, 1000), 22050);
    SoundSource& s = assets.createObject("Countdown").addComponent<SoundSource>();
    s.setClip("sounds/Go.wav");
    s.play();
    auto clip = s.resolvedClip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->sampleRate(), 22050);
    EXPECT_NEAR(clip->duration(), 0.1, 1e-9);
    // 16-bit samples are divided by 32768, so 1000 becomes about 0.0305.
    EXPECT_NEAR(clip->samples()[0], 1000 / 32768.0f, 1e-4);
    std::string error;
    EXPECT_EQ(assetAudio.clip("sounds/Go.wav", root, error), clip)
        << "the second ask is served from the cache";
    EXPECT_EQ(assetAudio.nullBackend()->playCount("sounds/Go.wav"), 1);
}

TEST_F(SoundClipTest, BrokenMissingOrEscapingClipsAreReportedOnceWithTheObjectAndField) {
    std::filesystem::create_directories(root / "sounds");
    std::ofstream(root / "sounds/Broken.wav") << "not a sound";
    struct Case {
        const char* clip;
        const char* says;
    };
    // The last two paths leave the folder in different ways: one climbs out with "..", the other
    // is absolute, and joining an absolute path to root would simply replace root.
    const Case cases[] = {
        {"sounds/Broken.wav", "Can't read sound file '"},
        {"sounds/Missing.wav", "Missing.wav"},
        {"../secret.wav", "Sound clip path '../secret.wav' must stay inside the asset folder"},
        {"/etc/passwd", "must stay inside the asset folder"},
    };
    for (const Case& c : cases) {
        DiagnosticCapture capture;
        SoundSource& s = assets.createObject("Horn").addComponent<SoundSource>();
        s.setClip(c.clip);
        s.play();
        // The second play must fail as quietly as the first was loud: the count below allows one
        // error for both. Each case has a new source, so an earlier report can't hide this one.
        s.play();
        EXPECT_FALSE(s.isPlaying());
        ASSERT_EQ(capture.count(Severity::Error), 1) << c.clip;
        EXPECT_TRUE(capture.has(Severity::Error, "Sound source 'Horn' (SoundSource.clip): ")) << c.clip;
        EXPECT_TRUE(capture.has(Severity::Error, c.says)) << capture.entries()[0].text;
    }
    EXPECT_TRUE(assetAudio.nullBackend()->played().empty());
}

}  // namespace
}  // namespace ironlap::testing
