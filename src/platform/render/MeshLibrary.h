#pragma once
// Meshes by name, as scene files name them: the built-in shapes, meshes that code registers,
// and OBJ files under the asset folder (read once, then shared).
//
// Built-in names: "box" (1 m cube), "cylinder" (0.5 m radius, 1 m tall), "wheel" (0.35 m radius,
// 0.25 m wide, along x), "plane" (10 m square, facing up), "sphere" (0.5 m radius), "cone"
// (0.5 m radius, 1 m tall), "quad" (1 m square facing −z).

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Mesh.h"

namespace ironlap {

class MeshLibrary {
public:
    /// The process-wide library.
    static MeshLibrary& instance();

    /// Registers a mesh under a name (replacing one of that name). The library keeps it alive.
    void add(std::string name, MeshPtr mesh);
    /// The mesh named so, loading "<name>.obj" files from `assetRoot` on first use; null, with one
    /// error naming the mesh, when there is none or the file is broken.
    MeshPtr find(std::string_view name, const std::filesystem::path& assetRoot = "assets");
    /// A name under which `mesh` can be found again while it lives (for copies of renderers
    /// whose mesh was set by code). Registered meshes keep their name.
    std::string nameOf(const MeshPtr& mesh);

private:
    std::map<std::string, MeshPtr, std::less<>> named_;
    std::map<std::string, std::weak_ptr<const Mesh>, std::less<>> unnamed_;
};

/// Reads a Wavefront OBJ file: v (optionally with r g b), vt, vn and polygon f lines (fans).
/// Null, with one error naming the file and the line, when it is broken.
MeshPtr loadObjMesh(const std::filesystem::path& file, std::string displayName);

}  // namespace ironlap
