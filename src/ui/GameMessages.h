#pragma once
// The race HUD's messages. GameMessages shows the frozen car's message; Notification is a short
// pop-up (the garage's); HudMessages puts up a line for what happens to the player's car (nitro,
// pickups, an empty gun) and a warning when a missile has closed in on it. All three go by the
// bus events and hide their text again after a while of game time (a paused game holds them).

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"

namespace ironlap {

class GameMessages : public Component {
public:
    Ref<Label> messageLabel;       ///< authored with FrozenMessage as its text
    float messageShowingTime = 2;  ///< s the message stays up after PlayerFrozen
    std::string FrozenMessage = "Your Car Has Been Frozen. Tap Quickly to Break";

    /// Shows the message and hides it messageShowingTime later.
    void PlayerFrozen();
    /// Hides it at once (a tap, or the car thawed).
    void PlayerFrozenTap() { hide(); }
    void PlayerUnfrozen() { hide(); }
    bool showing() const;

    static void describe(ComponentType<GameMessages>& t) {
        t.name("GameMessages")
            .field("messageLabel", &GameMessages::messageLabel)
            .field("messageShowingTime", &GameMessages::messageShowingTime)
            .field("FrozenMessage", &GameMessages::FrozenMessage);
    }

protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void frameUpdate() override;

private:
    void hide();
    float hideTimer_ = 0;  ///< s until the message hides; 0: nothing pending
};

/// A pop-up text: MyText shows `myVisualObj` with the text and hides it 1 s of game time later.
/// Each call schedules its own hide, so a second text 0.5 s after the first shows for 0.5 s.
class Notification : public Component {
public:
    Ref<SceneObject> myVisualObj;  ///< the pop-up (not this object: its hide runs from here)
    Ref<Label> MyLabel;            ///< its text

    static constexpr float kShowingTime = 1;  ///< s

    void MyText(std::string text);
    void HidePopup();

    static void describe(ComponentType<Notification>& t) {
        t.name("Notification")
            .field("myVisualObj", &Notification::myVisualObj)
            .field("MyLabel", &Notification::MyLabel)
            .message("MyText", &Notification::MyText)
            .message("HidePopup", &Notification::HidePopup);
    }
};

/// The player's-car messages of the race HUD, one line at a time on `messageLabel`, and the
/// missile warning on `warningLabel`.
class HudMessages : public Component {
public:
    Ref<Label> messageLabel;
    Ref<Label> warningLabel;
    float messageShowingTime = 1.5f;  ///< s
    float warningShowingTime = 2.5f;  ///< s
    std::string nitroActivatedText = "NITRO!";
    std::string nitroDepletedText = "NITRO EMPTY";
    std::string nitroAbortedText = "NITRO RECHARGING";
    std::string boostAddedText = "+ NITRO";
    std::string ammoAddedText = "+ AMMO";
    std::string outOfAmmoText = "OUT OF AMMO";
    std::string repairedText = "REPAIRED";
    std::string shieldText = "SHIELD ON";
    std::string missileWarningText = "MISSILE BEHIND YOU!";

    void PlayerNitroActivated() { say(nitroActivatedText); }
    void PlayerNitroDepleted() { say(nitroDepletedText); }
    void PlayerNitroAborted() { say(nitroAbortedText); }
    void PlayerBoostAdded() { say(boostAddedText); }
    void PlayerAmmoAdded() { say(ammoAddedText); }
    void PlayerOutOfAmmo() { say(outOfAmmoText); }
    void PlayerRepaired() { say(repairedText); }
    void PlayerShieldActivated() { say(shieldText); }
    void PlayerRocketTriggered();

    static void describe(ComponentType<HudMessages>& t);

protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void frameUpdate() override;

private:
    void say(const std::string& text);
    float messageTimer_ = 0;  ///< s until the line hides
    float warningTimer_ = 0;  ///< s until the warning hides
};

}  // namespace ironlap
