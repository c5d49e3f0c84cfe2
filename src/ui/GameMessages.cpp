/*
 * Shows short texts in response to game events and takes them down again. GameMessages and
 * HudMessages subscribe while enabled, switch a label on in their handlers and count a timer down
 * in frameUpdate until it goes off; a timer at 0 means nothing is pending. Notification has no
 * timer of its own and leaves the hiding to invokeLater.
 */
#include "ui/GameMessages.h"

#include "core/CustomEventHandler.h"
#include "platform/engine/World.h"

namespace ironlap {
namespace {

void showLabel(const Ref<Label>& label, bool on) {
    if (Label* l = label.get()) l->setEnabled(on);
}

/// Counts a timer down by the frame's game time; true on the frame it runs out.
bool runsOut(float& timer, float dt) {
    // An idle timer never reports, so the end is seen once: 0.03 s left and a 0.05 s frame give
    // -0.02 and true, and the next call returns false.
    if (timer <= 0) return false;
    timer -= dt;
    return timer <= 0;
}

}  // namespace

// ---- GameMessages ----

void GameMessages::start() {
    hide();
}

void GameMessages::onEnable() {
    CustomEventHandler::PlayerFrozen.subscribe(this, &GameMessages::PlayerFrozen);
    CustomEventHandler::PlayerFrozenTap.subscribe(this, &GameMessages::PlayerFrozenTap);
    CustomEventHandler::PlayerUnfrozen.subscribe(this, &GameMessages::PlayerUnfrozen);
}

void GameMessages::onDisable() {
    CustomEventHandler::PlayerFrozen.unsubscribe(this, &GameMessages::PlayerFrozen);
    CustomEventHandler::PlayerFrozenTap.unsubscribe(this, &GameMessages::PlayerFrozenTap);
    CustomEventHandler::PlayerUnfrozen.unsubscribe(this, &GameMessages::PlayerUnfrozen);
}

void GameMessages::PlayerFrozen() {
    showLabel(messageLabel, true);
    // A showing time of 0 would look like an idle timer and leave the label up for good; the tiny
    // value makes it run out on the next frame that game time advances. A repeated event restarts
    // the full time.
    hideTimer_ = messageShowingTime > 0 ? messageShowingTime : 1e-6f;
}

void GameMessages::hide() {
    showLabel(messageLabel, false);
    // Clearing the timer matters when a tap or a thaw hides the message early, so that no old
    // countdown is left running.
    hideTimer_ = 0;
}

bool GameMessages::showing() const {
    const Label* l = messageLabel.get();
    return l && l->isVisible();
}

void GameMessages::frameUpdate() {
    if (runsOut(hideTimer_, world().time().deltaTime)) hide();
}

// ---- Notification ----

void Notification::MyText(std::string text) {
    if (Label* l = MyLabel.get()) l->setText(std::move(text));
    if (SceneObject* o = myVisualObj.get()) o->setActive(true);
    // The call goes by message name, so this string must match the one registered in describe.
    invokeLater("HidePopup", kShowingTime);
}

void Notification::HidePopup() {
    if (SceneObject* o = myVisualObj.get()) o->setActive(false);
}

// ---- HudMessages ----

void HudMessages::describe(ComponentType<HudMessages>& t) {
    using H = HudMessages;
    t.name("HudMessages")
        .field("messageLabel", &H::messageLabel)
        .field("warningLabel", &H::warningLabel)
        .field("messageShowingTime", &H::messageShowingTime)
        .field("warningShowingTime", &H::warningShowingTime)
        .field("nitroActivatedText", &H::nitroActivatedText)
        .field("nitroDepletedText", &H::nitroDepletedText)
        .field("nitroAbortedText", &H::nitroAbortedText)
        .field("boostAddedText", &H::boostAddedText)
        .field("ammoAddedText", &H::ammoAddedText)
        .field("outOfAmmoText", &H::outOfAmmoText)
        .field("repairedText", &H::repairedText)
        .field("shieldText", &H::shieldText)
        .field("missileWarningText", &H::missileWarningText);
}

namespace {

// The bus events the messages follow, with the handler of each.
struct HudEvent {
    GameEvent& event;
    void (HudMessages::*handler)();
};

// Gives onEnable and onDisable the same table, so every subscription has its matching unsubscribe;
// a new message needs a handler and one row here. The count comes back through the parameter.
const HudEvent* hudEvents(size_t& count) {
    using C = CustomEventHandler;
    using H = HudMessages;
    // Two events, PlayerOutOfAmmo and EmptyClip, lead to the same handler and text.
    static const HudEvent events[] = {
        {C::PlayerNitroActivated, &H::PlayerNitroActivated},
        {C::PlayerNitroDepleted, &H::PlayerNitroDepleted},
        {C::PlayerNitroAborted, &H::PlayerNitroAborted},
        {C::PlayerBoostAdded, &H::PlayerBoostAdded},
        {C::PlayerAmmoAdded, &H::PlayerAmmoAdded},
        {C::PlayerOutOfAmmo, &H::PlayerOutOfAmmo},
        {C::EmptyClip, &H::PlayerOutOfAmmo},
        {C::PlayerRepaired, &H::PlayerRepaired},
        {C::PlayerShieldActivated, &H::PlayerShieldActivated},
        {C::PlayerRocketTriggered, &H::PlayerRocketTriggered},
    };
    count = std::size(events);
    return events;
}

}  // namespace

void HudMessages::start() {
    showLabel(messageLabel, false);
    showLabel(warningLabel, false);
}

void HudMessages::onEnable() {
    size_t n = 0;
    const HudEvent* events = hudEvents(n);
    for (size_t i = 0; i < n; ++i) events[i].event.subscribe(this, events[i].handler);
}

void HudMessages::onDisable() {
    size_t n = 0;
    const HudEvent* events = hudEvents(n);
    for (size_t i = 0; i < n; ++i) events[i].event.unsubscribe(this, events[i].handler);
}

// A new text replaces the one showing and restarts the timer, so nothing queues: a line put up 1 s
// into another's 1.5 s gets its own full 1.5 s.
void HudMessages::say(const std::string& text) {
    Label* l = messageLabel.get();
    if (!l) return;
    l->setText(text);
    l->setEnabled(true);
    messageTimer_ = messageShowingTime > 0 ? messageShowingTime : 1e-6f;
}

// Has its own label and timer, so a pickup line neither replaces the warning nor shortens it.
void HudMessages::PlayerRocketTriggered() {
    Label* l = warningLabel.get();
    if (!l) return;
    l->setText(missileWarningText);
    l->setEnabled(true);
    warningTimer_ = warningShowingTime > 0 ? warningShowingTime : 1e-6f;
}

void HudMessages::frameUpdate() {
    // Both timers use the same frame time but run out independently; with a delta of 0 neither
    // moves.
    const float dt = world().time().deltaTime;
    if (runsOut(messageTimer_, dt)) showLabel(messageLabel, false);
    if (runsOut(warningTimer_, dt)) showLabel(warningLabel, false);
}

}  // namespace ironlap
