#include "shell/LoadingScene.h"

#include "platform/engine/ComponentRegistry.h"
#include "shell/AdsManager.h"
#include "shell/TakeScreenshot.h"

namespace ironlap {

void LoadingScene::start() {
    invokeLater("StartLevel", 0.1f);
}

void LoadingScene::StartLevel() {
    world().loadScene(firstScene);
}

void registerShellComponents() {
    componentRegistry().add<LoadingScene>();
    componentRegistry().add<TakeScreenshot>();
    componentRegistry().add<AdsManager>();
}

}  // namespace ironlap
