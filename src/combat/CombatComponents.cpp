/*
 * Hands the engine's component registry the combat types: pools and effects, car health and
 * shield, weapons and missiles, nitro, pickups and Base. Each add call needs the complete class,
 * so the component headers are included here, while a caller of registerCombatComponents needs
 * only its small header.
 */
#include "combat/CombatComponents.h"

#include "combat/Base.h"
#include "combat/BasicBonus.h"
#include "combat/BulletBonus.h"
#include "combat/CarEffects.h"
#include "combat/CarHealth.h"
#include "combat/FreezeBonus.h"
#include "combat/FreezeDrill.h"
#include "combat/FreezeEffect.h"
#include "combat/FrozingOrb.h"
#include "combat/GunAutoAiming.h"
#include "combat/HomingMissile.h"
#include "combat/MachineGun.h"
#include "combat/ManualNitro.h"
#include "combat/MissileWarhead.h"
#include "combat/Nitro.h"
#include "combat/NitroController.h"
#include "combat/ObjectPool.h"
#include "combat/PooledEffect.h"
#include "combat/RepairPersentsBonus.h"
#include "combat/RocketBonus.h"
#include "combat/RocketLauncher.h"
#include "combat/ShieldBonus.h"
#include "combat/SimpleMissileBonus.h"
#include "combat/TrailLight.h"
#include "platform/engine/ComponentRegistry.h"

namespace ironlap {

// A combat component added later needs its header above and its own add line here before scene
// files can name it.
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
    registry.add<RocketLauncher>();
    registry.add<HomingMissile>();
    registry.add<MissileWarhead>();
    registry.add<FreezeEffect>();
    registry.add<FrozingOrb>();
    registry.add<FreezeDrill>();
    registry.add<ManualNitro>();
    registry.add<NitroController>();
    registry.add<TrailLight>();
    // The pickup base and its kinds are separate entries. BulletBonus and FreezeBonus, for
    // instance, each set their own name in describe() and bring in the shared fields through
    // describeBasic, so adding BasicBonus alone would not cover them.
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
