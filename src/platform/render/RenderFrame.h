#pragma once
// What one frame shows, in backend-neutral terms: the environment (sky, fog, sun), one view per
// camera with its visible draw items, particles and trails, and the UI layer on top. The render
// system builds it; a backend (OpenGL, null) draws or counts it. Pointers stay valid for the
// duration of RenderBackend::renderFrame only.

#include <cstdint>
#include <vector>

#include "platform/render/CameraView.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace ironlap {

class UiCanvas;

/// Sky, fog and sunlight of a scene.
struct Environment {
    Vec3 skyTop{0.22f, 0.42f, 0.78f};        ///< colour straight up
    Vec3 skyHorizon{0.72f, 0.83f, 0.94f};    ///< colour at the horizon
    Vec3 groundColour{0.36f, 0.34f, 0.30f};  ///< colour below the horizon, and the ambient from below
    Vec3 cloudColour{1, 1, 1};               ///< the lit top of the clouds
    float cloudCover = 0;                    ///< share of the sky under cloud, 0 (clear) to 1 (overcast)
    /// Direction the sunlight travels (from the sun towards the ground), world.
    Vec3 sunDirection{-0.45f, -0.80f, 0.40f};
    Vec3 sunColour{0.78f, 0.74f, 0.66f};  ///< direct light on a face turned to the sun
    float ambient = 0.45f;                ///< strength of the sky's light on shaded sides, 0..1
    bool fog = true;
    Vec3 fogColour{0.72f, 0.83f, 0.94f};
    float fogStart = 60;  ///< m from the camera where the fog begins
    float fogEnd = 450;   ///< m where it hides everything
    bool shadows = true;
    float shadowDistance = 50;     ///< m ahead of the camera that shadows cover
    float shadowStrength = 0.65f;  ///< 0 no shadow, 1 black
};

/// One mesh to draw with one material at one place.
struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Mat4 model{1};   ///< mesh to world
    Vec4 colour{1};  ///< the material's draw colour (per item so that batches can mix colours)
    bool castShadows = true;
    bool receiveShadows = true;
    float viewDepth = 0;  ///< m in front of the view's camera (sorting of see-through items)
};

/// One live particle as drawn: a camera-facing square.
struct ParticleSprite {
    Vec3 position{0};  ///< world, m
    float size = 1;    ///< edge length, m
    Vec4 colour{1};
    float rotation = 0;  ///< degrees about the view axis
};

/// The particles of one emitter.
struct ParticleDraw {
    const ParticleSprite* sprites = nullptr;
    size_t count = 0;
    const Texture* texture = nullptr;  ///< null: the soft round dot
    BlendMode blend = BlendMode::Transparent;
};

/// One point of a trail, from its head (newest) to its tail.
struct TrailVertex {
    Vec3 position{0};  ///< world, m
    float width = 1;   ///< m
    Vec4 colour{1};
};

/// A ribbon through the points that turns to face the camera.
struct TrailDraw {
    const TrailVertex* points = nullptr;
    size_t count = 0;
    const Texture* texture = nullptr;  ///< null: plain colour
    BlendMode blend = BlendMode::Transparent;
};

/// A view's motion blur (MotionBlur on its camera): each point is smeared towards the view's
/// centre by `amount` of its distance from it, outside `clearRadius` (of the view's height).
struct ViewBlur {
    float amount = 0;  ///< 0: no blur
    float clearRadius = 0;
};

/// What one camera sees.
struct SceneView {
    CameraView camera;
    bool clearColour = true;              ///< paint the sky first (false: draw over the views before)
    std::vector<DrawItem> items;          ///< visible items, in no particular order
    std::vector<DrawItem> shadowCasters;  ///< items that cast shadows into the view (some off screen)
    std::vector<ParticleDraw> particles;
    std::vector<TrailDraw> trails;
    int culledItems = 0;  ///< items left out as outside the camera's view
    ViewBlur blur;
};

struct RenderFrame {
    Environment environment;
    std::vector<SceneView> views;
    const UiCanvas* ui = nullptr;
    Vec2 screenSize{1280, 720};  ///< pixels
    double gameTime = 0;         ///< s, for animated materials
};

/// What the last frame cost.
struct RenderStats {
    int drawItems = 0;      ///< mesh items submitted (after culling)
    int culledItems = 0;    ///< items left out as off screen
    int drawCalls = 0;      ///< every draw call: scene, shadows, sky, particles, trails, UI
    int sceneBatches = 0;   ///< draw calls of meshes in the views
    int shadowBatches = 0;  ///< draw calls into the shadow map
    int triangles = 0;      ///< mesh triangles drawn in the views
    int particles = 0;
    int trailSegments = 0;
    int uiQuads = 0;
    int uiBatches = 0;
    int blurPasses = 0;  ///< full-screen motion-blur passes (0 or 1)
};

}  // namespace ironlap
