#pragma once
// A car's hit points and armour. Every damage source goes through Hit (a gun), Hurt (plain
// damage, by-name "Hurt"), WaveHit (a warhead's blast) and RepairPersents (a repair pickup);
// nothing else writes HP_CUR. At zero the car is destroyed once (Kill): the explosion plays on the
// wreck and "OnKill" goes to the car's object; "OnRespawn" restores it. While the shield is up
// (`invulnerable`, set by CarEffects) nothing harms the car.
//
// For the race report the health also counts what it took and, on the shooter's health, the hits,
// damage and kills its gun made (HitFrom names the shooter; the game itself credits nobody).

#include <string>

#include "core/HealthStatus.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class Collider;
class ParticleEmitter;
class SimpleVehicle;
class ProgressBar;

class CarHealth : public Component, public HealthStatus {
public:
    bool isAlive = true;
    float HP_MAX = 100;
    float HP_CUR = 100;
    float DAMAGE_DEFLECTION_PERSENT = 0;  ///< armour: % of every damage absorbed
    Ref<SceneObject> fireEffectObject;    ///< burning effect, on after a damaging gun hit
    TemplateRef healthBarTemplate;        ///< copied under "UIPanel - 2D UI" at start
    Ref<SceneObject> healthBar;           ///< the copy (its UnitHUD follows the car), or null
    Ref<ProgressBar> healthBarSlider;     ///< its bar (a slider or a plain progress bar): HP_CUR / HP_MAX
    bool invulnerable = false;            ///< the shield is up
    std::string explosionEffectName = "CarGameExplosion1";
    bool canExplode = true;          ///< cleared at the kill so that a car dies once per life
    Ref<Component> soundController;  ///< plays the ricochet and bullet-hit sounds, may be absent
    float hideHealthBarTimer = 0;    ///< s before the bar hides again
    TemplateRef sparksEffect;        ///< played where a damaging gun hit lands
    TemplateRef hitEffect;           ///< likewise
    Ref<ParticleEmitter> sparksEmitter;
    Ref<ParticleEmitter> hitEmitter;
    Ref<Collider> damageCollider;  ///< where gun hits land (GetClosestPoint)
    bool isPlayer = false;         ///< gates the player's bus events; set for the player's car
    Ref<SimpleVehicle> vehicle;
    double lastGunFireTime = -1;  ///< game time TakingGunFire was last raised

    // ---- what the race report reads (the game itself credits nobody) ----
    float damageTaken = 0;   ///< effective damage taken, summed over the race
    int timesDestroyed = 0;  ///< kills of this car
    int hitsMade = 0;        ///< this car's gun hits that did damage
    float damageDealt = 0;   ///< effective damage those hits did
    int kills = 0;           ///< cars whose health this car's hit emptied

    void Hit(float damage, Vec3 point, Vec3 normal);
    /// Hit from a known car (the report credits it); behaves exactly like Hit.
    void HitFrom(float damage, Vec3 point, Vec3 normal, SceneObject* attacker);
    void Hurt(float damage);
    void WaveHit(float damage);
    void RepairPersents(int persents);
    void Kill();
    /// The point of the damage collider's bounding box nearest to `point` (the car's position
    /// without a damage collider).
    Vec3 GetClosestPoint(Vec3 point) const;
    void ShowHealthBar();
    void HideHealthBar();
    void UpdateHealthBArProgress(float persent);
    void OnRespawn();

    bool carIsAlive() const override { return isAlive; }
    bool carIsDamaged() const override { return HP_CUR < HP_MAX; }

    static void describe(ComponentType<CarHealth>& t);

protected:
    void start() override;
    void frameUpdate() override;

private:
    Ref<ParticleEmitter> placeEffect(const TemplateRef& effect);
    CarHealth* attacker_ = nullptr;  ///< the shooter while a hit is being applied
    void playAt(ParticleEmitter* emitter, Vec3 point, Vec3 normal);
};

}  // namespace ironlap
