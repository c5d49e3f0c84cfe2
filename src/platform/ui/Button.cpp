/*
 * Turns a click into a message to the target object, and lets a scene's wiring be checked
 * beforehand against the messages its components declare.
 */
#include "platform/ui/Button.h"

#include "platform/engine/Diagnostics.h"

namespace ironlap {

bool Button::click() {
    if (!isEnabled || !isVisible()) return false;
    if (!target || operation.empty()) {
        logError("Button '" + object().path() + "' has no " + (target ? "operation" : "target"));
        return false;
    }
    return target->send(operation, {}, Reach::Self, Receiver::Required) > 0;
}

Component::AuthoredProblem Button::checkAuthored() const {
    const SceneObject* to = target.get();
    // An unset target or operation passes here; click() is what reports it.
    if (!to || operation.empty()) return {};
    // One component with an exactly matching name is enough.
    for (const auto& c : to->components())
        for (const MessageInfo& m : c->typeInfo().messages)
            if (m.name == operation) return {};
    return {"operation", "'" + operation + "' is not an operation of any component on '" + to->path() + "'"};
}

}  // namespace ironlap
