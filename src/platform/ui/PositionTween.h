#pragma once
// Slides an object (a window coming in from the side, a card moving away).

#include "platform/ui/Tween.h"

namespace ironlap {

/// Moves its object's local position from `from` to `to` (px on the UI layer, metres in the world).
class PositionTween : public Tween {
public:
    Vec3 from{0};  ///< local position at the beginning
    Vec3 to{0};    ///< local position at the end

    /// The position last applied.
    Vec3 value() const { return value_; }

    static void describe(ComponentType<PositionTween>& t) {
        t.name("PositionTween").field("from", &PositionTween::from).field("to", &PositionTween::to);
        describeTween(t);
    }

protected:
    void apply(float easedFactor) override;

private:
    Vec3 value_{0};
};

}  // namespace ironlap
