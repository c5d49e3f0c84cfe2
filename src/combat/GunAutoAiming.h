#pragma once
// The turret's aimer. Every `trackingInterval` seconds (once the countdown is over) it picks the
// nearest living car more than 2 m ahead of its own car and within `radius`, and hands it to the
// gun; every frame it turns the turret toward where that car will be (its velocity times the
// time a shot would need at the two cars' speed difference) and, with `autoFire`, starts the gun
// once the turret points within `startFiringAngle` of it. Without a target the turret returns to
// straight ahead and an auto-firing gun stops. With `autoFire` off the gun fires while the gun
// button is held (GunButtonPressed / GunButtonReleased, or the key `gunKey`).

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class MachineGun;
class RigidBody;
class TrackData;

class GunAutoAiming : public Component {
public:
    bool autoFire = true;
    float aimingSpeed = 100;      ///< each frame the turret turns frame time × this of the way
    float startFiringAngle = 10;  ///< degrees
    float radius = 10;            ///< m
    Ref<MachineGun> gun;
    float trackingInterval = 0.5f;  ///< s
    Ref<SceneObject> currentTargetTransform;
    Ref<RigidBody> currentRigidBody;
    Ref<RigidBody> selfRigidBody;
    bool isActive = false;
    Ref<TrackData> trackData;
    bool NP = false;               ///< the gun button is held
    std::string gunKey = "space";  ///< desktop key that works the gun button (held to fire)

    void GunButtonPressed() { NP = true; }
    void GunButtonReleased() { NP = false; }
    void CountDownFinished() { isActive = true; }
    void StartTracking();
    void SwitchTarget();

    static void describe(ComponentType<GunAutoAiming>& t);

protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void frameUpdate() override;

private:
    Sequence Targeting();
    void Aim(float dt);
    SceneObject& mount() const;
};

}  // namespace ironlap
