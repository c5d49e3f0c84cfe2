#pragma once
// Sits on track mesh objects. The meshes are built by our own track tools with their bounds
// already computed, and the camera does no occlusion culling, so nothing is left to do at run
// time; the component is kept so that track scenes can carry it.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class BoundsChecker : public Component {
public:
    Ref<Component> mesh;  ///< the mesh of the object's mesh filter, when the object has one

    static void describe(ComponentType<BoundsChecker>& t);
};

}  // namespace ironlap
