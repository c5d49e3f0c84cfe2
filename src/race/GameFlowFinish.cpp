// The end of the player's race: finish, crash, development win, place sounds, delayed screens,
// and the slow motion after the player's car is destroyed.
#include <algorithm>

#include "core/CustomEventHandler.h"
#include "core/RaceResults.h"
#include "core/RaceScreens.h"
#include "core/RaceVolumes.h"
#include "core/Settings.h"
#include "platform/audio/SoundSource.h"
#include "platform/engine/Diagnostics.h"
#include "platform/engine/World.h"
#include "platform/ui/Label.h"
#include "race/GameFlowController.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {

void GameFlowController::muteForTheEnd() {
    if (RaceVolumes* volumes = soundOptions.get()) {
        volumes->ChangeSfxVolumeTemporary(0);
        volumes->ChangeMusicVolumeTemporary(0.25f);
    }
}

// A null obj stands for the player's car; otherwise the car is looked up two parents above the
// collider object, and a collider without that ancestry is ignored. Cars the player doesn't drive
// go straight to Finish(), with no sound, stored result or screen.
void GameFlowController::OnFinishColliderCollision(SceneObject* obj) {
    // Car collider objects are grandchildren of the car ("CarCollidersSet" sits between).
    SimpleVehicle* car = playerVehicle.get();
    if (obj) {
        SceneObject* set = obj->parent();
        car = set && set->parent() ? set->parent()->getComponent<SimpleVehicle>() : nullptr;
    }
    if (!car) return;
    if (car->ControlledByPlayer) {
        muteForTheEnd();
        const int place = car->currentPlaceOnTheTrack;
        PlayPlaceSound(place);
        if (place == 1) {
            if (NExtLEvelBtnLabel) NExtLEvelBtnLabel->setText("NEXT LEVEL");
            // From here on the buttons that load sceneName open the following level; after any
            // other place sceneName is left alone.
            GrowNextRaceNumber();
            gameSettings().set(SettingsKeys::PlayerHasWonLastRace, 1);
        } else {
            if (NExtLEvelBtnLabel) NExtLEvelBtnLabel->setText("RETRY");
            gameSettings().set(SettingsKeys::PlayerHasWonLastRace, 0);
        }
        startSequence("DelayedResultScreen", DelayedResultScreen(kResultScreenDelay));
    }
    // Finish() clears ControlledByPlayer: the player's part runs once however many colliders enter.
    car->Finish();
}

// The place is the car's real one at that moment, so a win is stored only when it leads: place 1
// stores 1, place 3 stores 0.
void GameFlowController::FakeWin() {
    SimpleVehicle* car = playerVehicle.get();
    if (!car) return;
    if (car->ControlledByPlayer) {
        muteForTheEnd();
        const int place = car->currentPlaceOnTheTrack;
        PlayPlaceSound(place);
        gameSettings().set(SettingsKeys::PlayerHasWonLastRace, place == 1 ? 1 : 0);
        startSequence("DelayedResultScreen", DelayedResultScreen(kResultScreenDelay));
    }
    car->Finish();
}

// obj is the car itself here, so its component is read directly, without the climb through parents
// that the finish needs. A crash is stored as lost even from first place.
void GameFlowController::YouCrashed(SceneObject* obj) {
    SimpleVehicle* car = obj ? obj->getComponent<SimpleVehicle>() : playerVehicle.get();
    if (!car) return;
    if (car->ControlledByPlayer) {
        muteForTheEnd();
        PlayPlaceSound(car->currentPlaceOnTheTrack);
        gameSettings().set(SettingsKeys::PlayerHasWonLastRace, 0);
        startSequence("DelayedCrashScreen", DelayedCrashScreen(kCrashScreenDelay));
    }
    car->Finish();
}

void GameFlowController::GrowNextRaceNumber() {
    // The stored level is advanced by the result screen a moment later, not here.
    const int next = std::clamp(gameSettings().get(SettingsKeys::LevelNumber, 1) + 1, 1, 4);
    sceneName = "Level" + std::to_string(next);
}

void GameFlowController::PlayPlaceSound(int place) {
    switch (place) {
        case 1:
            startSequence("CongratsFirstPlace", CongratsFirstPlace());
            break;
        case 2:
            playOnCountdownSource(secondPlaceSound);
            break;
        case 3:
            playOnCountdownSource(thirdPlaceSound);
            break;
        default:
            break;
    }
}

Sequence GameFlowController::CongratsFirstPlace() {
    playOnCountdownSource(congratsSound);
    // A second source lets the congratulation play on while the place announcement waits its turn.
    if (SoundSource* delayed = delayedSoundSource.get()) {
        delayed->setClip(firstPlaceSound);
        delayed->playDelayed(kFirstPlaceAnnouncementDelay);
    }
    // This co_await makes the function a coroutine; the sounds have already been requested by
    // then.
    co_await nextFrame();
}

Sequence GameFlowController::DelayedResultScreen(float delay) {
    co_await waitSeconds(delay);
    if (RaceScreens* screens = screensController.get())
        screens->ShowResultScreen();
    else
        logError("Can't find resultscreen");
    if (RaceResults* results = resultScreen.get()) results->UpdateControlls();
}

Sequence GameFlowController::DelayedCrashScreen(float delay) {
    co_await waitSeconds(delay);
    if (RaceScreens* screens = screensController.get())
        screens->ShowCrashScreen();
    else
        logError("Can't find resultscreen");
}

void GameFlowController::PlayerKilled() {
    // A second call starts the slowdown over, instead of leaving two copies to write the time
    // scale against each other.
    stopSequence("KillProtocol");
    startSequence("KillProtocol", KillProtocol(kKillSlowMotionSeconds));
}

Sequence GameFlowController::KillProtocol(float seconds) {
    // Time slows from nearly 1 towards 0.1 / (seconds + 0.1) and snaps back to exactly 1.
    const float span = seconds + 0.1f;
    float t = 0;
    for (;;) {
        t += world().time().deltaTime;
        if (t >= seconds) {
            // Normal speed is back before the event is raised, so its listeners don't run in slow
            // motion.
            world().setTimeScale(1);
            CustomEventHandler::KillAnimationEnded.raise();
            co_return;
        }
        // With seconds = 0.55 the span is 0.65: at t = 0.325 the scale is 0.5, and just before the
        // end about 0.15. The extra 0.1 keeps the scale above zero; at zero, game time would stand
        // still and t would never reach seconds.
        world().setTimeScale((span - t) / span);
        co_await nextFrame();
    }
}

}  // namespace ironlap
