/*
 * Merges the desktop key and the fingers into one held state and messages the player's car only
 * when that state changes. The messages go out by name, so the code here needs no knowledge of the
 * parts that act on them.
 */
#include "ui/HudButton.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/UiDrawList.h"
#include "ui/GameUiComponents.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {

HudButton::HudButton() {
    width = 130;
    height = 130;
    color = Vec4(0.1f, 0.1f, 0.12f, 0.35f);
}

bool HudButton::covers(Vec2 point) const {
    return isVisible() && screenRect().contains(point);
}

void HudButton::findCar() {
    for (SimpleVehicle* v : world().findComponents<SimpleVehicle>())
        if (v->ControlledByPlayer) {
            car_.reset(v);
            return;
        }
}

void HudButton::tellCar(bool pressed) {
    // An empty message name means that this change is not told at all.
    const std::string& message = pressed ? pressedMessage : releasedMessage;
    if (SimpleVehicle* car = car_.get(); car && !message.empty())
        car->object().send(message, {}, Reach::Broadcast, Receiver::Optional);
}

void HudButton::frameUpdate() {
    const InputState& input = InputSystem::stateOf(world());
    // Either source is enough: lifting the finger while the key is still down keeps held true, so
    // no release is sent until the key goes up too.
    const bool held = (!key.empty() && input.key(key)) || fingerOn(world(), screenRect());
    if (!car_) findCar();
    if (held != held_) tellCar(held);
    held_ = held;
}

void HudButton::onDisable() {
    // The release is sent now, and held_ is cleared so that a finger still down when the button is
    // enabled again counts as a new press.
    if (held_) tellCar(false);
    held_ = false;
}

void HudButton::appendDrawItems(UiDrawList& list) const {
    const ScreenRect r = screenRect();
    UiDrawItem fill = drawItem(UiDrawKind::Rect);
    fill.color = held_ ? pressedColor : color;
    list.add(fill);
    UiDrawItem rim = drawItem(UiDrawKind::Rect);
    rim.color = rimColor;
    appendFrame(list, rim, r, std::max(rimWidth * std::abs(transform().lossyScale().x), 1.0f));
}

}  // namespace ironlap
