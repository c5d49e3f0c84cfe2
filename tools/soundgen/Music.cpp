// The race music: a generated arrangement in A minor at 126 beats a minute, 48 bars (about 91 s)
// in six sections (intro, verse, chorus, bridge, second chorus, outro) that change chords, bass
// line, drum pattern and lead. Notes that ring past the last bar wrap around to the first, so the
// loop has no seam. A seeded random source picks the fills and the small variations; the same code
// gives the same music.
#include <algorithm>
#include <array>

#include "Clips.h"

namespace ironlap::soundgen {
namespace {

using K = Filter::Kind;

// 10500 divides by four, so an eighth is 5250 samples, a sixteenth 2625 and a bar 42000, with no
// rounding. A new tempo has to keep the beat divisible by four, or sixteenths drift away from the
// beats.
constexpr size_t kBeat = 10500;  // 22050 * 60 / 126: a beat is a whole number of samples
constexpr size_t kEighth = kBeat / 2;
constexpr size_t kSixteenth = kBeat / 4;
constexpr size_t kBar = 4 * kBeat;
constexpr int kBarsPerSection = 8;

struct Chord {
    int root;  ///< MIDI note of the root in the bass octave
    bool minor;
};
constexpr Chord Am{45, true}, C{48, false}, Dm{38, true}, Em{40, true}, E{40, false}, F{41, false},
    G{43, false};

using Progression = std::array<Chord, kBarsPerSection>;
// One chord to a bar. The E major at the end has a G sharp that leads back to the opening A minor,
// also across the loop's seam, since the first and last sections both use this progression.
const Progression kHome = {Am, F, C, G, Am, F, G, E};
const Progression kLift = {Dm, G, C, Am, Dm, G, E, E};
const Progression kBridge = {F, G, Em, Am, F, G, Am, E};

enum class Drums { Sparse, Full, HalfTime, Driving, Thinning };
enum class Bass { Whole, Pulse, RootFifth, Long };

struct Section {
    const Progression* chords;
    Drums drums;
    Bass bass;
    int arp;  ///< 0 none, 1 sixteenths up and down, 2 eighths high, 3 sixteenths broken
    double pad;
};
// The number of rows sets the length of the song. drums() picks out the last row by its index, 5,
// to give it a fill, so adding or moving rows means changing that test too.
const Section kSections[] = {
    {&kHome, Drums::Sparse, Bass::Whole, 0, 1.0},      {&kHome, Drums::Full, Bass::Pulse, 0, 0.8},
    {&kLift, Drums::Driving, Bass::RootFifth, 1, 0.8}, {&kBridge, Drums::HalfTime, Bass::Long, 2, 1.2},
    {&kLift, Drums::Driving, Bass::Pulse, 3, 0.9},     {&kHome, Drums::Thinning, Bass::Whole, 0, 1.0},
};

/// The three notes of `chord` voiced between F3 and A4.
std::array<int, 3> voicing(Chord chord) {
    // Each note moves by octaves on its own, so the chord may come out inverted while the order
    // stays root, third, fifth. Em (40, 43, 47) becomes 64, 55, 59.
    std::array<int, 3> notes = {chord.root, chord.root + (chord.minor ? 3 : 4), chord.root + 7};
    for (int& n : notes) {
        while (n < 53) n += 12;
        while (n > 69) n -= 12;
    }
    return notes;
}

/// Harmonics 1..count of `hz`, partial k at `level(k, t)`, with an attack and a release at the end.
Samples additive(double hz, size_t length, int count, const std::function<double(int, double)>& level,
                 double attack, double release) {
    // The release is added after `length`, so a note rings on into whatever follows it. Partials
    // stop below 0.45 of the sample rate, because higher ones would fold back as false pitches.
    Samples s(length + samplesIn(release), 0.0);
    const double held = timeOf(length);
    for (int k = 1; k <= count && hz * k < kRate * 0.45; ++k)
        for (size_t i = 0; i < s.size(); ++i) {
            const double t = timeOf(i);
            s[i] += level(k, t) * std::sin(2 * kPi * hz * k * t);
        }
    // `attack` and `release` are divisors and must be above zero.
    shape(s, [&](double t) {
        const double in = std::min(1.0, t / attack);
        return t < held ? in : in * std::max(0.0, 1 - (t - held) / release);
    });
    return s;
}

Samples kick() {
    Samples s(samplesIn(0.3));
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        // The pitch falls from 112 Hz towards 42 Hz, so the phase is summed step by step; sin(2 pi
        // f t) with a changing f would bend the pitch wrongly.
        phase += 2 * kPi * (42 + 70 * std::exp(-t * 30)) / kRate;
        s[i] = std::sin(phase) * std::exp(-t * 12);
    }
    Samples click = noise(samplesIn(0.01), 501);
    filter(click, K::LowPass, [](double) { return 4000.0; });
    mix(s, click, 0, 0.3);
    return s;
}

Samples snare(uint64_t seed) {
    Samples s = noise(samplesIn(0.2), seed);
    filter(
        s, K::BandPass, [](double) { return 1800.0; }, 0.8);
    shape(s, [](double t) { return std::exp(-t * 18); });
    // Levelling the noise before the 185 Hz body is added fixes the balance between the two,
    // whatever the seed gave.
    normalise(s, 1);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] += 0.6 * std::sin(2 * kPi * 185 * timeOf(i)) * std::exp(-timeOf(i) * 25);
    return s;
}

