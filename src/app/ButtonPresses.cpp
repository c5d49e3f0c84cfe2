/*
 * Turns "NAME@SECONDS" texts into presses and clicks their buttons as game time reaches them. The
 * presses wait in one list sorted by time; at the start of each frame those that are due leave the
 * list and go one by one to pressButton, which finds the button in the running scene and clicks
 * it.
 */
#include "app/ButtonPresses.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/engine/Diagnostics.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Button.h"

namespace ironlap {

std::optional<ButtonPress> parseButtonPress(std::string_view text) {
    const size_t at = text.rfind('@');
    if (at == std::string_view::npos || at == 0 || at + 1 == text.size()) return std::nullopt;
    const std::string_view time = text.substr(at + 1);
    double seconds = 0;
    const auto [end, ec] = std::from_chars(time.data(), time.data() + time.size(), seconds);
    // The end check refuses trailing text such as "1.5s"; from_chars also reads "inf" and "nan",
    // which isfinite turns away.
    if (ec != std::errc() || end != time.data() + time.size() || !std::isfinite(seconds) || seconds < 0)
        return std::nullopt;
    return ButtonPress{std::string(text.substr(0, at)), seconds};
}

ButtonPresses::ButtonPresses(std::vector<ButtonPress> presses) : presses_(std::move(presses)) {
    // beginFrame takes only the leading run of due presses, so the list has to be in time order.
    // The stable sort keeps presses of the same time in the order given.
    std::stable_sort(presses_.begin(), presses_.end(),
                     [](const ButtonPress& a, const ButtonPress& b) { return a.at < b.at; });
}

ButtonPresses& ButtonPresses::install(World& world, std::vector<ButtonPress> presses) {
    return world.addSystem(std::make_unique<ButtonPresses>(std::move(presses)));
}

void ButtonPresses::beginFrame(World& world) {
    size_t due = 0;
    while (due < presses_.size() && presses_[due].at <= world.time().unscaledTime) ++due;
    if (due == 0) return;
    // Taken off the list first: a click may load a scene or add presses of its own.
    std::vector<ButtonPress> now(presses_.begin(), presses_.begin() + static_cast<std::ptrdiff_t>(due));
    presses_.erase(presses_.begin(), presses_.begin() + static_cast<std::ptrdiff_t>(due));
    for (const ButtonPress& press : now) pressButton(world, press.button);
}

bool pressButton(World& world, std::string_view button) {
    SceneObject* object = world.find(button);
    Button* control = object ? object->getComponent<Button>() : nullptr;
    if (!control) {
        logWarning("Press \"" + std::string(button) + "\": no active button of that name in the scene \"" +
                   world.sceneName() + "\"");
        return false;
    }
    if (!control->click()) {
        logWarning("Press \"" + std::string(button) +
                   "\": not pressed (hidden, disabled or without a receiver) in the scene \"" +
                   world.sceneName() + "\"");
        return false;
    }
    return true;
}

}  // namespace ironlap
