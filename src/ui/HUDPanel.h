#pragma once
// A panel of the race HUD that joins the scene's UI root.

#include "platform/engine/Component.h"

namespace ironlap {

/// Hangs its object under the scene's UI root, the object named "UI", when there is one.
class HUDPanel : public Component {
public:
    static void describe(ComponentType<HUDPanel>& t) { t.name("HUDPanel"); }

protected:
    void start() override;
};

}  // namespace ironlap
