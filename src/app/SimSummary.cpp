/*
 * Spreads the races of a report over child processes and adds up what they send back. The parent
 * forks up to the job limit, each child runs one race and writes a single line into its pipe, and
 * the parent polls the pipes, gathers the text and takes the end of a pipe as the end of that
 * race. Then the outcomes are sorted, summed up and printed. A race is fully determined by its
 * index, so the parent can work out its settings again if the child dies.
 */
#include "app/SimSummary.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/engine/Diagnostics.h"

namespace ironlap {

namespace {

// A race in progress, as the parent sees it. The text grows with each read until the pipe ends,
// and the index leads back to the race's settings.
struct Child {
    pid_t pid = -1;
    int out = -1;  ///< read end of its pipe
    int index = 0;
    std::string text;
};

/// Races `race` in a child process that writes its outcome as one line to `fd` and exits.
[[noreturn]] void raceInChild(const SimOptions& options, const SimRace& race, int fd) {
    setDiagnosticThreshold(Severity::Error);  // a race of the report prints only its errors
    SimOptions quiet = options;
    quiet.quiet = true;
    const SimRaceResult result = runSimRace(quiet, race);
    // The parent compares the failure word exactly, newline included, so both places must change
    // together.
    const std::string line = result.status == 0 ? result.outcome.line() + "\n" : std::string("failed\n");
    size_t written = 0;
    // A write may take only part of the line, so the loop goes on from where the last one stopped
    // and gives up on an error.
    while (written < line.size()) {
        const ssize_t n = ::write(fd, line.data() + written, line.size() - written);
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    ::close(fd);
    // _exit does not flush stdio buffers, so that is done here; it also skips the exit handlers
    // and static destructors copied from the parent.
    std::fflush(nullptr);
    ::_exit(result.status);
}

}  // namespace

// With neither skill nor slot given, index 7 gets the base seed plus 7, skill 7 % 3 = 1 and slot 1
// + (7 / 3) % kGridSlots. With a skill given the divisor is 1, so the slot moves on with each
// race.
SimRace raceOfReport(const SimOptions& o, int index) {
    SimRace race;
    race.seed = o.seed + static_cast<uint64_t>(index);
    const int skills = o.skill.empty() ? 3 : 1;
    race.skill = o.skill.empty() ? static_cast<Skill>(index % 3) : *skillNamed(o.skill);
    race.gridSlot = o.gridSlot > 0 ? o.gridSlot : 1 + (index / skills) % kGridSlots;
    return race;
}

int runBalancingReport(const SimOptions& options) {
    // hardware_concurrency may return 0 when the count is unknown, hence the minimum of one job.
    const int jobs =
        options.jobs > 0 ? options.jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    const auto wallStart = std::chrono::steady_clock::now();
    std::vector<RaceOutcome> outcomes;
    std::vector<Child> running;
    int next = 0;
    int failedLoads = 0;
    std::fflush(nullptr);  // nothing buffered is written twice by the children
    while (next < options.races || !running.empty()) {
        while (next < options.races && static_cast<int>(running.size()) < jobs) {
            int fds[2];
            if (::pipe(fds) != 0) {
                std::fprintf(stderr, "ironlap-sim: can't make a pipe for race %d\n", next);
                return 1;
            }
            const SimRace race = raceOfReport(options, next);
            const pid_t pid = ::fork();
            if (pid < 0) {
                std::fprintf(stderr, "ironlap-sim: can't start the process of race %d\n", next);
                ::close(fds[0]);
                ::close(fds[1]);
                return 1;
            }
            if (pid == 0) {
                ::close(fds[0]);
                // The fork copied the read ends of the other races' pipes, which this child has no
                // use for.
                for (const Child& c : running) ::close(c.out);
                raceInChild(options, race, fds[1]);
            }
            ::close(fds[1]);
            // The parent has just closed its write end. If it kept it, read would never report the
            // end of the pipe and the race would never count as over.
            running.push_back({pid, fds[0], next, {}});
            ++next;
        }
        // Built afresh in the order of the running list, so that polls[i] belongs to running[i].
        std::vector<pollfd> polls;
        for (const Child& c : running) polls.push_back({c.out, POLLIN, 0});
        if (::poll(polls.data(), polls.size(), -1) < 0) continue;
        // Goes backwards because finished races are erased: that shifts only entries already
        // handled, and the lower indexes still match their polls.
        for (size_t i = running.size(); i-- > 0;) {
            if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Child& c = running[i];
            char buf[512];
            const ssize_t n = ::read(c.out, buf, sizeof buf);
            if (n > 0) {
                c.text.append(buf, static_cast<size_t>(n));
                continue;
            }
            // The race is over: its pipe closed.
            ::close(c.out);
            // Waiting collects the ended process so that it does not stay a zombie. The text
            // decides the result, not this status.
            int status = 0;
            ::waitpid(c.pid, &status, 0);
            const SimRace race = raceOfReport(options, c.index);
            if (c.text == "failed\n") {
                ++failedLoads;
            } else if (auto o = RaceOutcome::parse(c.text.substr(0, c.text.find('\n')))) {
                outcomes.push_back(*o);
            } else {  // it died before it could say
                RaceOutcome died;
                died.seed = race.seed;
                died.skill = race.skill.value_or(Skill::Expert);
                died.gridSlot = race.gridSlot;
                died.crashed = true;
                outcomes.push_back(died);
            }
            running.erase(running.begin() + static_cast<long>(i));
        }
    }
    // A single failed load gives up the whole report, since the sums would lack races.
    if (failedLoads > 0) {
        std::fprintf(stderr, "ironlap-sim: %d races could not load %s\n", failedLoads, options.scene.c_str());
        return 1;
    }
    // Races end in varying order; sorting by seed makes the order independent of the number of
    // jobs.
    std::sort(outcomes.begin(), outcomes.end(),
              [](const RaceOutcome& a, const RaceOutcome& b) { return a.seed < b.seed; });
    BalancingSummary summary = BalancingSummary::of(options.scene, outcomes);
    summary.jobs = jobs;
    summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const std::string text = options.json ? summary.json() : summary.text();
    std::fputs(text.c_str(), stdout);
    if (!options.summaryPlot.empty() && !summary.writePlot(options.summaryPlot)) {
        std::fprintf(stderr, "ironlap-sim: can't draw %s\n", options.summaryPlot.c_str());
        return 1;
    }
    return 0;
}

}  // namespace ironlap
