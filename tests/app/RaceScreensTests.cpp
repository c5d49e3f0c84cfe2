// Level1's screens as a player meets them, headless: the buttons are pressed by touching them on
// the screen (found by name), and the tests look at the windows shown, the game time scale, the
// fade, the adverts asked for and the settings written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "app/ButtonPresses.h"
#include "app/GameSetup.h"
#include "core/CustomEventHandler.h"
#include "core/Settings.h"
#include "platform/ads/AdsService.h"
#include "platform/engine/Diagnostics.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiSystem.h"
#include "race/GameFlowController.h"
#include "shell/AdsManager.h"
#include "sim/PlayerAutopilot.h"
#include "ui/GameScreensController.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {
namespace {

class RaceScreensTest : public ::testing::Test {
protected:
    std::unique_ptr<DiagnosticCapture> diagnostics = std::make_unique<DiagnosticCapture>();
    ScriptedInputBackend* input = nullptr;
    std::unique_ptr<World> world;
    PlayerAutopilot autopilot;

    void SetUp() override {
        installSettingsStore(std::make_unique<MemorySettingsStore>());
        world = makeHeadlessWorld({1, false}, &input);
        ASSERT_TRUE(world->loadSceneNow("Level1"));
        UiSystem::of(*world)->setScreenSize({1280, 720});
        autopilot.prepare(*world);
    }
    void TearDown() override {
        world.reset();
        CustomEventHandler::clearAll();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            input->setTilt(autopilot.tilt(*world).x);
            world->runFrame(1.0f / 60);
        }
    }
    void runUntil(double sceneSeconds) {
        while (world->time().timeSinceSceneLoad < sceneSeconds) frames(1);
    }
    bool shown(const char* path) const {
        const SceneObject* o = world->find(path);
        return o && o->activeInHierarchy();
    }
    /// Touches the button on the screen where the player sees it, and lets two frames run.
    void press(const char* path) {
        SceneObject* o = world->find(path);
        ASSERT_NE(o, nullptr) << path;
        Button* button = o->getComponent<Button>();
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->isVisible()) << path;
        const ScreenRect r = button->screenRect();
        input->tapAt(UiScreen::of(*world).toScreen({r.x + r.width / 2, r.y + r.height / 2}));
        frames(2);
    }
    HeadlessAds& ads() { return static_cast<HeadlessAds&>(AdsService::of(*world)); }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const Diagnostic& d : diagnostics->entries())
            if (d.severity == Severity::Error && d.text != "Can't find health component")
                out.push_back(d.text);
        return out;
    }
};

