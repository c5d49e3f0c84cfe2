#pragma once
// A bar filled from the left by a value between 0 and 1 (health, nitro, upgrade levels).

#include "platform/ui/Widget.h"

namespace ironlap {

/// A background rectangle in the element's colour and, over it, a fill of `value` times the
/// width in `barColor`, growing from the left edge (or, `fillUpwards`, of the height from the
/// bottom edge: a gauge).
class ProgressBar : public Widget {
public:
    float value = 1;               ///< filled share 0..1 (values outside are clamped when read)
    Vec4 barColor{0, 0.8f, 0, 1};  ///< colour of the filled part, rgba 0..1
    bool fillUpwards = false;      ///< fills from the bottom edge up instead of from the left

    /// `value` clamped to 0..1 (NaN reads as 0).
    float clampedValue() const;
    /// Sets `value`, clamped to 0..1.
    void setValue(float v);
    /// The filled part's rectangle on the screen.
    ScreenRect fillRect() const;

    void appendDrawItems(UiDrawList& list) const override;

    static void describe(ComponentType<ProgressBar>& t) {
        t.name("ProgressBar");
        describeBar(t);
    }

protected:
    /// Adds the bar's and the widget's fields to a derived class's description.
    template <class C>
    static void describeBar(ComponentType<C>& t) {
        t.template field<float>("value", &C::value)
            .template field<Vec4>("barColor", &C::barColor)
            .template field<bool>("fillUpwards", &C::fillUpwards);
        describeWidget(t);
    }
};

}  // namespace ironlap
