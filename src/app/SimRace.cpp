/*
 * Steps a headless world through one race with a fixed frame time and collects what happened.
 * runSimRace sets up the world, then repeats one cycle: test the stop conditions, let
 * AutopilotHands turn the driver's wishes into scripted input, run a frame, sample the recorder
 * and the timeline. The input has to be set before the frame that should react to it, and the
 * samples are taken after it. When the loop ends, the figures are copied into the result and the
 * requested files are written.
 */
#include "app/SimRace.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/GameSetup.h"
#include "platform/input/ScriptedInputBackend.h"
#include "sim/PlayerAutopilot.h"
#include "sim/PlayerModel.h"
#include "sim/RaceRecorder.h"
#include "sim/RaceTimeline.h"

namespace ironlap {

// Each key is compared with its held flag and sent only on a change, so one AutopilotHands must
// serve the whole race. With a player model the tilt, brake and gun come from it; the rocket,
// freeze tap and nitro come from the autopilot in both cases.
void AutopilotHands::drive(World& world, ScriptedInputBackend& input, PlayerAutopilot& autopilot,
                           PlayerModel* player) {
    input.setTilt(player ? player->tilt(world).x : autopilot.tilt(world).x);
    // The brake key before a turn too fast to take.
    const bool brake = player ? player->brakeButton() : autopilot.brakeButton(world);
    const std::string& brakeKey = player ? player->brakeKey() : autopilot.brakeKey();
    if (brake != brakeHeld_) brake ? input.press(brakeKey) : input.release(brakeKey);
    brakeHeld_ = brake;
    // The gun button, held while the player's gun has a target, as a player would.
    const bool fire = player ? player->gunButton(world) : autopilot.gunButton(world);
    if (fire != gunHeld_) fire ? input.press("space") : input.release("space");
    gunHeld_ = fire;
    // The rocket key, tapped when the launcher is loaded and a car is ahead.
    const bool rocket = autopilot.rocketButton(world);
    if (rocket != rocketHeld_) rocket ? input.press("r") : input.release("r");
    rocketHeld_ = rocket;
    // Tapping the car free when frozen, on the desktop key.
    const bool tap = autopilot.freezeTap(world);
    if (tap != tapHeld_)
        tap ? input.press(autopilot.freezeTapKey()) : input.release(autopilot.freezeTapKey());
    tapHeld_ = tap;
    // The nitro key, held on straights while the gauge allows.
    const bool boost = autopilot.nitroButton(world);
    if (boost != nitroHeld_) boost ? input.press("left shift") : input.release("left shift");
    nitroHeld_ = boost;
}

SimRaceResult runSimRace(const SimOptions& opt, const SimRace& race) {
    SimRaceResult result;
    ScriptedInputBackend* input = nullptr;
    auto world = makeHeadlessWorld({race.seed, false}, &input);
    // The cap on a frame's length is raised when the chosen frame time is longer, and otherwise
    // left: with a cap of 0.3, a frame time of 0.5 makes it 0.5 and one of 0.02 changes nothing.
    world->setMaximumDeltaTime(std::max(opt.frameTime, world->time().maximumDeltaTime));
    if (!world->loadSceneNow(opt.scene)) {
        // The scene name is still empty here, which is how main tells a failed load from a race.
        result.status = 1;
        return result;
    }
    // A missing slot is only reported; the race goes on and the status stays as it was.
    if (race.gridSlot > 0 && !putPlayerOnGridSlot(*world, race.gridSlot))
        std::fprintf(stderr, "ironlap-sim: no grid slot %d for the player's car in %s\n", race.gridSlot,
                     opt.scene.c_str());

    RaceRecorder recorder;
    if (!opt.trace.empty() || !opt.plot.empty()) recorder.enableTrace();
    RaceTimeline timeline;
    PlayerAutopilot autopilot;
    std::unique_ptr<PlayerModel> player;
    if (race.skill) player = std::make_unique<PlayerModel>(*race.skill, race.seed);
    // A limit of zero or more counts as given. Either one turns off the rules that end a run by
    // itself.
    const bool bounded = opt.frames >= 0 || opt.seconds >= 0;
    const double defaultSeconds = 10;

    if (opt.autopilot) {  // planning its line is part of loading
        if (player)
            player->prepare(*world);
        else
            autopilot.prepare(*world);
    }
    const auto wallStart = std::chrono::steady_clock::now();
    long frames = 0;
    AutopilotHands hands;
    for (;;) {
        // A scene that could not be loaded (or whose track was refused) is not raced empty.
        if (world->brokenSceneLoads() > 0) {
            std::fprintf(stderr, "ironlap-sim: a scene failed to load; stopping\n");
            result.status = 1;
            break;
        }
        if (opt.frames >= 0 && frames >= opt.frames) break;
        // The small tolerance absorbs rounding: 0.1 added ten times in double gives slightly less
        // than 1, and a limit of 1 s would otherwise cost an eleventh frame.
        if (opt.seconds >= 0 && world->time().time + 1e-9 >= opt.seconds) break;
        if (!bounded) {
            // Recorded cars mean a race, which ends when they have all finished or at the race
            // limit; without them the run stops after ten seconds.
            const bool raceOn = !recorder.results().empty();
            if (raceOn && (recorder.allFinished() || world->time().timeSinceSceneLoad >= opt.raceLimit))
                break;
            if (!raceOn && world->time().time + 1e-9 >= defaultSeconds) break;
        }
        if (opt.autopilot && input) hands.drive(*world, *input, autopilot, player.get());
        world->runFrame(opt.frameTime);
        recorder.sample(*world);
        timeline.sample(*world);
        timeline.markCounters(recorder.results());
        ++frames;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    result.scene = world->sceneName();
    result.cars = recorder.results();
    result.marks = timeline.marks();
    result.run = {frames, world->time().physicsStepCount, world->time().time, wall};
    // A run without a skill is entered as Expert in the outcome.
    result.outcome =
        RaceOutcome::of(race.seed, race.skill.value_or(Skill::Expert), race.gridSlot, result.cars, timeline);
    // A failed write sets the status but does not stop the writes after it.
    if (!opt.trace.empty() && !recorder.writeTrace(opt.trace)) {
        std::fprintf(stderr, "ironlap-sim: can't write %s\n", opt.trace.c_str());
        result.status = 1;
    }
    if (!opt.plot.empty() && !recorder.writePlot(opt.plot)) {
        std::fprintf(stderr, "ironlap-sim: can't draw %s\n", opt.plot.c_str());
        result.status = 1;
    }
    if (!opt.timeline.empty() && !timeline.writePng(opt.timeline)) {
        std::fprintf(stderr, "ironlap-sim: can't draw %s\n", opt.timeline.c_str());
        result.status = 1;
    }
    return result;
}

}  // namespace ironlap
