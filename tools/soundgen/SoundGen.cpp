// ironlap-soundgen: synthesises the game's short sound effects into WAV files (16-bit mono,
// 22,050 Hz). The output depends on nothing but this code, so running it again gives the same
// bytes; the files are committed under assets/sounds/.
//
//   ironlap-soundgen assets/sounds
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

/// A tone of `hz` for `seconds` with a quick attack and an exponential decay.
Samples tone(double hz, double seconds, double decay, double volume, double harmonics = 0.3) {
    Samples s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double envelope = std::min(1.0, t / 0.005) * std::exp(-t * decay);
        const double wave = std::sin(2 * kPi * hz * t) + harmonics * std::sin(4 * kPi * hz * t) +
                            harmonics * 0.5 * std::sin(6 * kPi * hz * t);
        s[i] = volume * envelope * wave / (1 + 1.5 * harmonics);
    }
    return s;
}

/// `b` mixed into `a` starting at `at` seconds.
void mix(Samples& a, const Samples& b, double at) {
    const size_t start = static_cast<size_t>(at * kRate);
    if (a.size() < start + b.size()) a.resize(start + b.size(), 0.0);
    for (size_t i = 0; i < b.size(); ++i) a[start + i] += b[i];
}

bool writeWav(const std::filesystem::path& file, const Samples& s) {
    std::ofstream out(file, std::ios::binary);
    if (!out) return false;
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(s.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (double v : s) {
        const double clamped = std::max(-1.0, std::min(1.0, v));
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(clamped * 32000))));
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::puts(
            "usage: ironlap-soundgen OUTPUT_FOLDER\nWrites the game's synthesised sound effects as WAV "
            "files.");
        return argc == 2 ? 0 : 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    struct Sound {
        const char* name;
        std::function<Samples()> make;
    };
    const Sound sounds[] = {
        // Countdown: three equal beeps, then a higher, longer one for "GO!".
        {"countdown_3.wav", [] { return tone(660, 0.35, 9, 0.7); }},
        {"countdown_2.wav", [] { return tone(660, 0.35, 9, 0.7); }},
        {"countdown_1.wav", [] { return tone(660, 0.35, 9, 0.7); }},
        {"countdown_go.wav", [] { return tone(990, 0.9, 3.5, 0.8); }},
        // Place announcements: rising chords, brighter for a better place.
        {"place_3.wav",
         [] {
             Samples s = tone(392, 0.6, 4, 0.5);
             mix(s, tone(494, 0.6, 4, 0.4), 0.12);
             return s;
         }},
        {"place_2.wav",
         [] {
             Samples s = tone(440, 0.6, 4, 0.5);
             mix(s, tone(554, 0.6, 4, 0.4), 0.12);
             mix(s, tone(659, 0.6, 4, 0.35), 0.24);
             return s;
         }},
        {"place_1.wav",
         [] {
             Samples s = tone(523, 0.8, 3, 0.5);
             mix(s, tone(659, 0.8, 3, 0.4), 0.12);
             mix(s, tone(784, 0.8, 3, 0.35), 0.24);
             mix(s, tone(1047, 1.0, 2.5, 0.35), 0.36);
             return s;
         }},
        {"congrats.wav",
         [] {
             Samples s;
             const double notes[] = {523, 659, 784, 1047, 784, 1047};
             for (int i = 0; i < 6; ++i) mix(s, tone(notes[i], 0.35, 6, 0.45), 0.13 * i);
             return s;
         }},
    };
    for (const Sound& snd : sounds) {
        if (!writeWav(folder / snd.name, snd.make())) {
            std::fprintf(stderr, "ironlap-soundgen: can't write %s\n", (folder / snd.name).string().c_str());
            return 1;
        }
    }
    std::printf("wrote %zu sounds to %s\n", std::size(sounds), folder.string().c_str());
    return 0;
}
