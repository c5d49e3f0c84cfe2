#pragma once
// A button of the race HUD that the player holds (the missile and nitro buttons): while a finger is
// on it, or its desktop key is down, it has been pressed; when the last one lets go, released. The
// press and the release are broadcast by name to the player's car (`pressedMessage`,
// `releasedMessage`), whose parts that answer to them act (the launcher, the nitro); no receiver
// is no error. A HUD hidden while the button is held lets go of it.
//
// A gauge can share the object: a ProgressBar or non-interactive Slider of the same size fills the
// button from below (the nitro button's gauge), and the button draws its rim over it.

#include <string>

#include "platform/engine/Ref.h"
#include "platform/ui/Widget.h"

namespace ironlap {

class SimpleVehicle;

class HudButton : public Widget {
public:
    std::string pressedMessage;               ///< broadcast to the player's car when pressed
    std::string releasedMessage;              ///< broadcast to the player's car when let go
    std::string key;                          ///< desktop key that holds it too ("r"); empty: none
    Vec4 pressedColor{1, 0.85f, 0.4f, 0.5f};  ///< the held button's fill, rgba 0..1
    Vec4 rimColor{1, 1, 1, 0.8f};             ///< the rim round it, rgba 0..1
    float rimWidth = 3;                       ///< px before scaling

    HudButton();

    /// True when the point (px of the reference screen) is on the shown button.
    bool covers(Vec2 referencePoint) const;
    bool held() const { return held_; }

    void appendDrawItems(UiDrawList& list) const override;

    static void describe(ComponentType<HudButton>& t) {
        t.name("HudButton")
            .field("pressedMessage", &HudButton::pressedMessage)
            .field("releasedMessage", &HudButton::releasedMessage)
            .field("key", &HudButton::key)
            .field("pressedColor", &HudButton::pressedColor)
            .field("rimColor", &HudButton::rimColor)
            .field("rimWidth", &HudButton::rimWidth);
        describeWidget(t);
    }

protected:
    void frameUpdate() override;
    void onDisable() override;

private:
    void findCar();
    void tellCar(bool pressed);

    Ref<SimpleVehicle> car_;
    bool held_ = false;
};

}  // namespace ironlap
