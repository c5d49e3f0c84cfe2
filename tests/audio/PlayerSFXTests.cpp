// The player's cues: what the channels let through when a cue finds them busy (heard on the
// loopback device), the nitro whine's rise and fall, and the delayed warnings.
#include "GameAudioFixture.h"
#include "audio/PlayerSFX.h"

namespace ironlap::testing {
namespace {

class PlayerSFXTest : public GameAudioTest {
protected:
    PlayerSFX* sfx = nullptr;

    /// The cues as generated tones, each at its own pitch so that the mix tells them apart.
    void addCues() {
        PlayerSFX& s = world.createObject("PlayerSFX").addComponent<PlayerSFX>();
        struct Cue {
            std::string PlayerSFX::*field;
            const char* name;
            int hz;
            double seconds;
        };
        const Cue cues[] = {
            {&PlayerSFX::watchOut, "watchOut", 300, 0.6},
            {&PlayerSFX::underFire, "underFire", 350, 0.9},
            {&PlayerSFX::incomingMissile, "incoming", 375, 1.1},
            {&PlayerSFX::mentorRepaired, "repaired", 450, 0.7},
            {&PlayerSFX::mentorAmmoAdded, "ammo", 500, 0.9},
            {&PlayerSFX::frozenTapSound, "tap", 600, 0.6},
            {&PlayerSFX::emptyClipSound, "click", 700, 0.6},
            {&PlayerSFX::coinCollectedSound, "coin", 800, 0.4},
            {&PlayerSFX::nitroPitchSound, "whine", 900, 1.0},
            {&PlayerSFX::nitroStartSound, "ignition", 250, 0.5},
            {&PlayerSFX::nitroAbortSound, "abort", 1000, 0.3},
        };
        for (const Cue& c : cues) {
            addTone(c.name, c.hz, c.seconds);
            s.*c.field = c.name;
        }
        sfx = &s;
        frames(1);
    }
    /// The level of each tone over the next `n` frames.
    float heardAt(const std::vector<float>& mix, int hz) { return levelAt(mix, hz); }
};

TEST_F(PlayerSFXTest, ABusyChannelDropsOrCutsCuesByItsRule) {
    useLoopback();
    addCues();
    const float kOn = 0.7f * heardLevel(1), kOff = 0.02f;  // a cue that plays reads heardLevel(1)

    // A warning plays; an announcer line arriving meanwhile is dropped, not queued.
    CustomEventHandler::PlayerRocketTriggered.raise();  // "watch out" now
    frames(6);
    CustomEventHandler::PlayerRepaired.raise();
    std::vector<float> mix = hear(24);
    EXPECT_GT(heardAt(mix, 300), kOn) << "watch out";
    EXPECT_LT(heardAt(mix, 450), kOff) << "the repair line waits for nobody: dropped";
    frames(60);  // 1.5 s on: "incoming missile" came 0.8 s after the trigger and is still on
    EXPECT_GT(heardAt(hear(6), 375), kOn);
    frames(60);
    EXPECT_LT(rmsOf(hear(6)), 1e-4f) << "nothing queued: silence once the warnings are done";

    // An announcer line plays; a warning arriving meanwhile plays over it.
    CustomEventHandler::PlayerAmmoAdded.raise();
    frames(6);
    CustomEventHandler::TakingGunFire.raise();
    mix = hear(24);
    EXPECT_GT(heardAt(mix, 500), kOn) << "ammo added goes on";
    EXPECT_GT(heardAt(mix, 300), kOn) << "watch out is not held back by the announcer";
    frames(120);

    // One-shots: an empty-clip click cuts off a freeze tap that was still playing.
    CustomEventHandler::PlayerFrozenTap.raise();
    frames(6);
    EXPECT_GT(heardAt(hear(6), 600), kOn);
    CustomEventHandler::EmptyClip.raise();
    mix = (frames(2), hear(12));
    EXPECT_GT(heardAt(mix, 700), kOn);
    EXPECT_LT(heardAt(mix, 600), kOff) << "the tap was cut";

    // Every coin restarts the coin sound.
    CustomEventHandler::CoinCollected.raise();  // 0.4 s long
    frames(12);
    CustomEventHandler::CoinCollected.raise();
    frames(12);
    EXPECT_GT(heardAt(hear(6), 800), kOn) << "0.4 s to 0.5 s after the first coin: the second one";
}

TEST_F(PlayerSFXTest, TheNitroWhineRisesWhileItBurnsAndFallsSixTimesAsFast) {
    NullAudioBackend& out = useRecorder();
    addCues();
    SoundSource& whine = *sfx->effectChannel();
    EXPECT_FLOAT_EQ(whine.volume, 0.25f);

    CustomEventHandler::PlayerNitroActivated.raise();
    EXPECT_EQ(out.playCount("ignition"), 1);
    EXPECT_TRUE(whine.loop);
    EXPECT_FLOAT_EQ(whine.volume, 0.7f);
    EXPECT_NEAR(whine.pitch, 0.76f, 1e-5f) << "the first round of the rise runs at once";
    int rounds = 1;
    while (sfx->currentNitroPitch < sfx->maxNitroPitch && rounds < 100) {
        frames(1);  // a round waits 0.01 s: one frame of 1/60 s
        ++rounds;
    }
    EXPECT_NEAR(rounds, 50, 1) << "0.75 to 1.25 by 0.01";
    frames(30);
    EXPECT_NEAR(whine.pitch, 1.25f, 0.011f) << "held at the top";

    CustomEventHandler::PlayerNitroDeActivated.raise();
    rounds = 1;
    while (whine.isPlaying() && rounds < 100) {
        frames(1);
        ++rounds;
    }
    EXPECT_EQ(rounds, 13) << "1.25 to 0.5 by 0.06";
    EXPECT_FLOAT_EQ(sfx->currentNitroPitch, 0.5f);

    // Pressed again while falling: the fall is cancelled, the whine restarts at 0.75 and rises.
    CustomEventHandler::PlayerNitroActivated.raise();
    frames(40);
    CustomEventHandler::OnPlayerRespawn.raise();
    frames(3);
    const float falling = whine.pitch;
    CustomEventHandler::PlayerNitroActivated.raise();
    EXPECT_LT(whine.pitch, falling);
    EXPECT_NEAR(whine.pitch, 0.76f, 1e-5f);
    frames(5);
    EXPECT_NEAR(whine.pitch, 0.81f, 1e-4f) << "rising again";
    EXPECT_TRUE(whine.isPlaying());

    // A refused nitro: one shot on the same channel, at pitch 1.
    CustomEventHandler::PlayerNitroAborted.raise();
    EXPECT_FALSE(whine.loop);
    EXPECT_EQ(out.lastPlayed("abort")->pitch, 1);
}

TEST_F(PlayerSFXTest, EachDelayedWarningComesOnItsOwnAndPlaysOnlyOnASilentChannel) {
    NullAudioBackend& out = useRecorder();
    addCues();
    const double t0 = world.time().time;
    CustomEventHandler::TakingGunFire.raise();
    frames(18);  // 0.3 s later
    CustomEventHandler::TakingGunFire.raise();
    EXPECT_EQ(out.playCount("watchOut"), 1) << "the second watch-out found the first still on";
    frames(60);
    // The first "under fire" came 0.8 s after the first trigger, once "watch out" (0.6 s) was over;
    // the second, 0.3 s later, found the first still on and was dropped.
    ASSERT_EQ(out.playCount("underFire"), 1);
    EXPECT_NEAR(out.lastPlayed("underFire")->time - t0, 0.8, 0.03);

    // Disabled, the component hears nothing more.
    sfx->setEnabled(false);
    frames(120);
    CustomEventHandler::TakingGunFire.raise();
    CustomEventHandler::CoinCollected.raise();
    frames(60);
    EXPECT_EQ(out.playCount("watchOut"), 1);
    EXPECT_EQ(out.playCount("coin"), 0);
}

}  // namespace
}  // namespace ironlap::testing
