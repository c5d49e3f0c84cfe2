/*
 * Pulses a picture between two scales and handles presses on it. Pulse, started only when
 * pulseEvery is above 0, calls Anim after each wait; Anim can also be called as a message, and
 * both share alter, so the direction alternates whoever calls.
 */
#include "ui/CrossPromotion.h"

#include "platform/engine/World.h"
#include "platform/os/OsServices.h"
#include "platform/ui/TweenService.h"

namespace ironlap {

void CrossPromotion::describe(ComponentType<CrossPromotion>& t) {
    using C = CrossPromotion;
    t.name("CrossPromotion")
        .field("Pic", &C::Pic)
        .field("alter", &C::alter)
        .field("promotedGamePageAddress", &C::promotedGamePageAddress)
        .field("pulseEvery", &C::pulseEvery)
        .range(0, 3600)
        .message("Anim", &C::Anim)
        .message("Cross_1", &C::Cross_1)
        .message("CancelPromo", &C::CancelPromo);
}

void CrossPromotion::start() {
    if (pulseEvery > 0) startSequence("Pulse", Pulse());
}

Sequence CrossPromotion::Pulse() {
    for (;;) {
        // Waiting first puts the first pulse one full interval after start.
        co_await waitSeconds(pulseEvery);
        Anim();
    }
}

void CrossPromotion::Anim() {
    const bool shrink = alter;
    // Flipped before the check below, so the direction alternates even when nothing can be drawn.
    alter = !alter;
    SceneObject* pic = Pic.get();
    TweenService* tweens = TweenService::of(world());
    if (!pic || !tweens) return;
    TweenOptions options;
    options.time = kPulseTime;
    options.ease = TweenEase::OutCubic;
    options.isLocal = true;
    tweens->scaleTo(*pic, shrink ? Vec3(kShrunk, kShrunk, 1) : Vec3(1, 1, 1), std::move(options));
}

void CrossPromotion::Cross_1() {
    if (!promotedGamePageAddress.empty()) OsServices::of(world()).openAddress(promotedGamePageAddress);
}

void CrossPromotion::CancelPromo() {
    object().setActive(false);
}

}  // namespace ironlap