TEST_F(RaceScreensTest, TheFadeUncoversTheRaceAndOnlyTheHudShows) {
    const Sprite* cover = world->find("Screens/Loading/Cover")->getComponent<Sprite>();
    frames(1);
    EXPECT_GT(cover->effectiveAlpha(), 0.9f);  // the scene opens under the cover
    runUntil(1.0);
    EXPECT_FLOAT_EQ(cover->effectiveAlpha(), 0);
    EXPECT_FALSE(shown("ObjectsToHide"));
    EXPECT_TRUE(shown("HUD"));
    for (const char* window : {"Screens/Pause", "Screens/Result", "Screens/Crashed"})
        EXPECT_FALSE(shown(window));
    EXPECT_EQ(ads().calls(), (std::vector<std::string>{"hide banner", "initialize"}));
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(RaceScreensTest, PauseStopsTheGameAndResumeGoesOn) {
    runUntil(8);
    press("HUD/PauseButton");
    EXPECT_TRUE(shown("Screens/Pause"));
    EXPECT_EQ(world->time().timeScale, 0);
    // The pause window asks for an interstitial, then the bottom banner.
    EXPECT_EQ(ads().calls(),
              (std::vector<std::string>{"hide banner", "initialize", "interstitial", "banner bottom"}));
    const Vec3 held = world->find("Cars/Car1")->transform().position();
    frames(60);
    EXPECT_EQ(world->find("Cars/Car1")->transform().position(), held);

    press("Screens/Pause/Resume");
    EXPECT_FALSE(shown("Screens/Pause"));
    EXPECT_EQ(world->time().timeScale, 1);
    EXPECT_FALSE(ads().bannerShown());
    frames(10);
    EXPECT_NE(world->find("Cars/Car1")->transform().position(), held);

    // Escape (the phone's back key) pauses too, and resumes.
    input->tap("escape");
    frames(2);
    EXPECT_TRUE(shown("Screens/Pause"));
    input->tap("escape");
    frames(2);
    EXPECT_FALSE(shown("Screens/Pause"));
    EXPECT_EQ(world->time().timeScale, 1);
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(RaceScreensTest, ScriptedPressesClickOnTimeAndNameWhatTheyMiss) {
    const ButtonPresses& presses = ButtonPresses::install(
        *world, {{"HUD/PauseButton", 8}, {"Screens/Pause/NoSuchButton", 8.5}, {"HUD/HelpMe", 1}});
    runUntil(7.9);
    EXPECT_FALSE(shown("Screens/Pause"));
    EXPECT_EQ(presses.pending(), 2u);  // the missing one at 1 s is gone
    runUntil(8);
    frames(2);
    EXPECT_TRUE(shown("Screens/Pause"));  // the game time then stops: the 8.5 s press waits
    EXPECT_EQ(presses.pending(), 1u);
    EXPECT_EQ(world->time().timeScale, 0);
    EXPECT_TRUE(pressButton(*world, "Screens/Pause/Resume"));
    runUntil(8.6);
    EXPECT_EQ(presses.pending(), 0u);
    EXPECT_FALSE(shown("Screens/Pause"));
    int missed = 0;
    for (const Diagnostic& d : diagnostics->entries())
        if (d.severity == Severity::Warning &&
            d.text.find("no active button of that name in the scene \"Level1\"") != std::string::npos)
            ++missed;
    EXPECT_EQ(missed, 2);
}

TEST_F(RaceScreensTest, TheResultWindowFollowsTheFinishAndRetryRacesAgain) {
    const SimpleVehicle* player = world->find("Cars/Car1")->getComponent<SimpleVehicle>();
    while (!player->isFinished) frames(1);
    const double finish = world->time().time;
    EXPECT_FALSE(shown("Screens/Result"));
    while (!shown("Screens/Result")) frames(1);
    EXPECT_NEAR(world->time().time - finish, 0.1, 1.5 / 60);
    EXPECT_FALSE(shown("HUD"));
    EXPECT_EQ(world->time().timeScale, 1);
    // Seed 1: the player wins Level1 (the race stored its level, none was stored), which advances
    // the level to 2.
    EXPECT_EQ(world->find("Screens/Result/Row1/Name")->getComponent<Label>()->text, "PLAYER");
    EXPECT_TRUE(shown("Screens/Result/WinTitle"));
    EXPECT_FALSE(shown("Screens/Result/LoseTitle"));
    EXPECT_TRUE(shown("Screens/Result/Next"));
    EXPECT_EQ(world->find("Screens/Result/Next")->getComponent<Label>()->text, "NEXT LEVEL");
    EXPECT_EQ(gameSettings().get(SettingsKeys::PlayerHasWonLastRace), 1);
    EXPECT_EQ(gameSettings().get(SettingsKeys::LevelNumber), 2);
    EXPECT_EQ(ads().calls().back(), "interstitial");

    // The table stays as it was at the finish while the others drive on.
    frames(600);
    for (int row = 1; row <= 6; ++row) {
        const std::string name = world->find(("Screens/Result/Row" + std::to_string(row) + "/Name").c_str())
                                     ->getComponent<Label>()
                                     ->text;
        EXPECT_FALSE(name.empty()) << row;
    }
    EXPECT_EQ(world->find("Screens/Result/Row1/Name")->getComponent<Label>()->text, "PLAYER");

    press("Screens/Result/Retry");
    EXPECT_EQ(world->sceneName(), "Level1");
    EXPECT_FALSE(shown("Screens/Result"));
    EXPECT_TRUE(shown("HUD"));
    EXPECT_FALSE(world->find("Cars/Car1")->getComponent<SimpleVehicle>()->isFinished);
    EXPECT_EQ(world->findComponents<AdsManager>().size(), 1u);  // the first scene's facade serves on
    ASSERT_NE(AdsManager::Instance(), nullptr);
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(RaceScreensTest, MenuWithoutItsSceneSaysWhyAndThePauseWindowStillServes) {
    // An asset folder without the menu scene: every entry of the real one linked but that file.
    const std::filesystem::path source = findAssetRoot();
    const std::filesystem::path menuless =
        std::filesystem::temp_directory_path() / ("ironlap-menuless-" + std::to_string(getpid()));
    std::filesystem::remove_all(menuless);
    std::filesystem::create_directories(menuless / "scenes");
    for (const auto& entry : std::filesystem::directory_iterator(source))
        if (entry.path().filename() != "scenes")
            std::filesystem::create_symlink(std::filesystem::absolute(entry.path()),
                                            menuless / entry.path().filename());
    for (const auto& entry : std::filesystem::directory_iterator(source / "scenes"))
        if (entry.path().filename() != "MainMenu.json")
            std::filesystem::create_symlink(std::filesystem::absolute(entry.path()),
                                            menuless / "scenes" / entry.path().filename());
    world.reset();
    CustomEventHandler::clearAll();
    setenv("IRONLAP_ASSETS", menuless.c_str(), 1);
    world = makeHeadlessWorld({1, false}, &input);
    unsetenv("IRONLAP_ASSETS");
    ASSERT_TRUE(world->loadSceneNow("Level1"));
    UiSystem::of(*world)->setScreenSize({1280, 720});
    autopilot.prepare(*world);

    runUntil(8);
    press("HUD/PauseButton");
    press("Screens/Pause/Menu");
    frames(30);  // the menu waits 0.25 s, then loads "MainMenu", which this folder lacks
    EXPECT_EQ(world->sceneName(), "Level1");
    ASSERT_FALSE(errors().empty());
    EXPECT_NE(errors().front().find("Can't load scene 'MainMenu'"), std::string::npos) << errors().front();
    // The race scene stays, paused again under the pause window, whose buttons still work.
    EXPECT_TRUE(shown("Screens/Pause"));
    EXPECT_EQ(world->time().timeScale, 0);
    const Vec3 held = world->find("Cars/Car1")->transform().position();
    frames(30);
    EXPECT_EQ(world->find("Cars/Car1")->transform().position(), held);
    press("Screens/Pause/Resume");
    EXPECT_FALSE(shown("Screens/Pause"));
    EXPECT_TRUE(shown("HUD"));
    EXPECT_EQ(world->time().timeScale, 1);
    frames(10);
    EXPECT_NE(world->find("Cars/Car1")->transform().position(), held);
    // And again: RESTART from the pause window races the scene afresh.
    press("HUD/PauseButton");
    press("Screens/Pause/Restart");
    frames(3);  // the race flow's start in the new scene, and the race runs
    EXPECT_EQ(world->sceneName(), "Level1");
    EXPECT_FALSE(shown("Screens/Pause"));
    EXPECT_EQ(world->time().timeScale, 1);
    EXPECT_GT(world->time().timeSinceSceneLoad, 0);
    EXPECT_LT(world->time().timeSinceSceneLoad, 0.1);
    world.reset();
    std::filesystem::remove_all(menuless);
}

// A race lost: the result window shows the lose look (title, message with the place) with MENU and
// RETRY only (the continue button, labelled RETRY, is a win element), RETRY races the level again,
// and only the loss count is written.
TEST_F(RaceScreensTest, ALostRaceLooksLostAndRetryRacesAgain) {
    // A first start: no level stored; the race stores the level its scene is, as the garage would.
    ASSERT_TRUE(world->loadSceneNow("Level1"));
    autopilot.prepare(*world);
    SimpleVehicle* player = world->find("Cars/Car1")->getComponent<SimpleVehicle>();
    runUntil(6);
    player->underControl = false;  // the player stalls on the grid for 25 s
    runUntil(31);
    player->underControl = true;
    while (!shown("Screens/Result")) frames(1);
    ASSERT_GT(player->placeAtFinish, 1);
    EXPECT_FALSE(shown("Screens/Result/WinTitle"));
    EXPECT_FALSE(shown("Screens/Result/WinMessage"));
    EXPECT_TRUE(shown("Screens/Result/LoseTitle"));
    EXPECT_EQ(world->find("Screens/Result/LoseTitle")->getComponent<Label>()->text, "RACE OVER");
    const char* words[] = {"", "", "SECOND", "THIRD", "FOURTH", "FIFTH", "SIXTH"};
    EXPECT_EQ(world->find("Screens/Result/LoseMessage")->getComponent<Label>()->text,
              std::string("YOU CAN ADVANCE TO NEXT LEVEL ONLY BY WINNING THIS LEVEL.\n YOU PLACED ") +
                  words[player->placeAtFinish]);
    EXPECT_NE(world->find("Screens/Result/Row1/Name")->getComponent<Label>()->text, "PLAYER");
    const std::string row = "Screens/Result/Row" + std::to_string(player->placeAtFinish) + "/Name";
    EXPECT_EQ(world->find(row.c_str())->getComponent<Label>()->text, "PLAYER");
    // the continue button (hidden, so reached through the race flow) says RETRY
    const Label* next = world->find("GameFlow")->getComponent<GameFlowController>()->NExtLEvelBtnLabel.get();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->text, "RETRY");
    EXPECT_FALSE(next->object().activeInHierarchy());
    // and loads this level again, not "Level0"
    EXPECT_EQ(world->find("GameFlow")->getComponent<GameFlowController>()->sceneName, "Level1");
    EXPECT_TRUE(shown("Screens/Result/Retry"));
    EXPECT_TRUE(shown("Screens/Result/Menu"));
    EXPECT_EQ(gameSettings().get(SettingsKeys::PlayerHasWonLastRace), 0);
    EXPECT_EQ(gameSettings().get(SettingsKeys::rateCounter), 1);
    EXPECT_EQ(gameSettings().get(SettingsKeys::LevelNumber), 1);
    EXPECT_EQ(gameSettings().get(SettingsKeys::WinLevels), 0);

    press("Screens/Result/Retry");
    EXPECT_EQ(world->sceneName(), "Level1");
    EXPECT_FALSE(shown("Screens/Result"));
    EXPECT_TRUE(shown("HUD"));
    EXPECT_LT(world->time().timeSinceSceneLoad, 0.1);
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(RaceScreensTest, ACrashShowsTheCrashWindowHalfASecondLater) {
    runUntil(8);
    world->find("GameFlow")->getComponent<GameFlowController>()->YouCrashed(nullptr);
    frames(20);
    EXPECT_FALSE(shown("Screens/Crashed"));
    frames(20);
    EXPECT_TRUE(shown("Screens/Crashed"));
    EXPECT_FALSE(shown("HUD"));
    EXPECT_EQ(gameSettings().get(SettingsKeys::PlayerHasWonLastRace), 0);
    // The car destroyed: a red flash comes up and fades.
    const Panel* flash = world->find("Screens/CrashFlash")->getComponent<Panel>();
    const Sprite* red = world->find("Screens/CrashFlash/Red")->getComponent<Sprite>();
    EXPECT_EQ(red->effectiveAlpha(), 0);
    CustomEventHandler::PlayerKilled.raise();
    frames(9);
    EXPECT_GT(red->effectiveAlpha(), 0.3f);
    frames(120);  // the slow motion after the destruction holds the fade a little
    EXPECT_EQ(red->effectiveAlpha(), 0);
    EXPECT_EQ(flash->alpha, 1);

    press("Screens/Crashed/Retry");
    EXPECT_FALSE(shown("Screens/Crashed"));
    EXPECT_TRUE(shown("HUD"));
}

// A race scene whose screen controller lacks a window says which and races on: no pause without a
// pause window (nothing would resume the race), and without a result or crash window the HUD stays
// with its pause button.
TEST_F(RaceScreensTest, AMissingWindowIsNamedAndTheRaceGoesOn) {
    GameScreensController* screens = world->find("Screens")->getComponent<GameScreensController>();
    GameFlowController* flow = world->find("GameFlow")->getComponent<GameFlowController>();
    screens->pauseScreenGO.reset();
    screens->Crashed.reset();
    runUntil(8);
    press("HUD/PauseButton");
    EXPECT_TRUE(diagnostics->has(
        Severity::Warning, "Race flow on 'GameFlow': the screens have no pause window; the race goes on"));
    EXPECT_EQ(world->time().timeScale, 1);
    flow->YouCrashed(nullptr);
    frames(40);
    EXPECT_TRUE(diagnostics->has(Severity::Warning,
                                 "GameScreensController on 'Screens' has no Crashed: no window to show"));
    EXPECT_TRUE(shown("HUD"));
    EXPECT_EQ(errors(), std::vector<std::string>{});

    screens->resultsGO.reset();
    screens->ShowResultScreen();
    EXPECT_TRUE(diagnostics->has(Severity::Warning,
                                 "GameScreensController on 'Screens' has no resultsGO: no window to show"));
    EXPECT_TRUE(shown("HUD"));
    frames(10);
}

// Every button of the race scene is bound to an operation its target has.
TEST_F(RaceScreensTest, EveryButtonReachesItsOperation) {
    std::vector<Button*> buttons;
    for (SceneObject* root : {world->find("HUD"), world->find("Screens")})
        for (Button* b : root->getComponentsInChildren<Button>(true)) buttons.push_back(b);
    EXPECT_GE(buttons.size(), 9u);
    for (const Button* b : buttons) {
        SCOPED_TRACE(b->object().path());
        ASSERT_TRUE(b->target);
        bool found = false;
        for (const auto& c : b->target->components())
            for (const MessageInfo& m : c->typeInfo().messages) found = found || m.name == b->operation;
        EXPECT_TRUE(found) << b->operation;
    }
}

// The windows and the pause button sit on the screen whole, on 16:9 and on a 20:9 phone.
TEST_F(RaceScreensTest, WindowsSitOnTheScreenOnEveryShape) {
    for (const Vec2 size : {Vec2{1280, 720}, Vec2{1200, 540}}) {
        SCOPED_TRACE(size.x);
        UiSystem::of(*world)->setScreenSize(size);
        const UiScreen screen = UiScreen::of(*world);
        for (Button* b : world->find("Screens")->getComponentsInChildren<Button>(true)) {
            SCOPED_TRACE(b->object().path());
            const ScreenRect r = b->screenRect();
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.width, screen.size.x);
            EXPECT_LE(r.y + r.height, screen.size.y);
            // the windows stay centred across the screen, whatever its width
            EXPECT_LT(std::abs(r.x + r.width / 2 - screen.size.x / 2), 300);
        }
        const ScreenRect pause = world->find("HUD/PauseButton")->getComponent<Button>()->screenRect();
        EXPECT_NEAR(pause.x + pause.width / 2, screen.size.x / 2, 0.5);
        EXPECT_LT(pause.y, 40);
    }
}

}  // namespace
}  // namespace ironlap
