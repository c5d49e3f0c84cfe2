/*
 * Applies the saved garage choice to the car once, in start(). PlayerProgress supplies the model
 * and colour indexes, CustomCars::paint() puts the colour on, and massShare() turns the model
 * index into a factor for the body's mass.
 */
#include "progression/CarsCustomization.h"

#include <algorithm>

#include "platform/engine/Diagnostics.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "progression/CustomCars.h"
#include "progression/PlayerProgress.h"

namespace ironlap {

void CarsCustomization::describe(ComponentType<CarsCustomization>& t) {
    t.name("CarsCustomization")
        .field("Cars", &CarsCustomization::Cars)
        .field("MyColours", &CarsCustomization::MyColours);
}

// Index 3 keeps (10 - 3) / 10 = 0.7 of the mass. The clamp holds the share between 0.1 and 1, so
// no index can bring the mass to zero.
float CarsCustomization::massShare(int selectedCar) {
    // Ten models at most keep a weight; the garage has four.
    return static_cast<float>(10 - std::clamp(selectedCar, 0, 9)) / 10.0f;
}

void CarsCustomization::start() {
    if (Cars.empty()) {
        logWarning("CarsCustomization: " + object().path() + " has no cars to dress");
        return;
    }
    const PlayerProgress progress;
    int selected = progress.selectedCar();
    if (selected >= static_cast<int>(Cars.size())) {
        logWarning("CarsCustomization: \"SelectedCar\" " + std::to_string(selected) + " is not one of " +
                   std::to_string(Cars.size()) + " cars; the first is used");
        // Replaced before anything uses it, so the model shown, the paint and the mass all belong
        // to the first car.
        selected = 0;
    }
    for (size_t i = 0; i < Cars.size(); ++i)
        if (SceneObject* model = Cars[i].get()) model->setActive(static_cast<int>(i) == selected);
    dressed_ = selected;

    SceneObject* model = Cars[static_cast<size_t>(selected)].get();
    if (model && !MyColours.empty())
        CustomCars::paint(
            *model, MyColours[static_cast<size_t>(progress.colour(static_cast<int>(MyColours.size())))]);

    // The search begins at the parent, so a body on this object itself is not considered. The mass
    // is scaled in place, so a second run would compound: 1000 to 700, then 490 for index 3.
    SceneObject* parent = object().parent();
    if (RigidBody* body = parent ? parent->getComponentInParent<RigidBody>() : nullptr)
        body->setMass(body->mass() * massShare(selected));
    else
        logWarning("CarsCustomization: " + object().path() + " has no rigid body above it");
}

}  // namespace ironlap
