#pragma once
// The handling tuning panel: nine sliders with value labels that tune one car while it drives.
// The car calls CarHaveStarted() at its start (through its `settingsController` field), which loads
// the car's current values into the sliders and unlocks them; from then on moving a slider writes
// min + (max - min) x value straight into the car or its rigid body, and its label shows the new
// value with two decimals (".50", "12.00"). Nothing is stored: the values last until the scene is
// left. A development aid: `ironlap --tuning` places templates/ui/TuningPanel.json on the player's
// car (TuningPanelPlacer); no race shows it otherwise.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class Label;
class RigidBody;
class SimpleVehicle;
class Slider;

class CarSettingsController : public Component {
public:
    // The fixed maximums of the nine parameters (every minimum is 0).
    static constexpr float kTurnMax = 500;          ///< mobileStearingCoeff
    static constexpr float kAngleMax = 45;          ///< maxStearingAngle, degrees
    static constexpr float kDragMax = 300;          ///< dragCoeff
    static constexpr float kTorqueMax = 1000;       ///< torqueLowerByStearingCoeff
    static constexpr float kAngularMax = 20;        ///< rigid body angular drag, 1/s
    static constexpr float kMassZMax = 4;           ///< centre of mass forward coordinate + 2, m
    static constexpr float kMassZOffset = 2;        ///< the slider covers forward coordinates -2 .. +2 m
    static constexpr float kTurnCoeffMax = 500;     ///< fakeTurnCoeff
    static constexpr float kSideForceMax = 1e7f;    ///< sideForce
    static constexpr float kTorqueForceMax = 1e5f;  ///< torqueForce

    Ref<SimpleVehicle> vehicle;       ///< the car tuned
    Ref<RigidBody> vehicleRigidBody;  ///< its rigid body
    bool carStarted = false;          ///< the sliders are live

    Ref<Slider> sliderTurn;
    Ref<Label> labelTurn;
    Ref<Slider> sliderAngle;
    Ref<Label> labelAngle;
    Ref<Slider> sliderDrag;
    Ref<Label> labelDrag;
    Ref<Slider> sliderTorque;
    Ref<Label> labelTorque;
    Ref<Slider> sliderAngular;
    Ref<Label> labelAngular;
    Ref<Slider> sliderMassZ;
    Ref<Label> labelMassZ;
    Ref<Slider> sliderTurnCoeff;
    Ref<Label> labelTurnCoeff;
    Ref<Slider> sliderSideForce;
    Ref<Label> labelSideForce;
    Ref<Slider> sliderTorqueForce;
    Ref<Label> labelTorqueForce;

    /// Shows every slider at the car's current value (clamped to the slider's ends) and every label
    /// at the value itself, then unlocks the sliders.
    void CarHaveStarted();

    // Slider handlers: `val` is the slider's new value 0..1 (clamped; not a number: ignored).
    // Each does nothing until the car has started.
    void OnTurnSpeedSliderChange(float val);
    void OnAngleSliderChange(float val);
    void OnDragSliderChange(float val);
    void OnTorqueSliderChange(float val);
    void OnAngularSliderChange(float val);
    void OnMassOffsetSliderChange(float val);
    void OnTurnCoeffSliderChange(float val);
    void OnSideForceSliderChange(float val);
    void OnTorqueCoeffSliderChange(float val);

    /// Sets the slider (when there is one) to current / (max - min), without telling anyone.
    static void SetSliderProgress(Slider* slider, float current, float min, float max);
    /// Writes `value` into the label (when there is one) with the pattern "#.00".
    static void UpdateLabel(Label* label, float value);
    /// min + (max - min) x sliderValue.
    static float SliderToValue(float sliderValue, float min, float max);
    /// `value` with two decimals and no digit before the point below 1 (".00", "-.50", "12.35").
    static std::string formatValue(float value);

    static void describe(ComponentType<CarSettingsController>& t);

private:
    /// Writes the parameter from a slider value and shows it; false before the car has started.
    bool apply(float val, float max, float& parameter, Label* label);
};

/// On a race scene's settings object: when the game runs with `--tuning` (showOnPlayerCar), it
/// places the tuning panel on the HUD while the scene loads and links it to the player's car, so
/// that the car's start loads its values into the sliders. Otherwise it does nothing.
class TuningPanelPlacer : public Component {
public:
    /// Set by the game's `--tuning` option.
    static inline bool showOnPlayerCar = false;

    std::string panelTemplate = "templates/ui/TuningPanel.json";  ///< the panel, under assets/

    static void describe(ComponentType<TuningPanelPlacer>& t);

protected:
    void created() override;
};

}  // namespace ironlap
