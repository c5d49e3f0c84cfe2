#pragma once
// Self-returning pooled objects. PooledObject gives its own object back to the scene's pool (also
// on the by-name message "DestroyAndPool"). PooledEffect plays its particle effects (and sound)
// whenever its object becomes active and, `effectLength` seconds later, clears them and goes back
// to the pool, or destroys its object when `poolAfterComplete` is off.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class ParticleEmitter;
class SoundSource;

class PooledObject : public Component {
public:
    /// Back to the pool (stays where it is when the pool has no kind of its name).
    void DestroyAndPool();
    static void describe(ComponentType<PooledObject>& t);
};

class PooledEffect : public Component {
public:
    std::vector<Ref<ParticleEmitter>> emitters;  ///< authored; every emitter below when empty
    float effectLength = 1.5f;                   ///< s from taking out to going back
    bool poolAfterComplete = true;               ///< false: destroy the object when done
    Ref<SoundSource> audioSource;                ///< optional

    void StartEffect();
    void ResetEffect();

    static void describe(ComponentType<PooledEffect>& t);

protected:
    void created() override;
    void onEnable() override;
    void frameUpdate() override;

private:
    float timeLeft_ = 0;  ///< s to the end of the effect
    bool waiting_ = false;
    bool startPending_ = false;        ///< handed out: starts at its first frame update, where it was put
    bool everyEmitterListed_ = false;  ///< `emitters` was gathered from the whole tree
};

/// Destroys its own object `TimeOut` seconds after it starts.
class TimedObjectDestructor : public Component {
public:
    float TimeOut = 1;  ///< s
    static void describe(ComponentType<TimedObjectDestructor>& t);

protected:
    void start() override;

private:
    Sequence DestroyLater();
};

}  // namespace ironlap
