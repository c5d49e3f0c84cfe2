// What a listener hears: the world's sources mixed by OpenAL into memory through the loopback
// device, frame by frame, and measured (level, pitch, left and right).
#include "AudioFixture.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/audio/SoundListener.h"

namespace ironlap::testing {
namespace {

class HeardMixTest : public ::testing::Test {
protected:
    static constexpr int kRate = 48000;
    static constexpr int kFrameSamples = kRate / 60;

    World world;
    OpenAlBackend* al = nullptr;
    AudioSystem* audio = nullptr;

    void SetUp() override {
        auto loopback = OpenAlBackend::openLoopback(kRate);
        ASSERT_NE(loopback, nullptr) << "no loopback device";
        al = loopback.get();
        audio = &world.addSystem(std::make_unique<AudioSystem>(std::move(loopback)));
    }

    /// Runs `frames` game frames of 1/60 s and returns what was mixed meanwhile (stereo).
    std::vector<float> hear(int frames) {
        std::vector<float> mixed;
        for (int i = 0; i < frames; ++i) {
            world.runFrame(kFrame);
            const std::vector<float> part = al->render(kFrameSamples);
            mixed.insert(mixed.end(), part.begin(), part.end());
        }
        return mixed;
    }
    /// What is heard once a change has settled (the mixer glides to a new gain in a frame or so).
    std::vector<float> settled(int frames = 6) {
        hear(2);
        return hear(frames);
    }

    SoundSource& loopingTone(const std::string& name, float hz) {
        SoundSource& s = world.createObject(name).addComponent<SoundSource>();
        s.setClip(tone(name, 1.0, hz, 22050, 0.5f));
        s.loop = true;
        return s;
    }
};

TEST_F(HeardMixTest, ASourceIsHeardAtItsVolumeAndPitch) {
    SoundSource& engine = loopingTone("engine", 441);  // a whole number of cycles in the loop
    struct Case {
        float volume, pitch;
    };
    float fullLevel = 0;
    for (Case c : {Case{1, 1}, Case{0.5f, 1}, Case{1, 1.5f}, Case{0.25f, 0.8f}}) {
        engine.volume = c.volume;
        engine.pitch = c.pitch;
        engine.play();
        const std::vector<float> mix = settled(12);
        const std::vector<float> left = channel(mix, 0);
        if (fullLevel == 0) fullLevel = rms(left);
        EXPECT_NEAR(toneFrequency(left, kRate), 441.0 * c.pitch, 441.0 * c.pitch * 0.005)
            << "volume " << c.volume << " pitch " << c.pitch;
        EXPECT_NEAR(rms(left) / fullLevel, c.volume, 0.03f) << "volume " << c.volume << " pitch " << c.pitch;
        EXPECT_NEAR(rms(channel(mix, 1)), rms(left), 1e-4f) << "a non-spatial source sounds in the middle";
    }
    EXPECT_GT(fullLevel, 0.1f);
}

TEST_F(HeardMixTest, TheListenerVolumeScalesTheEffectsButNotTheMusic) {
    SoundSource& effect = loopingTone("skid", 441);
    SoundSource& music = loopingTone("music", 294);
    music.ignoreListenerVolume = true;
    for (SoundSource* s : {&effect, &music}) {
        s->play();
        audio->setListenerVolume(1);
        const float full = rms(settled());
        audio->setListenerVolume(0.25f);
        const float quiet = rms(settled());
        EXPECT_NEAR(quiet / full, s == &effect ? 0.25f : 1.0f, 0.02f) << s->clip;
        s->stop();
    }
    EXPECT_LT(rms(settled()), 1e-6f) << "stopped sources are not heard";
}

TEST_F(HeardMixTest, MutingSilencesEverythingThatPlaysAndEverythingStartedAfter) {
    SoundSource& effect = loopingTone("engine", 441);
    SoundSource& music = loopingTone("music", 294);
    music.ignoreListenerVolume = true;
    effect.play();
    music.play();
    EXPECT_GT(rms(settled()), 0.1f);
    audio->setListenerVolume(0);  // the mute button: effects and music to 0
    music.volume = 0;
    EXPECT_LT(rms(settled()), 1e-6f);
    SoundSource& horn = loopingTone("horn", 882);
    horn.play();
    EXPECT_LT(rms(settled()), 1e-6f) << "a sound started while muted is silent too";
    EXPECT_TRUE(horn.isPlaying()) << "muted, not stopped";
}

TEST_F(HeardMixTest, APositionalSourceIsLouderNearTheListenerAndOnItsSide) {
    SceneObject& camera = world.createObject("Camera");
    camera.addComponent<SoundListener>();
    SoundSource& engine = loopingTone("engine", 441);
    engine.spatial = true;
    engine.minDistance = 5;  // a bot's engine: full within 5 m, no quieter beyond 25 m
    engine.maxDistance = 25;
    engine.play();
    // Inverse distance: 5 / (5 + (d - 5)) of the gain between the two distances.
    struct Case {
        Vec3 at;
        float share;
    };
    float full = 0;
    for (Case c :
         {Case{{0, 0, 5}, 1}, Case{{0, 0, 10}, 0.5f}, Case{{0, 0, 25}, 0.2f}, Case{{0, 0, 40}, 0.2f}}) {
        engine.transform().setPosition(c.at);
        const float level = rms(settled());
        if (full == 0) full = level;
        EXPECT_NEAR(level / full, c.share, 0.02f) << c.at.z << " m ahead";
    }
    camera.transform().setPosition(Vec3(0, 0, 35));  // the camera drives up to it
    EXPECT_NEAR(rms(settled()) / full, 1.0f, 0.02f);

    engine.transform().setPosition(Vec3(8, 0, 35));  // to the camera's right (x is right)
    const std::vector<float> side = settled();
    EXPECT_GT(rms(channel(side, 1)), 2 * rms(channel(side, 0))) << "heard on the right";
    camera.transform().setRotation(quatFromEuler(Vec3(0, 180, 0)));  // the camera turns round
    const std::vector<float> turned = settled();
    EXPECT_GT(rms(channel(turned, 0)), 2 * rms(channel(turned, 1))) << "now on the left";
}

}  // namespace
}  // namespace ironlap::testing
