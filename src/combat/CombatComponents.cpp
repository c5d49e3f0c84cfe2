#include "combat/CombatComponents.h"

#include "combat/Base.h"
#include "combat/BasicBonus.h"
#include "combat/BulletBonus.h"
#include "combat/CarEffects.h"
#include "combat/CarHealth.h"
#include "combat/FreezeBonus.h"
#include "combat/GunAutoAiming.h"
#include "combat/MachineGun.h"
#include "combat/Nitro.h"
#include "combat/ObjectPool.h"
#include "combat/PooledEffect.h"
#include "combat/RepairPersentsBonus.h"
#include "combat/RocketBonus.h"
#include "combat/ShieldBonus.h"
#include "combat/SimpleMissileBonus.h"
#include "platform/engine/ComponentRegistry.h"

namespace ironlap {

void registerCombatComponents() {
    ComponentRegistry& registry = componentRegistry();
    registry.add<ObjectPool>();
    registry.add<ObjectPoolEntry>();
    registry.add<PooledObject>();
    registry.add<PooledEffect>();
    registry.add<TimedObjectDestructor>();
    registry.add<CarHealth>();
    registry.add<CarEffects>();
    registry.add<ShieldAnimation>();
    registry.add<MachineGun>();
    registry.add<GunAutoAiming>();
    registry.add<Bullet>();
    registry.add<MuzzleFlashStill>();
    registry.add<BasicBonus>();
    registry.add<Nitro>();
    registry.add<FreezeBonus>();
    registry.add<RepairPersentsBonus>();
    registry.add<RocketBonus>();
    registry.add<ShieldBonus>();
    registry.add<BulletBonus>();
    registry.add<SimpleMissileBonus>();
    registry.add<Base>();
}

}  // namespace ironlap
