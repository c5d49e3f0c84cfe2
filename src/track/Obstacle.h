#pragma once
// A solid track object that ends the race for the player who drives into it: the explosion shows
// for 0.4 s and the race flow controller is told that the player crashed.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class Obstacle : public Component {
public:
    Ref<SceneObject> GFC;     ///< the object of the race flow controller; it receives "YouCrashed"
    Ref<SceneObject> Player;  ///< the player's car object
    Ref<SceneObject> Expo;    ///< explosion object, inactive at start

    /// Hides the explosion again (run 0.4 s after the crash).
    void Disable();

    static void describe(ComponentType<Obstacle>& t);

protected:
    void contactBegan(const Contact& contact) override;
};

}  // namespace ironlap
