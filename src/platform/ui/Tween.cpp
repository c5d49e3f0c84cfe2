/*
 * Steps a linear progress by the frame's time, bends it through the ease and hands the result to
 * the subclass's apply(). The component's enabled flag starts and stops play, while direction_ and
 * factor_ outlast a stop. Each change of progress goes through sample(), which keeps factor_ in
 * 0..1.
 */
#include "platform/ui/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/World.h"

namespace ironlap {

void Tween::PlayForward() {
    direction_ = 1;
    setEnabled(true);
}

void Tween::PlayReverse() {
    direction_ = -1;
    setEnabled(true);
}

void Tween::ResetToBeginning() {
    sample(direction_ > 0 ? 0.0f : 1.0f);
}

void Tween::sample(float factor) {
    factor_ = std::clamp(factor, 0.0f, 1.0f);
    apply(easeValue(ease, factor_));
}

bool Tween::isPlaying() const {
    if (!isActiveAndEnabled()) return false;
    if (style != TweenStyle::Once) return true;
    return direction_ > 0 ? factor_ < 1 : factor_ > 0;
}

void Tween::frameUpdate() {
    const Time& time = world().time();
    const float dt = ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime;
    float f = duration > 0 ? factor_ + static_cast<float>(direction_) * dt / duration
                           : (direction_ > 0 ? 1.0f : 0.0f);
    bool finished = false;
    switch (style) {
        case TweenStyle::Once:
            if (direction_ > 0 ? f >= 1 : f <= 0) {
                f = std::clamp(f, 0.0f, 1.0f);
                finished = true;
            }
            break;
        case TweenStyle::Loop:
            if (duration <= 0) break;
            // Keeps the overshoot in both directions: 1.25 becomes 0.25, and -0.25 in reverse
            // becomes 0.75.
            f -= std::floor(f);
            break;
        case TweenStyle::PingPong:
            if (f > 1) {
                f = 2 - f;
                direction_ = -1;
            } else if (f < 0) {
                f = -f;
                direction_ = 1;
            }
            // A frame longer than a whole pass can still land outside: 2.5 folds to -0.5 and is
            // held at 0.
            f = std::clamp(f, 0.0f, 1.0f);
            break;
    }
    sample(f);
    if (finished) setEnabled(false);
}

}  // namespace ironlap
