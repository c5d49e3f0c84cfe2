#pragma once
// A camera's motion blur: its view is smeared away from the view's centre, as when rushing into
// the picture, by a strength the game sets (`motionScale`, 0 off to 1 strongest). It sits on the
// camera's object beside the Camera. The OpenGL backend draws it in one pass over the finished
// views (before the UI, which stays sharp) and skips that pass, and the offscreen picture it
// needs, while every view's strength is 0; the null backend draws nothing.

#include "platform/engine/SceneObject.h"

namespace ironlap {

class MotionBlur : public Component {
public:
    float motionScale = 0;      ///< 0..1: the game's control of the strength
    float maxBlur = 0.12f;      ///< share of a point's distance from the view's centre smeared at scale 1
    float clearRadius = 0.18f;  ///< of the view's height: the middle kept sharp (the car)

    static void describe(ComponentType<MotionBlur>& t);

    /// The share of the distance to the centre smeared this frame, 0 when off or disabled.
    float amount() const;
};

}  // namespace ironlap
