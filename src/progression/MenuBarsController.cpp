/*
 * Turns one car's basic parameters plus the saved upgrade sums into the fill of three bars. start
 * copies the basics from the car template and then runs the refresh itself. Later enables refresh
 * again, so sums changed elsewhere show up when the panel reappears. The sums are read from the
 * settings store on each refresh; only the basics are kept here.
 */
#include "progression/MenuBarsController.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/ProgressBar.h"
#include "progression/PlayerProgress.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {

void MenuBarsController::describe(ComponentType<MenuBarsController>& t) {
    t.name("MenuBarsController")
        .field("accelerationSlider", &MenuBarsController::accelerationSlider)
        .field("speedSlider", &MenuBarsController::speedSlider)
        .field("handlingSlider", &MenuBarsController::handlingSlider)
        .field("carTemplate", &MenuBarsController::carTemplate)
        .field("bestSpeed", &MenuBarsController::bestSpeed)
        .field("bestTorque", &MenuBarsController::bestTorque)
        .field("bestHandling", &MenuBarsController::bestHandling);
}

void MenuBarsController::start() {
    const SceneObject* prototype = carTemplate.prototype.get();
    // Without a prototype or a SimpleVehicle on it, the basics stay as they were, 0 by default,
    // and the bars show the upgrade sum alone. The casts drop fractions: 70.9 becomes 70.
    if (const SimpleVehicle* shown = prototype ? prototype->getComponent<SimpleVehicle>() : nullptr) {
        basicSpeed = static_cast<int>(shown->dragCoeff);
        basicAccell = static_cast<int>(shown->EngineTorque);
        basicHandling = static_cast<int>(shown->mobileStearingCoeff);
    }
    // The flag must be set before the call below, because onEnable returns early while it is
    // false.
    started_ = true;
    onEnable();
}

void MenuBarsController::onEnable() {
    if (!started_) return;  // the basic values come at start
    for (UpgradeEffects e : {UpgradeEffects::Acceleration, UpgradeEffects::Speed, UpgradeEffects::Handling})
        UpdateInfoForParam(e);
}

int MenuBarsController::valueOf(UpgradeEffects effect) const {
    const int basic = effect == UpgradeEffects::Acceleration ? basicAccell
                      : effect == UpgradeEffects::Speed      ? basicSpeed
                                                             : basicHandling;
    return basic + PlayerProgress().upgradeSum(effect);
}

float MenuBarsController::fillFor(int value, float best) {
    // A best value of 0, below 0 or NaN would make the division meaningless, so the bar is shown
    // full.
    if (!(best > 0)) return 1;
    // With best 420, a value of 210 fills 0.5, 500 is cut to 420 and fills 1, and 0 or a negative
    // value is raised to 1 and fills about 0.002.
    return std::max(1.0f, std::min(static_cast<float>(value), best)) / best;
}

void MenuBarsController::UpdateInfoForParam(UpgradeEffects effect) {
    ProgressBar* bar = effect == UpgradeEffects::Acceleration ? accelerationSlider.get()
                       : effect == UpgradeEffects::Speed      ? speedSlider.get()
                                                              : handlingSlider.get();
    const float best = effect == UpgradeEffects::Acceleration ? bestTorque
                       : effect == UpgradeEffects::Speed      ? bestSpeed
                                                              : bestHandling;
    // A bar that isn't assigned is skipped, so a panel may carry fewer than three.
    if (bar) bar->setValue(fillFor(valueOf(effect), best));
}

}  // namespace ironlap
