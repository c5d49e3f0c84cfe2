#include <algorithm>
#include <cmath>

#include "platform/engine/Math.h"
#include "platform/ui/Tween.h"

namespace ironlap {
namespace {

// Each family as its "in" curve; "out" and "in-out" are made from it.
float easeIn(TweenEase family, float t) {
    constexpr float kBack = 1.70158f;  // about a 10 % overshoot
    switch (family) {
        case TweenEase::InQuad:
            return t * t;
        case TweenEase::InCubic:
            return t * t * t;
        case TweenEase::InQuart:
            return t * t * t * t;
        case TweenEase::InQuint:
            return t * t * t * t * t;
        case TweenEase::InSine:
            return 1 - std::cos(t * kPi * 0.5f);
        case TweenEase::InExpo:
            return t <= 0 ? 0.0f : std::pow(2.0f, 10 * (t - 1));
        case TweenEase::InCirc:
            return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
        case TweenEase::InBack:
            return t * t * ((kBack + 1) * t - kBack);
        case TweenEase::InElastic: {
            if (t <= 0 || t >= 1) return t;
            // Three swings of growing size, a period of 0.3 of the run.
            constexpr float kPeriod = 0.3f;
            return -std::pow(2.0f, 10 * (t - 1)) * std::sin((t - 1 - kPeriod / 4) * 2 * kPi / kPeriod);
        }
        case TweenEase::InBounce: {
            // The mirror of the ball falling onto the end and bouncing three times.
            const float u = 1 - t;
            float out;
            if (u < 1 / 2.75f)
                out = 7.5625f * u * u;
            else if (u < 2 / 2.75f)
                out = 7.5625f * (u - 1.5f / 2.75f) * (u - 1.5f / 2.75f) + 0.75f;
            else if (u < 2.5f / 2.75f)
                out = 7.5625f * (u - 2.25f / 2.75f) * (u - 2.25f / 2.75f) + 0.9375f;
            else
                out = 7.5625f * (u - 2.625f / 2.75f) * (u - 2.625f / 2.75f) + 0.984375f;
            return 1 - out;
        }
        default:
            return t;
    }
}

}  // namespace

float easeValue(TweenEase ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case TweenEase::Linear:
            return t;
        case TweenEase::EaseIn:
            return 1 - std::cos(t * kPi * 0.5f);
        case TweenEase::EaseOut:
            return std::sin(t * kPi * 0.5f);
        case TweenEase::EaseInOut:
            return 0.5f - 0.5f * std::cos(t * kPi);
        default:
            break;
    }
    // The named families come in threes: in, out, in-out.
    const int index = static_cast<int>(ease) - static_cast<int>(TweenEase::InQuad);
    const auto family = static_cast<TweenEase>(static_cast<int>(TweenEase::InQuad) + index / 3 * 3);
    switch (index % 3) {
        case 0:
            return easeIn(family, t);
        case 1:
            return 1 - easeIn(family, 1 - t);
        default:
            return t < 0.5f ? 0.5f * easeIn(family, 2 * t) : 1 - 0.5f * easeIn(family, 2 - 2 * t);
    }
}

}  // namespace ironlap
