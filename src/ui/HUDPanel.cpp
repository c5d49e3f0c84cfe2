/*
 * On start, moves its object under the one found as "UI", unless that is itself.
 */
#include "ui/HUDPanel.h"

#include "platform/engine/World.h"

namespace ironlap {

void HUDPanel::start() {
    if (SceneObject* ui = world().find("UI"); ui && ui != &object()) object().setParent(ui);
}

}  // namespace ironlap
