#pragma once
// Dresses a car from the scene: on the object that holds the car's models ("Body/Models"), shows
// the child named `model`, hides the others, and paints the shown model. A model's first child is
// its painted body; its renderer draws `paint` (a texture) times `colour`.
//
// Applied when the object is created, before any start, so that a component which dresses the
// player's car at start (the garage's choice) has the last word.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ironlap {

class MeshRenderer;
class SceneObject;

class CarLook : public Component {
public:
    std::string model = "Car1";  ///< the name of the child to show
    std::string paint;           ///< a texture name ("textures/paint/blue.png"); "" keeps the model's own
    Vec4 colour{1};              ///< multiplies the paint

    static void describe(ComponentType<CarLook>& t);
    AuthoredProblem checkAuthored() const override;

    /// Shows the child named `model` and paints it; the others are hidden.
    void apply();

    /// The painted body of the model shown below `models` (the first active child's first child),
    /// or null.
    static MeshRenderer* paintedBody(const SceneObject& models);
    /// The colour a model's paint reads as from a distance: the renderer's colour times the mean
    /// of its texture.
    static Vec4 paintColour(MeshRenderer& body);

protected:
    void created() override;
};

}  // namespace ironlap
