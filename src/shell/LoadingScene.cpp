/*
 * Waits briefly in the start-up scene, then opens the first one, and lists the shell's component
 * types for the registry. start() only queues the message; StartLevel() does the loading.
 */
#include "shell/LoadingScene.h"

#include "platform/engine/ComponentRegistry.h"
#include "shell/AdsManager.h"
#include "shell/EternalObjects.h"
#include "shell/FrameRate.h"
#include "shell/LevelManager.h"
#include "shell/TakeScreenshot.h"

namespace ironlap {

void LoadingScene::start() {
    // The call is bound by name, the one describe() registers, so a rename has to change both
    // strings.
    invokeLater("StartLevel", 0.1f);
}

void LoadingScene::StartLevel() {
    world().loadScene(firstScene);
}

void registerShellComponents() {
    componentRegistry().add<LoadingScene>();
    componentRegistry().add<TakeScreenshot>();
    componentRegistry().add<AdsManager>();
    componentRegistry().add<EternalCommonObjects>();
    componentRegistry().add<EternalCommonUIObjects>();
    componentRegistry().add<EternalMusicSource>();
    componentRegistry().add<EternalObject>();
    componentRegistry().add<SpecialSingleton>();
    componentRegistry().add<LevelManager>();
    componentRegistry().add<PerformanceSettings>();
    componentRegistry().add<SetFPS>();
    componentRegistry().add<FPSCounter>();
    componentRegistry().add<ScreenAdjust>();
}

}  // namespace ironlap
