// ironlap-soundgen: makes the game's sounds into assets/sounds/: synthesised effects and engine
// loops (16-bit mono WAV, 22,050 Hz), announcer lines spoken by espeak-ng, and the music loop (Ogg
// Vorbis). The output depends on nothing but this code (and espeak-ng's and libvorbis's versions),
// so running it again gives the same bytes; the files are committed. docs/sounds.md lists them.
//
//   ironlap-soundgen assets/sounds
//   ironlap-soundgen --no-voices assets/sounds     (everything but the spoken lines: no espeak-ng)
//   ironlap-soundgen --no-voices --no-music DIR    (the synthesised WAV files only; the build's check)
#include <cstdio>
#include <string>

#include "Clips.h"

namespace {

using namespace ironlap::soundgen;

struct Synthesised {
    const char* file;
    std::function<Samples()> make;
};

struct Spoken {
    const char* file;
    const char* text;
};

const Spoken kSpoken[] = {
    {"voice_ammo_added.wav", "Ammo added"},
    {"voice_boost_added.wav", "Boost added"},
    {"voice_boost_engaged.wav", "Boost engaged"},
    {"voice_boost_depleted.wav", "Boost depleted"},
    {"voice_repaired.wav", "Repaired"},
    {"voice_watch_out.wav", "Watch out!"},
    {"voice_incoming_missile.wav", "Incoming missile!"},
    {"voice_under_fire.wav", "Under fire!"},
    {"voice_out_of_ammo.wav", "Out of ammo"},
    {"voice_shield_activated.wav", "Shield activated"},
    {"voice_frozen.wav", "Frozen!"},
};

std::vector<Synthesised> synthesised() {
    return {
        // Countdown: three equal beeps, then a higher, longer one for "GO!".
        {"countdown_3.wav", [] { return beep(660, 0.35, 9, 0.7); }},
        {"countdown_2.wav", [] { return beep(660, 0.35, 9, 0.7); }},
        {"countdown_1.wav", [] { return beep(660, 0.35, 9, 0.7); }},
        {"countdown_go.wav", [] { return beep(990, 0.9, 3.5, 0.8); }},
        // Place announcements: rising chords, brighter for a better place.
        {"place_3.wav", [] { return placeChord(3); }},
        {"place_2.wav", [] { return placeChord(2); }},
        {"place_1.wav", [] { return placeChord(1); }},
        {"congrats.wav", [] { return congrats(); }},
        // Engines: the countdown's idle and one loop per gear.
        {"engine_warmup.wav", [] { return engineLoop(0); }},
        {"engine_1.wav", [] { return engineLoop(1); }},
        {"engine_2.wav", [] { return engineLoop(2); }},
        {"engine_3.wav", [] { return engineLoop(3); }},
        {"engine_4.wav", [] { return engineLoop(4); }},
        {"engine_5.wav", [] { return engineLoop(5); }},
        {"skid.wav", [] { return skidLoop(); }},
        // The car's effects.
        {"respawn.wav", [] { return respawn(); }},
        {"ricochet.wav", [] { return ricochet(); }},
        {"bullet_hit.wav", [] { return bulletHit(); }},
        {"impact.wav", [] { return impact(); }},
        {"gun_shot.wav", [] { return gunShot(); }},
        {"explosion.wav", [] { return explosion(); }},
        {"missile_launch.wav", [] { return missileLaunch(); }},
        // The player's cues.
        {"nitro_start.wav", [] { return nitroStart(); }},
        {"nitro_whine.wav", [] { return nitroWhineLoop(); }},
        {"nitro_abort.wav", [] { return nitroAbort(); }},
        {"empty_clip.wav", [] { return emptyClip(); }},
        {"coin.wav", [] { return coin(); }},
        {"freeze_tap.wav", [] { return freezeTap(); }},
        {"unfrozen.wav", [] { return unfrozen(); }},
        {"player_killed.wav", [] { return playerKilled(); }},
    };
}

}  // namespace

int main(int argc, char** argv) {
    bool voices = true, withMusic = true;
    std::string folderArg;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--no-voices") {
            voices = false;
        } else if (arg == "--no-music") {
            withMusic = false;
        } else if (arg == "--help" || !folderArg.empty() || arg.starts_with("-")) {
            std::puts(
                "usage: ironlap-soundgen [--no-voices] [--no-music] OUTPUT_FOLDER\n"
                "Writes the game's sounds: synthesised effects and engine loops (WAV), unless --no-music\n"
                "the music (Ogg Vorbis), and unless --no-voices the announcer lines spoken by espeak-ng.");
            return arg == "--help" ? 0 : 2;
        } else {
            folderArg = arg;
        }
    }
    if (folderArg.empty()) {
        std::fputs("usage: ironlap-soundgen [--no-voices] [--no-music] OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    const std::filesystem::path folder = folderArg;
    std::filesystem::create_directories(folder);
    int written = 0;
    for (const Synthesised& s : synthesised()) {
        if (!writeWav(folder / s.file, s.make())) {
            std::fprintf(stderr, "ironlap-soundgen: can't write %s\n", (folder / s.file).string().c_str());
            return 1;
        }
        ++written;
    }
    std::string error;
    if (withMusic) {
        if (!writeOgg(folder / "music.ogg", music(), 0.0f, error)) {
            std::fprintf(stderr, "ironlap-soundgen: %s\n", error.c_str());
            return 1;
        }
        ++written;
    }
    for (const Spoken& line : kSpoken) {
        if (!voices) break;
        Samples said;
        if (!speak(line.text, said, error) || !writeWav(folder / line.file, said)) {
            std::fprintf(stderr, "ironlap-soundgen: %s: %s\n", line.file,
                         error.empty() ? "can't write the file" : error.c_str());
            return 1;
        }
        ++written;
    }
    std::printf("wrote %d sounds to %s\n", written, folder.string().c_str());
    return 0;
}
