#pragma once
// The three parameter bars of a car's details panel in the garage. Each bar shows the car's basic
// value of one parameter (taken from the shown car template's SimpleVehicle, as a whole number) plus the
// active upgrade items' sum, as a share of the best value:
//   fill = max(1, min(value, best)) / best
// so a bar never reads empty nor more than full.

#include "core/SharedTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class ProgressBar;

class MenuBarsController : public Component {
public:
    Ref<ProgressBar> accelerationSlider;  ///< engine torque
    Ref<ProgressBar> speedSlider;         ///< drag coefficient
    Ref<ProgressBar> handlingSlider;      ///< mobile steering coefficient
    TemplateRef carTemplate;              ///< the car whose basic values are shown (its SimpleVehicle)
    float bestSpeed = 400;
    float bestTorque = 420;
    float bestHandling = 70;
    int basicSpeed = 0;
    int basicAccell = 0;
    int basicHandling = 0;

    /// Refreshes one bar from the basic value and the stored sum.
    void UpdateInfoForParam(UpgradeEffects effect);
    /// The value a bar shows: basic + stored sum.
    int valueOf(UpgradeEffects effect) const;
    /// The bar's fill for a value against a best value (see above).
    static float fillFor(int value, float best);

    static void describe(ComponentType<MenuBarsController>& t);

protected:
    void start() override;
    /// Shown again (the garage's panels share the upgrade sums): the bars follow the store.
    void onEnable() override;

private:
    bool started_ = false;
};

}  // namespace ironlap
