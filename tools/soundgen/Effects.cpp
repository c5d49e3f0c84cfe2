// Race beeps, engine loops and one-shot effects, synthesised from sines, swept tones and filtered
// noise.
#include <algorithm>

#include "Clips.h"

namespace ironlap::soundgen {
namespace {

using K = Filter::Kind;

/// A sine whose frequency glides exponentially from `from` to `to` Hz over `seconds`, with
/// `harmonics` (amplitudes of the 2nd, 3rd, ... partials).
Samples glide(double from, double to, double seconds, std::vector<double> harmonics = {}) {
    Samples s(samplesIn(seconds));
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Equal times give equal ratios: a glide from 300 to 1200 Hz is at 600 halfway, not 750.
        // Both ends must be above zero.
        const double hz = from * std::pow(to / from, timeOf(i) / seconds);
        // The phase is summed sample by sample because the frequency changes; sin(2 * pi * hz * t)
        // with a moving hz would sound at the wrong pitch.
        phase += 2 * kPi * hz / kRate;
        double v = std::sin(phase);
        // harmonics[0] is the 2nd partial, hence h + 2. A partial is left out while it lies above
        // 0.45 of the sample rate, close to the limit of half the rate where it would fold back as
        // a false lower tone.
        for (size_t h = 0; h < harmonics.size(); ++h)
            if (hz * static_cast<double>(h + 2) < kRate * 0.45)
                v += harmonics[h] * std::sin(static_cast<double>(h + 2) * phase);
        s[i] = v;
    }
    return s;
}

/// Inharmonic partials (a struck piece of metal or ice), each decaying at `decay` per second.
Samples ring(std::initializer_list<double> partials, double seconds, double decay) {
    Samples s(samplesIn(seconds));
    // Each partial is weaker than the one before: 1, 0.7, 0.49. The sum isn't levelled, so three
    // partials can reach about 2.2, and callers set the balance through the mix gain.
    double weight = 1;
    for (double hz : partials) {
        for (size_t i = 0; i < s.size(); ++i)
            s[i] += weight * std::sin(2 * kPi * hz * timeOf(i)) * std::exp(-timeOf(i) * decay);
        weight *= 0.7;
    }
    return s;
}

/// Noise of `seconds` through a filter, shaped by a quick attack and an exponential decay.
Samples burst(double seconds, uint64_t seed, K kind, const std::function<double(double)>& hz, double decay,
              double q = 0.707, double attack = 0.002) {
    Samples s = noise(samplesIn(seconds), seed);
    filter(s, kind, hz, q);
    // Shaped after the filter, so that the filter can't smear the attack. With a decay of 0 the
    // level stays flat once the attack is over.
    shape(s, [&](double t) { return std::min(1.0, t / attack) * std::exp(-t * decay); });
    return s;
}

// Levels a one-shot to `peak`, then fades its end to silence. This comes last in a sound, since
// mixing or saturating afterwards would change the peak again.
Samples finish(Samples s, double peak, double fade = 0.01) {
    normalise(s, peak);
    fadeOut(s, fade);
    return s;
}

/// A whole-second periodic tone: `hz` (whole Hz) with vibrato of `depth` Hz at `rate` (whole Hz).
double vibratoPhase(double hz, double depth, double rate, double t) {
    // Dividing by `rate` makes the frequency swing by exactly `depth`: 1000 Hz with depth 30 moves
    // between 970 and 1030. With whole hz and rate the phase gains whole turns in one second,
    // which closes the loop.
    return 2 * kPi * hz * t + depth / rate * std::sin(2 * kPi * rate * t);
}

/// The loop `s` with band-passed noise (centre `hz`, peak `level` against the tone's 1) filtered
/// round it, levelled and turned to start at a zero crossing.
Samples withLoopNoise(Samples s, uint64_t seed, double hz, double q, double level) {
    Samples n = noise(s.size(), seed);
    // The noise has the tone's length and is filtered as a ring. A filter starting from rest would
    // leave a step at the seam.
    filterLoop(n, K::BandPass, hz, q);
    normalise(n, level);
    mixWrapped(s, n, 0);
    normalise(s, 0.6);
    // Turning a periodic loop moves only its starting point, so the seam stays smooth.
    startAtZeroCrossing(s);
    return s;
}

}  // namespace

Samples beep(double hz, double seconds, double decay, double volume) {
    constexpr double harmonics = 0.3;
    Samples s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The 5 ms rise keeps the start from clicking.
        const double envelope = std::min(1.0, t / 0.005) * std::exp(-t * decay);
        const double wave = std::sin(2 * kPi * hz * t) + harmonics * std::sin(4 * kPi * hz * t) +
                            harmonics * 0.5 * std::sin(6 * kPi * hz * t);
        // The divisor is the sum of the three amplitudes, 1 + 0.3 + 0.15 = 1.45, so no sample
        // exceeds `volume`.
        s[i] = volume * envelope * wave / (1 + 1.5 * harmonics);
    }
    return s;
}

