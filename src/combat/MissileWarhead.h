#pragma once
// The end of a missile. On the first collider that enters its trigger (other than the launching
// car's own collider set, and other than another trigger: pickups, gates and other missiles are
// flown through) it sends the template's "influence" message with its amount upward from that
// collider ("Hurt" with a damage, "FreezeForSeconds" with seconds: only a car has receivers),
// plays its explosion and goes back to the pool. After `lifeTime` seconds in the air it ends the
// same way without a hit. The flight sound, when the template names one, loops from launch to end.

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class RocketLauncher;
class SoundSource;

class MissileWarhead : public Component {
public:
    std::string influenceName;     ///< message sent to what is hit (required)
    float influenceAmount = 0;     ///< its argument: damage, or seconds of freezing
    float lifeTime = 10;           ///< s of flight before it blows up by itself; negative: never
    float lifeTimer = 0;           ///< s since launch
    bool isWarheadAlive = true;    ///< guards against exploding twice in one flight
    int64_t activatorID = -1;      ///< object id of the launching car's collider set: passed through
    int64_t ownerCarID = -1;       ///< object id of the launching car: never chased
    std::string flightSound;       ///< looping clip while it flies (optional)
    Ref<SoundSource> flightAudio;  ///< made at start when there is a flight sound
    std::string explosionEffectName = "CarGameExplosion1";  ///< pool kind of the blast ("" none)
    Ref<RocketLauncher> launcher;                           ///< for the race report only: who launched it

    void Activate();
    void WarheadKill();

    static void describe(ComponentType<MissileWarhead>& t);
    AuthoredProblem checkAuthored() const override;

protected:
    void start() override;
    void frameUpdate() override;
    void triggerEntered(Component& otherCollider) override;
};

}  // namespace ironlap
