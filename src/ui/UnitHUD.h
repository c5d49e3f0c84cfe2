#pragma once
// The health bar and name plate that float above a car. Each time the camera has rendered, the bar
// sits where its `target` shows, `heightAbove` metres above the car's origin and `heighOffset` px
// higher, at a size that falls with the distance (a quarter at 3/4 of `maxDistance` and beyond),
// and draws in front of the bars of cars further back (its depth follows `currentCarPlace`). A car
// behind the camera, nearer than 5 m in front of it or farther than `maxDistance` shows no bar.
//
// The car's health shows and hides the bar's object; while the object is shown, the bar hides its
// elements by itself whenever the car is off the screen. The bar's colour runs from white at full
// health to `orangeColor` at half, and is recomputed only when the value changes. The name plate
// reads the car's nickname.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class Label;
class ProgressBar;
class Widget;

class UnitHUD : public Component {
public:
    Ref<SceneObject> target;         ///< the car it follows
    Ref<ProgressBar> slider;         ///< the bar (health fraction), found on the object at start
    Ref<Label> nameLabel;            ///< the car's name plate
    Vec4 orangeColor{1, 1, 1, 1};    ///< the bar's colour at half health
    float heightAbove = 2.2f;        ///< m above the target's origin
    float heighOffset = 0;           ///< px higher still, times the bar's size
    float maxDistance = 150;         ///< m: farther cars show no bar
    bool isStatic = false;           ///< never moved or updated
    int currentCarPlace = 0;         ///< the car's place: 1 draws on top
    float previousSliderValue = -1;  ///< the bar value the colour was made for

    /// The nearest and farthest distances (m) in front of the camera at which a bar shows.
    static constexpr float kMinDepth = 5;
    /// The smallest size of a bar, reached at 3/4 of maxDistance.
    static constexpr float kMinSize = 0.25f;
    /// The depth of the leader's bar; the others' go down by place, all under the HUD's own
    /// elements (depth 0 and up), which the bars must not cover.
    static constexpr int kDepthOfFirst = -10;

    /// Shows the bar's object (and its elements, when the car is on the screen).
    void Activate();
    /// Hides the bar's object.
    void Deactivate();
    void SetTarget(SceneObject* newTarget) { target.reset(newTarget); }
    void SetCurrentCarPlace(int place) { currentCarPlace = place; }
    /// Shown by the health: the object is active.
    bool shown() const;
    /// On the screen now: the elements draw.
    bool onScreen() const { return onScreen_; }
    /// The colour of the bar at value `v` (0..1): white at 1, `orangeColor` at 0.5, white at 0.
    Vec4 colourAt(float v) const;

    static void describe(ComponentType<UnitHUD>& t);

protected:
    void start() override;
    void onEnable() override;
    void afterFrame() override;

private:
    void follow();
    void gather();
    void showElements(bool on);

    std::vector<Ref<Widget>> elements_;  ///< what the bar draws, found once
    bool gathered_ = false;
    bool onScreen_ = true;
    int depthPlace_ = -1;  ///< the place the elements' depth was set for
};

}  // namespace ironlap
