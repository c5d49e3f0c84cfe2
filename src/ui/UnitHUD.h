#pragma once
// A small HUD element that follows a car on the screen: the health bar above it. Each frame it
// puts its object where its `target` shows, `heightAbove` metres above the car's origin, and draws
// in front of the bars of cars further back (its depth follows `currentCarPlace`). Hidden behind
// the camera. Activate / Deactivate show and hide it; the car's health reaches it by name
// ("SetTarget" with the car object, "SetCurrentCarPlace" with the place).

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class Widget;

class UnitHUD : public Component {
public:
    Ref<SceneObject> target;   ///< the car it follows
    int currentCarPlace = 0;   ///< the car's place: 1 draws on top
    float heightAbove = 2.2f;  ///< m above the target's origin

    void Activate();
    void Deactivate();
    void SetTarget(SceneObject* newTarget) { target.reset(newTarget); }
    void SetCurrentCarPlace(int place) { currentCarPlace = place; }
    /// Shown: the object is active.
    bool shown() const;

    static void describe(ComponentType<UnitHUD>& t);

protected:
    void onEnable() override;
    void afterFrame() override;

private:
    void follow();

    int depthPlace_ = -1;  ///< the place the widgets' depth was set for
};

}  // namespace ironlap
