#pragma once
// Button presses at given game times, as a click would make them: `ironlap --press NAME@SECONDS`
// takes pictures of the menus, and headless drivers walk through the screens with it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/World.h"

namespace ironlap {

struct ButtonPress {
    std::string button;  ///< scene object name or path ("UIPanel - Store/Next") of the button
    double at = 0;       ///< seconds since the program started, paused time included
};

/// Reads "NAME@SECONDS" (SECONDS a number ≥ 0); nothing when it is not of that form.
std::optional<ButtonPress> parseButtonPress(std::string_view text);

/// Clicks each press's button on the first frame at or after its time. A press whose button is
/// not in the running scene (or is hidden or disabled) logs a warning naming it and the scene,
/// and is dropped.
class ButtonPresses : public WorldSystem {
public:
    explicit ButtonPresses(std::vector<ButtonPress> presses);
    static ButtonPresses& install(World& world, std::vector<ButtonPress> presses);

    void beginFrame(World& world) override;
    /// Presses still to come.
    size_t pending() const { return presses_.size(); }

private:
    std::vector<ButtonPress> presses_;  ///< in time order
};

/// Clicks the button named `button` in the running scene now; false, with a warning, when there
/// is no such button or it was not pressed (hidden, disabled, nothing received the operation).
bool pressButton(World& world, std::string_view button);

}  // namespace ironlap
