// Level1 drawn in a window by the real renderer (Mesa's software one under Xvfb), checked for what
// a player would notice. Skipped when no display can be opened.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "app/GameSetup.h"
#include "core/CustomEventHandler.h"
#include "platform/engine/Diagnostics.h"
#include "platform/os/ScreenCapture.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/gl/Window.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "race/GameFlowController.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {
namespace {

struct Region {
    float x0, y0, x1, y1;  // fractions of the picture, y from the top
};

/// Share of the pixels in `r` for which `test` holds.
template <class Test>
float share(const Image& img, Region r, Test test) {
    int hits = 0, all = 0;
    const auto w = static_cast<float>(img.width), h = static_cast<float>(img.height);
    for (int y = static_cast<int>(r.y0 * h); y < static_cast<int>(r.y1 * h); ++y)
        for (int x = static_cast<int>(r.x0 * w); x < static_cast<int>(r.x1 * w); ++x, ++all)
            if (test(img.pixel(x, y))) ++hits;
    return all ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
}

class WindowedRaceTest : public ::testing::Test {
protected:
    std::map<double, Image> frames;

    void SetUp() override {
        installSettingsStore(std::make_unique<MemorySettingsStore>());
        WindowSettings ws;
        ws.hidden = true;
        ws.vsync = false;
        // A quarter of the default window's pixels: the checks below read shares of regions, and the
        // software renderer's time goes with the pixel count (it halves these tests' time).
        ws.width = 640;
        ws.height = 360;
        DiagnosticCapture quiet;
        window_ = Window::open(ws);
        if (!window_) GTEST_SKIP() << "no display to open a window on";
    }
    void TearDown() override {
        world.reset();
        CustomEventHandler::clearAll();
    }

    /// Races Level1 with a fixed frame time and keeps the pictures drawn at the given game times.
    void raceAndCapture(std::vector<double> times) {
        DiagnosticCapture quiet;
        world = makeWindowedWorld(*window_, {.seed = 7});
        ASSERT_TRUE(world->loadSceneNow("Level1"));
        RenderSystem* render = RenderSystem::of(*world);
        ASSERT_NE(render, nullptr);
        for (double t : times) render->requestCapture([this, t](const Image& img) { frames[t] = img; }, t);
        while (frames.size() < times.size() && world->time().time < times.back() + 1) {
            window_->pollEvents();
            world->runFrame(1.0f / 60);
            window_->swap();
        }
    }

    /// One frame of the World in `world`, drawn and shown.
    void frame() {
        window_->pollEvents();
        world->runFrame(1.0f / 60);
        window_->swap();
    }
    /// The next frame drawn; written to IRONLAP_WINDOW_PICTURES/`name` when that folder is set.
    Image capture(const char* name) {
        Image picture;
        RenderSystem::of(*world)->requestCapture([&picture](const Image& img) { picture = img; });
        for (int i = 0; i < 3 && picture.empty(); ++i) frame();
        if (const char* folder = std::getenv("IRONLAP_WINDOW_PICTURES"))
            ScreenCapture::writePng(picture, std::filesystem::path(folder) / name);
        return picture;
    }

