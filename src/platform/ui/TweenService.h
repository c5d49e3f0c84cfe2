#pragma once
// The value-tweening service: moves, scales and shakes any scene object over a time with an
// easing curve, asked for by code ("slide the card to x = -230 in 0.4 s") rather than authored as
// a tween component.
//
// Rules a caller must know:
//  - Tweens advance at the start of every frame, before the physics steps, on game time (so a
//    paused game holds them) unless `ignoreTimeScale` is set.
//  - One object runs at most one move, one scale and one shake of each kind at a time: a new one
//    replaces the running one and starts from where the object stands.
//  - A tween waits while its object is inactive and ends, without its callback, when the object
//    is destroyed (a scene load ends them all so).
//  - A shake moves the object about where it stood when the shake began, by less and less, and
//    puts it back there at its end. Its randomness is the service's own: it draws nothing from the
//    World's generator, so a shake never changes a race.
//  - `onComplete` runs on the main thread during the frame in which the tween ends.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Tween.h"

namespace ironlap {

/// Which axes a move, scale or shake touches.
enum TweenAxes : unsigned {
    kTweenX = 1,
    kTweenY = 2,
    kTweenZ = 4,
    kTweenXYZ = 7,
};

/// How one value tween runs.
struct TweenOptions {
    float time = 1;                      ///< seconds from start to end; 0 jumps to the end
    TweenEase ease = TweenEase::Linear;  ///< moves and scales only (a shake fades linearly)
    bool isLocal = true;                 ///< moves: local position (true) or world position
    float delay = 0;                     ///< seconds before it starts moving
    unsigned axes = kTweenXYZ;           ///< the others keep their values
    bool ignoreTimeScale = false;        ///< true: runs on unscaled time (plays during a pause)
    std::function<void()> onComplete;    ///< called once at the end
};

class TweenService : public WorldSystem {
public:
    /// What a value tween changes.
    enum class Kind { Move, Scale, ShakePosition, ShakeRotation };

    /// The service of a World, or null.
    static TweenService* of(World& world) { return world.system<TweenService>(); }
    /// Adds the service to a World that has none; returns the one there.
    static TweenService& install(World& world);

    /// Moves the object to `position` (local or world, as `options.isLocal` says).
    void moveTo(SceneObject& object, Vec3 position, TweenOptions options = {});
    /// Brings the object's local scale to `scale`.
    void scaleTo(SceneObject& object, Vec3 scale, TweenOptions options = {});
    /// Shakes the local position by up to `amount` on each axis, fading to rest over the time.
    void shakePosition(SceneObject& object, Vec3 amount, TweenOptions options = {});
    /// Shakes the local rotation by up to `amountDegrees` about each axis, fading to rest.
    void shakeRotation(SceneObject& object, Vec3 amountDegrees, TweenOptions options = {});
    /// Ends the object's tweens where they stand (a shake puts its object back at rest); no
    /// callbacks.
    void stop(const SceneObject& object);

    /// True while the object has a tween running or waiting.
    bool isTweening(const SceneObject& object) const;
    size_t runningCount() const { return tweens_.size(); }

    void beginFrame(World& world) override;

private:
    struct Running {
        Ref<SceneObject> object;
        Kind kind = Kind::Move;
        TweenOptions options;
        Vec3 from{0};
        Vec3 to{0};  // end value; for shakes the amount
        Quat restRotation{1, 0, 0, 0};
        float elapsed = 0;
        bool started = false;
    };
    void add(SceneObject& object, Kind kind, Vec3 to, TweenOptions options);
    void begin(Running& t);
    /// Applies the tween at progress 0..1 (1 is its end).
    void apply(Running& t, float progress);
    float nextNoise();  // -1..1

    std::vector<Running> tweens_;
    uint32_t noise_ = 0x9E3779B9u;
};

}  // namespace ironlap
