/*
 * Ties the tuning panel's sliders to one car's handling values, in both directions.
 * TuningPanelPlacer makes the panel at creation and links panel and car to each other; the car's
 * start then sends CarHaveStarted, which copies the car's values into sliders and labels and sets
 * carStarted. From then on a slider handler scales the 0..1 position by the same maximum that
 * loading used and writes the result to the car or its rigid body. The links must therefore exist
 * before the car starts, and a changed maximum has to serve both loading and writing.
 */
#include "vehicle/CarSettingsController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/Diagnostics.h"
#include "platform/engine/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {

// The strings are the names by which the panel is reached: SimpleVehicle::start sends
// "CarHaveStarted" by name, so renaming it here alone would leave the sliders locked.
void CarSettingsController::describe(ComponentType<CarSettingsController>& t) {
    using C = CarSettingsController;
    t.name("CarSettingsController")
        .field("vehicle", &C::vehicle)
        .field("vehicleRigidBody", &C::vehicleRigidBody)
        .field("sliderTurn", &C::sliderTurn)
        .field("labelTurn", &C::labelTurn)
        .field("sliderAngle", &C::sliderAngle)
        .field("labelAngle", &C::labelAngle)
        .field("sliderDrag", &C::sliderDrag)
        .field("labelDrag", &C::labelDrag)
        .field("sliderTorque", &C::sliderTorque)
        .field("labelTorque", &C::labelTorque)
        .field("sliderAngular", &C::sliderAngular)
        .field("labelAngular", &C::labelAngular)
        .field("sliderMassZ", &C::sliderMassZ)
        .field("labelMassZ", &C::labelMassZ)
        .field("sliderTurnCoeff", &C::sliderTurnCoeff)
        .field("labelTurnCoeff", &C::labelTurnCoeff)
        .field("sliderSideForce", &C::sliderSideForce)
        .field("labelSideForce", &C::labelSideForce)
        .field("sliderTorqueForce", &C::sliderTorqueForce)
        .field("labelTorqueForce", &C::labelTorqueForce)
        .message("CarHaveStarted", &C::CarHaveStarted)
        .message("OnTurnSpeedSliderChange", &C::OnTurnSpeedSliderChange)
        .message("OnAngleSliderChange", &C::OnAngleSliderChange)
        .message("OnDragSliderChange", &C::OnDragSliderChange)
        .message("OnTorqueSliderChange", &C::OnTorqueSliderChange)
        .message("OnAngularSliderChange", &C::OnAngularSliderChange)
        .message("OnMassOffsetSliderChange", &C::OnMassOffsetSliderChange)
        .message("OnTurnCoeffSliderChange", &C::OnTurnCoeffSliderChange)
        .message("OnSideForceSliderChange", &C::OnSideForceSliderChange)
        .message("OnTorqueCoeffSliderChange", &C::OnTorqueCoeffSliderChange);
}

