#pragma once
// A coin lying on the track. When the player's car drives through its trigger volume it raises
// CoinCollected (the coin counter pays it, the player's sound cues chime), hides its renderer and
// its first child, and shows them again after `respawnSeconds` of game time.
//
// The player's car is recognised by an object named "Player" or by a collider whose car (the
// collider's grandparent, as cars are built) is the player's. A car touches with several colliders
// at once, so a hidden coin pays nothing: one pass, one coin. Bots and anything else are ignored.

#include "platform/engine/Component.h"
#include "platform/engine/Sequence.h"

namespace ironlap {

class CoinsStrategy : public Component {
public:
    float respawnSeconds = 5;  ///< s of game time the coin stays hidden after it is taken
    bool isTaken = false;      ///< hidden, waiting to show again

    /// Shows the coin again (renderer and first child).
    void EnableAgain();

    static void describe(ComponentType<CoinsStrategy>& t);

protected:
    void triggerEntered(Component& otherCollider) override;

private:
    void show(bool on);
    Sequence HideFor(float seconds);
};

}  // namespace ironlap
