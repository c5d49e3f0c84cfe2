/*
 * Moves an object along keyed poses: play() selects a clip by index and applies its pose at time
 * 0, then each frame advances the time, samples the clip, writes the local transform and sends the
 * events passed. A playing_ of -1 means idle.
 */
#include "platform/engine/Animation.h"

#include "platform/engine/Diagnostics.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace ironlap {

AnimationKey AnimationClip::sample(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front();
    if (time >= keys.back().time) return keys.back();
    size_t i = 1;
    while (keys[i].time < time) ++i;
    const AnimationKey& a = keys[i - 1];
    const AnimationKey& b = keys[i];
    const float span = b.time - a.time;
    // With keys at 0, 2 and 4, time 3 stops the search at i = 2, so a is the key at 2, b the one
    // at 4 and t is 0.5.
    const float t = span > 0 ? (time - a.time) / span : 1.0f;
    // Catmull-Rom through the neighbours keeps the flight smooth across keys.
    const Vec3 p0 = i >= 2 ? keys[i - 2].position : a.position;
    // Past either end of the clip there is no neighbour, so the end key itself stands in for it.
    const Vec3 p3 = i + 1 < keys.size() ? keys[i + 1].position : b.position;
    const float t2 = t * t, t3 = t2 * t;
    const Vec3 pos = 0.5f * ((2.0f * a.position) + (-p0 + b.position) * t +
                             (2.0f * p0 - 5.0f * a.position + 4.0f * b.position - p3) * t2 +
                             (-p0 + 3.0f * a.position - 3.0f * b.position + p3) * t3);
    return {time, pos, glm::slerp(a.rotation, b.rotation, t)};
}

const AnimationClip* Animation::clip(std::string_view clipName) const {
    for (const AnimationClip& c : clips)
        if (c.name == clipName) return &c;
    return nullptr;
}

void Animation::play(std::string_view clipName) {
    for (size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name != clipName) continue;
        playing_ = static_cast<int>(i);
        time_ = 0;
        const AnimationKey k = clips[i].sample(0);
        transform().setLocalPosition(k.position);
        transform().setLocalRotation(k.rotation);
        return;
    }
    logError("Animation on '" + object().path() + "' has no clip '" + std::string(clipName) + "'");
}

void Animation::stop() {
    playing_ = -1;
}

void Animation::frameUpdate() {
    if (playing_ < 0) return;
    const AnimationClip& c = clips[static_cast<size_t>(playing_)];
    const float before = time_;
    time_ += world().time().deltaTime;
    const AnimationKey k = c.sample(time_);
    transform().setLocalPosition(k.position);
    transform().setLocalRotation(k.rotation);
    const int playing = playing_;
    // Cleared before the events go out, so that a clip started by a message handler is not
    // cancelled afterwards.
    if (time_ >= c.length()) playing_ = -1;
    for (const AnimationEvent& e : c.events) {
        // Open at the start and closed at the end, so an event at 1.0 is sent by the frame from
        // 0.9 to 1.0 and not again by the next.
        if (e.time > before && e.time <= time_) object().send(e.message);
        if (playing_ != playing && playing_ >= 0) break;  // an event started another clip
    }
}

}  // namespace ironlap
