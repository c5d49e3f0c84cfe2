#pragma once
// Spins a decorative wheel by 20 degrees about its own x axis every frame.

#include "platform/engine/Component.h"

namespace ironlap {

class TyreRotate : public Component {
public:
    static void describe(ComponentType<TyreRotate>& t);

protected:
    void frameUpdate() override;
};

}  // namespace ironlap