// Loading goes through setValueWithoutNotify, so filling the panel does not write rounded or
// clamped values back to the car. A value above its maximum stays on the car until its slider is
// moved.
void CarSettingsController::CarHaveStarted() {
    if (SimpleVehicle* car = vehicle.get()) {
        // The default maxStearingAngle of 15 against kAngleMax 45 puts the slider at 0.33 and
        // writes "15.00" on the label.
        auto show = [](Slider* slider, Label* label, float value, float max) {
            SetSliderProgress(slider, value, 0, max);
            UpdateLabel(label, value);
        };
        show(sliderTurn.get(), labelTurn.get(), car->mobileStearingCoeff, kTurnMax);
        show(sliderAngle.get(), labelAngle.get(), car->maxStearingAngle, kAngleMax);
        show(sliderDrag.get(), labelDrag.get(), car->dragCoeff, kDragMax);
        show(sliderTorque.get(), labelTorque.get(), car->torqueLowerByStearingCoeff, kTorqueMax);
        if (RigidBody* rb = vehicleRigidBody.get()) {
            show(sliderAngular.get(), labelAngular.get(), rb->angularDrag(), kAngularMax);
            // The slider works on z + 2 while the label shows z itself. SimpleVehicle::start has
            // just set z to 0, so the slider stands at (0 + 2) / 4 = 0.5 and the label reads
            // ".00".
            const float z = rb->centreOfMass().z;
            SetSliderProgress(sliderMassZ.get(), z + kMassZOffset, 0, kMassZMax);
            UpdateLabel(labelMassZ.get(), z);
        }
        show(sliderTurnCoeff.get(), labelTurnCoeff.get(), car->fakeTurnCoeff, kTurnCoeffMax);
        show(sliderSideForce.get(), labelSideForce.get(), car->sideForce, kSideForceMax);
        show(sliderTorqueForce.get(), labelTorqueForce.get(), car->torqueForce, kTorqueForceMax);
    } else {
        logWarning("CarSettingsController on '" + object().path() + "' has no vehicle to tune");
    }
    // Set after the loading, and also when there is no car: the handlers test their own
    // references, so an unlinked panel still does nothing.
    carStarted = true;
}

// The callers pass a min of 0, and with it this undoes SliderToValue: 15 of 45 gives 0.33, which
// scales back to 15. The max > min test keeps an empty range from dividing by zero.
void CarSettingsController::SetSliderProgress(Slider* slider, float current, float min, float max) {
    // A value beyond the range asks for a slider value beyond 0..1: the slider clamps it to its end.
    if (slider && max > min) slider->setValueWithoutNotify(current / (max - min));
}

void CarSettingsController::UpdateLabel(Label* label, float value) {
    if (label) label->setText(formatValue(value));
}

// Does not clamp, so callers limit sliderValue to 0..1 first. For example, 0.5 over 0..500 gives
// 250.
float CarSettingsController::SliderToValue(float sliderValue, float min, float max) {
    return min + (max - min) * sliderValue;
}

// The largest float needs 39 digits before the point, so 64 characters hold any result with sign
// and decimals.
std::string CarSettingsController::formatValue(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    std::string s = text;
    // "#.00" writes no digit before the point when the whole part is 0: ".50", "-.25".
    const size_t zero = s[0] == '-' ? 1 : 0;
    // Matches a whole part that is exactly 0, after an optional minus: "0.50" becomes ".50", while
    // "10.50" keeps its zero.
    if (s.compare(zero, 2, "0.") == 0) s.erase(zero, 1);
    // A small negative such as -0.001 rounds to "-0.00"; the sign goes so that the label does not
    // show a negative zero.
    if (s == "-.00") s = ".00";
    return s;
}

// On false, `parameter` and the label are left untouched. The carStarted test stops an early
// slider event from overwriting the car's values with the panel's own position, and the finite
// test comes before the clamp because std::clamp would let a NaN through.
bool CarSettingsController::apply(float val, float max, float& parameter, Label* label) {
    if (!carStarted || !std::isfinite(val)) return false;
    parameter = SliderToValue(std::clamp(val, 0.0f, 1.0f), 0, max);
    UpdateLabel(label, parameter);
    return true;
}

// Passes the car's field by reference, so apply writes straight into the car: 0.1 of kTurnMax 500
// sets mobileStearingCoeff to 50. The other handlers for car fields work the same way.
void CarSettingsController::OnTurnSpeedSliderChange(float val) {
    if (SimpleVehicle* car = vehicle.get()) apply(val, kTurnMax, car->mobileStearingCoeff, labelTurn.get());
}

void CarSettingsController::OnAngleSliderChange(float val) {
    if (SimpleVehicle* car = vehicle.get()) apply(val, kAngleMax, car->maxStearingAngle, labelAngle.get());
}

void CarSettingsController::OnDragSliderChange(float val) {
    if (SimpleVehicle* car = vehicle.get()) apply(val, kDragMax, car->dragCoeff, labelDrag.get());
}

