#include "ui/UnitHUD.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Widget.h"
#include "ui/ReferenceScreen.h"

namespace ironlap {

void UnitHUD::describe(ComponentType<UnitHUD>& t) {
    t.name("UnitHUD")
        .field("target", &UnitHUD::target)
        .field("currentCarPlace", &UnitHUD::currentCarPlace)
        .field("heightAbove", &UnitHUD::heightAbove)
        .message("Activate", &UnitHUD::Activate)
        .message("Deactivate", &UnitHUD::Deactivate)
        .message("SetTarget", &UnitHUD::SetTarget)
        .message("SetCurrentCarPlace", &UnitHUD::SetCurrentCarPlace);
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

void UnitHUD::onEnable() {
    follow();  // in place from the first frame it shows
}

void UnitHUD::afterFrame() {
    follow();
}

void UnitHUD::follow() {
    const SceneObject* car = target.get();
    Camera* camera = Camera::main(world());
    if (!car || !camera) return;
    const Vec3 at = car->transform().position() + Vec3(0, heightAbove, 0);
    const Transform& eye = camera->transform();
    const bool inFront = glm::dot(at - eye.position(), eye.forward()) > 0.5f;
    const Vec3 screen = camera->worldToScreenPoint(at);
    const Vec2 reference = ReferenceScreen::of(world()).toUi(Vec2(screen));
    // Behind the camera the bar goes far off the screen rather than showing mirrored.
    transform().setPosition(inFront ? Vec3(reference, 0) : Vec3(-10000, -10000, 0));
    if (currentCarPlace != depthPlace_) {  // the widgets are looked up only when the place changes
        depthPlace_ = currentCarPlace;
        for (Widget* w : object().getComponentsInChildren<Widget>(true)) w->depth = 100 - currentCarPlace;
    }
}

}  // namespace ironlap
