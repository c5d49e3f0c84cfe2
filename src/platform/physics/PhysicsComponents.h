#pragma once
// Registers the physics components with the scene loader's registry.

namespace ironlap {

/// Makes RigidBody, the colliders, WheelCollider and PhysicsSceneSettings nameable in scene files.
void registerPhysicsComponents();

}  // namespace ironlap