    std::unique_ptr<Window> window_;
    std::unique_ptr<World> world;
};

TEST_F(WindowedRaceTest, ARaceLooksLikeARace) {
    // 9 s: with the guns on, by 12 s the leading player's car has been shot to pieces and is
    // blinking back in.
    raceAndCapture({3.05, 9.0});
    ASSERT_EQ(frames.size(), 2u);
    const Image& race = frames[9.0];
    ASSERT_FALSE(race.empty());
    // Not blank: many different colours.
    std::set<int> colours;
    for (int y = 0; y < race.height; y += 7)
        for (int x = 0; x < race.width; x += 7) {
            const Vec4 p = race.pixel(x, y);
            colours.insert(static_cast<int>(p.r * 15) * 256 + static_cast<int>(p.g * 15) * 16 +
                           static_cast<int>(p.b * 15));
        }
    EXPECT_GT(colours.size(), 40u);
    // Sky across the top between the HUD's corner panels (the level and the coins at the left, the
    // place at the right): blue above red.
    EXPECT_GT(share(race, {0.27f, 0, 0.84f, 0.1f}, [](Vec4 p) { return p.b > p.r + 0.1f && p.b > 0.5f; }),
              0.8f);
    // The road ahead in the lower middle: dark grey.
    EXPECT_GT(share(race, {0.3f, 0.85f, 0.4f, 1},
                    [](Vec4 p) {
                        return p.r < 0.3f && std::abs(p.r - p.g) < 0.06f && std::abs(p.g - p.b) < 0.08f;
                    }),
              0.5f);
    // The player's red car in the lower middle, seen from behind (its red is mostly the tail: the
    // roof and bonnet are in shade, and the exhaust flare and smoke cover some of it).
    EXPECT_GT(share(race, {0.35f, 0.45f, 0.65f, 0.9f},
                    [](Vec4 p) { return p.r > 0.5f && p.g < 0.25f && p.b < 0.25f; }),
              0.035f);
    EXPECT_LT(
        share(race, {0, 0.45f, 0.3f, 0.9f}, [](Vec4 p) { return p.r > 0.5f && p.g < 0.25f && p.b < 0.25f; }),
        0.02f);
    // During the countdown, its big number stands in the middle of the screen, bright yellow
    // and fully opaque well into its second, rimmed in black.
    const Image& countdown = frames[3.05];
    auto yellow = [](Vec4 p) { return p.r > 0.9f && p.g > 0.75f && p.b < 0.35f; };
    EXPECT_GT(share(countdown, {0.44f, 0.3f, 0.56f, 0.55f}, yellow), 0.03f);
    EXPECT_GT(share(countdown, {0.44f, 0.3f, 0.56f, 0.55f}, [](Vec4 p) { return p.r + p.g + p.b < 0.15f; }),
              0.01f);
}

// The pause and crash windows as drawn: each covers the race with its backdrop and shows its
// buttons; the pictures go to IRONLAP_WINDOW_PICTURES (a folder) when it is set.
TEST_F(WindowedRaceTest, ThePauseAndCrashWindowsAreDrawnOverTheRace) {
    DiagnosticCapture quiet;
    world = makeWindowedWorld(*window_, {.seed = 7, .ads = false});
    ASSERT_TRUE(world->loadSceneNow("Level1"));
    while (world->time().time < 8) frame();
    world->find("HUD/PauseButton")->getComponent<Button>()->click();
    frame();
    const Image pause = capture("pause.png");
    ASSERT_FALSE(pause.empty());
    // The green RESUME button in the middle of the screen, white text above it.
    EXPECT_GT(share(pause, {0.42f, 0.41f, 0.58f, 0.46f}, [](Vec4 p) { return p.g > 0.4f && p.r < 0.3f; }),
              0.5f);
    EXPECT_GT(share(pause, {0.4f, 0.23f, 0.6f, 0.33f}, [](Vec4 p) { return p.r > 0.9f && p.g > 0.9f; }),
              0.05f);
    world->find("Screens/Pause/Resume")->getComponent<Button>()->click();

    world->find("GameFlow")->getComponent<GameFlowController>()->YouCrashed(nullptr);  // an obstacle hit
    for (int i = 0; i < 40; ++i) frame();
    const Image crash = capture("crashed.png");
    ASSERT_FALSE(crash.empty());
    // A red tint over the whole picture: the sky no longer reads as blue (a race's sky is blue above
    // red by more than 0.1), and the blue RETRY button left of the middle.
    EXPECT_GT(share(crash, {0, 0, 1, 0.1f}, [](Vec4 p) { return p.b < p.r + 0.1f; }), 0.8f);
    EXPECT_GT(share(crash, {0.31f, 0.55f, 0.47f, 0.6f}, [](Vec4 p) { return p.b > 0.5f && p.r < 0.3f; }),
              0.5f);
}

// The result window's two looks as drawn, and the crash flash. The player, leading at 9 s, is put
// across the finish line there (the race flow's finish handler, as the finish trigger calls it): a
// win under a yellow "YOU WON!". Raced again, two cars are put across first and then the player,
// third: a loss under a red "RACE OVER", with MENU and RETRY only. Raced a third time, the
// player's car is destroyed: a red flash over the race. Pictures as above.
TEST_F(WindowedRaceTest, TheResultWindowWonAndLostAndTheCrashFlash) {
    DiagnosticCapture quiet;
    world = makeWindowedWorld(*window_, {.seed = 7, .ads = false});
    ASSERT_TRUE(world->loadSceneNow("Level1"));
    auto car = [&](const char* name) {
        return world->find((std::string("Cars/") + name).c_str())->getComponent<SimpleVehicle>();
    };
    auto raceAgain = [&] {
        world->find("Screens/Result/Retry")->getComponent<Button>()->click();
        frame();
        while (world->time().timeSinceSceneLoad < 9) frame();
    };
    auto yellow = [](Vec4 p) { return p.r > 0.9f && p.g > 0.7f && p.b < 0.35f; };
    auto red = [](Vec4 p) { return p.r > 0.8f && p.g < 0.45f && p.b < 0.4f; };
    const Region title{0.35f, 0.08f, 0.65f, 0.17f};

    while (world->time().time < 9) frame();
    ASSERT_EQ(car("Car1")->currentPlaceOnTheTrack, 1);
    world->find("GameFlow")->getComponent<GameFlowController>()->OnFinishColliderCollision(nullptr);
    for (int i = 0; i < 20; ++i) frame();
    const Image won = capture("result.png");
    ASSERT_FALSE(won.empty());
    EXPECT_GT(share(won, title, yellow), 0.05f);
    EXPECT_LT(share(won, title, red), 0.01f);
    // The green NEXT LEVEL button right of the middle.
    EXPECT_GT(share(won, {0.63f, 0.82f, 0.77f, 0.87f}, [](Vec4 p) { return p.g > 0.4f && p.r < 0.3f; }),
              0.5f);

    raceAgain();
    car("Car2")->Finish();  // what the finish handler does for a bot
    car("Car3")->Finish();
    for (int i = 0; i < 5; ++i) frame();
    world->find("GameFlow")->getComponent<GameFlowController>()->OnFinishColliderCollision(nullptr);
    for (int i = 0; i < 20; ++i) frame();
    const Image lost = capture("result-lost.png");
    ASSERT_FALSE(lost.empty());
    EXPECT_GT(share(lost, title, red), 0.05f);
    EXPECT_LT(share(lost, title, yellow), 0.01f);
    EXPECT_EQ(world->find("Screens/Result/Next"), nullptr);  // hidden: MENU and RETRY only

    raceAgain();
    world->find("Cars/Car1")->send("Kill");  // the player's car destroyed
    for (int i = 0; i < 3; ++i) frame();
    const Image flash = capture("crash-flash.png");
    ASSERT_FALSE(flash.empty());
    EXPECT_GT(share(flash, {0, 0, 1, 0.1f}, [](Vec4 p) { return p.b < p.r + 0.1f; }), 0.8f);
}

}  // namespace
}  // namespace ironlap