// The better the place, the more notes: two for third, three for second, four otherwise. Each note
// enters 0.12 s after the last and rings on over the next, so the chord builds up.
Samples placeChord(int place) {
    auto at = [](double seconds) { return static_cast<size_t>(seconds * kRate); };
    Samples s;
    if (place == 3) {
        s = beep(392, 0.6, 4, 0.5);
        mix(s, beep(494, 0.6, 4, 0.4), at(0.12));
    } else if (place == 2) {
        s = beep(440, 0.6, 4, 0.5);
        mix(s, beep(554, 0.6, 4, 0.4), at(0.12));
        mix(s, beep(659, 0.6, 4, 0.35), at(0.24));
    } else {
        s = beep(523, 0.8, 3, 0.5);
        mix(s, beep(659, 0.8, 3, 0.4), at(0.12));
        mix(s, beep(784, 0.8, 3, 0.35), at(0.24));
        mix(s, beep(1047, 1.0, 2.5, 0.35), at(0.36));
    }
    return s;
}

Samples congrats() {
    Samples s;
    const double notes[] = {523, 659, 784, 1047, 784, 1047};
    // Notes of 0.35 s start every 0.13 s, so up to three sound together and the whole lasts 1 s.
    // It starts from empty samples and relies on mix to lengthen them.
    for (int i = 0; i < 6; ++i) mix(s, beep(notes[i], 0.35, 6, 0.45), static_cast<size_t>(0.13 * i * kRate));
    return s;
}

// Adds sines at multiples of half the firing frequency, lays pulsing noise over them, then wavers
// and saturates the sum. Gears outside 0 to 5 are clamped, and the seeds depend on the gear, so
// each gear has its own sound and repeats it on each run.
Samples engineLoop(int gear) {
    // Firing frequency per gear, whole (even) Hz so that every half-order fits the second exactly.
    static const int kFiring[] = {36, 50, 60, 72, 86, 100};
    gear = std::clamp(gear, 0, 5);
    const int f0 = kFiring[gear];
    const size_t n = kRate;
    Rng rng(static_cast<uint64_t>(100 + gear));
    Samples s(n, 0.0);
    // Orders and half-orders of the firing frequency; higher gears are brighter.
    const double rolloff = 1.25 - 0.08 * gear;
    // k counts half-orders, so k = 2 is the firing frequency itself. Gear 0 steps by 18 Hz and
    // ends at k = 194, 3492 Hz.
    for (int k = 1; k * f0 / 2 < 3500; ++k) {
        const double hz = k * f0 / 2.0;
        // Odd k are the half-orders between the firing harmonics and are held to 0.3 of the curve.
        // The exponent falls from 1.25 at idle to 0.85 in gear 5, which leaves more of the high
        // partials.
        const double amp = std::pow(k / 2.0, -rolloff) * (k % 2 == 1 ? 0.3 : 1.0);
        // Random phases keep the partials from all peaking at the same instant. They don't disturb
        // the loop, since each partial still fits whole cycles.
        const double phase = rng.uniform() * 2 * kPi;
        for (size_t i = 0; i < n; ++i) s[i] += amp * std::sin(2 * kPi * hz * timeOf(i) + phase);
    }
    // Combustion roughness: noise pulsing with each firing.
    Samples rough = noise(n, static_cast<uint64_t>(200 + gear));
    filterLoop(rough, K::LowPass, 250.0 + 120.0 * gear);
    normalise(rough, 1);
    for (size_t i = 0; i < n; ++i) s[i] += 0.6 * rough[i] * (0.6 + 0.4 * std::sin(2 * kPi * f0 * timeOf(i)));
    // The idle lopes twice a second; a running engine only wavers.
    for (size_t i = 0; i < n; ++i) {
        const double t = timeOf(i);
        // Idle swings between 0.5 and 1, the other gears between 0.84 and 1. The 2 and 3 Hz are
        // whole, so the level also meets itself at the seam.
        s[i] *= gear == 0 ? 0.75 + 0.25 * std::sin(2 * kPi * 2 * t) : 0.92 + 0.08 * std::sin(2 * kPi * 3 * t);
    }
    // Levelled before saturating so that each gear is driven equally hard, and again afterwards
    // because saturation changes the peak.
    normalise(s, 1);
    saturate(s, 1.6);
    normalise(s, 0.8);
    startAtZeroCrossing(s);
    return s;
}

