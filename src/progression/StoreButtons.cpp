/*
 * Passes a button's press and release on to another object as by-name messages, and gives a Button
 * that has no target the garage object found in the world.
 */
#include "progression/StoreButtons.h"

#include "platform/engine/Diagnostics.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"

namespace ironlap {

void CustomizedOnPress::describe(ComponentType<CustomizedOnPress>& t) {
    t.name("CustomizedOnPress")
        .field("target", &CustomizedOnPress::target)
        .field("onPressedEvent", &CustomizedOnPress::onPressedEvent)
        .field("onUnPressedEvent", &CustomizedOnPress::onUnPressedEvent)
        .message("OnPointerDown", &CustomizedOnPress::OnPointerDown)
        .message("OnPointerUp", &CustomizedOnPress::OnPointerUp);
}

void CustomizedOnPress::OnPointerDown() {
    logInfo("PRessed");
    // An unset target or an empty event name sends nothing; otherwise the message goes to the
    // target object itself, with a receiver required.
    if (SceneObject* o = target.get(); o && !onPressedEvent.empty())
        o->send(onPressedEvent, {}, Reach::Self, Receiver::Required);
}

void CustomizedOnPress::OnPointerUp() {
    logInfo("Upped...");
    if (SceneObject* o = target.get(); o && !onUnPressedEvent.empty())
        o->send(onUnPressedEvent, {}, Reach::Self, Receiver::Required);
}

void StoreObjectKeeper::start() {
    Button* button = getComponent<Button>();
    // A target set beforehand wins over the lookup, which runs only once, at start.
    if (!button || button->target) return;
    if (SceneObject* store = world().find(kStorePath)) button->target.reset(store);
}

}  // namespace ironlap
