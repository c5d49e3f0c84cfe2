// Pause and the buttons that leave the race scene.
#include "core/CustomEventHandler.h"
#include "core/RaceScreens.h"
#include "core/RaceVolumes.h"
#include "core/Settings.h"
#include "platform/engine/Diagnostics.h"
#include "platform/engine/World.h"
#include "platform/os/OsServices.h"
#include "race/GameFlowController.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {

void GameFlowController::muteAll() {
    if (RaceVolumes* volumes = soundOptions.get()) {
        volumes->ChangeMusicVolumeTemporary(0);
        volumes->ChangeSfxVolumeTemporary(0);
    }
}

// Resets the cars in place without loading a scene, unlike the restart buttons; entries whose car
// is gone are skipped.
void GameFlowController::RestartLevel() {
    for (const Ref<SimpleVehicle>& car : cars)
        if (car) car->LevelRestart();
}

void GameFlowController::OnRestart() {
    world().loadScene(sceneName);
}

void GameFlowController::ResultScreenRestart() {
    world().loadScene(sceneName);
}

void GameFlowController::ResultScreenRetryPressed() {
    if (gameScreens) gameScreens->ShowRaceUI();
    world().loadScene(sceneName);
}

// Loads whatever sceneName holds: the following level once GrowNextRaceNumber() has run after a
// first place, otherwise the name it had before.
void GameFlowController::StartNextRace() {
    if (gameScreens) gameScreens->ShowRaceUI();
    world().loadScene(sceneName);
}

void GameFlowController::ResultScreenMenuPressed() {
    startSequence("LoadingScreenScenario", LoadingScreenScenario(false));
}

void GameFlowController::PauseMenuPressed() {
    startSequence("LoadingScreenScenario", LoadingScreenScenario(true));
}

void GameFlowController::ShowPauseMenu() {
    if (!gameScreens) {
        logError("Can't find gamescreenscontroller");
        return;
    }
    // Checked before anything is muted or stopped, because without the window there would be no
    // continue button to set time going again.
    if (!gameScreens->hasPauseWindow()) {
        logWarning("Race flow on '" + object().path() +
                   "': the screens have no pause window; the race goes on");
        return;
    }
    muteAll();
    world().setTimeScale(0);
    gameScreens->ShowPauseWindow();
}

void GameFlowController::PauseContinuePressed() {
    if (!gameScreens) {
        logError("Can't find gamescreenscontroller");
        return;
    }
    world().setTimeScale(1);
    if (soundOptions) soundOptions->ResetVolumes();
    gameScreens->HidePauseWindow();
}

void GameFlowController::OnUpgradeMenu() {
    logInfo("OnUpgradeMenu");
    OsServices::of(world()).showActivityIndicator();
    startSequence("Load", Load("GamePlay"));
}

void GameFlowController::CountGameOverInterval() {
    gameSettings().add(SettingsKeys::rateCounter, 1);  // the first count stores 1
}

Sequence GameFlowController::LoadingScreenScenario(bool fromPause) {
    // Must come before the wait: from the pause window the scale is 0, and a wait counted in game
    // time would never end.
    world().setTimeScale(1);
    muteAll();
    // Raised ahead of the load, so listeners still have the race scene around them during the wait
    // that follows.
    CustomEventHandler::GameBeforeSceneChanged.raise();
    co_await waitSeconds(0.25f);
    world().loadScene("MainMenu");
    co_await nextFrame();
    // Still here: the menu scene failed to load (the loader said why) and the race scene runs on.
    // The pause window is still up, so the race must not drive on under it.
    if (fromPause) world().setTimeScale(0);
}

// The name is taken by value so that the coroutine owns it across the wait; a reference to the
// caller's temporary would dangle. The one-frame wait lets the activity indicator requested by
// OnUpgradeMenu() come up before the load.
Sequence GameFlowController::Load(std::string scene) {
    co_await nextFrame();
    world().loadScene(scene);
}

}  // namespace ironlap
