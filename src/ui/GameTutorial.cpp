/*
 * Chooses between the first-run path and the normal one each time the scene transition event comes
 * in. That event, raised by LoadingScreen::LevelLoaded, is heard only while this component is
 * enabled; the screen and race controllers it then calls are filled in by start.
 */
#include "ui/GameTutorial.h"

#include "core/CustomEventHandler.h"
#include "core/Settings.h"
#include "platform/engine/World.h"
#include "race/GameFlowController.h"
#include "ui/GameScreensController.h"

namespace ironlap {

void GameTutorial::describe(ComponentType<GameTutorial>& t) {
    using G = GameTutorial;
    t.name("GameTutorial")
        .field("gameScreens", &G::gameScreens)
        .field("gameController", &G::gameController)
        .message("ScenesTransactionFinished", &G::ScenesTransactionFinished)
        .message("TutorQuitButtonPressed", &G::TutorQuitButtonPressed);
}

void GameTutorial::start() {
    // An authored reference wins; the search may find nothing, so the uses below check for null.
    if (!gameScreens) gameScreens.reset(world().findComponent<GameScreensController>());
    if (!gameController) gameController.reset(world().findComponent<GameFlowController>());
}

void GameTutorial::onEnable() {
    CustomEventHandler::ScenesTransactionFinished.subscribe(this, &GameTutorial::ScenesTransactionFinished);
}

void GameTutorial::onDisable() {
    CustomEventHandler::ScenesTransactionFinished.unsubscribe(this, &GameTutorial::ScenesTransactionFinished);
}

void GameTutorial::ScenesTransactionFinished() {
    Settings settings = gameSettings();
    // Only a stored 1 counts as the first run. It is overwritten with 0 before ShowTutorial is
    // called, so the next event reads 0, calls HideTutorial and starts the countdown.
    if (settings.get(SettingsKeys::FirstTimeTutorRun) == 1) {
        isFirstTimeTutorRun = true;
        settings.set(SettingsKeys::FirstTimeTutorRun, 0);
        if (GameScreensController* screens = gameScreens.get()) screens->ShowTutorial();
        return;
    }
    isFirstTimeTutorRun = false;
    if (GameScreensController* screens = gameScreens.get()) screens->HideTutorial();
    if (GameFlowController* flow = gameController.get()) flow->StartCountDown();
}

void GameTutorial::TutorQuitButtonPressed() {
    if (GameScreensController* screens = gameScreens.get()) screens->HideTutorial();
    if (GameFlowController* flow = gameController.get()) flow->StartCountDown();
}

}  // namespace ironlap
