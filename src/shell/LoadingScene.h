#pragma once
// The start-up scene's one job: open the first real scene a moment after the game starts.

#include "platform/engine/World.h"

namespace ironlap {

class LoadingScene : public Component {
public:
    /// Scene opened 0.1 s after start. The main menu, once the game has one.
    std::string firstScene = "MainMenu";

    static void describe(ComponentType<LoadingScene>& t) {
        t.name("LoadingScene")
            .field("firstScene", &LoadingScene::firstScene)
            .message("StartLevel", &LoadingScene::StartLevel);
    }
    void StartLevel();

protected:
    void start() override;
};

/// Registers the shell's components with the scene loader.
void registerShellComponents();

}  // namespace ironlap
