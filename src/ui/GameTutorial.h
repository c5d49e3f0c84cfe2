#pragma once
// The tutorial's rule in a race scene, once per install: the first race after a fresh install
// turns the key "FirstTimeTutorRun" off (the tutorial window lives in the main menu, so nothing
// shows in the race); every later race restarts its countdown once, right after the loading
// fade has ended.

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace ironlap {

class GameFlowController;
class GameScreensController;

class GameTutorial : public Component {
public:
    Ref<GameScreensController> gameScreens;  ///< the scene's screen controller; found when not set
    Ref<GameFlowController> gameController;  ///< the race flow; found when not set
    bool isFirstTimeTutorRun = false;        ///< this race was the first since the install
    bool isShuttingDown = false;             ///< set when the application quits

    /// Bus event: the loading fade has ended.
    void ScenesTransactionFinished();
    /// The tutorial window was quit: hide it and restart the countdown.
    void TutorQuitButtonPressed();

    static void describe(ComponentType<GameTutorial>& t);

protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace ironlap
