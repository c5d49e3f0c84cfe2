#pragma once
// The player's steering on the race HUD: two on-screen buttons at the bottom corners (the phone
// layout) and, on a desktop, the left / right arrow keys and A / D. While a button or key is held
// the player's car steers fully to that side; with neither held the car steers by the tilt.

#include <cstdint>

#include "platform/engine/Ref.h"
#include "platform/ui/Widget.h"

namespace ironlap {

class SimpleVehicle;

class SteerButtons : public Widget {
public:
    /// Which way the player steers now.
    enum class Steer { None, Left, Right };

    Vec3 leftButtonCentre{150, 610, 0};    ///< px from the object's position (x, y; z unused)
    Vec3 rightButtonCentre{1130, 610, 0};  ///< px from the object's position (x, y; z unused)
    /// Where each button keeps its place on a screen of another shape: by default each in its own
    /// bottom corner, under the thumbs. Parent: the element's own anchor.
    UiAnchor leftAnchor = UiAnchor::BottomLeft;
    UiAnchor rightAnchor = UiAnchor::BottomRight;
    Vec4 pressedColor{1, 1, 1, 0.45f};  ///< a held button's fill, rgba 0..1
    Vec4 arrowColor{1, 1, 1, 0.85f};    ///< the arrow on each button, rgba 0..1

    SteerButtons();

    /// Where each button is on the screen (px of the reference screen, y down); each is
    /// `width` × `height`, scaled by the object's scale.
    ScreenRect leftButtonRect() const;
    ScreenRect rightButtonRect() const;
    /// True when `referencePoint` (px of the reference screen) is on one of the buttons while
    /// they are shown: a touch there steers and is not a tap on the race.
    bool covers(Vec2 referencePoint) const;

    Steer steer() const { return steer_; }
    bool leftHeld() const { return leftHeld_; }
    bool rightHeld() const { return rightHeld_; }
    /// The car being steered (the one ControlledByPlayer), or null while there is none.
    SimpleVehicle* car() const { return car_.get(); }

    void appendDrawItems(UiDrawList& list) const override;

    static void describe(ComponentType<SteerButtons>& t) {
        t.name("SteerButtons")
            .field("leftButtonCentre", &SteerButtons::leftButtonCentre)
            .field("rightButtonCentre", &SteerButtons::rightButtonCentre)
            .field("leftAnchor", &SteerButtons::leftAnchor)
            .range(0, static_cast<double>(UiAnchor::StretchBottom))
            .field("rightAnchor", &SteerButtons::rightAnchor)
            .range(0, static_cast<double>(UiAnchor::StretchBottom))
            .field("pressedColor", &SteerButtons::pressedColor)
            .field("arrowColor", &SteerButtons::arrowColor);
        describeWidget(t);
    }

protected:
    void frameUpdate() override;
    void onDisable() override;

private:
    ScreenRect buttonRect(Vec3 centre, UiAnchor anchor) const;
    void readInput();
    void findCar();
    void tellCar(Steer steer);
    void appendButton(UiDrawList& list, const ScreenRect& rect, bool held, float pointing) const;

    Ref<SimpleVehicle> car_;
    Steer steer_ = Steer::None;  // what the car was told last
    bool leftHeld_ = false;
    bool rightHeld_ = false;
    uint64_t leftSince_ = 0;  // frame the left side was first held, for two at once
    uint64_t rightSince_ = 0;
};

}  // namespace ironlap
