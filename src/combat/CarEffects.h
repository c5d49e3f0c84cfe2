#pragma once
// The car's energy shield (CarEffects) and its pulsing glow (ShieldAnimation). A shield lasts
// `shieldTime` seconds; a second activation starts a second timer beside the first, and whichever
// timer runs out first takes the shield down. A respawn takes it down at once.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class CarHealth;
class Material;
class MeshRenderer;

class CarEffects : public Component {
public:
    Ref<CarHealth> health;                ///< found at start on the same object
    Ref<SceneObject> shieldEffectObject;  ///< "Effects/ShieldEffect", found at start
    bool isPlayer = false;
    float shieldTime = 10;  ///< s

    void EnergyShieldActivated() { ActivateEnergyShield(); }
    void ActivateEnergyShield();
    void DeActivateEnergyShield();
    void OnRespawn() { DeActivateEnergyShield(); }

    static void describe(ComponentType<CarEffects>& t);

protected:
    void start() override;

private:
    Sequence TrackShieldTime();
};

/// Drives the shield material's "_Strength" as sin(phase) + 1.5, the phase growing by `iSpeed`
/// radians a second.
class ShieldAnimation : public Component {
public:
    Ref<SceneObject> iShield;  ///< the object drawing the shield (this one when unset)
    float iSpeed = 4;          ///< rad/s
    float mTime = 0;

    static void describe(ComponentType<ShieldAnimation>& t);

protected:
    void start() override;
    void frameUpdate() override;

private:
    Ref<MeshRenderer> renderer_;
};

}  // namespace ironlap
