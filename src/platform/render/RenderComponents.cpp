/*
 * Adds the render component types to the registry that componentRegistry() hands out, in a single
 * call. A new render component joins them with an include and an add line here.
 */
#include "platform/render/RenderComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraCentred.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MotionBlur.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/SceneLighting.h"
#include "platform/render/TrailRenderer.h"

namespace ironlap {

void registerRenderComponents() {
    ComponentRegistry& r = componentRegistry();
    r.add<Camera>();
    r.add<MeshRenderer>();
    r.add<ParticleEmitter>();
    r.add<TrailRenderer>();
    r.add<SceneLighting>();
    r.add<MotionBlur>();
    r.add<CameraCentred>();
}

}  // namespace ironlap