Samples hat(bool open, uint64_t seed) {
    Samples s = noise(samplesIn(open ? 0.3 : 0.06), seed);
    filter(s, K::HighPass, [](double) { return 7000.0; });
    // Both lengths fade to the same level, exp(-3.6) or about 0.03, by their last sample: 0.3 s at
    // 12 and 0.06 s at 60. Change length and decay together.
    const double decay = open ? 12 : 60;
    shape(s, [decay](double t) { return std::exp(-t * decay); });
    normalise(s, 1);
    return s;
}

Samples bassNote(int note, size_t length) {
    // Higher partials die sooner (rate 3.5 for the first, 21.5 for the tenth), so the note starts
    // bright and darkens. The constant 0.5 on the first keeps the pitch sounding to the end of a
    // long note.
    return additive(
        noteHz(note), length, 10,
        [](int k, double t) { return (1.0 / k) * std::exp(-t * (1.5 + 2.0 * k)) + (k == 1 ? 0.5 : 0.0); },
        0.005, 0.03);
}

Samples padNote(int note, size_t length) {
    // Two copies tuned 0.15% up and down beat slowly against each other: at 220 Hz they differ by
    // 0.66 Hz, a swell about every 1.5 s.
    const double hz = noteHz(note);
    Samples s = additive(
        hz * 1.0015, length, 2, [](int k, double) { return k == 1 ? 1.0 : 0.2; }, 0.25, 0.4);
    mix(s,
        additive(
            hz * 0.9985, length, 2, [](int k, double) { return k == 1 ? 1.0 : 0.2; }, 0.25, 0.4),
        0);
    return s;
}

Samples leadNote(int note, size_t length) {
    // Odd partials at 1/k give a hollow, square-like tone that decays like a plucked string.
    return additive(
        noteHz(note), length, 7, [](int k, double t) { return k % 2 == 1 ? std::exp(-t * 9) / k : 0.0; },
        0.003, 0.05);
}

// Mixes the parts bar by bar into `song`. Drums, bass and lead draw from one `rng`, so adding,
// removing or reordering a draw changes the variations that come after it. arrange() adds to what
// `song` holds and is meant to run once per object.
class Arranger {
public:
    // Full length from the start, 48 bars or 2,016,000 samples, because mixWrapped() takes the end
    // of the buffer as the loop point.
    Samples song = Samples(kBar * std::size(kSections) * kBarsPerSection, 0.0);

    void arrange() {
        size_t bar = 0;
        for (size_t si = 0; si < std::size(kSections); ++si) {
            const Section& section = kSections[si];
            for (int b = 0; b < kBarsPerSection; ++b, ++bar) {
                const Chord chord = (*section.chords)[static_cast<size_t>(b)];
                const size_t start = bar * kBar;
                const bool lastBar = b == kBarsPerSection - 1;
                drums(section.drums, start, lastBar, si);
                bass(section.bass, chord, start, b);
                for (int n : voicing(chord)) mixWrapped(song, padNote(n, kBar), start, 0.07 * section.pad);
                if (section.arp != 0) lead(section.arp, chord, start);
            }
        }
        // The gains above are only relative to each other; the sum gets its final level here.
        normalise(song, 0.85);
    }

private:
    Rng rng{2024};
    Samples kick_ = kick();
    std::array<Samples, 4> snares_ = {snare(511), snare(512), snare(513), snare(514)};
    // Indices 0 to 2 are closed hats, chosen at random by below(3); index 3 is the open one, which
    // drums() asks for by number.
    std::array<Samples, 4> hats_ = {hat(false, 521), hat(false, 522), hat(false, 523), hat(true, 524)};

    void hit(const Samples& s, size_t at, double gain) { mixWrapped(song, s, at, gain); }
    const Samples& anySnare() { return snares_[static_cast<size_t>(rng.below(3))]; }

