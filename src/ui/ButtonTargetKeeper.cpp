/*
 * Links a button to an object found by name, and draws a bar by scaling an object.
 * ButtonTargetKeeper does its work once, in start. Slider3D notes the bar's scale in start and
 * then compares sliderValue each frame with the value last applied, so other code only has to set
 * the field.
 */
#include "ui/ButtonTargetKeeper.h"

#include "platform/engine/World.h"
#include "platform/ui/Button.h"

namespace ironlap {

void ButtonTargetKeeper::describe(ComponentType<ButtonTargetKeeper>& t) {
    t.name("ButtonTargetKeeper")
        .field("buttonMessage", &ButtonTargetKeeper::buttonMessage)
        .field("targetName", &ButtonTargetKeeper::targetName);
}

void ButtonTargetKeeper::start() {
    SceneObject* target = world().find(targetName);
    // If either is missing, the button keeps the target it had.
    if (Button* button = buttonMessage.get(); target && button) button->target = target;
}

void Slider3D::describe(ComponentType<Slider3D>& t) {
    t.name("Slider3D")
        .field("sliderValue", &Slider3D::sliderValue)
        .field("sliderTransform", &Slider3D::sliderTransform)
        .field("frameTransform", &Slider3D::frameTransform)
        .message("Activate", &Slider3D::Activate)
        .message("Deactivate", &Slider3D::Deactivate);
}

void Slider3D::start() {
    if (SceneObject* bar = sliderTransform.get()) initialScale = bar->transform().localScale();
    Deactivate();
}

void Slider3D::Activate() {
    for (const Ref<SceneObject>& o : {sliderTransform, frameTransform})
        if (SceneObject* part = o.get()) part->setActive(true);
}

void Slider3D::Deactivate() {
    for (const Ref<SceneObject>& o : {sliderTransform, frameTransform})
        if (SceneObject* part = o.get()) part->setActive(false);
}

void Slider3D::frameUpdate() {
    if (sliderValue == shownValue_) return;
    shownValue_ = sliderValue;
    if (SceneObject* bar = sliderTransform.get()) {
        Vec3 scale = bar->transform().localScale();
        // Multiplies the scale noted at start, not the current one, so changes do not pile up:
        // 0.25 of 2 is 0.5 every time.
        scale.x = sliderValue * initialScale.x;
        bar->transform().setLocalScale(scale);
    }
}

}  // namespace ironlap
