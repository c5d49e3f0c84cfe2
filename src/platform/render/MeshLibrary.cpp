/*
 * Turns a mesh name into a shared mesh, and a mesh back into a name. `find` looks among the
 * registered meshes first, then among those that `nameOf` has named, then the built-in shapes, and
 * last tries an OBJ file through `loadObjMesh`. Shapes and files that succeed go into `named_`,
 * which owns them, so later calls return the same mesh. Names made up by `nameOf` hold only a weak
 * reference, so such a mesh can be found only while something else owns it.
 */
#include "platform/render/MeshLibrary.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "platform/engine/AssetPath.h"
#include "platform/engine/Diagnostics.h"
#include "platform/render/MeshBuilder.h"

namespace ironlap {

MeshLibrary& MeshLibrary::instance() {
    static MeshLibrary library;
    return library;
}

void MeshLibrary::add(std::string name, MeshPtr mesh) {
    named_[std::move(name)] = std::move(mesh);
}

MeshPtr MeshLibrary::find(std::string_view name, const std::filesystem::path& assetRoot) {
    // Registered names come first, so a mesh added as "box" takes the place of the built-in one.
    if (auto it = named_.find(name); it != named_.end()) return it->second;
    if (auto it = unnamed_.find(name); it != unnamed_.end()) {
        if (MeshPtr alive = it->second.lock()) return alive;
        logError("Mesh \"" + std::string(name) + "\": the mesh made by code is gone");
        return nullptr;
    }
    MeshPtr made;
    if (name == "box")
        made = MeshBuilder::box();
    else if (name == "cylinder")
        made = MeshBuilder::cylinder();
    else if (name == "wheel")
        made = MeshBuilder::wheel();
    else if (name == "plane")
        made = MeshBuilder::plane();
    else if (name == "sphere")
        made = MeshBuilder::sphere();
    else if (name == "cone")
        made = MeshBuilder::cone();
    else if (name == "quad")
        made = MeshBuilder::quad();
    if (made) {
        add(std::string(name), made);
        return made;
    }
    // The length test keeps `size() - 4` from wrapping round, which would make `substr` throw, and
    // turns away a bare ".obj".
    if (name.size() > 4 && name.substr(name.size() - 4) == ".obj") {
        const auto file = pathInsideAssets(assetRoot, name);
        if (!file) {
            logError("Mesh \"" + std::string(name) + "\": the path must stay inside the asset folder");
            return nullptr;
        }
        made = loadObjMesh(*file, std::string(name));
        if (made) add(std::string(name), made);  // a broken file is reported again on the next use
        return made;
    }
    logError("Mesh \"" + std::string(name) + "\": no built-in shape or .obj file of that name");
    return nullptr;
}

std::string MeshLibrary::nameOf(const MeshPtr& mesh) {
    if (!mesh) return {};
    // The scan compares pointers, so a mesh registered under two names gets the one that sorts
    // first.
    for (const auto& [name, m] : named_)
        if (m == mesh) return name;
    std::string name = "#mesh" + std::to_string(mesh->id());
    unnamed_[name] = mesh;
    return name;
}

// Each face corner becomes a vertex of its own, with position, colour, uv and normal appended
// together so that the four arrays stay the same length. Lines of other kinds are skipped, and the
// first bad line ends the read with null.
MeshPtr loadObjMesh(const std::filesystem::path& file, std::string displayName) {
    std::ifstream in(file);
    if (!in) {
        logError("Mesh \"" + displayName + "\": cannot read " + file.string());
        return nullptr;
    }
    std::vector<Vec3> positions, normals, colours;
    std::vector<Vec2> uvs;
    MeshData data;
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        logError("Mesh \"" + displayName + "\": line " + std::to_string(lineNo) + ": " + why);
        return nullptr;
    };
    // Resolves a 1-based (or negative, counting back) OBJ index into `count` entries.
    auto resolve = [](long index, size_t count, size_t& out) {
        // With 8 entries, 8 and -1 both give 7, while 0, 9 and -9 are refused. The count is of
        // entries read so far, so a face can only name lines above it.
        const long n = static_cast<long>(count);
        const long i = index > 0 ? index - 1 : n + index;
        if (index == 0 || i < 0 || i >= n) return false;
        out = static_cast<size_t>(i);
        return true;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream s(line);
        std::string kind;
        if (!(s >> kind) || kind[0] == '#') continue;
        if (kind == "v") {
            Vec3 p, c(1);
            if (!(s >> p.x >> p.y >> p.z)) return fail("a vertex needs three numbers");
            // A failed read can leave some channels overwritten, so a line without all three goes
            // back to white.
            if (!(s >> c.r >> c.g >> c.b)) c = Vec3(1);
            positions.push_back(p);
            colours.push_back(c);
        } else if (kind == "vt") {
            Vec2 t;
            if (!(s >> t.x >> t.y)) return fail("a texture coordinate needs two numbers");
            uvs.push_back(t);
        } else if (kind == "vn") {
            Vec3 n;
            if (!(s >> n.x >> n.y >> n.z)) return fail("a normal needs three numbers");
            // A zero-length normal becomes `kUp`, so that zero length further down means only that
            // a corner named no normal.
            normals.push_back(glm::length(n) > 0 ? glm::normalize(n) : kUp);
        } else if (kind == "f") {
            std::vector<uint32_t> corners;
            std::string corner;
            while (s >> corner) {
                long vi = 0, ti = 0, ni = 0;
                char slash = 0;
                std::istringstream cs(corner);
                if (!(cs >> vi)) return fail("bad face corner \"" + corner + "\"");
                // Takes "7", "7/2", "7/2/3" and "7//3"; in the last, the character after the slash
                // is another slash, so `ti` stays 0, which stands for absent.
                if (cs >> slash) {
                    if (cs.peek() != '/') cs >> ti;
                    if (cs >> slash) cs >> ni;
                }
                size_t p = 0, t = 0, n = 0;
                if (!resolve(vi, positions.size(), p))
                    return fail("face corner \"" + corner + "\" names no vertex");
                if (ti && !resolve(ti, uvs.size(), t))
                    return fail("face corner \"" + corner + "\" names no texture coordinate");
                if (ni && !resolve(ni, normals.size(), n))
                    return fail("face corner \"" + corner + "\" names no normal");
                data.positions.push_back(positions[p]);
                data.colours.push_back(Vec4(colours[p], 1));
                data.uvs.push_back(ti ? uvs[t] : Vec2(0));
                data.normals.push_back(ni ? normals[n] : Vec3(0));
                corners.push_back(static_cast<uint32_t>(data.positions.size() - 1));
            }
            // Corners 0 1 2 3 fan out into triangles 0 1 2 and 0 2 3, so three is the least that
            // gives one.
            if (corners.size() < 3) return fail("a face needs three corners");
            // OBJ faces are counter-clockwise in a right-handed frame; ours is left-handed, so
            // the file's z is turned round (below) and the order kept.
            for (size_t i = 1; i + 1 < corners.size(); ++i)
                data.indices.insert(data.indices.end(), {corners[0], corners[i], corners[i + 1]});
        }
    }
    if (data.indices.empty()) {
        logError("Mesh \"" + displayName + "\": " + file.string() + " has no faces");
        return nullptr;
    }
    for (Vec3& p : data.positions) p.z = -p.z;
    // A single corner without a normal drops the whole array, including the normals the file did
    // give.
    bool everyNormal = true;
    for (Vec3& n : data.normals) {
        n.z = -n.z;
        everyNormal = everyNormal && glm::length(n) > 0;
    }
    if (!everyNormal) data.normals.clear();  // computed from the faces
    return std::make_shared<const Mesh>(std::move(data), std::move(displayName));
}

}  // namespace ironlap
