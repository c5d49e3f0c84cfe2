// Announcer lines: espeak-ng speaks them (run directly, no shell), and its WAV output is trimmed,
// cleaned of rumble and levelled like the other sounds.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "Clips.h"

extern char** environ;

namespace ironlap::soundgen {
namespace {

// The announcer: espeak-ng's US English with its "announcer" voice variant, a little slow and low.
const char* const kVoice = "en-us+announcer";
// Passed to -s, in words per minute.
const char* const kSpeed = "150";
const char* const kPitch = "40";

// Runs espeak-ng with its standard output on a pipe and appends what it writes to `wav`. On
// failure it returns false with `error` set.
bool runEspeak(const std::string& text, std::string& wav, std::string& error) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        error = "can't make a pipe for espeak-ng";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // argv needs writable char pointers, so the arguments are copied into local strings that
    // outlive the spawn call. With no shell between, spaces and exclamation marks in the text need
    // no quoting.
    std::string voice = kVoice, speed = kSpeed, pitch = kPitch, line = text;
    std::string program = "espeak-ng", vFlag = "-v", sFlag = "-s", pFlag = "-p", out = "--stdout";
    char* argv[] = {program.data(), vFlag.data(), voice.data(), sFlag.data(), speed.data(),
                    pFlag.data(),   pitch.data(), out.data(),   line.data(),  nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number instead of setting errno, hence strerror(spawned)
    // below.
    const int spawned = posix_spawnp(&pid, "espeak-ng", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or read() would never see the end of the output and the
    // loop below would hang.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        error = std::string("can't run espeak-ng (") + std::strerror(spawned) +
                "): install it to rebuild the announcer lines";
        return false;
    }
    char buffer[65536];
    // Read to the end before waiting: a pipe holds only a little, and a child blocked on a full
    // one would never exit.
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        wav.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "espeak-ng failed on \"" + text + "\"";
        return false;
    }
    return true;
}

// Copies bytes because the offset may be unaligned. The caller checks that four bytes are there;
// the value is read in the machine's own order, which fits WAV on little-endian machines.
uint32_t u32At(const std::string& s, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}

/// The 16-bit mono samples of espeak-ng's streamed WAV (its sizes are left unknown, so the data
/// runs to the end of the output).
bool decode(const std::string& wav, Samples& out, std::string& error) {
    if (wav.size() < 44 || wav.compare(0, 4, "RIFF") != 0 || wav.compare(8, 4, "WAVE") != 0) {
        error = "espeak-ng gave no WAV data";
        return false;
    }
    // Chunks start after the 12 bytes of RIFF, size and WAVE; each has a 4-byte name and a 4-byte
    // size before its body.
    size_t at = 12;
    while (at + 8 <= wav.size()) {
        const std::string id = wav.substr(at, 4);
        const uint32_t size = u32At(wav, at + 4);
        if (id == "fmt ") {
            // Counted from the chunk's start, the channel count is at 10 and the sample rate at
            // 12; 24 bytes cover the header and the basic 16-byte body.
            if (at + 24 > wav.size() || u32At(wav, at + 12) != kRate || wav[at + 10] != 1) {
                error = "espeak-ng's output is not mono at 22050 Hz";
                return false;
            }
        } else if (id == "data") {
            const size_t begin = at + 8;
            // Halving drops an odd byte at the end.
            const size_t count = (wav.size() - begin) / 2;
            out.resize(count);
            for (size_t i = 0; i < count; ++i) {
                int16_t v = 0;
                std::memcpy(&v, wav.data() + begin + 2 * i, 2);
                out[i] = v / 32768.0;
            }
            return true;
        }
        at += 8 + size;
    }
    error = "espeak-ng's WAV has no data";
    return false;
}

}  // namespace

bool speak(const std::string& text, Samples& out, std::string& error) {
    std::string wav;
    if (!runEspeak(text, wav, error) || !decode(wav, out, error)) return false;
    // Trim the silence around the words, keeping 20 ms before and 60 ms after.
    const auto loud = [](double v) { return std::abs(v) > 0.01; };
    const auto first = std::find_if(out.begin(), out.end(), loud);
    // base() of the reverse iterator points one past the last loud sample. If nothing is loud,
    // `first` is the end and `last` the beginning, which the test below catches.
    const auto last = std::find_if(out.rbegin(), out.rend(), loud).base();
    if (first >= last) {
        error = "espeak-ng said nothing for \"" + text + "\"";
        return false;
    }
    // 441 samples are 20 ms. The subtraction is signed so that speech starting sooner clamps to 0
    // instead of wrapping round.
    const size_t begin = static_cast<size_t>(std::max<ptrdiff_t>(0, (first - out.begin()) - 441));
    const size_t end = std::min(out.size(), static_cast<size_t>(last - out.begin()) + samplesIn(0.06));
    out = Samples(out.begin() + static_cast<ptrdiff_t>(begin), out.begin() + static_cast<ptrdiff_t>(end));
    filter(out, Filter::Kind::HighPass, [](double) { return 120.0; });
    saturate(out, 1.3);  // a touch of loudspeaker grit
    // Levelled after the filter and the saturation, since both change the peak.
    normalise(out, 0.85);
    // The 5 ms rise and the 20 ms fade hide the cuts, and fit inside the 20 ms and 60 ms margins
    // kept around the words.
    shape(out, [](double t) { return std::min(1.0, t / 0.005); });
    fadeOut(out, 0.02);
    return true;
}

}  // namespace ironlap::soundgen
