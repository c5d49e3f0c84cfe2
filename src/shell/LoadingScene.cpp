#include "shell/LoadingScene.h"

#include "platform/engine/ComponentRegistry.h"

namespace ironlap {

void LoadingScene::start() { invokeLater("StartLevel", 0.1f); }

void LoadingScene::StartLevel() { world().loadScene(firstScene); }

void registerShellComponents() { componentRegistry().add<LoadingScene>(); }

}  // namespace ironlap
