#pragma once
// Fades the UI element (or panel) on its own object.

#include "platform/ui/Tween.h"

namespace ironlap {

/// Moves the alpha of the Widget (Label, Sprite, Panel, ...) on its object from `from` to `to`.
class AlphaTween : public Tween {
public:
    float from = 1;  ///< alpha at the beginning, 0..1
    float to = 1;    ///< alpha at the end, 0..1

    /// The alpha last applied.
    float value() const { return value_; }

    static void describe(ComponentType<AlphaTween>& t) {
        t.name("AlphaTween").field("from", &AlphaTween::from).field("to", &AlphaTween::to);
        describeTween(t);
    }

protected:
    void apply(float easedFactor) override;

private:
    float value_ = 1;
};

}  // namespace ironlap
