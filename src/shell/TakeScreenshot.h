#pragma once
// The development screenshot key: "l" writes the screen to "screenshot<n>.png" in the working
// folder, n counting up past every file already there.

#include <string>

#include "platform/engine/Component.h"

namespace ironlap {

class TakeScreenshot : public Component {
public:
    int screenshotCount = 0;  ///< number of the last screenshot taken

    /// The file a screenshot numbered `n` goes to, in the working folder.
    static std::string fileName(int n) { return "screenshot" + std::to_string(n) + ".png"; }

    static void describe(ComponentType<TakeScreenshot>& t) {
        t.name("TakeScreenshot").field("screenshotCount", &TakeScreenshot::screenshotCount);
    }

protected:
    void frameUpdate() override;
};

}  // namespace ironlap
