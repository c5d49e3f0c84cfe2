// A track's theme reaches the scene: the scenery is built from its models and the sky and fog
// are the theme's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GameSetup.h"
#include "platform/engine/Diagnostics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneLighting.h"

namespace ironlap {
namespace {

TEST(TrackThemeTest, TheSceneryAndTheSkyComeFromTheTracksTheme) {
    const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "themed-assets";
    std::filesystem::create_directories(root / "tracks");
    std::filesystem::create_directories(root / "scenes");
    std::ifstream in(IRONLAP_SOURCE_DIR "/assets/tracks/TestOval.track.json");
    std::stringstream oval;
    oval << in.rdbuf();
    std::string track = oval.str();
    const std::string theme = R"("format": 1,
  "theme": { "sky": { "top": [1, 0, 0] }, "fog": { "on": false },
             "scenery": { "tree": { "parts": [ { "shape": "cone", "colour": [0, 0, 1], "radius": 1, "height": 2 } ] } } },)";
    ASSERT_NE(track.find(R"("format": 1,)"), std::string::npos);
    track.replace(track.find(R"("format": 1,)"), 12, theme);
    std::ofstream(root / "tracks/Themed.track.json") << track;
    std::ofstream(root / "scenes/Themed.json") << R"({"objects": [
        {"name": "Sky", "components": [{"type": "SceneLighting"}]}, {"name": "Waypoints"},
        {"name": "Track", "components": [{"type": "TrackBuilder", "fields": {"trackFile": "tracks/Themed.track.json",
          "waypointContainer": {"ref": "Waypoints"}, "lighting": {"ref": "Sky"}}}]}]})";

    registerAllComponents();
    DiagnosticCapture capture;
    World world{WorldSettings{root}};
    ASSERT_TRUE(world.loadSceneNow("Themed"));
    EXPECT_EQ(capture.count(Severity::Error), 0) << capture.entries().front().text;
    const SceneLighting* sky = world.find("Sky")->getComponent<SceneLighting>();
    EXPECT_EQ(sky->skyTop, Vec3(1, 0, 0));
    EXPECT_EQ(sky->skyHorizon, SceneLighting{}.skyHorizon);
    EXPECT_FALSE(sky->fog);
    SceneObject* trees = world.find("Track/Scenery/Trees");
    ASSERT_NE(trees, nullptr);
    const MeshData& mesh = trees->getComponent<MeshRenderer>()->currentMesh()->data();
    ASSERT_FALSE(mesh.colours.empty());
    for (const Vec4& c : mesh.colours) ASSERT_EQ(c, Vec4(0, 0, 1, 1));
    // The stand keeps the meadow's model.
    ASSERT_NE(world.find("Track/Scenery/Stands"), nullptr);
}

}  // namespace
}  // namespace ironlap
