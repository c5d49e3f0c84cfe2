#pragma once
// A button: a clickable area that sends a named operation to a target object.

#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/ui/Widget.h"

namespace ironlap {

/// A clickable area the size of the element. It draws nothing itself (its sprites and labels are
/// elements of their own); a click sends `operation`, without argument, to `target`.
class Button : public Widget {
public:
    Ref<SceneObject> target;    ///< object whose components run the operation
    std::string operation;      ///< by-name operation, e.g. "PauseMenuPressed"
    bool isEnabled = true;      ///< false: clicks are ignored (the button is greyed out)
    bool isBackButton = false;  ///< pressed by Escape, the gamepad's B or Start and the phone's back key

    /// Sends the operation when the button is visible and enabled; returns whether it was sent.
    /// A button without target or operation, or whose target has no such operation, logs an error.
    bool click();

    /// A target none of whose components has `operation` is refused in a scene file.
    AuthoredProblem checkAuthored() const override;

    static void describe(ComponentType<Button>& t) {
        t.name("Button")
            .field("target", &Button::target)
            .field("operation", &Button::operation)
            .field("isEnabled", &Button::isEnabled)
            .field("isBackButton", &Button::isBackButton)
            .message("Click", &Button::clickMessage);
        describeWidget(t);
    }

private:
    void clickMessage() { click(); }
};

}  // namespace ironlap
