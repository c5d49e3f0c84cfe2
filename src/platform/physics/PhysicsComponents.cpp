/*
 * Adds the physics component types to the shared component registry, one call for each type.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConvexCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsSceneSettings.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"

namespace ironlap {

// Has to run before a scene that names one of these types is loaded. Collider itself is not
// registered, being abstract; its fields come in through describeCommon in the subclasses'
// descriptions.
void registerPhysicsComponents() {
    ComponentRegistry& r = componentRegistry();
    r.add<RigidBody>();
    r.add<BoxCollider>();
    r.add<SphereCollider>();
    r.add<CapsuleCollider>();
    r.add<ConvexCollider>();
    r.add<MeshCollider>();
    r.add<WheelCollider>();
    r.add<PhysicsSceneSettings>();
}

}  // namespace ironlap
