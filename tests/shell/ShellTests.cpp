// The shell's objects kept across scene loads, the level switcher and the frame rate.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/Settings.h"
#include "platform/engine/Diagnostics.h"
#include "platform/engine/World.h"
#include "platform/os/OsServices.h"
#include "platform/render/Camera.h"
#include "platform/store/MemorySettingsStore.h"
#include "shell/EternalObjects.h"
#include "shell/FrameRate.h"
#include "shell/LevelManager.h"
#include "shell/LoadingScene.h"

namespace ironlap {
namespace {

// Each test gets a fresh World over a small scene folder of its own, with an in-memory settings
// store in place of the installed one. The constructor sets up the store, the files, the World and
// the OS services in that order, and the destructor undoes it in an order that matters.
class ShellTest : public ::testing::Test {
protected:
    // The process id keeps test programs running at once apart. Tests within one process reuse the
    // same path, so each relies on the one before having removed it.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("ironlap-shell-" + std::to_string(getpid()));
    // As a member initialiser this runs before the constructor's body, so the memory store is
    // already installed when the World is made. The store it replaced is held here until the
    // destructor puts it back.
    std::unique_ptr<SettingsStore> previous = installSettingsStore(std::make_unique<MemorySettingsStore>());
    std::unique_ptr<World> world;
    OsServices* os = nullptr;

    ShellTest() {
        registerShellComponents();
        std::filesystem::create_directories(root / "scenes");
        // The unnamed stream is closed at the end of this statement, so the scene is complete on
        // disk before a test loads it. Four objects carry an Eternal component; "Menu" has none
        // and stands for what a scene load replaces.
        std::ofstream(root / "scenes" / "MainMenu.json") << R"({ "objects": [
            { "name": "Common", "components": [ { "type": "EternalCommonObjects" } ] },
            { "name": "CommonUI", "components": [ { "type": "EternalCommonUIObjects" } ] },
            { "name": "Music", "components": [ { "type": "EternalMusicSource" } ] },
            { "name": "Kept", "components": [ { "type": "EternalObject" } ] },
            { "name": "Menu" } ] })";
        world = std::make_unique<World>(WorldSettings{root});
        os = &world->addSystem<OsServices>(std::make_unique<HeadlessOsServices>());
    }
    ~ShellTest() override {
        // The World goes first, while the memory store is still installed and the folder still
        // exists. It owns the services behind `os`, so that pointer is dead from here on.
        world.reset();
        installSettingsStore(std::move(previous));
        std::filesystem::remove_all(root);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->runFrame(1.0f / 60);
    }
};

TEST_F(ShellTest, LoadingTheMenuAgainBringsNoSecondCopyOfTheCommonObjects) {
    ASSERT_TRUE(world->loadSceneNow("MainMenu"));
    frames(1);
    // These pointers are compared after the reload: a count of one would also pass if the first
    // object had been replaced by the second.
    const EternalCommonObjects* common = world->findComponent<EternalCommonObjects>();
    const EternalMusicSource* music = world->findComponent<EternalMusicSource>();
    ASSERT_TRUE(world->loadSceneNow("MainMenu"));
    // The counts are read only after two more frames, so the test does not claim that second
    // copies are gone as soon as the load returns.
    frames(2);
    // Comparing the whole list checks number and identity together. The const_cast only matches
    // the element type of the list.
    EXPECT_EQ(world->findComponents<EternalCommonObjects>(),
              std::vector<EternalCommonObjects*>{const_cast<EternalCommonObjects*>(common)});
    EXPECT_EQ(world->findComponents<EternalMusicSource>().size(), 1u);
    EXPECT_EQ(world->findComponents<EternalMusicSource>()[0], music);
    EXPECT_EQ(world->findComponents<EternalCommonUIObjects>().size(), 1u);
    EXPECT_EQ(world->findComponents<EternalObject>().size(), 1u);
    EXPECT_NE(world->find("Menu"), nullptr);  // the scene's own objects came again
}

TEST_F(ShellTest, TheLevelSwitcherShowsTheStoredLevelAndTheNextOne) {
    SceneObject& manager = world->createObject("Levels");
    LevelManager& levels = manager.addComponent<LevelManager>();
    for (int i = 0; i < 4; ++i) {
        SceneObject& level = world->createObject("Level" + std::to_string(i + 1), &manager);
        // All four start hidden, so a level seen active later was shown by the switcher.
        level.setActive(false);
        levels.Levels.emplace_back(&level);
    }
    // Stored level numbers count from 1 and the list from 0: level 2 is Levels[1]. The value is
    // set before the first frame, after which that level is expected to be showing.
    gameSettings().set(SettingsKeys::LevelNumber, 2);
    frames(1);
    EXPECT_TRUE(levels.Levels[1]->activeSelf());
    levels.NextLevel();
    EXPECT_FALSE(levels.Levels[1]->activeSelf());
    EXPECT_TRUE(levels.Levels[2]->activeSelf());

    // On the last level, the next one is nobody: the fourth is hidden and no other shown.
    gameSettings().set(SettingsKeys::LevelNumber, 4);
    // The first NextLevel left Levels[2] showing. The scene is set by hand to agree with stored
    // level 4, that is Levels[3], without running another frame.
    levels.Levels[2]->setActive(false);
    levels.Levels[3]->setActive(true);
    levels.NextLevel();
    for (const Ref<SceneObject>& level : levels.Levels) EXPECT_FALSE(level->activeSelf());
}

TEST_F(ShellTest, TheFrameRateTargetAndTheCounter) {
    SceneObject& o = world->createObject("Performance");
    PerformanceSettings& performance = o.addComponent<PerformanceSettings>();
    performance.regularGCCollect = true;
    // No frame has run yet, so the component must set this target while it is being added.
    EXPECT_EQ(os->targetFrameRate(), 30);  // at creation
    SceneObject& counter = world->createObject("FPS");
    Label& label = counter.addComponent<Label>();
    FPSCounter& fps = counter.addComponent<FPSCounter>();
    fps.label = &label;
    frames(1);
    EXPECT_EQ(os->targetFrameRate(), 60);  // the counter started last
    // With the frame above this makes 60 frames, one second of game time, over which exactly two
    // collections are expected.
    frames(59);
    EXPECT_EQ(os->garbageCollections(), 2);
    EXPECT_EQ(label.text, "60.0");
    EXPECT_EQ(label.color, (Vec4{0, 1, 0, 1}));
    // Forty frames of an eighth of a second are five seconds of game time, time enough for the
    // earlier 60 frames a second to drop out of the reading.
    for (int i = 0; i < 40; ++i) world->runFrame(1.0f / 8);  // 8 frames a second: yellow
    EXPECT_EQ(label.text, "8.0");
    EXPECT_EQ(label.color, (Vec4{1, 1, 0, 1}));
}

TEST_F(ShellTest, ScreenAdjustFixesItsCamerasShapeAndWarnsWithoutOne) {
    SceneObject& view = world->createObject("View");
    Camera& camera = view.addComponent<Camera>();
    // The camera is already on the object and no frame is run before the check, so the shape must
    // be set as this component is added.
    view.addComponent<ScreenAdjust>();
    EXPECT_FLOAT_EQ(camera.aspect(), 1.6f);
    // Opened after the first ScreenAdjust and before the second, so the warning it holds can only
    // come from "Bare".
    DiagnosticCapture capture;
    world->createObject("Bare").addComponent<ScreenAdjust>();
    EXPECT_TRUE(capture.has(Severity::Warning, "ScreenAdjust on 'Bare': no camera on its object"));
}

}  // namespace
}  // namespace ironlap
