#pragma once
// What the rest of the game asks of the scene's object pool: copies of short-lived objects
// (explosions, bullets, the respawn flash) handed out and taken back by kind name. The pool
// itself lives in the combat layer; the car reaches it through this contract.

#include <string_view>

namespace ironlap {

class SceneObject;

class EffectPool {
public:
    virtual ~EffectPool() = default;
    /// An active copy of the kind, detached from any parent, or null when the scene has no such
    /// kind (the caller then skips its effect). With onlyPooled false the pool grows on demand.
    virtual SceneObject* GetObjectForType(std::string_view objectType, bool onlyPooled) = 0;
    /// Takes a copy back: deactivated and waiting under the pool's container.
    virtual void PoolObject(SceneObject& obj) = 0;

    /// The pool of the running scene, or null before one is enabled.
    static EffectPool* instance() { return instance_; }

protected:
    static inline EffectPool* instance_ = nullptr;
};

}  // namespace ironlap
