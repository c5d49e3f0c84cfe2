#pragma once
// The stand a pickup spins on: every frame it turns its object by `degreesPerFrame` about the
// object's own vertical axis (so the rate follows the frame rate, as the pickups always have).

#include "platform/engine/Component.h"

namespace ironlap {

class Base : public Component {
public:
    float degreesPerFrame = 0.2f;
    static void describe(ComponentType<Base>& t);

protected:
    void frameUpdate() override;
};

}  // namespace ironlap
