#pragma once
// Draws a mesh with a material at its scene object. Switching the component off (setEnabled)
// hides it. The mesh and material come from code (setMesh, setMaterial) or from the authored
// fields, which are read when the renderer first needs them.

#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace ironlap {

class MeshRenderer : public Component {
public:
    // Authored fields.
    std::string mesh;     ///< a MeshLibrary name: "box", "wheel", "meshes/Car.obj", ...
    Vec4 colour{1};       ///< the material's colour
    std::string texture;  ///< a TextureLibrary name ("" untextured)
    bool lit = true;
    bool transparent = false;  ///< alpha blended, drawn after the opaque surfaces
    bool additive = false;     ///< adds light (glows, flares); implies see-through
    bool doubleSided = false;
    bool castShadows = true;
    bool receiveShadows = true;

    static void describe(ComponentType<MeshRenderer>& t);

    /// The mesh drawn (resolved from `mesh` on first use); null draws nothing.
    const MeshPtr& currentMesh();
    /// Sets the mesh by code (copies of this renderer find it again while it lives).
    void setMesh(MeshPtr mesh);
    /// The material, shared with whoever else was given it.
    const MaterialPtr& material();
    /// Sets a (possibly shared) material; the authored fields follow it so that copies look alike.
    void setMaterial(MaterialPtr material);
    /// This renderer's own material: a copy made on the first call, shared with nobody.
    Material& ownMaterial();

    /// The mesh's bounds in world space (an axis-aligned box round the turned bounds), m.
    MeshBounds worldBounds();

protected:
    void onEnable() override;
    void onDisable() override;
    void destroyed() override;

private:
    MeshPtr mesh_;
    std::string meshResolved_;
    bool meshTried_ = false;
    MaterialPtr material_;
    bool ownsMaterial_ = false;
};

}  // namespace ironlap