Samples skidLoop() {
    const size_t n = kRate;
    Samples s(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = timeOf(i);
        const double phase = vibratoPhase(1000, 30, 5, t);
        // Moves between 0.4 and 1. Two whole rates, 3 and 7 Hz, make the pattern irregular within
        // the second yet let it close; the offset of 1 only shifts one of them.
        const double level = 0.7 + 0.15 * std::sin(2 * kPi * 3 * t) + 0.15 * std::sin(2 * kPi * 7 * t + 1);
        s[i] = level * (std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase));
    }
    return withLoopNoise(std::move(s), 301, 2500, 1.5, 0.5);
}

Samples nitroWhineLoop() {
    const size_t n = kRate;
    Samples s(n);
    for (size_t i = 0; i < n; ++i) {
        // The base frequency must be even here: the half-speed partial below then makes 440 whole
        // cycles. With an odd one it would end half a cycle off and click.
        const double phase = vibratoPhase(880, 8, 6, timeOf(i));
        s[i] = std::sin(phase) + 0.4 * std::sin(2 * phase) + 0.15 * std::sin(3 * phase) +
               0.3 * std::sin(0.5 * phase);
    }
    return withLoopNoise(std::move(s), 302, 4000, 0.8, 0.35);
}

Samples respawn() {
    constexpr double kLength = 0.9;
    Samples s = glide(300, 1200, kLength, {0.3});
    // A copy tuned 1% higher beats against the first, from 3 times a second at the start to 12 at
    // the end.
    const Samples second = glide(303, 1212, kLength, {0.3});
    mix(s, second, 0, 0.7);
    shape(s, [](double t) {
        return std::min(1.0, t / 0.05) * std::exp(-t * 2.5) * (0.8 + 0.2 * std::sin(2 * kPi * 12 * t));
    });
    // The hiss takes 0.2 s to rise, so it swells in behind the tone.
    mix(s,
        burst(
            kLength, 401, K::HighPass, [](double) { return 5000.0; }, 4, 0.707, 0.2),
        0, 0.3);
    return finish(s, 0.7, 0.05);
}

Samples ricochet() {
    Samples s = glide(3200, 1400, 0.45, {0.2});
    shape(s, [](double t) { return std::min(1.0, t / 0.003) * std::exp(-t * 8); });
    // A 30 ms tick of noise marks the contact; the falling whine carries on after it.
    mix(s,
        burst(
            0.03, 402, K::HighPass, [](double) { return 2500.0; }, 120),
        0, 0.8);
    return finish(s, 0.7);
}

Samples bulletHit() {
    Samples s = burst(
        0.18, 403, K::LowPass, [](double) { return 3000.0; }, 40);
    mix(s, ring({820, 1370, 2210}, 0.18, 25), 0, 0.5);
    return finish(s, 0.8);
}

Samples impact() {
    Samples s = glide(60, 40, 0.6);
    shape(s, [](double t) { return std::min(1.0, t / 0.004) * std::exp(-t * 8); });
    mix(s,
        burst(
            0.6, 404, K::LowPass, [](double) { return 1500.0; }, 12),
        0, 0.8);
    mix(s, ring({310, 530, 870}, 0.6, 10), 0, 0.3);
    // Saturated after mixing, so thump, noise and metal distort as one sound. finish then restores
    // the level.
    saturate(s, 1.5);
    return finish(s, 0.85, 0.05);
}

Samples gunShot() {
    // The cutoff falls from 6000 to 800 Hz over the length, passing about 2190 halfway, so the
    // crack dulls into a thud.
    Samples s = burst(
        0.2, 405, K::LowPass, [](double t) { return 6000.0 * std::pow(800.0 / 6000.0, t / 0.2); }, 35, 0.707,
        0.001);
    Samples body = glide(150, 90, 0.2);
    shape(body, [](double t) { return std::exp(-t * 30); });
    mix(s, body, 0, 0.6);
    saturate(s, 2);
    return finish(s, 0.85);
}

Samples explosion() {
    constexpr double kLength = 1.6;
    Samples s = burst(
        kLength, 406, K::LowPass, [](double t) { return 2500.0 * std::pow(200.0 / 2500.0, t / kLength); },
        2.5, 0.707, 0.005);
    Samples rumble = glide(45, 30, kLength);
    shape(rumble, [](double t) { return std::min(1.0, t / 0.01) * std::exp(-t * 3); });
    mix(s, rumble, 0, 0.8);
    Rng rng(407);
    for (int i = 0; i < 25; ++i) {  // debris crackling
        // Crackles start within the first 0.9 s, well inside the 1.6 s. Their gain drops with the
        // start time, from 0.4 to about 0.07, and each has its own noise seed. The fixed Rng seed
        // gives the same pattern on each run.
        const double at = rng.uniform() * 0.9;
        mix(s,
            burst(
                0.03, 408 + static_cast<uint64_t>(i), K::HighPass, [](double) { return 1500.0; }, 150),
            samplesIn(at), 0.4 * std::exp(-at * 2));
    }
    saturate(s, 2);
    return finish(s, 0.9, 0.1);
}

