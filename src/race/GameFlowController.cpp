/*
 * Drives a race scene from load to "GO!": finds the cars, settles which level is being raced, runs
 * the countdown and keeps the player's place on the label. start gathers the cars, sound settings
 * and level before it calls StartCountDown, which readies the cars and starts the CountDown
 * sequence. That sequence shows and sounds each step and calls CountDownFinished to release the
 * cars. The music is lowered when the countdown begins and restored when it finishes, so those two
 * steps belong together.
 */
#include "race/GameFlowController.h"

#include "core/CustomEventHandler.h"
#include "core/RaceAdverts.h"
#include "core/RaceResults.h"
#include "core/RaceScreens.h"
#include "core/RaceVolumes.h"
#include "core/Settings.h"
#include "platform/audio/SoundSource.h"
#include "platform/engine/Diagnostics.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/os/OsServices.h"
#include "platform/ui/AlphaTween.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScaleTween.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {

namespace {

/// The level a race scene's name stands for ("Level3": 3), 0 for any other scene.
int levelNamedBy(const std::string& scene) {
    constexpr std::string_view prefix = "Level";
    // Exactly one character may follow the prefix: "Level12" is too long and gives 0, and so does
    // "Level5", whose digit is past '4'. The size test also ensures that back() has a character to
    // read.
    if (scene.size() != prefix.size() + 1 || !scene.starts_with(prefix)) return 0;
    const char digit = scene.back();
    return digit >= '1' && digit <= '4' ? digit - '0' : 0;
}

}  // namespace

void GameFlowController::describe(ComponentType<GameFlowController>& t) {
    t.name("GameFlowController")
        .field("carsContainer", &GameFlowController::carsContainer)
        .field("placeLabel", &GameFlowController::placeLabel)
        .field("lapLabel", &GameFlowController::lapLabel)
        .field("countDownLabel", &GameFlowController::countDownLabel)
        .field("countDownLabelFade", &GameFlowController::countDownLabelFade)
        .field("countDownLabelScale", &GameFlowController::countDownLabelScale)
        .field("startSound", &GameFlowController::startSound)
        .field("oneSound", &GameFlowController::oneSound)
        .field("twoSound", &GameFlowController::twoSound)
        .field("threeSound", &GameFlowController::threeSound)
        .field("firstPlaceSound", &GameFlowController::firstPlaceSound)
        .field("secondPlaceSound", &GameFlowController::secondPlaceSound)
        .field("thirdPlaceSound", &GameFlowController::thirdPlaceSound)
        .field("congratsSound", &GameFlowController::congratsSound)
        .field("countdownSoundSource", &GameFlowController::countdownSoundSource)
        .field("delayedSoundSource", &GameFlowController::delayedSoundSource)
        .field("resultScreen", &GameFlowController::resultScreen)
        .field("screensController", &GameFlowController::screensController)
        .field("NExtLEvelBtnLabel", &GameFlowController::NExtLEvelBtnLabel)
        .message("StartCountDown", &GameFlowController::StartCountDown)
        .message("OnFinishColliderCollision", &GameFlowController::OnFinishColliderCollision)
        .message("YouCrashed", &GameFlowController::YouCrashed)
        .message("PlayerKilled", &GameFlowController::PlayerKilled)
        .message("RestartLevel", &GameFlowController::RestartLevel)
        .message("OnRestart", &GameFlowController::OnRestart)
        .message("ResultScreenRestart", &GameFlowController::ResultScreenRestart)
        .message("ResultScreenRetryPressed", &GameFlowController::ResultScreenRetryPressed)
        .message("StartNextRace", &GameFlowController::StartNextRace)
        .message("ResultScreenMenuPressed", &GameFlowController::ResultScreenMenuPressed)
        .message("PauseMenuPressed", &GameFlowController::PauseMenuPressed)
        .message("ShowPauseMenu", &GameFlowController::ShowPauseMenu)
        .message("PauseContinuePressed", &GameFlowController::PauseContinuePressed)
        .message("OnUpgradeMenu", &GameFlowController::OnUpgradeMenu)
        .message("CountGameOverInterval", &GameFlowController::CountGameOverInterval);
}

// Listens only while enabled; onDisable must name the same object and method to undo it.
void GameFlowController::onEnable() {
    CustomEventHandler::PlayerKilled.subscribe(this, &GameFlowController::PlayerKilled);
}

void GameFlowController::onDisable() {
    CustomEventHandler::PlayerKilled.unsubscribe(this, &GameFlowController::PlayerKilled);
}

// Searches the container afresh on each call instead of using the cars list. Without a container
// the result is empty, so loops over it simply do nothing.
std::vector<SimpleVehicle*> GameFlowController::carsUnderContainer() const {
    std::vector<SimpleVehicle*> found;
    if (!carsContainer) return found;
    // The search can also return a vehicle on the container object itself; that one is not a racer
    // and is left out.
    for (SimpleVehicle* car : carsContainer->getComponentsInChildren<SimpleVehicle>())
        if (&car->object() != carsContainer.get()) found.push_back(car);
    return found;
}

