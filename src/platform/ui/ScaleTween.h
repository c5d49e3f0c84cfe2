#pragma once
// Grows or shrinks an object (a label kicked by the countdown, a button that pops).

#include "platform/ui/Tween.h"

namespace ironlap {

/// Moves its object's local scale from `from` to `to`.
class ScaleTween : public Tween {
public:
    Vec3 from{1, 1, 1};  ///< local scale at the beginning
    Vec3 to{1, 1, 1};    ///< local scale at the end

    /// The scale last applied.
    Vec3 value() const { return value_; }

    static void describe(ComponentType<ScaleTween>& t) {
        t.name("ScaleTween").field("from", &ScaleTween::from).field("to", &ScaleTween::to);
        describeTween(t);
    }

protected:
    void apply(float easedFactor) override;

private:
    Vec3 value_{1, 1, 1};
};

}  // namespace ironlap
