// Meshes built by code and read from OBJ files: faces point outwards and wind the way the
// renderer culls, bad data is reported and dropped.

#include <unistd.h>

#include <gtest/gtest.h>
#include <string>

#include <filesystem>
#include <fstream>

#include "platform/engine/Diagnostics.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshLibrary.h"

namespace ironlap {
namespace {

// Every triangle winds counter-clockwise seen from its normal's side (left-handed frame), and
// for a shape around `centre` the normal points away from it.
void expectClosedShapeFacesOut(const MeshData& d, Vec3 centre, const char* what) {
    // A failed ASSERT returns from this helper but not from the test that called it, so the shapes
    // after it are still checked.
    ASSERT_FALSE(d.indices.empty()) << what;
    for (size_t i = 0; i < d.indices.size(); i += 3) {
        const Vec3 a = d.positions[d.indices[i]], b = d.positions[d.indices[i + 1]],
                   c = d.positions[d.indices[i + 2]];
        const Vec3 n = d.normals[d.indices[i]];
        // The edges are crossed as c - a, then b - a, because the frame is left-handed. With a at
        // the origin, b = (0, 1, 0) and c = (1, 0, 0) this gives +z, the side the triangle faces.
        const Vec3 front = glm::cross(c - a, b - a);
        // A triangle without area, such as one with two corners at the same point, has no winding
        // to compare with its normal.
        if (glm::length(front) < 1e-8f) continue;
        EXPECT_GT(glm::dot(front, n), 0) << what << ": triangle " << i / 3 << " winds against its normal";
        // The line from the centre to the middle of the triangle must not run against the normal.
        // The small negative bound lets rounding through.
        EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f - centre), -1e-4f)
            << what << ": triangle " << i / 3 << " faces in";
    }
}

TEST(MeshBuilder, ShapesFaceOutwards) {
    expectClosedShapeFacesOut(MeshBuilder().addBox({2, 1, 4}).take(), Vec3(0), "box");
    expectClosedShapeFacesOut(MeshBuilder().addCylinder(0.5f, 2, 9).take(), Vec3(0), "cylinder");
    expectClosedShapeFacesOut(MeshBuilder().addSphere(1, 7, 5).take(), Vec3(0), "sphere");
    // The centre has to be a point inside the shape, not its exact middle: in a convex shape an
    // inside point lies behind the plane of each face.
    expectClosedShapeFacesOut(MeshBuilder().addCone(1, 2, 6).take(), Vec3(0, 0.5f, 0), "cone");
    expectClosedShapeFacesOut(MeshBuilder().addWheel(0.4f, 0.3f, Vec4(1), Vec4(1)).take(), Vec3(0), "wheel");
}

TEST(MeshBuilder, TransformsMoveShapesAndAMirrorKeepsThemFacingOut) {
    // The scale applies first, then the move. Negating x turns the winding over, so the builder
    // must reverse the triangles as well as transform the normals, or the check below fails.
    const Mat4 moved = glm::translate(Mat4(1), Vec3(5, 0, 0)) * glm::scale(Mat4(1), Vec3(-1, 2, 1));
    const MeshData d = MeshBuilder().setTransform(moved).addBox(Vec3(1)).take();
    expectClosedShapeFacesOut(d, Vec3(5, 0, 0), "mirrored box");
    const Mesh mesh(d);
    // The unit box spans -0.5 to 0.5: x is mirrored and moved to 4.5 to 5.5, y is doubled to reach
    // 1, and z keeps its length of 1.
    EXPECT_NEAR(mesh.bounds().min.x, 4.5f, 1e-5f);
    EXPECT_NEAR(mesh.bounds().max.y, 1.0f, 1e-5f);
    EXPECT_NEAR(mesh.bounds().size().z, 1.0f, 1e-5f);
}

TEST(MeshBuilder, WheelTurnsAboutX) {
    const MeshPtr wheel = MeshBuilder::wheel(0.35f, 0.25f);
    const Vec3 size = wheel->bounds().size();
    // Radius 0.35 gives a diameter of 0.7 across y and z, while the width of 0.25 lies along x.
    // The slack leaves room for a rim made of flat segments.
    EXPECT_NEAR(size.y, 0.7f, 0.02f);
    EXPECT_NEAR(size.z, 0.7f, 0.02f);
    EXPECT_LT(size.x, 0.3f);
}