    void drums(Drums style, size_t start, bool lastBar, size_t section) {
        const bool fillBar = lastBar && (style == Drums::Full || style == Drums::Driving || section == 5);
        for (size_t e = 0; e < 8; ++e) {  // eighths
            const size_t at = start + e * kEighth;
            // Off-beat eighths draw a number in every style, even where the accent is ignored, so
            // this line moves the random sequence on four times a bar.
            const double accent = e % 2 == 0 ? 1.0 : 0.6 + 0.2 * rng.uniform();
            switch (style) {
                case Drums::Sparse:
                    if (e == 0 || e == 5) hit(kick_, at, 0.8);
                    if (e % 2 == 1) hit(hats_[static_cast<size_t>(rng.below(3))], at, 0.1);
                    break;
                case Drums::Thinning:
                    if (e == 0 || e == 4) hit(kick_, at, 0.8);
                    hit(hats_[static_cast<size_t>(rng.below(3))], at, 0.12 * accent);
                    break;
                case Drums::HalfTime:
                    if (e == 0 || (e == 3 && rng.below(2) == 0)) hit(kick_, at, 0.9);
                    if (e == 4) hit(anySnare(), at, 0.5);
                    hit(hats_[static_cast<size_t>(rng.below(3))], at, 0.1 * accent);
                    break;
                case Drums::Full:
                case Drums::Driving:
                    if (e == 0 || e == 4 || (e == 5 && rng.below(3) == 0)) hit(kick_, at, 0.9);
                    if (style == Drums::Driving && e == 7 && rng.below(2) == 0) hit(kick_, at, 0.6);
                    // In a fill bar this backbeat gives way to the snare run, which starts at the
                    // same sample: 6 eighths and 12 sixteenths are both 31500.
                    if ((e == 2 || e == 6) && !(fillBar && e == 6)) hit(anySnare(), at, 0.5);
                    if (style == Drums::Driving && e % 2 == 1)
                        hit(hats_[3], at, 0.1);
                    else
                        hit(hats_[static_cast<size_t>(rng.below(3))], at, 0.14 * accent);
                    break;
            }
        }
        if (fillBar) {  // a snare run over the last beat leads into the next section
            for (size_t s = 12; s < 16; ++s)
                if (s == 12 || rng.below(4) != 0)
                    hit(anySnare(), start + s * kSixteenth, 0.3 + 0.05 * static_cast<double>(s - 12));
        }
    }

    void bass(Bass style, Chord chord, size_t start, int barInSection) {
        // Lifts only Dm (38 to 50). With the octave taken off below, the roots then sound between
        // 28 (E) and 38 (D).
        const int root = chord.root < 40 ? chord.root + 12 : chord.root;
        const int fifth = root + 7, octave = root + 12;
        auto note = [&](int n, size_t at, size_t len, double gain) {
            mixWrapped(song, bassNote(n, len), start + at, gain);
        };
        switch (style) {
            case Bass::Whole:
                // Stopping a sixteenth (0.12 s) early leaves room for the 0.03 s release before
                // the next bar's note.
                note(root - 12, 0, kBar - kSixteenth, 0.5);
                break;
            case Bass::Long:
                note(root - 12, 0, 2 * kBeat - kSixteenth, 0.5);
                note(barInSection % 2 == 0 ? fifth - 12 : root, 2 * kBeat, 2 * kBeat - kSixteenth, 0.45);
                break;
            case Bass::Pulse: {
                const int pattern[] = {root, root, octave, root, root, root, fifth, octave};
                for (size_t e = 0; e < 8; ++e)
                    note(pattern[e] - 12, e * kEighth, kEighth - kSixteenth / 2, e % 2 == 0 ? 0.45 : 0.35);
                break;
            }
            case Bass::RootFifth: {
                const int pattern[] = {root, fifth, octave, fifth};
                for (size_t q = 0; q < 4; ++q) note(pattern[q] - 12, q * kBeat, kBeat - kSixteenth, 0.45);
                if (rng.below(2) == 0) note(octave - 12, 3 * kBeat + kEighth, kEighth, 0.3);
                break;
            }
        }
    }

    void lead(int style, Chord chord, size_t start) {
        const std::array<int, 3> v = voicing(chord);
        // Chord tones an octave up, then the root once more above. They rise in pitch only where
        // voicing() left the chord uninverted.
        const int up[] = {v[0] + 12, v[1] + 12, v[2] + 12, v[0] + 24};
        // e * 3 % 4 gives 0, 3, 2, 1, so the line steps backwards through `up`, twice a bar.
        if (style == 2) {  // eighths, high and gentle
            for (size_t e = 0; e < 8; ++e)
                mixWrapped(song, leadNote(up[(e * 3) % 4] + 12, kEighth), start + e * kEighth, 0.06);
            return;
        }
        for (size_t s = 0; s < 16; ++s) {
            // Style 1 repeats 0, 1, 2, 3, 2, 1. Style 3 runs 0, 1, 2, 3, then 1, 2, 3, 0, starting
            // each beat one note further on.
            size_t index = style == 1 ? (s % 6 < 4 ? s % 6 : 6 - s % 6) : (s * 5 + s / 4) % 4;
            if (style == 3 && rng.below(5) == 0) continue;  // a rest here and there
            mixWrapped(song, leadNote(up[index % 4], kSixteenth), start + s * kSixteenth, 0.09);
        }
    }
};

}  // namespace

Samples music() {
    Arranger arranger;
    arranger.arrange();
    // A member of a local object is not moved by itself on return; without std::move the two
    // million samples would be copied.
    return std::move(arranger.song);
}

}  // namespace ironlap::soundgen
