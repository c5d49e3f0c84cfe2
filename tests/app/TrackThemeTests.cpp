// A track's theme reaches the scene: the scenery is built from its models, the surfaces wear its
// textures, and the sky, clouds, sun, fog and skyline are the theme's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GameSetup.h"
#include "platform/engine/Diagnostics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneLighting.h"
#include "platform/render/Texture.h"

namespace ironlap {
namespace {

// An asset folder holding the oval with `theme` put in front of its other fields, the world's
// textures and a scene that builds it; the folder's path.
std::filesystem::path themedAssets(const std::string& folder, const std::string& theme) {
    const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / folder;
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "tracks");
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "textures");
    std::filesystem::copy(IRONLAP_SOURCE_DIR "/assets/textures/world", root / "textures/world");
    std::ifstream in(IRONLAP_SOURCE_DIR "/assets/tracks/TestOval.track.json");
    std::stringstream oval;
    oval << in.rdbuf();
    std::string track = oval.str();
    EXPECT_NE(track.find(R"("format": 1,)"), std::string::npos);
    track.replace(track.find(R"("format": 1,)"), 12, R"("format": 1, "theme": )" + theme + ",");
    std::ofstream(root / "tracks/Themed.track.json") << track;
    std::ofstream(root / "scenes/Themed.json") << R"({"objects": [
        {"name": "Sky", "components": [{"type": "SceneLighting"}]}, {"name": "Waypoints"},
        {"name": "Camera", "position": [40, 5, -30], "components": [{"type": "Camera"}]},
        {"name": "Track", "components": [{"type": "TrackBuilder", "fields": {"trackFile": "tracks/Themed.track.json",
          "waypointContainer": {"ref": "Waypoints"}, "lighting": {"ref": "Sky"}}}]}]})";
    return root;
}

const Texture* textureOf(World& world, const std::string& path) {
    SceneObject* o = world.find(path);
    if (!o) return nullptr;
    const TexturePtr& t = o->getComponent<MeshRenderer>()->material()->texture();
    return t.get();
}

TEST(TrackThemeTest, TheSceneryAndTheSkyComeFromTheTracksTheme) {
    const auto root =
        themedAssets("themed-assets", R"({ "sky": { "top": [1, 0, 0], "clouds": { "cover": 0.7 } },
        "fog": { "on": false }, "sun": { "colour": [1, 0.5, 0], "elevation": 30, "azimuth": 90 },
        "textures": { "ground": "textures/world/snow.png", "kerbs": "" }, "skyline": { "height": 60 },
        "scenery": { "tree": { "parts": [ { "shape": "cone", "colour": [0, 0, 1], "radius": 1, "height": 2 } ] } } })");
    registerAllComponents();
    DiagnosticCapture capture;
    World world{WorldSettings{root}};
    ASSERT_TRUE(world.loadSceneNow("Themed"))
        << (capture.entries().empty() ? "" : capture.entries().front().text);
    ASSERT_EQ(capture.count(Severity::Error), 0) << capture.entries().front().text;
    const SceneLighting* sky = world.find("Sky")->getComponent<SceneLighting>();
    EXPECT_EQ(sky->skyTop, Vec3(1, 0, 0));
    EXPECT_EQ(sky->skyHorizon, SceneLighting{}.skyHorizon);
    EXPECT_FLOAT_EQ(sky->cloudCover, 0.7f);
    EXPECT_FALSE(sky->fog);
    // The sunlight comes from the east (+x), 30 degrees up: it travels west and down.
    EXPECT_EQ(sky->sunColour, Vec3(1, 0.5f, 0));
    const Vec3 light = sky->transform().forward();
    EXPECT_NEAR(light.x, -std::cos(glm::radians(30.0f)), 1e-4f);
    EXPECT_NEAR(light.y, -0.5f, 1e-4f);
    EXPECT_NEAR(light.z, 0, 1e-4f);
    SceneObject* trees = world.find("Track/Scenery/Trees");
    ASSERT_NE(trees, nullptr);
    const MeshData& mesh = trees->getComponent<MeshRenderer>()->currentMesh()->data();
    ASSERT_FALSE(mesh.colours.empty());
    for (const Vec4& c : mesh.colours) ASSERT_EQ(c, Vec4(0, 0, 1, 1));
    // The stand keeps the meadow's model.
    ASSERT_NE(world.find("Track/Scenery/Stands"), nullptr);

    // Each surface wears the theme's texture, the meadow's where the theme names none; "" none.
    const struct {
        const char* object;
        const char* texture;
    } surfaces[] = {{"Track/Road", "asphalt.png"},
                    {"Track/Ground", "snow.png"},
                    {"Track/Verges", "grass.png"},
                    {"Track/Barriers", "barrier.png"},
                    {"Track/Kerbs", nullptr}};
    for (const auto& s : surfaces) {
        SCOPED_TRACE(s.object);
        ASSERT_NE(world.find(s.object), nullptr);
        const Texture* t = textureOf(world, s.object);
        if (!s.texture) {
            EXPECT_EQ(t, nullptr);
            continue;
        }
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(std::filesystem::path(t->name()).filename(), s.texture);
        EXPECT_EQ(t->filter(), TextureFilter::Mipmapped);
    }

    // The skyline stays centred under the camera wherever it goes.
    SceneObject* skyline = world.find("Track/Skyline");
    ASSERT_NE(skyline, nullptr);
    world.runFrame(1.0f / 60);
    EXPECT_EQ(skyline->transform().position(), Vec3(40, 0, -30));
    world.find("Camera")->transform().setPosition(Vec3(-200, 8, 90));
    world.runFrame(1.0f / 60);
    EXPECT_EQ(skyline->transform().position(), Vec3(-200, 0, 90));
}

// A picture that is not there leaves its surface plain: one error names the track file and the
// field, and the race is built all the same.
TEST(TrackThemeTest, AMissingTextureLeavesItsSurfacePlain) {
    const auto root =
        themedAssets("themed-missing", R"({ "textures": { "road": "textures/world/nothere.png" } })");
    registerAllComponents();
    DiagnosticCapture capture;
    World world{WorldSettings{root}};
    ASSERT_TRUE(world.loadSceneNow("Themed"))
        << (capture.entries().empty() ? "" : capture.entries().front().text);
    EXPECT_TRUE(capture.has(Severity::Error,
                            "tracks/Themed.track.json: theme.textures.road: no picture "
                            "'textures/world/nothere.png'; 'Road' is drawn in its plain colour"));
    ASSERT_NE(world.find("Track/Road"), nullptr);
    EXPECT_EQ(textureOf(world, "Track/Road"), nullptr);
    EXPECT_NE(textureOf(world, "Track/Ground"), nullptr);
    EXPECT_NE(world.find("Waypoints/WP000"), nullptr);
}

}  // namespace
}  // namespace ironlap
