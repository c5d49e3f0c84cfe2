#pragma once
// How a track looks beyond its road: the ground, the sky, the fog and the model of each kind of
// scenery, as the track file's "theme" gives them (docs/track-format.md). The defaults are the
// green meadow under a clear sky that Level1 has.

#include <array>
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

struct TrackTheme {
    glm::vec4 ground{0x5f / 255.0f, 0x9a / 255.0f, 0x45 / 255.0f, 1};  ///< the flat plane under everything
    glm::vec4 skyTop{0.22f, 0.42f, 0.78f, 1};
    glm::vec4 skyHorizon{0.72f, 0.83f, 0.94f, 1};
    glm::vec4 skyBelow{0.36f, 0.34f, 0.30f, 1};  ///< below the horizon, and the light from below
    bool fog = true;
    glm::vec4 fogColour{0.72f, 0.83f, 0.94f, 1};
    float fogStart = 60;  ///< metres from the camera
    float fogEnd = 450;   ///< metres: beyond it the fog hides everything
    std::array<TrackSceneryLook, kTrackSceneryKinds> scenery = defaultScenery();

    /// The meadow's trees, pines, bushes, rocks and stands, indexed by TrackSceneryKind.
    static std::array<TrackSceneryLook, kTrackSceneryKinds> defaultScenery();
};

}  // namespace ironlap
