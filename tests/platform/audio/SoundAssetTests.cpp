// The committed sounds (assets/sounds, made by tools/soundgen): each decodes as the small mono
// clip it should be, loops run from their last sample into their first without a click, and
// one-shots end in silence.
#include <algorithm>

#include "AudioFixture.h"

namespace ironlap::testing {
namespace {

// Decides which end check applies: a one-shot must fade to silence, while a loop must join its own
// beginning.
enum class Kind { OneShot, Loop };

struct Asset {
    const char* file;
    Kind kind;
    // Allowed length in seconds, both bounds included.
    double minSeconds, maxSeconds;
};

// The test walks this table and not the folder, so a new sound is checked only once it has a row
// here.
const Asset kAssets[] = {
    {"countdown_3.wav", Kind::OneShot, 0.2, 1},
    {"countdown_2.wav", Kind::OneShot, 0.2, 1},
    {"countdown_1.wav", Kind::OneShot, 0.2, 1},
    {"countdown_go.wav", Kind::OneShot, 0.5, 1.5},
    {"place_1.wav", Kind::OneShot, 0.5, 2},
    {"place_2.wav", Kind::OneShot, 0.5, 2},
    {"place_3.wav", Kind::OneShot, 0.5, 2},
    {"congrats.wav", Kind::OneShot, 0.5, 2},
    {"engine_warmup.wav", Kind::Loop, 0.5, 2},
    {"engine_1.wav", Kind::Loop, 0.5, 2},
    {"engine_2.wav", Kind::Loop, 0.5, 2},
    {"engine_3.wav", Kind::Loop, 0.5, 2},
    {"engine_4.wav", Kind::Loop, 0.5, 2},
    {"engine_5.wav", Kind::Loop, 0.5, 2},
    {"skid.wav", Kind::Loop, 0.5, 2},
    {"nitro_whine.wav", Kind::Loop, 0.5, 2},
    {"music.ogg", Kind::Loop, 60, 120},
    {"respawn.wav", Kind::OneShot, 0.3, 1.5},
    {"ricochet.wav", Kind::OneShot, 0.2, 1},
    {"bullet_hit.wav", Kind::OneShot, 0.05, 0.5},
    {"impact.wav", Kind::OneShot, 0.2, 1},
    {"gun_shot.wav", Kind::OneShot, 0.05, 0.5},
    {"explosion.wav", Kind::OneShot, 0.8, 2.5},
    {"missile_launch.wav", Kind::OneShot, 0.5, 1.5},
    {"nitro_start.wav", Kind::OneShot, 0.2, 1},
    {"nitro_abort.wav", Kind::OneShot, 0.2, 1},
    {"empty_clip.wav", Kind::OneShot, 0.03, 0.3},
    {"coin.wav", Kind::OneShot, 0.2, 1},
    {"freeze_tap.wav", Kind::OneShot, 0.05, 0.5},
    {"unfrozen.wav", Kind::OneShot, 0.3, 1.5},
    {"player_killed.wav", Kind::OneShot, 0.8, 2.5},
    {"voice_ammo_added.wav", Kind::OneShot, 0.4, 2},
    {"voice_boost_added.wav", Kind::OneShot, 0.4, 2},
    {"voice_boost_engaged.wav", Kind::OneShot, 0.4, 2},
    {"voice_boost_depleted.wav", Kind::OneShot, 0.4, 2},
    {"voice_repaired.wav", Kind::OneShot, 0.3, 2},
    {"voice_watch_out.wav", Kind::OneShot, 0.3, 2},
    {"voice_incoming_missile.wav", Kind::OneShot, 0.4, 2},
    {"voice_under_fire.wav", Kind::OneShot, 0.4, 2},
    {"voice_out_of_ammo.wav", Kind::OneShot, 0.4, 2},
    {"voice_shield_activated.wav", Kind::OneShot, 0.4, 2},
    {"voice_frozen.wav", Kind::OneShot, 0.3, 2},
};

/// How a loop's seam compares with its inside: the step across the seam (last sample to first)
/// against the largest step within, and the bend there (how far the first sample is from the
/// straight line through the last two) against the bends within.
struct Seam {
    // A seam passes when step is no larger than maxStep. For samples that end in 0.2, 0.3 and
    // begin with 0.1, step is 0.2.
    double step, maxStep;
    // Bends are second differences. For an end of 0.1, 0.2 and a first sample of 0.1, the step is
    // an ordinary 0.1, but the bend is |0.1 - 0.4 + 0.1| = 0.2: the wave turns back sharply, which
    // the step alone would not show.
    double bend, bendRms;
};

// Needs at least three samples: it reads the last two and divides by n - 2. The caller that loads
// whole files asserts the size first.
Seam seamOf(const std::vector<float>& s) {
    Seam seam{};
    const size_t n = s.size();
    double bends = 0;
    // Each i is the middle of three neighbours, so the loop sees n - 2 bends, the same count that
    // the mean below divides by.
    for (size_t i = 1; i + 1 < n; ++i) {
        seam.maxStep = std::max(seam.maxStep, static_cast<double>(std::abs(s[i + 1] - s[i])));
        const double bend = s[i + 1] - 2.0 * s[i] + s[i - 1];
        bends += bend * bend;
    }
    seam.bendRms = std::sqrt(bends / static_cast<double>(n - 2));
    // Playback of a loop goes from s[n - 1] straight to s[0], so these two count as neighbours.
    seam.step = std::abs(s[0] - s[n - 1]);
    seam.bend = std::abs(s[0] - 2.0 * s[n - 1] + s[n - 2]);
    return seam;
}

TEST(SoundAssets, EveryClipIsASmallMonoClipAndLoopsHaveNoClickAtTheSeam) {
    const std::filesystem::path folder = std::filesystem::path(IRONLAP_SOURCE_DIR) / "assets/sounds";
    for (const Asset& a : kAssets) {
        std::string error;
        auto clip = SoundClip::fromFile(a.file, folder / a.file, error);
        // A file that does not load ends the whole test here, since clip is dereferenced next. The
        // EXPECT checks below let the remaining files be checked too.
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->channels(), 1) << a.file;
        EXPECT_EQ(clip->sampleRate(), 22050) << a.file;
        EXPECT_GE(clip->duration(), a.minSeconds) << a.file;
        EXPECT_LE(clip->duration(), a.maxSeconds) << a.file;
        const std::vector<float>& s = clip->samples();
        ASSERT_GT(s.size(), 3u) << a.file;
        // The comparison is by magnitude but returns the sample itself, which may be negative: for
        // 0.2 and -0.7 it finds -0.7, and the outer abs makes the peak 0.7.
        const float peak = std::abs(*std::max_element(
            s.begin(), s.end(), [](float x, float y) { return std::abs(x) < std::abs(y); }));
        EXPECT_GT(rms(s), 0.02f) << a.file << " is nearly silent";
        EXPECT_LT(peak, 0.99f) << a.file << " clips";
        if (a.kind == Kind::OneShot) {
            // After the last sample the output falls to zero, so a last sample far from zero would
            // be heard as a jump.
            EXPECT_LT(std::abs(s.back()), 0.03f) << a.file << " stops with a click";
            continue;
        }
        const Seam seam = seamOf(s);
        EXPECT_LE(seam.step, seam.maxStep) << a.file << ": the seam jumps";
        // The bend is measured against the clip's own average bend, so a noisy loop may turn more
        // sharply at its seam than a smooth one.
        EXPECT_LE(seam.bend, 4 * seam.bendRms) << a.file << ": the seam bends";
    }
}

// Proves that the limits used above can fail: a good loop cut at an arbitrary place must break at
// least one of them.
TEST(SoundAssets, TheSeamCheckHearsALoopCutShort) {
    std::string error;
    auto clip = SoundClip::fromFile(
        "engine", std::filesystem::path(IRONLAP_SOURCE_DIR) / "assets/sounds/engine_3.wav", error);
    ASSERT_NE(clip, nullptr) << error;
    for (double cutAt : {0.61, 0.37, 0.83}) {
        std::vector<float> cut = clip->samples();
        // 0.61 s keeps the first 13450 samples. The clip must be longer than the latest cut, 0.83
        // s, because resize would otherwise pad it with zeros.
        cut.resize(static_cast<size_t>(cutAt * 22050));
        const Seam seam = seamOf(cut);
        // The exact opposite of the two loop checks above, so both places must change together
        // when a limit changes.
        EXPECT_TRUE(seam.step > seam.maxStep || seam.bend > 4 * seam.bendRms) << "cut at " << cutAt << " s";
    }
}

}  // namespace
}  // namespace ironlap::testing
