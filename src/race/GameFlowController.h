#pragma once
// The race flow: runs one race scene from its first frame until the player leaves it. It finds
// the cars, counts down "3", "2", "1", "GO!" and releases them, keeps the player's place label up
// to date, ends the player's race at the finish or on a crash, slows time after the player's car
// is destroyed, shows the result or crash screen, and carries out the pause, restart, next-race and
// menu buttons. One per race scene.
//
// Duties are split over GameFlowController.cpp (start, frame, countdown), GameFlowFinish.cpp
// (finish, crash, place sounds, delayed screens, kill slow motion) and GameFlowMenus.cpp (pause
// and the buttons that leave the scene).

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace ironlap {

class AlphaTween;
class Label;
class RaceResults;
class RaceScreens;
class RaceVolumes;
class ScaleTween;
class SimpleVehicle;
class SoundSource;

class GameFlowController : public Component {
public:
    // ---- authored ----
    Ref<SceneObject> carsContainer;       ///< parent of all six cars
    Ref<Label> placeLabel;                ///< the player's place followed by " / 6"
    Ref<Label> lapLabel;                  ///< the current level number
    Ref<Label> countDownLabel;            ///< "3", "2", "1", "GO!"
    Ref<AlphaTween> countDownLabelFade;   ///< played on each countdown step
    Ref<ScaleTween> countDownLabelScale;  ///< played on each countdown step
    std::string startSound;               ///< clip names of the countdown sounds
    std::string oneSound;
    std::string twoSound;
    std::string threeSound;
    std::string firstPlaceSound;  ///< clip names of the place announcements
    std::string secondPlaceSound;
    std::string thirdPlaceSound;
    std::string congratsSound;
    Ref<SoundSource> countdownSoundSource;  ///< countdown, start and place sounds
    Ref<SoundSource> delayedSoundSource;    ///< the delayed first-place announcement
    Ref<RaceResults> resultScreen;          ///< the result window's contents
    Ref<RaceScreens> screensController;     ///< switches to the result and crash screens
    Ref<Label> NExtLEvelBtnLabel;           ///< caption of the result window's continue button

    // ---- found at start ----
    Ref<SimpleVehicle> playerVehicle;      ///< the car whose ControlledByPlayer is set
    std::vector<Ref<SimpleVehicle>> cars;  ///< every car under carsContainer
    Ref<RaceScreens> gameScreens;          ///< the scene's screen controller (pause, race HUD)
    Ref<RaceVolumes> soundOptions;         ///< the volume settings; may be absent

    // ---- state ----
    bool isStarted = false;      ///< LevelLoaded has been raised
    int currentPlayerPlace = 0;  ///< place last written to placeLabel
    std::string sceneName;       ///< "Level" + n: loaded by restart and next race

    /// Length of the slow motion after the player's car is destroyed, s of game time.
    static constexpr float kKillSlowMotionSeconds = 0.55f;
    /// Delay from the player's finish to the result screen, s.
    static constexpr float kResultScreenDelay = 0.1f;
    /// Delay from the player's crash to the crash screen, s.
    static constexpr float kCrashScreenDelay = 0.5f;
    /// Delay of the first-place announcement after the congratulation, s.
    static constexpr float kFirstPlaceAnnouncementDelay = 1.2f;

    // ---- called by other components ----
    /// (Re)starts the countdown from its first step.
    void StartCountDown();
    /// A car crossed the finish: obj is one of its collider objects, or null for the player's car.
    void OnFinishColliderCollision(SceneObject* obj);
    /// The player's car hit an obstacle: obj is the car's object, or null for the player's car.
    void YouCrashed(SceneObject* obj);
    /// Bus event: the player's car was destroyed; starts the slow motion.
    void PlayerKilled();
    /// Puts every car back to its start.
    void RestartLevel();

    // ---- bound to buttons ----
    void OnRestart();
    void ResultScreenRestart();
    void ResultScreenRetryPressed();
    void StartNextRace();
    void ResultScreenMenuPressed();
    void PauseMenuPressed();
    void ShowPauseMenu();
    void PauseContinuePressed();
    void OnUpgradeMenu();
    void CountGameOverInterval();

    // ---- steps ----
    /// Releases every car and plays the start sound ("GO!", or the development key "g").
    void CountDownFinished();
    /// Shows one countdown step on the label with its sound and the label's kick.
    void KickCountDownLabel(const std::string& text);
    /// Announces the player's place (1 to 3; other places are silent).
    void PlayPlaceSound(int place);
    /// Names the following level as the next race (at most level 4).
    void GrowNextRaceNumber();
    /// Development key "y": the player's car finishes where it stands.
    void FakeWin();

    // ---- timed sequences ----
    Sequence CountDown();
    Sequence KillProtocol(float seconds);
    Sequence DelayedResultScreen(float delay);
    Sequence DelayedCrashScreen(float delay);
    Sequence CongratsFirstPlace();
    /// Leaves for the main menu. When the scene could not be loaded the race scene stays; coming
    /// from the pause window, the game is paused again so that its buttons still serve.
    Sequence LoadingScreenScenario(bool fromPause);
    Sequence Load(std::string scene);

    static void describe(ComponentType<GameFlowController>& t);

protected:
    void start() override;
    void frameUpdate() override;
    void onEnable() override;
    void onDisable() override;

private:
    /// Every car under carsContainer (not on the container itself), active ones only.
    std::vector<SimpleVehicle*> carsUnderContainer() const;
    /// Effects silent and music at a quarter, for the moment: the end of the player's race.
    void muteForTheEnd();
    /// Music and effects silent for the moment.
    void muteAll();
    /// Plays `clip` on the countdown source (when there is one).
    void playOnCountdownSource(const std::string& clip);
};

}  // namespace ironlap