void GameFlowController::start() {
    // The scene has loaded: the volume settings object (kept across scenes) is there if it exists.
    soundOptions = world().findComponent<RaceVolumes>();

    // Sets normal speed explicitly, so the race does not depend on the time scale in force before.
    world().setTimeScale(1);
    OsServices::of(world()).setKeepScreenAwake(true);

    if (!carsContainer)
        logWarning("Race flow on '" + object().path() + "' has no carsContainer: no cars to start");
    cars.clear();
    playerVehicle.reset();
    for (SimpleVehicle* car : carsUnderContainer()) {
        cars.emplace_back(car);
        // The first car marked as player-controlled becomes the player; a further one is still
        // listed in cars but does not replace it.
        if (car->ControlledByPlayer && !playerVehicle) playerVehicle.reset(car);
    }
    gameScreens = world().findComponent<RaceScreens>();

    int level = gameSettings().get(SettingsKeys::LevelNumber);
    // The garage stores the level it starts before loading its scene. A level scene opened
    // without it (the game's start, which opens Level1 directly; `--scene Level3`) is the level it
    // names, stored the same way: otherwise retry would load "Level0" on a first start, and a win
    // would count for a level other than the one raced.
    if (const int named = levelNamedBy(world().sceneName()); named > 0 && named != level) {
        level = named;
        gameSettings().set(SettingsKeys::LevelNumber, level);
    }
    if (lapLabel) lapLabel->setText(std::to_string(level));
    // Built after the correction above, so it matches the level raced. With 0 stored and the scene
    // "Level3", level becomes 3 and the name "Level3"; in a scene that names no level, a stored 2
    // gives "Level2".
    sceneName = "Level" + std::to_string(level);

    // Needs soundOptions, looked up at the top of start, to reset and lower the music.
    StartCountDown();

    if (RaceAdverts* ads = world().findComponent<RaceAdverts>()) ads->HideBannerAd();
}

void GameFlowController::frameUpdate() {
    // Raised from a frame update once scene time has moved on, not from start; isStarted keeps it
    // to a single time.
    if (!isStarted && world().time().timeSinceSceneLoad > 0) {
        isStarted = true;
        CustomEventHandler::LevelLoaded.raise();
    }

    // After its finish the player's place stays the one it crossed the line at.
    if (SimpleVehicle* player = playerVehicle.get();
        player && !player->isFinished && player->currentPlaceOnTheTrack != currentPlayerPlace) {
        // Remembering the place shown means the label's text is rebuilt only when the place
        // changes, not every frame.
        currentPlayerPlace = player->currentPlaceOnTheTrack;
        if (placeLabel) placeLabel->setText(std::to_string(currentPlayerPlace) + " / 6");
    }

    // Development keys: "y" wins the race at once, "g" releases the cars.
    if (const InputSystem* input = InputSystem::of(world())) {
        if (input->keyDown("y")) FakeWin();
        if (input->keyDown("g")) CountDownFinished();
    }
}

// Also reachable as a message, so it can run again after the first countdown. The volumes are
// reset before the music is lowered, since a later reset could undo the lowering. For a player
// volume of 0.8 the countdown plays at 0.4.
void GameFlowController::StartCountDown() {
    if (soundOptions) soundOptions->ResetVolumes();
    for (SimpleVehicle* car : carsUnderContainer()) car->CountDownStarted();
    if (RaceVolumes* volumes = soundOptions.get()) {
        // Music at half the player's volume until "GO!"; the setting itself stays.
        volumes->ChangeMusicVolumeTemporary(volumes->playerMusicVolume() * 0.5f);
        volumes->StartMusic();
    }
    // Ends a countdown still running; otherwise two would change the label and release the cars at
    // different times.
    stopSequence("CountDown");
    startSequence("CountDown", CountDown());
}

// Counted from its start, the sequence shows "3" at 2 s, "2" at 3 s, "1" at 4 s and "GO!" at 5 s,
// and switches the label off at 6 s. The cars are released in the same step as "GO!", with no wait
// between.
Sequence GameFlowController::CountDown() {
    CustomEventHandler::CountdownStarted.raise();
    if (countDownLabel) countDownLabel->setEnabled(true);
    co_await waitSeconds(2);
    for (const char* step : {"3", "2", "1"}) {
        KickCountDownLabel(step);
        co_await waitSeconds(1);
    }
    KickCountDownLabel("GO!");
    CountDownFinished();
    co_await waitSeconds(1);
    if (countDownLabel) countDownLabel->setEnabled(false);
    co_await nextFrame();
}

// Shows one step of the countdown with its sound, fade and scaling. Sound, label and tweens are
// each optional, so one that is missing does not stop the others.
void GameFlowController::KickCountDownLabel(const std::string& text) {
    if (SoundSource* source = countdownSoundSource.get()) {
        if (text == "3")
            source->setClip(threeSound);
        else if (text == "2")
            source->setClip(twoSound);
        else if (text == "1")
            source->setClip(oneSound);
        source->play();  // "GO!" replays whatever clip the source holds
    }
    if (countDownLabel) countDownLabel->setText(text);
    if (AlphaTween* fade = countDownLabelFade.get()) {
        // Rewound before playing, here and for the scaling below, so that each step runs its
        // effect from the beginning instead of continuing from where the last one stopped.
        fade->ResetToBeginning();
        fade->PlayForward();
    }
    if (ScaleTween* scale = countDownLabelScale.get()) {
        scale->ResetToBeginning();
        scale->PlayForward();
    }
}

void GameFlowController::CountDownFinished() {
    for (SimpleVehicle* car : carsUnderContainer()) car->CountDownFinished();
    playOnCountdownSource(startSound);  // replaces the sound "GO!" started in the same frame
    if (RaceVolumes* volumes = soundOptions.get()) volumes->ChangeMusicVolume(volumes->playerMusicVolume());
}

// The source holds one clip at a time, so the new clip is set before playing and stays there for
// any later play call.
void GameFlowController::playOnCountdownSource(const std::string& clip) {
    if (SoundSource* source = countdownSoundSource.get()) {
        source->setClip(clip);
        source->play();
    }
}

}  // namespace ironlap
