#pragma once
// A bar the player drags to choose a value between 0 and 1 (the volume settings).

#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/ui/ProgressBar.h"

namespace ironlap {

/// A progress bar with a thumb. When its value changes it sends the by-name operation
/// `notifyOperation` with the new value (a float) to `notifyTarget`.
class Slider : public ProgressBar {
public:
    Ref<SceneObject> notifyTarget;  ///< object that hears of changes; none: nobody is told
    std::string notifyOperation;    ///< operation sent with the new value, e.g. "OnMusicVolumeChange"
    float thumbWidth = 20;          ///< thumb width before scaling, px
    Vec4 thumbColor{1, 1, 1, 1};    ///< rgba 0..1
    /// False: a gauge that code sets (the nitro button's fill); the player can neither drag nor
    /// focus it, and a touch on it reaches what lies under it.
    bool interactive = true;

    /// Sets the value (clamped to 0..1); when it changed, tells `notifyTarget`.
    void setValue(float v);
    /// Sets the value (clamped) and tells nobody.
    void setValueWithoutNotify(float v) { ProgressBar::setValue(v); }
    /// Moves the thumb under a screen point (px): the value follows the point's x across the bar.
    void dragTo(Vec2 point);

    void appendDrawItems(UiDrawList& list) const override;

    static void describe(ComponentType<Slider>& t) {
        t.name("Slider")
            .field("notifyTarget", &Slider::notifyTarget)
            .field("notifyOperation", &Slider::notifyOperation)
            .field("thumbWidth", &Slider::thumbWidth)
            .field("thumbColor", &Slider::thumbColor)
            .field("interactive", &Slider::interactive);
        describeBar(t);
    }
};

}  // namespace ironlap
