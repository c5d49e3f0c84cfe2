#pragma once
// The windows of one scene, each an authored UI panel that is shown (activated with its children)
// or hidden on request: of the main menu, the naming window, the tutorial and, in a race scene, the
// race flow (pause, result, crash, race HUD). It also brings in the interstitial and banner adverts
// of the pause and result windows. One in the main-menu scene and one in each race scene.

#include <string>

#include "core/GameEvent.h"
#include "core/RaceScreens.h"
#include "platform/engine/SceneObject.h"

namespace ironlap {

class GameScreensController : public RaceScreens {
public:
    // ---- authored: the scene's windows (any may be missing in a scene without it) ----
    Ref<SceneObject> mainMenuGO;     ///< main-menu window
    Ref<SceneObject> namingGO;       ///< naming window (its PlayersName is told to Activate)
    Ref<SceneObject> settingGO;      ///< options window
    Ref<SceneObject> tutorGO;        ///< tutorial window
    Ref<SceneObject> PlayBtn;        ///< the main-menu play button (its MybuttonTween slides it in)
    Ref<SceneObject> pauseScreenGO;  ///< pause window
    Ref<SceneObject> gameUIGO;       ///< race HUD
    Ref<SceneObject> resultsGO;      ///< result window
    Ref<SceneObject> Crashed;        ///< crash window
    std::string storePageAddress;    ///< the game's store page, opened by Rate (nothing when empty)

    /// Raised by the main-menu play button while somebody listens (the main menu, while enabled).
    GameEvent playButtonPressed;

    /// Game time from ShowTutorial to the tutorial window, s.
    static constexpr float kTutorialDelay = 1.2f;

    void ShowNamingScreen();
    void HideNamingScreen();
    void ShowMainMenuScreen();
    void HideMainMenuScreen();
    void MMPlayButtonPressed();
    void Rate();
    void closeRate();
    void ShowOptionsScreen();
    void HideOptionsScreen();
    void ShowTutorial();
    void OpenHelp();
    void HideTutorial();
    void ShowPauseWindow() override;
    void HidePauseWindow() override;
    void ShowResultScreen() override;
    void ShowCrashScreen() override;
    void HideResultScreen();
    void ShowRaceUI() override;
    void Retry();
    /// Bound or called all the same; they do nothing.
    void ShowLoadingScreen() {}
    void HideLoadingScreen() {}
    void SwitchOnGameScreen() {}
    void MainMenuSceneLoaded() {}
    bool hasPauseWindow() const override { return static_cast<bool>(pauseScreenGO); }

    static void describe(ComponentType<GameScreensController>& t);

private:
    /// Shows a window of the race; a missing one is a warning naming its field, and false.
    bool showRaceWindow(const Ref<SceneObject>& window, const char* field);
};

}  // namespace ironlap
