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

}  // namespace ironlap
