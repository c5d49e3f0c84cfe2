#pragma once
// What the player does, as the game reads it during one frame: keys held, pressed and released
// this frame, touches with their phases, the device's tilt and whether the pointer is over the
// UI. Backends write it at the start of every frame; the game only reads it.
//
// Screen positions are pixels with (0, 0) at the bottom left of the window, y up (as for cameras).
// Key names are lower case: "left", "right", "a", "d", "l", "g", "y", "escape", "space",
// "return", "tab", "backspace", "f11", "left shift", ... A gamepad's buttons are keys too:
// "gamepad a", "gamepad b", "gamepad x", "gamepad y", "gamepad start", "gamepad back",
// "gamepad dpad up" / "down" / "left" / "right", and its left stick pushed past half way in a
// direction holds "gamepad stick up" / "down" / "left" / "right".

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace ironlap {

/// Where a touch is in its life during this frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

/// One finger (or the mouse) on the screen.
struct Touch {
    int id = 0;  ///< stable while the finger is down
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0};  ///< pixels, y up
    Vec2 delta{0};     ///< pixels moved since the last frame
};

class InputState {
public:
    /// The key is held down now.
    bool key(std::string_view name) const;
    /// The key went down during this frame.
    bool keyDown(std::string_view name) const;
    /// The key came up during this frame.
    bool keyUp(std::string_view name) const;

    /// Touches of this frame in the order they began (an ended touch shows for one frame).
    const std::vector<Touch>& touches() const { return touches_; }
    size_t touchCount() const { return touches_.size(); }

    /// The device's acceleration in g: x to the right of the screen, y to its top, z out of it.
    /// A device lying flat reads about (0, 0, −1); tilting its right edge down makes x positive.
    Vec3 acceleration() const { return acceleration_; }

    /// Text typed during this frame (UTF-8), while text input is on: the characters a key
    /// press, the phone's on-screen keyboard or an input method produced. Backspace and Enter
    /// are keys ("backspace", "return"), not text.
    const std::string& typedText() const { return typed_; }
    /// Whether the UI wants typed text (a text input has the focus); the backend then turns its
    /// text input on (on a phone: shows the on-screen keyboard).
    bool textInputWanted() const { return textInputWanted_; }
    void setTextInputWanted(bool wanted) { textInputWanted_ = wanted; }

    /// Where the mouse pointer is (pixels, y up), when there is one.
    bool hasPointer() const { return hasPointer_; }
    Vec2 pointerPosition() const { return pointer_; }

    /// Whether the pointer, or any touch, is over a UI element (as the UI kit's test says;
    /// false when no UI has registered a test).
    bool isPointerOverUi() const;
    /// The UI kit's test whether a screen point (pixels, y up) lies on a UI element.
    void setUiHitTest(std::function<bool(Vec2)> test) { uiHitTest_ = std::move(test); }

    // ---- for backends ----
    /// Starts a frame: pressed and released keys are forgotten, ended touches removed, the
    /// others become stationary until they move again.
    void beginFrame();
    void pressKey(std::string_view name);
    void releaseKey(std::string_view name);
    /// Releases every held key (the window lost the focus).
    void releaseAllKeys();
    void addTypedText(std::string_view utf8) { typed_ += utf8; }
    void touchBegan(int id, Vec2 position);
    void touchMoved(int id, Vec2 position);
    void touchEnded(int id, Vec2 position, bool cancelled = false);
    void setAcceleration(Vec3 g) { acceleration_ = g; }
    void setPointer(Vec2 position) {
        pointer_ = position;
        hasPointer_ = true;
    }

private:
    Touch* findTouch(int id);
    std::set<std::string, std::less<>> held_, pressed_, released_;
    std::vector<Touch> touches_;
    std::vector<int> endNextFrame_;  // touches that began and ended within one frame
    Vec3 acceleration_{0, 0, -1};
    Vec2 pointer_{0};
    bool hasPointer_ = false;
    std::function<bool(Vec2)> uiHitTest_;
    std::string typed_;
    bool textInputWanted_ = false;
};

}  // namespace ironlap
