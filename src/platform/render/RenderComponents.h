#pragma once
// Registration of the render components with the scene loader.

namespace ironlap {

/// Registers Camera, MeshRenderer, ParticleEmitter, TrailRenderer and SceneLighting (idempotent).
void registerRenderComponents();

}  // namespace ironlap
