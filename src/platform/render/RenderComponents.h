#pragma once
// Registration of the render components with the scene loader.

namespace ironlap {

/// Registers Camera, MeshRenderer, ParticleEmitter, TrailRenderer, SceneLighting, MotionBlur and
/// CameraCentred (idempotent).
void registerRenderComponents();

}  // namespace ironlap
