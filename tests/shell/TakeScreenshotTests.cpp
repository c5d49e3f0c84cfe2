/*
 * Checks that the L key writes numbered PNG files and leaves existing ones alone. The file names
 * are relative, so each test works in a folder of its own, with a World on a null render backend
 * of 64 by 36 and scripted keys. A test first plants files under some of the numbers, then adds
 * the TakeScreenshot component, works the key and runs frames. It judges the outcome by the
 * component's count and by what is on disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "shell/TakeScreenshot.h"

namespace ironlap::testing {
namespace {

namespace fs = std::filesystem;

/// Runs the test in an empty folder of its own (per process and test), the working folder.
class ScreenshotTest : public ::testing::Test {
protected:
    // Read when the fixture is constructed, before SetUp changes the working folder, so that
    // TearDown can return to it.
    fs::path previous = fs::current_path();
    fs::path folder =
        fs::temp_directory_path() / ("ironlap-screenshots-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    World world;
    ScriptedInputBackend* input = nullptr;

    void SetUp() override {
        // Files left by an interrupted run under the same name would take up numbers and shift the
        // expected ones.
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::current_path(folder);
        world.addSystem(std::make_unique<RenderSystem>(std::make_unique<NullRenderBackend>(Vec2(64, 36))));
        auto scripted = std::make_unique<ScriptedInputBackend>();
        // The raw pointer is taken before the move hands the backend to the input system; it stays
        // usable as long as `world` lives.
        input = scripted.get();
        world.addSystem(std::make_unique<InputSystem>(std::move(scripted)));
    }
    void TearDown() override {
        // The working folder is left before it is deleted; otherwise the next fixture would ask
        // for a current folder that no longer exists.
        fs::current_path(previous);
        fs::remove_all(folder);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.runFrame(1.0f / 60.0f);
    }
};

TEST_F(ScreenshotTest, EachPressOfLWritesTheNextFreeNumber) {
    // Number 1 is taken, so the three taps below should write 2, 3 and 4, and the held key 5.
    std::ofstream("screenshot1.png") << "an older picture";
    TakeScreenshot& shots = world.createObject("Screenshots").addComponent<TakeScreenshot>();
    for (int i = 0; i < 3; ++i) {
        input->tap("l");
        frames(3);
    }
    input->press("l");  // held down: one picture only
    frames(5);
    // The count is the last number used, not the number of pictures: four were written here.
    EXPECT_EQ(shots.screenshotCount, 5);
    for (int n : {2, 3, 4, 5}) {
        ASSERT_TRUE(fs::exists(TakeScreenshot::fileName(n))) << n;
        std::ifstream file(TakeScreenshot::fileName(n), std::ios::binary);
        char magic[4] = {};
        file.read(magic, 4);
        // A PNG file starts with a non-text byte followed by the letters "PNG", so the comparison
        // skips the first byte.
        EXPECT_EQ(std::string(magic + 1, 3), "PNG") << n;
    }
    EXPECT_FALSE(fs::exists("screenshot6.png"));
    std::ifstream older("screenshot1.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(older), {}), "an older picture") << "kept";
}

TEST_F(ScreenshotTest, NumbersSkipEveryFileAlreadyThere) {
    // The gap at 3 is deliberate: the first tap should fill it, and the second should step over 4
    // to reach 5.
    for (int n : {1, 2, 4}) std::ofstream(TakeScreenshot::fileName(n)) << "old";
    TakeScreenshot& shots = world.createObject("Screenshots").addComponent<TakeScreenshot>();
    input->tap("l");
    frames(3);
    input->tap("l");
    frames(3);
    EXPECT_EQ(shots.screenshotCount, 5);
    // The planted files are three bytes long, so a larger size shows that a picture was written.
    EXPECT_GT(fs::file_size("screenshot3.png"), 3u);
    EXPECT_GT(fs::file_size("screenshot5.png"), 3u);
}

}  // namespace
}  // namespace ironlap::testing
