#pragma once
// The player's gun button on the race HUD, above the right steer button: while a finger holds it,
// the player's guns that fire by the button (GunAutoAiming with autoFire off) fire. On a desktop
// the aimer reads its key (Space) itself.

#include <vector>

#include "platform/engine/Ref.h"
#include "platform/ui/Widget.h"

namespace ironlap {

class GunAutoAiming;
class SimpleVehicle;

class GunButton : public Widget {
public:
    Vec4 pressedColor{1, 0.85f, 0.4f, 0.5f};  ///< the held button's fill, rgba 0..1
    Vec4 sightColor{1, 1, 1, 0.85f};          ///< the cross-hair on it, rgba 0..1
    Vec4 rimColor{1, 1, 1, 0.8f};             ///< the rim round it, rgba 0..1 (alpha 0: none)
    float rimWidth = 3;                       ///< px before scaling

    GunButton();

    /// Where the button is (px of the reference screen, y down): `width` × `height` round the
    /// object's position, scaled by its scale.
    ScreenRect buttonRect() const { return screenRect(); }
    /// True when the point (px of the reference screen) is on the shown button.
    bool covers(Vec2 referencePoint) const;
    bool held() const { return held_; }

    void appendDrawItems(UiDrawList& list) const override;

    static void describe(ComponentType<GunButton>& t) {
        t.name("GunButton")
            .field("pressedColor", &GunButton::pressedColor)
            .field("sightColor", &GunButton::sightColor)
            .field("rimColor", &GunButton::rimColor)
            .field("rimWidth", &GunButton::rimWidth);
        describeWidget(t);
    }

protected:
    void frameUpdate() override;
    void onDisable() override;

private:
    void findGuns();
    void tellGuns(bool pressed);

    Ref<SimpleVehicle> car_;
    std::vector<Ref<GunAutoAiming>> aimers_;
    bool held_ = false;
};

}  // namespace ironlap
