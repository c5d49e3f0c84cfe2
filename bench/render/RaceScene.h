#pragma once
// A race-sized scene for the render benchmarks: six cars of boxes and wheels, a long road,
// about two hundred props beside it, skid smoke, a missile trail and HUD labels.

#include <vector>

#include "platform/engine/World.h"
#include "platform/render/Camera.h"

namespace ironlap::bench {

struct RaceScene {
    std::vector<SceneObject*> cars;
    Camera* camera = nullptr;
    SceneObject* missile = nullptr;
    int drawItems = 0;  ///< mesh renderers made
};

/// Builds the scene into `world` (which must already have its render system).
RaceScene buildRaceScene(World& world);
/// Moves the cars, the missile and the chase camera to where they are at `seconds`.
void animateRaceScene(RaceScene& scene, World& world, float seconds);

}  // namespace ironlap::bench