Samples missileLaunch() {
    constexpr double kLength = 1.0;
    // The decay of 0 leaves the level flat, because the envelope comes from the next shape call:
    // full for 0.3 s, then falling to about 0.06 at the end.
    Samples s = burst(
        kLength, 409, K::BandPass, [](double t) { return 600.0 * std::pow(2500.0 / 600.0, t / kLength); }, 0,
        1.2, 0.05);
    shape(s, [](double t) { return t < 0.3 ? 1.0 : std::exp(-(t - 0.3) * 4); });
    mix(s,
        burst(
            0.5, 410, K::HighPass, [](double) { return 3000.0; }, 6),
        0, 0.3);
    Samples tone = glide(200, 500, kLength);
    shape(tone, [](double t) { return std::min(1.0, t / 0.05) * std::exp(-t * 3); });
    mix(s, tone, 0, 0.25);
    return finish(s, 0.8, 0.05);
}

Samples nitroStart() {
    // The cutoff opens from 200 to 3000 Hz, a factor of 15.
    Samples s = burst(
        0.6, 411, K::LowPass, [](double t) { return 200.0 * std::pow(15.0, t / 0.6); }, 4, 0.9, 0.03);
    Samples low = glide(80, 160, 0.6);
    shape(low, [](double t) { return std::min(1.0, t / 0.03) * std::exp(-t * 5); });
    mix(s, low, 0, 0.5);
    return finish(s, 0.85, 0.05);
}

Samples nitroAbort() {
    Samples s;
    for (int i = 0; i < 2; ++i) {
        // Only the 3rd and 5th partials are added, near the strengths in a square wave, for a
        // hollow tone. At 0.16 s each, with starts 0.2 s apart, the two leave a short gap.
        Samples bloop = glide(400, 220, 0.16, {0, 0.33, 0, 0.2});
        shape(bloop, [](double t) { return std::min(1.0, t / 0.005) * std::exp(-t * 12); });
        mix(s, bloop, samplesIn(0.2 * i));
    }
    // Five bursts from 0.05 to 0.33 s, the last ending just before the second tone does.
    for (int i = 0; i < 5; ++i)  // the engine sputters
        mix(s,
            burst(
                0.02, 412 + static_cast<uint64_t>(i), K::BandPass, [](double) { return 900.0; }, 150, 2),
            samplesIn(0.05 + 0.07 * i), 0.5);
    return finish(s, 0.6);
}

Samples emptyClip() {
    Samples s = burst(
        0.09, 417, K::HighPass, [](double) { return 3000.0; }, 300, 0.707, 0.0005);
    mix(s, ring({2500, 4100}, 0.05, 80), 0, 0.4);
    mix(s, ring({1900, 3300}, 0.05, 90), samplesIn(0.04), 0.3);  // the hammer falls on nothing
    return finish(s, 0.6, 0.005);
}

Samples coin() {
    Samples s = ring({988, 1976}, 0.08, 10);
    // The first note is still at about 0.45 of its level when it ends, so it needs its own fade to
    // avoid a click where the second note begins.
    fadeOut(s, 0.005);
    mix(s, ring({1319, 2638, 3957}, 0.37, 7), samplesIn(0.08));
    return finish(s, 0.6, 0.03);
}

Samples freezeTap() {
    Samples s = ring({2637, 3951, 5274}, 0.15, 35);
    mix(s,
        burst(
            0.05, 418, K::BandPass, [](double) { return 6000.0; }, 80, 2),
        0, 0.4);
    return finish(s, 0.6);
}

Samples unfrozen() {
    Samples s = burst(
        0.7, 419, K::HighPass, [](double) { return 3000.0; }, 9, 0.707, 0.001);
    Rng rng(420);
    for (int i = 0; i < 12; ++i) {  // shards of ice
        // Pitch is drawn first and the start time after it, from one generator, so adding or
        // swapping draws changes all later shards. Gains fall from 0.5 to about 0.16.
        const double hz = 2500 + rng.uniform() * 3500;
        Samples shard = ring({hz, hz * 1.47}, 0.25, 30);
        mix(s, shard, samplesIn(rng.uniform() * 0.4), 0.5 * (1 - i / 16.0));
    }
    return finish(s, 0.65, 0.05);
}

Samples playerKilled() {
    Samples s = explosion();
    // Cutting the 1.6 s explosion to 1.4 s removes its own fade-out; the finish below gives the
    // shortened sound a new one.
    s.resize(samplesIn(1.4));
    Samples down = glide(400, 80, 1.0, {0.4, 0.2});  // the car's systems power down
    shape(down, [](double t) { return std::min(1.0, t / 0.02) * std::exp(-t * 2.5); });
    mix(s, down, samplesIn(0.1), 0.5);
    return finish(s, 0.9, 0.1);
}

}  // namespace ironlap::soundgen
