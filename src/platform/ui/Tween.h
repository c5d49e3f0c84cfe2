#pragma once
// Tweens: a value that moves from `from` to `to` over `duration` seconds, driven by the frame time.
// A tween plays while its component is enabled; a one-shot tween disables itself at its end, and
// PlayForward / PlayReverse enable it again.

#include "platform/engine/Component.h"

namespace ironlap {

/// How a tween's progress maps to its value. Scene files give the number; the first four are
/// the plain sine-shaped curves, the rest the usual named families (In: starts slow, Out: ends
/// slow, InOut: both). Back overshoots its ends, Elastic swings about them, Bounce bounces into
/// the end.
enum class TweenEase {
    Linear,     ///< 0: even speed
    EaseIn,     ///< 1: starts slow (sine)
    EaseOut,    ///< 2: ends slow (sine)
    EaseInOut,  ///< 3: starts and ends slow (sine)
    InQuad,     ///< 4
    OutQuad,
    InOutQuad,
    InCubic,  ///< 7
    OutCubic,
    InOutCubic,
    InQuart,  ///< 10
    OutQuart,
    InOutQuart,
    InQuint,  ///< 13
    OutQuint,
    InOutQuint,
    InSine,  ///< 16
    OutSine,
    InOutSine,
    InExpo,  ///< 19
    OutExpo,
    InOutExpo,
    InCirc,  ///< 22
    OutCirc,
    InOutCirc,
    InBack,  ///< 25
    OutBack,
    InOutBack,
    InElastic,  ///< 28
    OutElastic,
    InOutElastic,
    InBounce,  ///< 31
    OutBounce,
    InOutBounce,
};

/// Eased value of a progress t (clamped to 0..1): 0 at 0 and 1 at 1; Back and Elastic leave
/// 0..1 in between.
float easeValue(TweenEase ease, float t);

/// What a tween does at its end.
enum class TweenStyle {
    Once,      ///< stops (and disables itself)
    Loop,      ///< starts again from the beginning
    PingPong,  ///< turns round and plays back
};

/// The shared clock of every tween. Subclasses apply the eased progress to what they animate.
class Tween : public Component {
public:
    float duration = 1;  ///< seconds from `from` to `to`; 0 jumps to the end
    TweenEase ease = TweenEase::Linear;
    TweenStyle style = TweenStyle::Once;
    bool ignoreTimeScale = false;  ///< true: runs on unscaled frame time (plays during a pause)

    /// Plays towards `to` from where the tween stands (enables it).
    void PlayForward();
    /// Plays towards `from` from where the tween stands (enables it).
    void PlayReverse();
    /// Jumps to the beginning of the current direction (`from` forwards, `to` in reverse) and
    /// applies it at once. Does not start playing.
    void ResetToBeginning();
    /// Jumps to a progress 0..1 and applies it.
    void sample(float factor);

    /// Linear progress 0 (`from`) .. 1 (`to`).
    float factor() const { return factor_; }
    /// True when the tween plays (or would play) towards `to`.
    bool playsForward() const { return direction_ > 0; }
    /// Enabled, active and not at the end of a one-shot run.
    bool isPlaying() const;

    /// Eased value of a progress t in 0..1.
    static float easeValue(TweenEase ease, float t) { return ironlap::easeValue(ease, t); }

    /// Adds the shared tween fields and PlayForward / PlayReverse / ResetToBeginning to C's description.
    template <class C>
    static void describeTween(ComponentType<C>& t) {
        // Explicit field types: the members belong to this base class, not to C.
        t.template field<float>("duration", &C::duration)
            .template field<TweenEase>("ease", &C::ease)
            .range(0, static_cast<double>(TweenEase::InOutBounce))
            .template field<TweenStyle>("style", &C::style)
            .range(0, static_cast<double>(TweenStyle::PingPong))
            .template field<bool>("ignoreTimeScale", &C::ignoreTimeScale)
            .message("PlayForward", &C::PlayForward)
            .message("PlayReverse", &C::PlayReverse)
            .message("ResetToBeginning", &C::ResetToBeginning);
    }

protected:
    /// Applies the eased progress (0 at `from`, 1 at `to`; may leave 0..1 for no ease here).
    virtual void apply(float easedFactor) = 0;
    void frameUpdate() override;

private:
    float factor_ = 0;
    int direction_ = 1;
};

}  // namespace ironlap
