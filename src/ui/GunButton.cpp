/*
 * Polls the touches in its frame update and passes press and release on to the guns of the
 * player's car. The car and its button-fired guns are looked up together and kept until the car
 * reference goes empty. The held state kept between frames turns the polled finger into single
 * press and release calls and also picks the fill colour.
 */
#include "ui/GunButton.h"

#include <algorithm>
#include <cmath>

#include "combat/GunAutoAiming.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/ui/UiDrawList.h"
#include "ui/GameUiComponents.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {

GunButton::GunButton() {
    width = 170;
    height = 170;
    color = Vec4(0.1f, 0.1f, 0.12f, 0.3f);
}

bool GunButton::covers(Vec2 point) const {
    return isVisible() && buttonRect().contains(point);
}

// Stops at the first car marked ControlledByPlayer. With none, car_ stays empty and frameUpdate
// searches again next frame.
void GunButton::findGuns() {
    aimers_.clear();
    car_.reset();
    for (SimpleVehicle* v : world().findComponents<SimpleVehicle>())
        if (v->ControlledByPlayer) {
            car_.reset(v);
            for (GunAutoAiming* a : v->object().getComponentsInChildren<GunAutoAiming>(true))
                if (!a->autoFire) aimers_.emplace_back(a);
            return;
        }
}

void GunButton::tellGuns(bool pressed) {
    for (const Ref<GunAutoAiming>& a : aimers_) {
        if (!a) continue;
        if (pressed)
            a->GunButtonPressed();
        else
            a->GunButtonReleased();
    }
}

void GunButton::frameUpdate() {
    const bool held = fingerOn(world(), buttonRect());
    // Searched before telling, so that a press in the same frame reaches the guns just found.
    if (!car_) findGuns();
    // Only changes are told, so that the aimer's own key goes on working beside the button.
    if (held != held_) tellGuns(held);
    held_ = held;
}

void GunButton::onDisable() {
    if (held_) tellGuns(false);  // a hidden HUD lets go of the trigger
    held_ = false;
}

void GunButton::appendDrawItems(UiDrawList& list) const {
    const ScreenRect rect = buttonRect();
    UiDrawItem fill = drawItem(UiDrawKind::Rect);
    fill.rect = rect;
    fill.color = held_ ? pressedColor : color;
    list.add(std::move(fill));
    UiDrawItem rim = drawItem(UiDrawKind::Rect);
    rim.color = rimColor;
    // abs keeps the rim width positive on a mirrored object, and 1 px is the minimum: width 3 at
    // scale 0.2 gives 0.6, drawn as 1.
    appendFrame(list, rim, rect, std::max(rimWidth * std::abs(transform().lossyScale().x), 1.0f));
    // A cross-hair: two bars through the middle.
    const float size = std::min(rect.width, rect.height);
    // For a 170 px square the bars are 85 long and 10.2 thick; below about 33 px the 2 px minimum
    // takes over.
    const float arm = size * 0.5f, thickness = std::max(size * 0.06f, 2.0f);
    const Vec2 c(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f);
    UiDrawItem across = drawItem(UiDrawKind::Rect);
    across.rect = {c.x - arm * 0.5f, c.y - thickness * 0.5f, arm, thickness};
    across.color = sightColor;
    list.add(std::move(across));
    UiDrawItem down = drawItem(UiDrawKind::Rect);
    down.rect = {c.x - thickness * 0.5f, c.y - arm * 0.5f, thickness, arm};
    down.color = sightColor;
    list.add(std::move(down));
}

}  // namespace ironlap
