#pragma once
// Dresses the player's car in a race with the model and paint chosen in the garage. It sits on the
// object that holds the car's models ("Body/Models" of the player's car); at start it
//  1. shows the model at index "SelectedCar" of `Cars` (the garage's order) and hides the others;
//  2. paints it with colour "MyColour" of `MyColours` (the same list as the garage's models);
//  3. makes the car lighter for each later model: mass = authored mass x (10 - SelectedCar) / 10,
//     so car 0 keeps its weight and each later car loses a tenth of it.
// The car's rigid body is the nearest one among the object's ancestors. A saved index past the
// list dresses the car as the first model, with a warning; an empty list changes nothing.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class CarsCustomization : public Component {
public:
    std::vector<Ref<SceneObject>> Cars;  ///< the car bodies, in garage order
    std::vector<std::string> MyColours;  ///< the paint textures, in colour-button order

    /// The share of the authored mass a car of that index keeps: (10 - index) / 10.
    static float massShare(int selectedCar);
    /// The model dressed at start (-1 before, or without models).
    int dressedCar() const { return dressed_; }

    static void describe(ComponentType<CarsCustomization>& t);

protected:
    void start() override;

private:
    int dressed_ = -1;
};

}  // namespace ironlap
