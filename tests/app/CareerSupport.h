#pragma once
// Playing ironlap-sim by script from a test: each run is a process of its own on one settings
// file, its printed lines read as they come, and killed with SIGKILL at a chosen line; the saved
// progress is read back as a table of every key and its value.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/SqliteSettingsStore.h"

extern char** environ;

namespace ironlap::career {

/// A program's arguments and environment as posix_spawn takes them: this process's environment with
/// the data folder (XDG_DATA_HOME) moved to `dataFolder`, so that the player's own files stay out of it.
struct SpawnLine {
    std::vector<std::string> arguments;
    std::vector<std::string> variables;
    std::vector<char*> argv;
    std::vector<char*> env;

    SpawnLine(std::vector<std::string> line, const std::filesystem::path& dataFolder)
        : arguments(std::move(line)), variables{"XDG_DATA_HOME=" + dataFolder.string()} {
        for (char** v = environ; *v; ++v)
            if (std::string_view(*v).rfind("XDG_DATA_HOME=", 0) != 0) variables.emplace_back(*v);
        for (std::string& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (std::string& v : variables) env.push_back(v.data());
        env.push_back(nullptr);
    }
};

/// What one run of the simulator did.
struct Run {
    int status = -1;  ///< exit status; -1 when it did not exit by itself
    bool killed = false;
    std::vector<std::string> lines;  ///< standard output, line by line
    /// The coin balance the run last reported writing ("coins N"), or `otherwise`.
    int lastCoins(int otherwise) const {
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (it->rfind("coins ", 0) == 0) return std::stoi(it->substr(6));
        return otherwise;
    }
};

/// Runs ironlap-sim on `script` (written to `folder`), starting at `scene`, with the settings in
/// `settings`; no shell. When `killAt` accepts a line of its output, the process is killed with
/// SIGKILL right away (it has printed that line and may be anywhere after it).
inline Run play(const std::filesystem::path& folder, const std::filesystem::path& settings,
                const std::string& scene, const std::string& script,
                const std::function<bool(const std::string&)>& killAt = {}) {
    const std::filesystem::path scriptFile = folder / "career.txt";
    std::ofstream(scriptFile) << script;
    // At 30 frames a second, a phone's rate: the physics step stays 0.02 s, the frames cost less.
    std::vector<std::string> line{
        IRONLAP_SIM,       "--scene", scene,    "--script", scriptFile.string(), "--settings",
        settings.string(), "--quiet", "--seed", "1",        "--frame-time",      "0.0333333"};
    SpawnLine spawn(std::move(line), folder / "data");

    Run run;
    int out[2];
    if (pipe(out) != 0) return run;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&files, out[0]);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, spawn.argv[0], &files, nullptr, spawn.argv.data(), spawn.env.data());
    posix_spawn_file_actions_destroy(&files);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return run;
    }
    std::string pending;
    char buffer[4096];
    for (bool reading = true; reading;) {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        pending.append(buffer, static_cast<size_t>(n));
        for (size_t end; reading && (end = pending.find('\n')) != std::string::npos;) {
            run.lines.push_back(pending.substr(0, end));
            pending.erase(0, end + 1);
            if (killAt && killAt(run.lines.back())) {
                kill(child, SIGKILL);
                run.killed = true;
                reading = false;
            }
        }
    }
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

/// Every key of the settings file with its value, written "i:3", "f:0.8" or "s:True".
using Saved = std::map<std::string, std::string>;

inline Saved savedIn(const std::filesystem::path& settings) {
    Saved saved;
    SqliteSettingsStore store(settings);
    const std::string noText = "\x01";
    for (const std::string& key : store.keysStartingWith("")) {
        if (const std::string s = store.getString(key, noText); s != noText) {
            saved[key] = "s:" + s;
        } else if (const int i = store.getInt(key, -123456789); i != -123456789) {
            saved[key] = "i:" + std::to_string(i);
        } else {
            char text[32];
            std::snprintf(text, sizeof text, "f:%g", static_cast<double>(store.getFloat(key, NAN)));
            saved[key] = text;
        }
    }
    return saved;
}

inline std::string i(int value) {
    return "i:" + std::to_string(value);
}

/// What a race's coins write, coin by coin as the run reported them: the balance, the leaderboard
/// score, and the highest coin milestone reached and not yet flagged (50, 100, 500, 1000, 5000;
/// at most one a coin).
inline void payCoins(Saved& saved, const Run& run) {
    static const int thresholds[] = {50, 100, 500, 1000, 5000};
    for (const std::string& line : run.lines) {
        if (line.rfind("coins ", 0) != 0) continue;
        const int coins = std::stoi(line.substr(6));
        saved["Coins"] = i(coins);
        saved["LeaderBoardScores"] = i(coins);
        for (int m = 4; m >= 0; --m) {
            const std::string flag = "Ach" + std::to_string(m + 1);
            const auto it = saved.find(flag);
            if (coins >= thresholds[m] && (it == saved.end() || it->second != i(1))) {
                saved[flag] = saved["Achievement" + std::to_string(m + 1)] = i(1);
                break;
            }
        }
    }
}

}  // namespace ironlap::career
