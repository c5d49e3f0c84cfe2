/*
 * Keeps a list of running tweens and steps them once per frame in beginFrame(). A request only
 * records its target through add(); begin() reads the start value in the first frame after the
 * delay, and apply() then writes the value for each progress. A finished entry is marked by a null
 * object and erased after the loop, and its callback runs last. Shakes share one noise state, so
 * the order in which they run affects their values.
 */
#include "platform/ui/TweenService.h"

#include <algorithm>

#include "platform/engine/Transform.h"

namespace ironlap {
namespace {

// An axis outside the mask gets its `from` value, not its present one, so a running tween writes
// the starting value back to it every frame.
Vec3 mix(Vec3 from, Vec3 to, float f, unsigned axes) {
    Vec3 out = from;
    for (int i = 0; i < 3; ++i)
        if (axes & (1u << i)) out[i] = from[i] + (to[i] - from[i]) * f;
    return out;
}

bool isShake(TweenService::Kind kind) {
    return kind == TweenService::Kind::ShakePosition || kind == TweenService::Kind::ShakeRotation;
}

}  // namespace

TweenService& TweenService::install(World& world) {
    if (TweenService* existing = of(world)) return *existing;
    return world.addSystem(std::make_unique<TweenService>());
}

void TweenService::moveTo(SceneObject& object, Vec3 position, TweenOptions options) {
    add(object, Kind::Move, position, std::move(options));
}
void TweenService::scaleTo(SceneObject& object, Vec3 scale, TweenOptions options) {
    add(object, Kind::Scale, scale, std::move(options));
}
void TweenService::shakePosition(SceneObject& object, Vec3 amount, TweenOptions options) {
    add(object, Kind::ShakePosition, amount, std::move(options));
}
void TweenService::shakeRotation(SceneObject& object, Vec3 amountDegrees, TweenOptions options) {
    add(object, Kind::ShakeRotation, amountDegrees, std::move(options));
}

void TweenService::add(SceneObject& object, Kind kind, Vec3 to, TweenOptions options) {
    // The new tween replaces the object's running one of the same kind; a replaced shake first
    // puts its object back at rest so that the new one shakes about the same place.
    for (auto it = tweens_.begin(); it != tweens_.end(); ++it)
        if (it->object.get() == &object && it->kind == kind) {
            if (isShake(kind) && it->started) apply(*it, 1);
            tweens_.erase(it);
            break;
        }
    Running t;
    t.object = &object;
    t.kind = kind;
    t.options = std::move(options);
    t.to = to;
    tweens_.push_back(std::move(t));
}

void TweenService::begin(Running& t) {
    Transform& tr = t.object->transform();
    switch (t.kind) {
        case Kind::Move:
            t.from = t.options.isLocal ? tr.localPosition() : tr.position();
            break;
        case Kind::Scale:
            t.from = tr.localScale();
            break;
        case Kind::ShakePosition:
            t.from = tr.localPosition();
            break;
        case Kind::ShakeRotation:
            t.restRotation = tr.localRotation();
            break;
    }
    t.started = true;
}

// The low 24 bits fit a float exactly and map 0 to -1 and 0xFFFFFF to 1. The state must never be
// 0, since the shifts would then yield 0 for ever; a nonzero seed never reaches it.
float TweenService::nextNoise() {
    // xorshift32: cheap, repeatable, and apart from the World's generator.
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    return static_cast<float>(noise_ & 0xFFFFFFu) / static_cast<float>(0xFFFFFF) * 2 - 1;
}

void TweenService::apply(Running& t, float progress) {
    Transform& tr = t.object->transform();
    const unsigned axes = t.options.axes;
    switch (t.kind) {
        case Kind::Move: {
            const Vec3 at = mix(t.from, t.to, easeValue(t.options.ease, progress), axes);
            if (t.options.isLocal)
                tr.setLocalPosition(at);
            else
                tr.setPosition(at);
            break;
        }
        case Kind::Scale:
            tr.setLocalScale(mix(t.from, t.to, easeValue(t.options.ease, progress), axes));
            break;
        case Kind::ShakePosition:
        case Kind::ShakeRotation: {
            Vec3 offset(0);
            // At progress 1 the offset stays zero and no noise is drawn, which is why add() and
            // stop() use apply(t, 1) to put a shake at rest. Before that the reach shrinks
            // linearly: an amount of 8 at progress 0.25 gives at most 6 either way.
            if (progress < 1)
                for (int i = 0; i < 3; ++i)
                    if (axes & (1u << i)) offset[i] = t.to[i] * (1 - progress) * nextNoise();
            if (t.kind == Kind::ShakePosition)
                tr.setLocalPosition(t.from + offset);
            else
                tr.setLocalRotation(t.restRotation * quatFromEuler(offset));
            break;
        }
    }
}

void TweenService::stop(const SceneObject& object) {
    std::erase_if(tweens_, [&](Running& t) {
        if (t.object.get() != &object) return false;
        // A shake still in its delay has no rest pose recorded, so it must not be applied.
        if (isShake(t.kind) && t.started) apply(t, 1);
        return true;
    });
}

bool TweenService::isTweening(const SceneObject& object) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const Running& t) { return t.object.get() == &object; });
}

void TweenService::beginFrame(World& world) {
    const Time& time = world.time();
    std::vector<std::function<void()>> done;
    // Index loop: a callback may add tweens, and those wait for the next frame.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Running& t = tweens_[i];
        SceneObject* o = t.object.get();
        if (!o || o->destroyPending()) continue;
        // Leaving before elapsed grows holds the delay as well as the motion while the object is
        // inactive.
        if (!o->activeInHierarchy()) continue;
        // The frame's game time is not counted yet at the start of the frame: scale it here.
        const float dt =
            t.options.ignoreTimeScale ? time.unscaledDeltaTime : time.unscaledDeltaTime * time.timeScale;
        t.elapsed += dt;
        // With delay 0.5, time 0.4 and elapsed 0.6, running is 0.1 and progress 0.25. Time left
        // over from the delay counts towards the motion.
        const float running = t.elapsed - t.options.delay;
        if (running < 0) continue;
        if (!t.started) begin(t);
        const float progress = t.options.time > 0 ? std::min(running / t.options.time, 1.0f) : 1.0f;
        apply(t, progress);
        if (progress >= 1) {
            // The callback is moved out because its entry is erased before it runs. Calling it
            // here could grow tweens_ and leave `t` dangling.
            if (t.options.onComplete) done.push_back(std::move(t.options.onComplete));
            t.object = nullptr;  // finished: removed below
        }
    }
    std::erase_if(tweens_, [](const Running& t) { return !t.object || t.object->destroyPending(); });
    // The list is settled by now, so a callback can start or stop tweens, and isTweening() no
    // longer counts the one that ended.
    for (auto& f : done) f();
}

}  // namespace ironlap
