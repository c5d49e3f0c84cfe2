/*
 * Turns requests, which arrive as messages by name or as direct calls, into activating and
 * deactivating scene objects. The quiet path skips a window the scene does not have; the pause,
 * result and crash windows go through a check that logs a missing one, so that the result and
 * crash calls can stop before they take the race HUD away. No record of the open window is kept,
 * so a caller that replaces one window with another must also hide the first.
 */
#include "ui/GameScreensController.h"

#include "platform/engine/Diagnostics.h"
#include "platform/engine/World.h"
#include "platform/os/OsServices.h"
#include "shell/AdsManager.h"

namespace ironlap {
namespace {

void show(const Ref<SceneObject>& window, bool on) {
    if (SceneObject* o = window.get()) o->setActive(on);
}

}  // namespace

// False means that nothing came up, so a caller that goes on to hide something else must look at
// the result first.
bool GameScreensController::showRaceWindow(const Ref<SceneObject>& window, const char* field) {
    if (window) {
        window->setActive(true);
        return true;
    }
    logWarning("GameScreensController on '" + object().path() + "' has no " + field + ": no window to show");
    return false;
}

namespace {

bool inMainMenu(const World& world) {
    return world.sceneName() == "MainMenu";
}

}  // namespace

// Several names may lead to one method: ShowMenu and ShowOtionsPressed both run ShowOptionsScreen.
// Senders go by the exact text, so a name, odd spelling included, must not change unless its
// senders do.
void GameScreensController::describe(ComponentType<GameScreensController>& t) {
    using G = GameScreensController;
    t.name("GameScreensController")
        .field("mainMenuGO", &G::mainMenuGO)
        .field("namingGO", &G::namingGO)
        .field("settingGO", &G::settingGO)
        .field("tutorGO", &G::tutorGO)
        .field("PlayBtn", &G::PlayBtn)
        .field("pauseScreenGO", &G::pauseScreenGO)
        .field("gameUIGO", &G::gameUIGO)
        .field("resultsGO", &G::resultsGO)
        .field("Crashed", &G::Crashed)
        .field("storePageAddress", &G::storePageAddress)
        .message("ShowNamingScreen", &G::ShowNamingScreen)
        .message("HideNamingScreen", &G::HideNamingScreen)
        .message("ShowMainMenuScreen", &G::ShowMainMenuScreen)
        .message("HideMainMenuScreen", &G::HideMainMenuScreen)
        .message("MMPlayButtonPressed", &G::MMPlayButtonPressed)
        .message("Rate", &G::Rate)
        .message("closeRate", &G::closeRate)
        .message("ShowOptionsScreen", &G::ShowOptionsScreen)
        .message("ShowMenu", &G::ShowOptionsScreen)
        .message("ShowOtionsPressed", &G::ShowOptionsScreen)
        .message("HideOptionsScreen", &G::HideOptionsScreen)
        .message("HideMenu", &G::HideOptionsScreen)
        .message("CloseOptionsScreenPressed", &G::HideOptionsScreen)
        .message("ShowTutorial", &G::ShowTutorial)
        .message("OpenHelp", &G::OpenHelp)
        .message("HideTutorial", &G::HideTutorial)
        .message("ShowPauseWindow", &G::ShowPauseWindow)
        .message("HidePauseWindow", &G::HidePauseWindow)
        .message("ShowResultScreen", &G::ShowResultScreen)
        .message("ShowCrashScreen", &G::ShowCrashScreen)
        .message("HideResultScreen", &G::HideResultScreen)
        .message("ShowRaceUI", &G::ShowRaceUI)
        .message("Retry", &G::Retry)
        .message("ShowLoadingScreen", &G::ShowLoadingScreen)
        .message("HideLoadingScreen", &G::HideLoadingScreen)
        .message("SwitchOnGameScreen", &G::SwitchOnGameScreen)
        .message("MainMenuSceneLoaded", &G::MainMenuSceneLoaded);
}

void GameScreensController::ShowNamingScreen() {
    show(namingGO, true);
    // Sent once the window is active, to its own object only; a window with nothing that answers
    // is no error.
    if (SceneObject* o = namingGO.get()) o->send("Activate", {}, Reach::Self, Receiver::Optional);
}

void GameScreensController::HideNamingScreen() {
    show(namingGO, false);
}

void GameScreensController::ShowMainMenuScreen() {
    show(mainMenuGO, true);
}

void GameScreensController::HideMainMenuScreen() {
    show(mainMenuGO, false);
}

void GameScreensController::MMPlayButtonPressed() {
    if (playButtonPressed.size() > 0) playButtonPressed.raise();
}

void GameScreensController::Rate() {
    if (!storePageAddress.empty()) OsServices::of(world()).openAddress(storePageAddress);
}

void GameScreensController::closeRate() {
    ShowMainMenuScreen();
}

void GameScreensController::ShowOptionsScreen() {
    // An options window that is already open is left untouched, so a repeated request does not
    // activate it twice.
    if (SceneObject* o = settingGO.get(); o && !o->activeSelf()) o->setActive(true);
}

void GameScreensController::HideOptionsScreen() {
    show(settingGO, false);
}

void GameScreensController::ShowTutorial() {
    // The scene is checked when the call comes, not when the delay ends. OpenHelp is named by its
    // text, so a rename has to reach this string as well as describe.
    if (inMainMenu(world())) invokeLater("OpenHelp", kTutorialDelay);
}

void GameScreensController::OpenHelp() {
    show(tutorGO, true);
}

void GameScreensController::HideTutorial() {
    // GameTutorial calls this whatever the scene; outside the main menu it returns before the play
    // button is told anything. In the main menu the button gets its message even when the window
    // was already hidden.
    if (!inMainMenu(world())) return;
    show(tutorGO, false);
    if (SceneObject* o = PlayBtn.get()) o->send("ApearBtn", {}, Reach::Self, Receiver::Optional);
}

void GameScreensController::ShowPauseWindow() {
    // The race flow has stopped the game time and silenced the sound before.
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->ShowInterstitialAd();
        ads->ShowBannerAd_Bottom();
    }
    showRaceWindow(pauseScreenGO, "pauseScreenGO");
}

void GameScreensController::HidePauseWindow() {
    if (AdsManager* ads = AdsManager::Instance()) ads->HideBannerAd();
    show(pauseScreenGO, false);
}

// Without its window the race HUD stays, so that its pause button still leads on.
void GameScreensController::ShowResultScreen() {
    if (!showRaceWindow(resultsGO, "resultsGO")) return;
    show(gameUIGO, false);
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitialAd();
}

// The HUD goes only once the crash window is up, as for the result, but no advert is asked for
// here.
void GameScreensController::ShowCrashScreen() {
    if (!showRaceWindow(Crashed, "Crashed")) return;
    show(gameUIGO, false);
}

// Covers both endings of a race, so the caller need not know which window is open. It does not
// bring the HUD back; ShowRaceUI does.
void GameScreensController::HideResultScreen() {
    show(resultsGO, false);
    show(Crashed, false);
}

void GameScreensController::ShowRaceUI() {
    show(gameUIGO, true);
}

void GameScreensController::Retry() {
    world().loadScene(world().sceneName());
}

}  // namespace ironlap
