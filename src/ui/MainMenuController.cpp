/*
 * Runs the home scene from its start to the trip to the garage. start() finds the screens
 * controller and the sound options, subscribes to the play event and opens either the naming
 * window or the menu; NameOK leads from the first to the second. A press of play starts the
 * LoadStore sequence, whose failure branch undoes what PlayButtonPressed set up. Both shared
 * references are empty until start() has run, so each use tests them first.
 */
#include "ui/MainMenuController.h"

#include <charconv>

#include "audio/SoundOptions.h"
#include "core/Settings.h"
#include "platform/engine/Diagnostics.h"
#include "platform/engine/World.h"
#include "platform/os/OsServices.h"
#include "platform/ui/TextInput.h"
#include "progression/PlayerProgress.h"
#include "shell/AdsManager.h"
#include "ui/GameScreensController.h"
#include "ui/LoadingScreen.h"
#include "ui/MybuttonTween.h"

namespace ironlap {
namespace {

void show(const Ref<SceneObject>& o, bool on) {
    if (SceneObject* object = o.get()) object->setActive(on);
}

// A missing field reads as empty text, which parseAge turns into -1, so NameOK then stops at the
// age warning.
std::string textOf(const Ref<TextInput>& input) {
    const TextInput* field = input.get();
    return field ? field->value : std::string();
}

}  // namespace

void MainMenuController::describe(ComponentType<MainMenuController>& t) {
    using M = MainMenuController;
    t.name("MainMenuController")
        .field("AllBtns", &M::AllBtns)
        .field("Loading", &M::Loading)
        .field("NAmeLabel", &M::NAmeLabel)
        .field("PAge", &M::PAge)
        .field("NameWarn", &M::NameWarn)
        .field("AgeWarn", &M::AgeWarn)
        .field("storePageAddress", &M::storePageAddress)
        .field("developerPageAddress", &M::developerPageAddress)
        .field("storeScene", &M::storeScene)
        .message("NameOK", &M::NameOK)
        .message("Rate", &M::Rate)
        .message("More", &M::More)
        .message("TutorQuitButtonPressed", &M::TutorQuitButtonPressed)
        .message("PlayButtonPressed", &M::PlayButtonPressed);
}

void MainMenuController::start() {
    if (AdsManager* ads = AdsManager::Instance()) ads->HideBannerAd();
    OsServices::of(world()).setKeepScreenAwake(true);
    // The buttons wait and slide in game time; at a time scale of 0 they would never arrive.
    world().setTimeScale(1);

    // Must come before subscribe(), which does nothing while this reference is empty.
    gameScreens.reset(world().findComponent<GameScreensController>());
    subscribe();
    soundOptions = SoundOptions::Instance;
    if (SoundOptions* sound = soundOptions.get()) {
        sound->ResetVolumes();
        sound->StartMusic();
    }

    Settings settings = gameSettings();
    settings.set(SettingsKeys::InCollection("Car1"), SettingsKeys::kOwned);  // the first car is always owned
    // The naming window is offered once: the key is written before the player answers, so a
    // second start goes straight to the menu even when no name was confirmed.
    if (settings.get(SettingsKeys::FirstTimeRun) != 0) {
        if (GameScreensController* screens = gameScreens.get()) {
            screens->HideNamingScreen();
            screens->ShowMainMenuScreen();
        }
        showButtons();
    } else {
        settings.set(SettingsKeys::FirstTimeRun, 1);
        if (GameScreensController* screens = gameScreens.get()) {
            screens->ShowNamingScreen();
            screens->HideMainMenuScreen();
        }
    }
}

// Before start() there is no controller yet and start() subscribes by itself; on a later enabling
// this restores what onDisable() dropped.
void MainMenuController::onEnable() {
    if (gameScreens) subscribe();
}

void MainMenuController::onDisable() {
    unsubscribe();
}

// The flag lets start() and onEnable() both call this while the handler is registered once.
void MainMenuController::subscribe() {
    GameScreensController* screens = gameScreens.get();
    if (!screens || subscribed_) return;
    screens->playButtonPressed.subscribe(this, &MainMenuController::PlayButtonPressed);
    subscribed_ = true;
}

void MainMenuController::unsubscribe() {
    if (!subscribed_) return;
    if (GameScreensController* screens = gameScreens.get())
        screens->playButtonPressed.unsubscribe(this, &MainMenuController::PlayButtonPressed);
    // Cleared even when the controller is already gone, as there is then no event left to leave.
    subscribed_ = false;
}

void MainMenuController::frameUpdate() {
    if (!isStarted && world().time().timeSinceSceneLoad > 0) {
        // Set before the controller is looked up, so the notice is tried once and not repeated
        // when there is no controller.
        isStarted = true;
        if (GameScreensController* screens = gameScreens.get()) screens->MainMenuSceneLoaded();
    }
}

// Only spaces are trimmed: " 15 " gives 15, while an empty text, "abc" or a number too large for
// int gives -1. A minus sign is read, so "-5" gives -5, which NameOK turns down like any age below
// the minimum.
int MainMenuController::parseAge(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    int years = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), years);
    // The parse has to reach the end of the text; otherwise "12.5" would stop at the point and
    // pass as 12.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return -1;
    return years;
}