void CarSettingsController::OnTorqueSliderChange(float val) {
    if (SimpleVehicle* car = vehicle.get())
        apply(val, kTorqueMax, car->torqueLowerByStearingCoeff, labelTorque.get());
}

// The drag sits behind a getter and setter, so apply works on a local copy, which is handed back
// only when the value was accepted. A slider at 0.25 gives a drag of 5.
void CarSettingsController::OnAngularSliderChange(float val) {
    RigidBody* rb = vehicleRigidBody.get();
    if (!rb) return;
    float drag = rb->angularDrag();
    if (apply(val, kAngularMax, drag, labelAngular.get())) rb->setAngularDrag(drag);
}

// Repeats the guards of apply instead of calling it, because the offset must be taken off before
// the value is stored and shown.
void CarSettingsController::OnMassOffsetSliderChange(float val) {
    RigidBody* rb = vehicleRigidBody.get();
    if (!rb || !carStarted || !std::isfinite(val)) return;
    // The side and up coordinates stay; the forward one covers -2 .. +2 m.
    Vec3 centre = rb->centreOfMass();
    // A slider at 0.75 gives 0.75 x 4 - 2 = 1 m forward, and the label reads "1.00".
    centre.z = SliderToValue(std::clamp(val, 0.0f, 1.0f), 0, kMassZMax) - kMassZOffset;
    rb->setCentreOfMass(centre);
    UpdateLabel(labelMassZ.get(), centre.z);
}

void CarSettingsController::OnTurnCoeffSliderChange(float val) {
    if (SimpleVehicle* car = vehicle.get())
        apply(val, kTurnCoeffMax, car->fakeTurnCoeff, labelTurnCoeff.get());
}

void CarSettingsController::OnSideForceSliderChange(float val) {
    if (SimpleVehicle* car = vehicle.get()) apply(val, kSideForceMax, car->sideForce, labelSideForce.get());
}

void CarSettingsController::OnTorqueCoeffSliderChange(float val) {
    if (SimpleVehicle* car = vehicle.get())
        apply(val, kTorqueForceMax, car->torqueForce, labelTorqueForce.get());
}

// showOnPlayerCar is static and not registered as a field, so it is one switch for all placers and
// not a setting of a single one.
void TuningPanelPlacer::describe(ComponentType<TuningPanelPlacer>& t) {
    t.name("TuningPanelPlacer").field("panelTemplate", &TuningPanelPlacer::panelTemplate);
}

void TuningPanelPlacer::created() {
    if (!showOnPlayerCar) return;
    // The scene is being made live: every object can be found, and no car has started yet, so
    // the player's car loads its values into the panel at its own start.
    SimpleVehicle* player = nullptr;
    for (SceneObject* root : world().roots()) {
        // The first player's car in root order is kept; later matches are ignored.
        for (SimpleVehicle* car : root->getComponentsInChildren<SimpleVehicle>(true))
            if (car->ControlledByPlayer && !player) player = car;
    }
    if (!player) {
        logWarning("TuningPanelPlacer: no player's car in scene '" + world().sceneName() +
                   "' to show the tuning panel on");
        return;
    }
    const SceneObject* prototype = world().loadTemplate(panelTemplate);
    if (!prototype) return;  // the loader has named the file and the fault
    SceneObject& panel = world().instantiate(*prototype, world().find("HUD"));
    CarSettingsController* controller = panel.getComponent<CarSettingsController>();
    if (!controller) {
        logError("TuningPanelPlacer: '" + panelTemplate + "' has no CarSettingsController on its root");
        // Without a controller nothing could link the panel to the car, so the copy is removed
        // again and does not stay on the HUD.
        world().destroy(panel);
        return;
    }
    // All three links are needed before the car starts: its start sends CarHaveStarted only when
    // settingsController is set, and that method reads the other two.
    controller->vehicle.reset(player);
    controller->vehicleRigidBody.reset(player->object().getComponent<RigidBody>());
    player->settingsController.reset(controller);
}

}  // namespace ironlap
