#pragma once
// The car's machine gun. A burst runs from FireStart to FireStop: one shot every `fireRate`
// seconds, the first at once, at most one a frame. A hit-scan shot lands at once on `target`
// through CarHealth::Hit (range comes from the aimer's search alone); a gun set to manual shooting
// launches a pooled "Bullet" straight ahead instead. Rounds come back only from pickups.
//
// The gun may fire from the end of the countdown until its car finishes. On the player's gun
// (`showAmmo`) it keeps the ammunition label and raises EmptyClip, PlayerOutOfAmmo and
// PlayerAmmoAdded.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class CarHealth;
class Label;
class MeshRenderer;
class SoundSource;

class MachineGun : public Component {
public:
    float fireRate = 0.25f;     ///< s between shots
    Ref<SceneObject> firehole;  ///< the muzzle; shots start here (the gun itself when unset)
    Ref<SceneObject> target;
    Ref<CarHealth> targetCarHealth;
    float damage = 5;
    float DAMAGE_PERSENT = 100;  ///< damage per shot = damage / 100 × DAMAGE_PERSENT
    Ref<SoundSource> shootAudioSource;
    Ref<SceneObject> muzzleFlashGO;
    bool isManualShooting = false;
    bool isShooting = false;
    bool isAvailable = false;
    int maxAmmo = 50;
    int ammo = 50;
    bool showAmmo = false;
    Ref<Label> ammoLabel;
    float bulletSpeed = 300;  ///< m/s
    float shootTimer = 0.1f;  ///< s to the next shot while shooting
    bool fireStopped = false;
    /// A streak drawn from the muzzle to where a hit-scan shot lands, for `tracerTime` seconds
    /// (a child object stretched along its local z; optional).
    Ref<SceneObject> tracer;
    float tracerTime = 0.05f;  ///< s

    // ---- what the race report reads ----
    int shotsFired = 0;

    void FireStart();
    void FireStop();
    void SetNewTargetTransform(SceneObject* newTargetTransform);
    void AddMachineGunAmmo(int addAmmo);
    void CountDownFinished() { isAvailable = true; }
    void OnFinish();
    void OnRespawn() { FireStop(); }
    void Shoot();
    void SpawnBullet(Vec3 sourcePosition, Vec3 targetPosition, float dmg);
    /// The car this gun sits on (its nearest ancestor with a health), or null.
    SceneObject* ownCar() const;

    static void describe(ComponentType<MachineGun>& t);

protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void frameUpdate() override;

private:
    void setFlash(bool on);
    void updateLabel();
    Vec3 muzzlePosition() const;

    void showTracer(Vec3 from, Vec3 to);

    Ref<MeshRenderer> flash_;
    float tracerLeft_ = 0;  ///< s the tracer still shows
};

/// A visible bullet: flies straight along its forward axis and harms the first car it enters.
class Bullet : public Component {
public:
    float speed = 5;           ///< m/s, set by the gun
    float DMG = 10;            ///< set by the gun
    float distance = 0;        ///< m left to fly
    Ref<SceneObject> shooter;  ///< for the race report only

    void ActivateBullet(float flyDistance) { distance = flyDistance; }

    static void describe(ComponentType<Bullet>& t);

protected:
    void frameUpdate() override;
    void triggerEntered(Component& otherCollider) override;

private:
    void backToPool();
};

/// The muzzle flash's flicker: a random scale each frame and a spin about its forward axis.
class MuzzleFlashStill : public Component {
public:
    float scaleMultiplyer = 25;
    bool stillRotation = true;
    float rotationSpeed = 20;  ///< degrees per second

    static void describe(ComponentType<MuzzleFlashStill>& t);

protected:
    void start() override;
    void frameUpdate() override;

private:
    Ref<MeshRenderer> renderer_;
    Random random_;
};

}  // namespace ironlap
