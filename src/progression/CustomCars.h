#pragma once
// The car models of the garage's turntable and the paint they wear.
//
// CustomCars sits on each model: its colour textures, its price and the colour it shows. While
// the garage ("Store") is the running scene every model turns 0.4 degrees a frame about its
// vertical axis. The paint is the main texture of the model's first child (the painted body).
// There is one colour index for all cars ("MyColour"): a model loads it whenever it is shown.
//
// CustomWheels turns its object 1 degree a frame about its local x axis, in any scene.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace ironlap {

class CustomCars : public Component {
public:
    std::vector<std::string> MyColours;  ///< the paint textures, in colour-button order
    int MyPrice = 0;                     ///< coins
    int ind = 0;                         ///< index of the colour shown

    /// The scene in which the models turn.
    static constexpr const char* kTurntableScene = "Store";
    static constexpr float kTurnPerFrame = 0.4f;  ///< degrees about the vertical axis

    /// Shows the stored colour ("MyColour", wrapped into this car's colours).
    void ShowStoredColour();
    /// The next colour of this car, shown and stored for every car.
    void NextColour();

    /// Puts `texture` as the main texture of the material of the model's first child. False
    /// (logged, nothing changed) when the model has no child or the child has no renderer.
    static bool paint(SceneObject& model, const std::string& texture);

    static void describe(ComponentType<CustomCars>& t);

protected:
    void frameUpdate() override;
};

class CustomWheels : public Component {
public:
    static constexpr float kTurnPerFrame = 1;  ///< degrees about the local x axis

    static void describe(ComponentType<CustomWheels>& t) { t.name("CustomWheels"); }

protected:
    void frameUpdate() override;
};

}  // namespace ironlap
