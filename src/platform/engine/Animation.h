#pragma once
// Keyframed transform animations: named clips of position and rotation keys that move their
// object over game time, with events that send a by-name message when the clip passes them.

#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace ironlap {

/// One key of a transform clip, in the object's local frame.
struct AnimationKey {
    float time = 0;  ///< seconds from the clip's start
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
};

/// A message sent to the animated object when the clip reaches `time`.
struct AnimationEvent {
    float time = 0;
    std::string message;
};

/// A named clip; positions follow a Catmull-Rom curve through the keys, rotations a slerp.
struct AnimationClip {
    std::string name;
    std::vector<AnimationKey> keys;
    std::vector<AnimationEvent> events;
    float length() const { return keys.empty() ? 0 : keys.back().time; }
    AnimationKey sample(float time) const;
};

/// Plays one clip at a time on its object.
class Animation : public Component {
public:
    std::vector<AnimationClip> clips;

    static void describe(ComponentType<Animation>& t) { t.name("Animation"); }

    /// Rewinds and plays the named clip, stopping any other. Unknown names log an error.
    void play(std::string_view clipName);
    void stop();
    bool isPlaying() const { return playing_ >= 0; }
    const AnimationClip* clip(std::string_view clipName) const;
    float playTime() const { return time_; }

protected:
    void frameUpdate() override;

private:
    int playing_ = -1;
    float time_ = 0;
};

}  // namespace ironlap
