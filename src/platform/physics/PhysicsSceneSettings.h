#pragma once
// A scene's own physics settings: its gravity and which collision layers pass through each other.
// Put one on any object of the scene; it applies them to the World's PhysicsWorld when enabled.
//
//   { "type": "PhysicsSceneSettings",
//     "fields": { "ignoredLayerPairs": [17, 18, 18, 18] } }   // ghosts pass through cars and ghosts

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ironlap {

class PhysicsSceneSettings : public Component {
public:
    Vec3 gravity{0, -9.81f, 0};  ///< m/s²
    /// Pairs of layers (a, b, a, b, ...) that do not collide; every other pair does.
    std::vector<int> ignoredLayerPairs;

    static void describe(ComponentType<PhysicsSceneSettings>& t);

protected:
    void onEnable() override;
};

}  // namespace ironlap
