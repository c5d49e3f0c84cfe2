/*
 * Keeps a bar and name plate over a moving target. gather() collects the widgets once, and
 * follow() does the rest after every frame: it projects the target, hides the elements when it is
 * out of view, and otherwise updates size, colour, name, position and depth. Showing the object
 * (Activate) and showing its elements (showElements) are separate switches, and both must be on
 * for the bar to draw.
 */
#include "ui/UnitHUD.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"
#include "ui/ReferenceScreen.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {

void UnitHUD::describe(ComponentType<UnitHUD>& t) {
    t.name("UnitHUD")
        .field("target", &UnitHUD::target)
        .field("slider", &UnitHUD::slider)
        .field("nameLabel", &UnitHUD::nameLabel)
        .field("orangeColor", &UnitHUD::orangeColor)
        .field("heightAbove", &UnitHUD::heightAbove)
        .field("heighOffset", &UnitHUD::heighOffset)
        .field("maxDistance", &UnitHUD::maxDistance)
        .field("isStatic", &UnitHUD::isStatic)
        .field("currentCarPlace", &UnitHUD::currentCarPlace)
        .message("Activate", &UnitHUD::Activate)
        .message("Deactivate", &UnitHUD::Deactivate)
        .message("SetTarget", &UnitHUD::SetTarget)
        .message("SetCurrentCarPlace", &UnitHUD::SetCurrentCarPlace);
}

void UnitHUD::gather() {
    // A second pass would add every widget to elements_ again.
    if (gathered_) return;
    gathered_ = true;
    if (!slider) slider.reset(getComponent<ProgressBar>());
    for (Widget* w : object().getComponentsInChildren<Widget>(true)) elements_.emplace_back(w);
}

void UnitHUD::start() {
    gather();
    if (const ProgressBar* bar = slider.get()) {
        // The colour is set here because follow() may return early, with no target or camera,
        // before it reaches the bar.
        previousSliderValue = bar->clampedValue();
        slider->barColor = colourAt(previousSliderValue);
    }
    follow();
}

void UnitHUD::Activate() {
    object().setActive(true);
}

void UnitHUD::Deactivate() {
    object().setActive(false);
}

bool UnitHUD::shown() const {
    return object().activeSelf();
}

// Both halves meet at orangeColor: 0.75 and 0.25 each give an even mix of it with white. Values
// outside 0..1 are clamped and come out white.
Vec4 UnitHUD::colourAt(float v) const {
    const Vec4 white(1);
    if (v >= 0.5f) return glm::mix(orangeColor, white, std::clamp((v - 0.5f) * 2, 0.0f, 1.0f));
    return glm::mix(white, orangeColor, std::clamp(v * 2, 0.0f, 1.0f));
}

void UnitHUD::onEnable() {
    // Before start() has gathered the elements there is nothing to place; start() calls follow()
    // itself.
    if (gathered_) follow();  // in place from the first frame it shows again
}

void UnitHUD::afterFrame() {
    follow();
}

void UnitHUD::showElements(bool on) {
    // onScreen_ starts true, so the first call with true leaves the widgets as they were authored.
    if (on == onScreen_) return;
    onScreen_ = on;
    for (const Ref<Widget>& w : elements_)
        if (w) w->setEnabled(on);
}

void UnitHUD::follow() {
    if (isStatic || !gathered_) return;
    const SceneObject* car = target.get();
    Camera* camera = Camera::main(world());
    // Without a target or camera the bar keeps its last place and visibility.
    if (!car || !camera) return;
    const Vec3 at = car->transform().position() + Vec3(0, heightAbove, 0);
    const Vec3 viewport = camera->worldToViewportPoint(at);
    const bool visible = viewport.z > kMinDepth && viewport.z < maxDistance && viewport.x > 0 &&
                         viewport.x < 1 && viewport.y > 0 && viewport.y < 1;
    showElements(visible);
    if (!visible) return;

    const float distance = glm::length(at - camera->transform().position());
    // With maxDistance 150, a car 60 m away gives 0.6; from 112.5 m on the size stays at 0.25. The
    // inner max avoids dividing by zero.
    const float size = std::max(1 - distance / std::max(maxDistance, 1e-3f), kMinSize);
    if (ProgressBar* bar = slider.get()) {
        const float v = bar->clampedValue();
        if (v != previousSliderValue) {  // the colour is made again only when the value changes
            previousSliderValue = v;
            bar->barColor = colourAt(v);
        }
    }
    if (Label* name = nameLabel.get())
        if (const SimpleVehicle* v = car->getComponent<SimpleVehicle>(); v && name->text != v->nickName)
            name->setText(v->nickName);

    // The viewport point on the UI's whole screen (y down), snapped to whole UI pixels.
    const UiScreen screen = ReferenceScreen::of(world());
    // The offset is subtracted because y runs down, and scaled by `size` so that the gap shrinks
    // with the bar.
    const Vec2 ui(viewport.x * screen.size.x, (1 - viewport.y) * screen.size.y - heighOffset * size);
    transform().setPosition(Vec3(std::round(ui.x), std::round(ui.y), 0));
    transform().setLocalScale(Vec3(size));
    // Place 1 gives depth -10 and place 4 gives -13. depthPlace_ starts at -1, so the first
    // visible frame sets the depth even for place 0.
    if (currentCarPlace != depthPlace_) {  // the elements' depth is set only when the place changes
        depthPlace_ = currentCarPlace;
        for (const Ref<Widget>& w : elements_)
            if (w) w->depth = kDepthOfFirst + 1 - currentCarPlace;
    }
}

}  // namespace ironlap
