/*
 * Turns a request to show or hide a button into a delayed sideways slide. The request waits Wait
 * seconds, then ComeBtn or GoBtn picks the target and slideTo hands the move to the tween service.
 * ApearBtn and RemoveBtn also pass the request on to the companions, which time themselves.
 */
#include "ui/MybuttonTween.h"

#include "platform/engine/Diagnostics.h"
#include "platform/ui/TweenService.h"

namespace ironlap {

void MybuttonTween::describe(ComponentType<MybuttonTween>& t) {
    using M = MybuttonTween;
    t.name("MybuttonTween")
        .field("Wait", &M::Wait)
        .field("Come", &M::Come)
        .field("Go", &M::Go)
        .field("Others", &M::Others)
        .message("ApearBtn_FromOther", &M::ApearBtn_FromOther)
        .message("RemoveBtn_FromOther", &M::RemoveBtn_FromOther)
        .message("ApearBtn", &M::ApearBtn)
        .message("RemoveBtn", &M::RemoveBtn)
        .message("ComeBtn", &M::ComeBtn)
        .message("GoBtn", &M::GoBtn);
}

void MybuttonTween::ApearBtn_FromOther() {
    invokeLater("ComeBtn", Wait);
}

void MybuttonTween::RemoveBtn_FromOther() {
    invokeLater("GoBtn", Wait);
}

void MybuttonTween::ApearBtn() {
    ApearBtn_FromOther();
    onCompanions(&MybuttonTween::ApearBtn_FromOther);
}

void MybuttonTween::RemoveBtn() {
    RemoveBtn_FromOther();
    onCompanions(&MybuttonTween::RemoveBtn_FromOther);
}

// The callers pass the single-button calls, so a request goes no further than the direct
// companions, and two buttons listing each other do not loop. A button listed among its own
// companions is skipped, having been scheduled already.
void MybuttonTween::onCompanions(void (MybuttonTween::*op)()) {
    for (const Ref<SceneObject>& other : Others)
        if (SceneObject* o = other.get())
            if (MybuttonTween* b = o->getComponent<MybuttonTween>(); b && b != this) (b->*op)();
}

void MybuttonTween::ComeBtn() {
    slideTo(Come);
}

void MybuttonTween::GoBtn() {
    slideTo(Go);
}

void MybuttonTween::slideTo(int x) {
    TweenService* tweens = TweenService::of(world());
    if (!tweens) {
        logWarning("MybuttonTween on '" + object().path() + "': the World has no tween service");
        return;
    }
    TweenOptions options;
    options.time = kSlideTime;
    options.ease = TweenEase::OutCirc;
    options.isLocal = true;
    options.axes = kTweenX;
    // Starts from the current local position so that only x differs in the target.
    Vec3 to = transform().localPosition();
    to.x = static_cast<float>(x);
    tweens->moveTo(object(), to, std::move(options));
}

}  // namespace ironlap
