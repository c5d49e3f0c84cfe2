// The operating-system services' stand-in and screen capture from a headless World.

#include <unistd.h>

#include <gtest/gtest.h>
#include <string>

#include <filesystem>

#include "platform/engine/Diagnostics.h"
#include "platform/os/OsServices.h"
#include "platform/os/ScreenCapture.h"
#include "platform/render/RenderWorldFixture.h"

namespace ironlap::testing {
namespace {

// Checks the headless operating-system services and the screen capture without a real device or
// window. OsServices::of() is the way from a World to its services, whether they were added as a
// system or not. A capture runs in two stages: it is requested first, then the file is written and
// the callback called while the next frame runs.
TEST(OsServices, OnlyWebAndStoreAddressesAreOpened) {
    struct Case {
        const char* address;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.org/ironlap", true},
        {"http://example.org", true},
        {"market://details?id=org.example.ironlap", true},
        {"itms-apps://itunes.example.com/app/id1", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--flag", false},
        {"", false},
    };
    HeadlessOsServices os;
    for (const Case& c : cases) {
        // A fresh capture for each case keeps the warnings of earlier addresses out of the count.
        DiagnosticCapture capture;
        EXPECT_EQ(os.openAddress(c.address), c.opened) << c.address;
        EXPECT_EQ(capture.count(Severity::Warning, "refused"), c.opened ? 0 : 1) << c.address;
    }
    EXPECT_EQ(os.openedAddresses().size(), 4u);
}

TEST(OsServices, AWorldWithoutServicesGetsAQuietStandIn) {
    World world;
    OsServices& standIn = OsServices::of(world);
    standIn.setTargetFrameRate(30);
    EXPECT_EQ(OsServices::of(world).targetFrameRate(), 30);
    World other;
    auto& mine = other.addSystem<OsServices>(std::make_unique<HeadlessOsServices>());
    EXPECT_EQ(&OsServices::of(other), &mine);
    mine.showActivityIndicator();
    EXPECT_TRUE(mine.activityIndicatorShown());
    mine.collectGarbage();
    EXPECT_EQ(mine.garbageCollections(), 1);
}

TEST_F(RenderWorldTest, HeadlessScreenshotsStillMakeFiles) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("ironlap_headless_capture-" + std::to_string(getpid()) + ".png");
    // A file left by an earlier run would make the check before the frame fail.
    std::filesystem::remove(file);
    bool written = false;
    // The callback holds a reference to the local `written`, so the frame that calls it has to run
    // before this test returns.
    ASSERT_TRUE(ScreenCapture::captureNextFrame(
        world, file, [&](const std::filesystem::path&, bool ok) { written = ok; }));
    EXPECT_FALSE(std::filesystem::exists(file)) << "written when the frame is drawn";
    frames(1);
    EXPECT_TRUE(written);
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    std::filesystem::remove(file);
}

TEST(ScreenCapture, NothingToCaptureWithoutARenderSystem) {
    World world;
    DiagnosticCapture capture;
    EXPECT_FALSE(ScreenCapture::captureNextFrame(world, "never.png"));
    EXPECT_TRUE(capture.has(Severity::Error, "never.png"));
    EXPECT_FALSE(ScreenCapture::writePng(Image(), "empty.png"));
    EXPECT_FALSE(ScreenCapture::writePng(Image(4, 4), "/nonexistent-folder/x.png"));
    // One error for each failure: no render system, an image without pixels, and a folder that
    // does not exist.
    EXPECT_EQ(capture.count(Severity::Error), 3);
}

}  // namespace
}  // namespace ironlap::testing
