/*
 * Turns touches and keys into one steering direction per frame and tells the player's car when
 * that direction changes. Each frame readInput() refreshes the two held flags, frameUpdate() picks
 * a direction from them, and tellCar() passes it on and remembers it in steer_. Hit tests and
 * drawing share buttonRect(), so a button reacts exactly where it is drawn.
 */
#include "ui/SteerButtons.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/UiDrawList.h"
#include "ui/ReferenceScreen.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {
namespace {

bool fingerDown(const Touch& t) {
    return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled;
}

}  // namespace

SteerButtons::SteerButtons() {
    width = 220;
    height = 170;
    color = Vec4(0.1f, 0.1f, 0.12f, 0.3f);
}

ScreenRect SteerButtons::buttonRect(Vec3 centre, UiAnchor buttonAnchor) const {
    const Vec3 scale = transform().lossyScale();
    const Vec2 moved = buttonAnchor == UiAnchor::Parent
                           ? anchorOffset()
                           : ReferenceScreen::of(world()).anchorOffset(buttonAnchor);
    const Vec3 at = transform().position() + Vec3(centre.x * scale.x, centre.y * scale.y, 0) + Vec3(moved, 0);
    // A negative scale may mirror the centre's offset, but the size must stay positive for the hit
    // test and the drawing.
    const float w = width * std::abs(scale.x);
    const float h = height * std::abs(scale.y);
    return {at.x - w * 0.5f, at.y - h * 0.5f, w, h};
}

ScreenRect SteerButtons::leftButtonRect() const {
    return buttonRect(leftButtonCentre, leftAnchor);
}
ScreenRect SteerButtons::rightButtonRect() const {
    return buttonRect(rightButtonCentre, rightAnchor);
}

bool SteerButtons::covers(Vec2 point) const {
    return isVisible() && (leftButtonRect().contains(point) || rightButtonRect().contains(point));
}

void SteerButtons::readInput() {
    const InputState& input = InputSystem::stateOf(world());
    bool left = input.key("left") || input.key("a");
    bool right = input.key("right") || input.key("d");
    if (!input.touches().empty()) {
        const ReferenceScreen screen = ReferenceScreen::of(world());
        const ScreenRect leftRect = leftButtonRect(), rightRect = rightButtonRect();
        for (const Touch& t : input.touches()) {
            // A touch still listed in its last phase must not count, or the button would stay held
            // after the finger lifts.
            if (!fingerDown(t)) continue;
            const Vec2 p = screen.toUi(t.position);
            left = left || leftRect.contains(p);
            right = right || rightRect.contains(p);
        }
    }
    const uint64_t frame = world().time().frameCount;
    // The frame is stamped only on the change from released to held, so this must come before the
    // flags are overwritten below.
    if (left && !leftHeld_) leftSince_ = frame;
    if (right && !rightHeld_) rightSince_ = frame;
    leftHeld_ = left;
    rightHeld_ = right;
}

void SteerButtons::findCar() {
    // The first car under the player's control is taken. With none, car_ stays empty and the
    // search runs again next frame.
    for (SimpleVehicle* v : world().findComponents<SimpleVehicle>())
        if (v->ControlledByPlayer) {
            car_.reset(v);
            // If a key is already down, the direction wanted now differs from None, so the new car
            // is told in this same frame.
            steer_ = Steer::None;  // a car found anew has both buttons released
            return;
        }
}

void SteerButtons::tellCar(Steer steer) {
    steer_ = steer;
    SimpleVehicle* car = car_.get();
    if (!car) return;
    switch (steer) {
        case Steer::Left:
            car->SteerButtons_Left();
            break;
        case Steer::Right:
            car->SteerButtons_Right();
            break;
        case Steer::None:
            car->SteerButtonsUnpressed();
            break;
    }
}

void SteerButtons::frameUpdate() {
    readInput();
    Steer want = Steer::None;
    // Left held since frame 10 and right since frame 14 steers right; releasing right goes back to
    // left. Two presses in the same frame steer right.
    if (leftHeld_ && rightHeld_)
        want = leftSince_ > rightSince_ ? Steer::Left : Steer::Right;  // the later press wins
    else if (leftHeld_)
        want = Steer::Left;
    else if (rightHeld_)
        want = Steer::Right;
    if (!car_) findCar();
    // Only changes are told, so that with nothing held the car keeps steering by the tilt.
    if (car_ && want != steer_) tellCar(want);
}

void SteerButtons::onDisable() {
    // A hidden HUD lets go of the wheel.
    leftHeld_ = rightHeld_ = false;
    // The car hears only changes, so without this it would keep the last direction it was told.
    if (car_ && steer_ != Steer::None) tellCar(Steer::None);
    steer_ = Steer::None;
}

void SteerButtons::appendButton(UiDrawList& list, const ScreenRect& rect, bool held, float pointing) const {
    UiDrawItem fill = drawItem(UiDrawKind::Rect);
    fill.rect = rect;
    fill.color = held ? pressedColor : color;
    list.add(std::move(fill));

    // The arrow: a chevron of two bars meeting at its tip, which points right (`pointing` +1)
    // or left (−1).
    const float size = std::min(rect.width, rect.height);
    // A 220 × 170 button gives size 170: arms of 54.4 px, 13.6 px thick, with the tip 20.4 px off
    // the centre.
    const float arm = size * 0.32f, thickness = std::max(size * 0.08f, 2.0f);
    const float arrowAngle = pointing > 0 ? 0.0f : 180.0f;
    const Vec2 tip(rect.x + rect.width * 0.5f + pointing * size * 0.12f, rect.y + rect.height * 0.5f);
    for (float side : {-1.0f, 1.0f}) {
        UiDrawItem bar = drawItem(UiDrawKind::Rect);
        // The bar is laid out running right from the tip and starts half a thickness before it, so
        // that the two bars overlap at the joint.
        bar.rect = {tip.x - thickness * 0.5f, tip.y - thickness * 0.5f, arm + thickness * 0.5f, thickness};
        bar.color = arrowColor;
        // Pointing right gives 135° and 225°, both running back to the left; pointing left gives
        // 315° and 405°, both running to the right.
        bar.rotation = arrowAngle + 180 + side * 45;  // back from the tip, 45° either side
        bar.pivot = tip;
        list.add(std::move(bar));
    }
}

void SteerButtons::appendDrawItems(UiDrawList& list) const {
    appendButton(list, leftButtonRect(), leftHeld_, -1);
    appendButton(list, rightButtonRect(), rightHeld_, 1);
}

}  // namespace ironlap
