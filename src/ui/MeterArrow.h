#pragma once
// The speedometer: a round dial with tick marks and a needle, on the race HUD. The player's car
// finds it on the scene object named "ArrowOffset" and calls SetSpeed with half its speed on every
// frame its speed changes; the needle then turns with the object's local z angle.

#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/Widget.h"

namespace ironlap {

class MeterArrow : public Widget {
public:
    float maxIndicationValue = 220;  ///< the value at the end of the dial
    /// Screen direction of the needle at a local z angle of 0, degrees counter-clockwise from
    /// screen right: 60 makes the dial run from lower left (value 0, z 140) through the top to
    /// lower right (the end value, z −80), symmetric about the top.
    float needleRestAngle = 60;
    Vec4 rimColor{0.75f, 0.78f, 0.82f, 0.9f};  ///< the dial's outer ring, rgba 0..1
    Vec4 tickColor{1, 1, 1, 0.9f};             ///< tick marks, rgba 0..1
    Vec4 needleColor{1, 0.28f, 0.12f, 1};      ///< needle and hub, rgba 0..1
    Ref<Label> speedLabel;                     ///< the speed in figures under the needle (optional)
    /// The figures show the value given to SetSpeed times this: the car gives half its km/h.
    float speedLabelFactor = 2;

    MeterArrow();

    /// The needle's local rotation becomes 140 − `speed` degrees about local z (x and y 0), with
    /// `speed` clamped to 0 .. maxIndicationValue: 0 points at 140°, the end value at −80°.
    void SetSpeed(float speed);
    /// The needle's local z angle, degrees in (−180, 180].
    float needleAngle() const;

    void appendDrawItems(UiDrawList& list) const override;

    /// Name of the round sprite the dial is drawn with (made by code on first use).
    static const char* discSprite();

    static void describe(ComponentType<MeterArrow>& t) {
        t.name("MeterArrow")
            .field("maxIndicationValue", &MeterArrow::maxIndicationValue)
            .field("needleRestAngle", &MeterArrow::needleRestAngle)
            .field("rimColor", &MeterArrow::rimColor)
            .field("tickColor", &MeterArrow::tickColor)
            .field("needleColor", &MeterArrow::needleColor)
            .field("speedLabel", &MeterArrow::speedLabel)
            .field("speedLabelFactor", &MeterArrow::speedLabelFactor)
            .message("SetSpeed", &MeterArrow::SetSpeed);
        describeWidget(t);
    }

protected:
    void created() override;
    void start() override;

private:
    long shownSpeed_ = -1;  ///< the figure on speedLabel
};

}  // namespace ironlap
