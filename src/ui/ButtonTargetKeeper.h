#pragma once
// Two small helpers of the menus: a button whose target is an object of another scene, found by
// name when the scene starts, and a bar drawn by scaling an object (a 3D slider).

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace ironlap {

class Button;

/// At start, makes the scene object named `targetName` the target of `buttonMessage`, so that a
/// button authored in one scene reaches an object made elsewhere.
class ButtonTargetKeeper : public Component {
public:
    Ref<Button> buttonMessage;         ///< the button to aim
    std::string targetName = "Store";  ///< name of the object it should reach

    static void describe(ComponentType<ButtonTargetKeeper>& t);

protected:
    void start() override;
};

/// A bar shown as an object whose local x scale follows `sliderValue` (0..1 of its first scale),
/// with a frame round it; both hidden until Activate.
class Slider3D : public Component {
public:
    float sliderValue = 1;             ///< the bar's fill, 1 = its authored length
    Ref<SceneObject> sliderTransform;  ///< the bar, scaled along x
    Ref<SceneObject> frameTransform;   ///< its frame
    Vec3 initialScale{1, 1, 1};        ///< the bar's scale at start

    /// Shows the bar and its frame.
    void Activate();
    /// Hides both.
    void Deactivate();

    static void describe(ComponentType<Slider3D>& t);

protected:
    void start() override;
    void frameUpdate() override;

private:
    float shownValue_ = -1;  // the value last applied (-1: none yet)
};

}  // namespace ironlap