TEST(MeshBuilder, PlanesAndStripsFaceUpAndMergedPropsKeepColours) {
    const MeshData plane = MeshBuilder().addPlane({10, 20}, 5, 3).take();
    for (size_t i = 0; i < plane.indices.size(); i += 3) {
        const Vec3 a = plane.positions[plane.indices[i]], b = plane.positions[plane.indices[i + 1]],
                   c = plane.positions[plane.indices[i + 2]];
        EXPECT_GT(glm::cross(c - a, b - a).y, 0);
    }
    // 18 triangles are nine quads of two, which fits three cells along each side.
    EXPECT_EQ(plane.triangleCount(), 18u);
    // The left edge comes first and the right one second, seen along +z. Three points on each edge
    // make two quads, so four triangles.
    const MeshData strip =
        MeshBuilder()
            .addStrip({{-3, 0, 0}, {-3, 0, 10}, {-2, 0, 20}}, {{3, 0, 0}, {3, 0, 10}, {4, 0, 20}})
            .take();
    EXPECT_EQ(strip.triangleCount(), 4u);
    for (size_t i = 0; i < strip.indices.size(); i += 3) {
        const Vec3 a = strip.positions[strip.indices[i]], b = strip.positions[strip.indices[i + 1]],
                   c = strip.positions[strip.indices[i + 2]];
        EXPECT_GT(glm::cross(c - a, b - a).y, 0);
    }
    // A colour applies to the shapes added after it, so the first vertex comes from the brown
    // cylinder and the last from the green cone.
    const MeshData tree = MeshBuilder()
                              .setColour({0.5f, 0.3f, 0.1f, 1})
                              .addCylinder(0.2f, 2)
                              .setColour({0, 1, 0, 1})
                              .addCone(1, 2)
                              .take();
    EXPECT_EQ(tree.colours.front(), Vec4(0.5f, 0.3f, 0.1f, 1));
    EXPECT_EQ(tree.colours.back(), Vec4(0, 1, 0, 1));
}

TEST(Mesh, FillsWhatIsMissingAndDropsBadTriangles) {
    MeshData d;
    d.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    d.indices = {0, 2, 1, 0, 1, 7, 0};  // one good triangle, one pointing past the list, one partial
    DiagnosticCapture capture;
    const Mesh mesh(std::move(d), "broken");
    EXPECT_EQ(mesh.data().triangleCount(), 1u);
    // Two faults, the index 7 and the lone last index, are reported together in one warning that
    // carries the mesh's name.
    EXPECT_EQ(capture.count(Severity::Warning, "\"broken\""), 1);
    ASSERT_EQ(mesh.data().normals.size(), 3u);
    EXPECT_NEAR(mesh.data().normals[0].z, 1, 1e-5f) << "computed from the winding";
    EXPECT_EQ(mesh.data().colours[1], Vec4(1));
}

class ObjMeshTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's folder,
    // which TearDown deletes whole.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("ironlap_obj_test-" + std::to_string(getpid()));
    void SetUp() override { std::filesystem::create_directories(root / "meshes"); }
    void TearDown() override { std::filesystem::remove_all(root); }
    void write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed when this statement ends
        // and a test can load it straight away.
        std::ofstream(root / "meshes" / name) << text;
    }
};

TEST_F(ObjMeshTest, ReadsAQuadWithColoursAndFlipsItIntoOurFrame) {
    // The first vertex alone has a colour after its position. Face corners are position/texture
    // pairs counted from 1, and the four-cornered face becomes two triangles.
    write("quad.obj",
          "# a quad facing +z in the file's right-handed frame\n"
          "v 0 0 0 1 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
          "f 1/1 2/2 3/3 4/4\n");
    const MeshPtr mesh = MeshLibrary::instance().find("meshes/quad.obj", root);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->data().triangleCount(), 2u);
    EXPECT_EQ(mesh->data().colours[0], Vec4(1, 0, 0, 1));
    // Facing the file's viewer (+z there) means facing −z here, towards a camera looking along +z.
    EXPECT_NEAR(mesh->data().normals[0].z, -1, 1e-5f);
    EXPECT_EQ(MeshLibrary::instance().find("meshes/quad.obj", root), mesh) << "loaded once, then shared";
}

TEST_F(ObjMeshTest, BrokenFilesAndPathsOutsideTheAssetsAreReported) {
    write("bad.obj", "v 0 0 0\nv 1 0 0\nf 1 2 9\n");
    struct Case {
        const char* name;
        const char* expected;
    };
    // The bad file names vertex 9 on its third line though it has two. An absolute path needs its
    // own refusal, because std::filesystem drops the left side when the right side of a join is
    // absolute.
    const Case cases[] = {
        {"meshes/bad.obj", "line 3"},
        {"../outside.obj", "inside the asset folder"},
        {"/etc/passwd.obj", "inside the asset folder"},
        {"meshes/missing.obj", "cannot read"},
        {"no-such-shape", "no built-in shape"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so the count of one error belongs to that name alone.
        DiagnosticCapture capture;
        EXPECT_FALSE(MeshLibrary::instance().find(c.name, root)) << c.name;
        EXPECT_EQ(capture.count(Severity::Error, c.expected), 1) << c.name;
    }
}

TEST(MeshLibrary, CodeMadeMeshesAreFoundByNameWhileTheyLive) {
    MeshPtr mesh = MeshBuilder::box({1, 2, 3});
    const std::string name = MeshLibrary::instance().nameOf(mesh);
    EXPECT_EQ(MeshLibrary::instance().find(name), mesh);
    // This was the last owner of the mesh. The library must not keep it alive itself, but it
    // remembers the name well enough to say that the mesh is gone.
    mesh.reset();
    DiagnosticCapture capture;
    EXPECT_FALSE(MeshLibrary::instance().find(name));
    EXPECT_TRUE(capture.has(Severity::Error, "gone"));
    EXPECT_TRUE(MeshLibrary::instance().find("wheel"));
}

}  // namespace
}  // namespace ironlap
