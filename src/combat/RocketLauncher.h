#pragma once
// The car's rocket launcher. It holds a magazine of one kind of missile, filled only by rocket and
// missile pickups ("AddAmmo"), and launches one missile per press of the rocket button: the HUD's
// button (RocketButtonPressed / RocketButtonReleased), or the keys `rocketKey` and `rocketPadKey`.
// A launch takes a "HomingMissile" or "HomingFrozenMissile" from the pool, puts it at the muzzle
// with the launcher's rotation, activates it and tells its warhead whose colliders to pass through
// and which car never to chase.
//
// The launcher sits two levels below its car (Car/RocketPod/Launcher): at start it finds the car's
// "CarCollidersSet" as a child of its grandparent. Launching is allowed from the end of the
// countdown until the car finishes; a respawn leaves the magazine alone. On the player's launcher
// (`showAmmo`) it keeps the missile label and raises EmptyClip, PlayerOutOfAmmo and PlayerAmmoAdded.

#include <cstdint>
#include <string>

#include "combat/AmmoClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class Label;
class SoundSource;

class RocketLauncher : public Component {
public:
    float reloadTime = 0.25f;   ///< s, least time between two launches
    Ref<SceneObject> firehole;  ///< where missiles appear (the launcher itself when unset)
    Ref<SoundSource> shootAudioSource;
    float shootVolume = 0.6f;
    bool isShooting = false;   ///< the trigger is engaged
    bool isAvailable = false;  ///< from the end of the countdown until the car finishes
    int maxAmmo = 50;          ///< limit when topping up with the same kind
    int ammo = 0;
    AmmoType ammoType = AmmoType::HomingMissile;
    Ref<Label> ammoLabel;
    bool showAmmo = false;                   ///< the player's launcher: label and ammunition events
    int64_t parentID = -1;                   ///< object id of the own car's "CarCollidersSet"
    int64_t ownerCarTransformID = -1;        ///< object id of the own car
    bool singleShot = true;                  ///< one missile per press of the button
    bool NP = false;                         ///< the rocket button is held
    bool fireStopped = false;                ///< set whenever the button is up; a single shot needs it
    float reloadTimer = 0.1f;                ///< s until the next launch is allowed
    std::string rocketKey = "r";             ///< desktop key that works the rocket button
    std::string rocketPadKey = "gamepad x";  ///< gamepad button that works it

    // ---- what the race report reads (the game itself counts nothing) ----
    int missilesFired = 0;    ///< missiles that left the muzzle
    int missileHits = 0;      ///< of those, the ones that struck another car
    Vec3 lastHitPosition{0};  ///< where the latest of them struck

    void RocketButtonPressed() { NP = true; }
    void RocketButtonReleased() { NP = false; }
    void AddAmmo(const AmmoClip& ammoClip);
    void CountDownFinished() { isAvailable = true; }
    void OnFinish() { isAvailable = false; }
    void FireStart();
    void Shoot();
    void SpawnProjectile(Vec3 sourcePosition);
    /// A warhead of this launcher struck a car at `position` (for the race report).
    void missileStruck(Vec3 position);

    /// The pool kind of a missile of this ammunition.
    static const char* missileKind(AmmoType type);

    static void describe(ComponentType<RocketLauncher>& t);

protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void frameUpdate() override;

private:
    void Shooting();
    void stopSound();
    void updateLabel();
};

}  // namespace ironlap
