#include "combat/FrozingOrb.h"

#include "combat/FreezeEffect.h"
#include "combat/PooledEffect.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace ironlap {

// `parentID` is set by whoever launches the orb (an identity is no authored value).
void FrozingOrb::describe(ComponentType<FrozingOrb>& t) {
    t.name("FrozingOrb")
        .field("freezeTime", &FrozingOrb::freezeTime)
        .range(0, 1000)
        .field("lifeTime", &FrozingOrb::lifeTime)
        .range(0, 1000)
        .field("lifeTimer", &FrozingOrb::lifeTimer)
        .field("speed", &FrozingOrb::speed)
        .field("isObjectAlive", &FrozingOrb::isObjectAlive)
        .message("Activate", &FrozingOrb::Activate)
        .message("KillObject", &FrozingOrb::KillObject);
}

void FrozingOrb::KillObject() {
    if (!isObjectAlive) return;
    isObjectAlive = false;
    if (PooledObject* pooled = getComponent<PooledObject>()) pooled->DestroyAndPool();
}

void FrozingOrb::frameUpdate() {
    // An orb that no pool took back (placed by hand, or its kind missing) lies still and harmless.
    if (!isObjectAlive) return;
    const float dt = world().time().deltaTime;
    lifeTimer += dt;
    if (lifeTimer > lifeTime) {
        KillObject();
        return;
    }
    Transform& t = transform();
    t.setPosition(t.position() + t.forward() * (speed * dt));
}

void FrozingOrb::triggerEntered(Component& otherCollider) {
    if (!isObjectAlive) return;
    SceneObject& entered = otherCollider.object();
    const SceneObject* colliderSet = entered.parent();
    if (!colliderSet) return;
    if (static_cast<int64_t>(colliderSet->instanceId()) == parentID) return;  // the collector's own car
    FreezeEffect* freeze = entered.getComponentInParent<FreezeEffect>();
    if (!freeze || freeze->isActivated) return;
    freeze->timeDropPerTouch = freeze->touchesCount > 0 ? freezeTime / freeze->touchesCount : 0;
    freeze->ActivateEffect(freezeTime);
}

}  // namespace ironlap
