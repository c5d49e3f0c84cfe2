#pragma once
// How a track looks beyond its road: the ground, the sky and its clouds, the sun, the fog, the
// surfaces' textures, the hills on the horizon and the model of each kind of scenery, as the track
// file's "theme" gives them (docs/track-format.md). The defaults are the green meadow under a
// fair-weather sky that Level1 has.

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace ironlap {

/// The shapes a scenery model is built from.
enum class TrackPartShape { Box, Cylinder, Sphere, Cone };

/// One shape of a scenery model, in the model's own metres (y up from the ground, a stand's
/// length along x). Which fields count depends on the shape.
struct TrackSceneryPart {
    TrackPartShape shape = TrackPartShape::Box;
    glm::vec4 colour{1};
    glm::vec3 size{1};    ///< box: metres along x, y and z
    glm::vec3 centre{0};  ///< where the shape's centre sits (a cone's: the middle of its base)
    float radius = 0.5f;  ///< cylinder, sphere, cone
    float height = 1;     ///< cylinder, cone
    int segments = 8;     ///< cylinder, sphere, cone: faces around
    int rings = 6;        ///< sphere: bands from pole to pole
};

/// The model of one scenery kind and the room it needs.
struct TrackSceneryLook {
    float footprint = 1;  ///< metres: radius kept clear around the model at scale 1 (a stand: half its depth)
    std::vector<TrackSceneryPart> parts;
};

constexpr int kTrackSceneryKinds = 5;  // tree, pine, bush, rock, stand

/// Texture files of the surfaces, under the asset folder; "" draws a surface in its plain colour.
/// The pictures are pale detail (grain, wear, ribs): the surface colours tint them.
struct TrackThemeTextures {
    std::string road = "textures/world/asphalt.png";      ///< across the road once, 10 m along
    std::string verge = "textures/world/grass.png";       ///< world-aligned like the ground
    std::string ground = "textures/world/grass.png";      ///< repeats every groundTile metres
    std::string kerbs = "textures/world/kerb.png";        ///< across the kerb once, 10 m along
    std::string barriers = "textures/world/barrier.png";  ///< up the face once, 10 m along
};

/// A ring of low hills or mountains far out round the track, so the horizon is not a flat line.
struct TrackSkyline {
    float height = 40;     ///< m: the tallest peaks; 0 draws no skyline
    float distance = 700;  ///< m from the camera to the near ridge (the far one: a third more)
    glm::vec4 colour{0.30f, 0.45f, 0.36f, 1};      ///< the hills' flanks (their feet fade into the fog)
    glm::vec4 peakColour{0.30f, 0.45f, 0.36f, 1};  ///< their tops (snow, pale rock)
    int seed = 1;                                  ///< the shape of the ridge
    float jagged = 0.3f;                           ///< 0 rolling hills .. 1 sharp peaks
    bool mesas = false;                            ///< flat-topped buttes with steep sides instead
};

struct TrackTheme {
    glm::vec4 ground{0x5f / 255.0f, 0x9a / 255.0f, 0x45 / 255.0f, 1};  ///< the flat plane under everything
    glm::vec4 skyTop{0.22f, 0.42f, 0.78f, 1};
    glm::vec4 skyHorizon{0.72f, 0.83f, 0.94f, 1};
    glm::vec4 skyBelow{0.36f, 0.34f, 0.30f, 1};  ///< below the horizon, and the light from below
    glm::vec4 cloudColour{1, 1, 1, 1};           ///< the lit tops of the clouds
    float cloudCover = 0.35f;                    ///< share of the sky under cloud, 0..1
    bool sunGiven = false;                       ///< the theme sets the sun (else the scene's stays)
    glm::vec4 sunColour{0.78f, 0.74f, 0.66f, 1};
    float sunElevation = 40;  ///< degrees above the horizon
    float sunAzimuth = 30;    ///< degrees: the compass bearing the sunlight comes from (0 = from +z)
    float ambient = 0.45f;    ///< 0..1: the sky's light on shaded sides (with the sun)
    bool fog = true;
    glm::vec4 fogColour{0.72f, 0.83f, 0.94f, 1};
    float fogStart = 60;  ///< metres from the camera
    float fogEnd = 450;   ///< metres: beyond it the fog hides everything
    TrackThemeTextures textures;
    float groundTile = 12;  ///< metres of ground (and verge) per repeat of its texture
    TrackSkyline skyline;
    std::array<TrackSceneryLook, kTrackSceneryKinds> scenery = defaultScenery();

    /// The meadow's trees, pines, bushes, rocks and stands, indexed by TrackSceneryKind.
    static std::array<TrackSceneryLook, kTrackSceneryKinds> defaultScenery();
};

}  // namespace ironlap
