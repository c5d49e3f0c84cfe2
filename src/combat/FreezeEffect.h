#pragma once
// A car under ice. While frozen the car's drive torque is cut to `speedSlowCoeff` and its body
// made heavier; the ice shell shows and a pooled snow trail follows the car. The freeze counts
// down in half-second steps; on the player's car each tap takes `timeDropPerTouch` off the time
// left (with the defaults six taps break a full freeze), and the freeze ends at the first step
// that finds no time left. A respawn ends it at once; a second freeze while frozen is ignored.
//
// Frozen by a freezing orb (ActivateEffect) or by a freezing warhead's by-name message
// "FreezeForSeconds"; tapped by the input controller's by-name message "Touched".

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class ParticleEmitter;
class RigidBody;
class SimpleVehicle;

class FreezeEffect : public Component {
public:
    /// Pool kinds of the snow on a frozen car and of the burst a tap plays.
    static constexpr const char* kSnowTrailKind = "SnowTrail";
    static constexpr const char* kSnowTapKind = "SnowTap";

    Ref<SimpleVehicle> vehicle;    ///< the own car, found at start
    float speedSlowCoeff = 0.25f;  ///< drive torque factor while frozen
    float touchesCount = 6;        ///< taps that break a full freeze
    float timeDropPerTouch = 0;    ///< s taken off by a tap; set at each freeze
    float timeLeft = 0;            ///< s of freeze left
    /// Rigid-body mass while frozen, kg: heavier than the car, so that it crawls and is hard to
    /// shove. Our cars weigh 1,200 kg.
    float frozenMass = 1800;
    Ref<SceneObject> freezeEffect;       ///< the pooled snow trail while frozen
    Ref<SceneObject> tapEffect;          ///< the pooled tap burst while the player's car is frozen
    Ref<SceneObject> ice;                ///< the ice shell, authored, optional; hidden when free
    Ref<ParticleEmitter> freezeEmitter;  ///< on freezeEffect
    Ref<ParticleEmitter> tapEmitter;     ///< on tapEffect
    bool isActivated = false;            ///< the car is frozen
    float realMass = 0;                  ///< kg, the body's mass at start, restored at the end

    // ---- what the race report reads ----
    int freezes = 0;          ///< freezes suffered
    float secondsFrozen = 0;  ///< s frozen, over the finished freezes
    double frozenSince = 0;   ///< game time the running freeze began

    void FreezeForSeconds(float time);
    void ActivateEffect(float time);
    /// A tap on the car: counts only on the player's car while time is left.
    void Touched();
    void StopEffect();
    void OnRespawn() { StopEffect(); }

    /// Seconds frozen so far, the running freeze included.
    float secondsFrozenNow() const;

    static void describe(ComponentType<FreezeEffect>& t);

protected:
    void start() override;

private:
    bool isPlayer() const;
    RigidBody* body() const;
    void DeactivateEffect();
    Sequence TrackEffectTime();
};

}  // namespace ironlap
