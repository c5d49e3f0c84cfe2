#include "shell/TakeScreenshot.h"

#include <filesystem>
#include <system_error>

#include "platform/input/InputSystem.h"
#include "platform/os/ScreenCapture.h"

namespace ironlap {
namespace {

bool fileExists(const std::string& name) {
    std::error_code error;  // an unreadable folder counts as free: the capture then reports it
    return std::filesystem::exists(name, error);
}

}  // namespace

void TakeScreenshot::frameUpdate() {
    if (!InputSystem::stateOf(world()).keyDown("l")) return;
    do {
        ++screenshotCount;
    } while (fileExists(fileName(screenshotCount)));
    // The picture is that of the frame being drawn now (the capture waits for it).
    ScreenCapture::captureNextFrame(world(), fileName(screenshotCount));
}

}  // namespace ironlap