// The age is checked before the name, so with an age of 11 nothing is stored even if the name is
// good. Each refusal shows its own warning and hides the other, and leaves the naming window open
// for another try.
void MainMenuController::NameOK() {
    if (parseAge(textOf(PAge)) < kMinimumAge) {
        show(AgeWarn, true);
        show(NameWarn, false);
        return;
    }
    // Stored as typed (the car upper-cases it), after the cleaning every stored name goes through:
    // a name of nothing printable counts as empty.
    if (PlayerProgress().setPlayerName(textOf(NAmeLabel)).empty()) {
        show(NameWarn, true);
        show(AgeWarn, false);
        return;
    }
    show(NameWarn, false);
    show(AgeWarn, false);
    if (GameScreensController* screens = gameScreens.get()) {
        screens->HideNamingScreen();
        screens->ShowMainMenuScreen();
    }
    showButtons();
}

void MainMenuController::Rate() {
    if (!storePageAddress.empty()) OsServices::of(world()).openAddress(storePageAddress);
}

void MainMenuController::More() {
    if (!developerPageAddress.empty()) OsServices::of(world()).openAddress(developerPageAddress);
}

void MainMenuController::TutorQuitButtonPressed() {
    if (GameScreensController* screens = gameScreens.get()) screens->HideTutorial();
}

// Bound both as a message and as the handler of the controller's event, so it can be called again
// while a load is running; such a call changes nothing.
void MainMenuController::PlayButtonPressed() {
    if (isSequenceRunning("LoadStore")) return;  // one trip to the garage at a time
    show(Loading, true);
    if (SoundOptions* sound = soundOptions.get()) sound->ScenesTransactionStarted();
    hideButtons();
    LoadingScreen::FadeIn();
    // The name has to match the one tested at the top, or the guard would never see the running
    // sequence.
    startSequence("LoadStore", LoadStore());
}

Sequence MainMenuController::LoadStore() {
    // Kept as a reference so that each pass of the loop sees the loader's current state; a copy
    // would never turn done.
    const SceneLoadStatus& status = world().loadSceneInBackground(storeScene);
    while (!status.done) co_await nextFrame();
    // On success the cover stays up and the buttons stay hidden, as the menu is being left.
    if (!status.failed) co_return;
    // The garage could not be loaded (the loader has said why): back to the menu.
    logWarning("MainMenuController: the garage \"" + storeScene + "\" could not be loaded; the menu stays");
    show(Loading, false);
    LoadingScreen::FadeOut();
    LoadingScreen::HideWindow();
    if (SoundOptions* sound = soundOptions.get()) sound->ScenesTransactionFinished();
    showButtons();
}

// Uses the call that moves one button alone: AllBtns is walked here already, and ApearBtn would
// schedule listed companions a second time.
void MainMenuController::showButtons() {
    for (const Ref<MybuttonTween>& button : AllBtns)
        if (MybuttonTween* b = button.get()) b->ApearBtn_FromOther();
}

void MainMenuController::hideButtons() {
    for (const Ref<MybuttonTween>& button : AllBtns)
        if (MybuttonTween* b = button.get()) b->RemoveBtn_FromOther();
}

}  // namespace ironlap
