#pragma once
// A scene's sky, fog and sun, authored on one scene object. The sunlight travels along the
// object's forward (+z) axis: turn the object to move the sun. Without one, the render system
// keeps its own environment (a clear day).

#include "platform/engine/SceneObject.h"
#include "platform/render/RenderFrame.h"

namespace ironlap {

class SceneLighting : public Component {
public:
    Vec3 skyTop{0.22f, 0.42f, 0.78f};
    Vec3 skyHorizon{0.72f, 0.83f, 0.94f};
    Vec3 groundColour{0.36f, 0.34f, 0.30f};
    Vec3 cloudColour{1, 1, 1};
    float cloudCover = 0;                 ///< 0 clear .. 1 overcast
    Vec3 sunColour{0.78f, 0.74f, 0.66f};  ///< direct light on a face turned to the sun
    float ambient = 0.45f;                ///< 0..1
    bool fog = true;
    Vec3 fogColour{0.72f, 0.83f, 0.94f};
    float fogStart = 60;  ///< m
    float fogEnd = 450;   ///< m
    bool shadows = true;
    float shadowDistance = 50;     ///< m
    float shadowStrength = 0.65f;  ///< 0..1

    static void describe(ComponentType<SceneLighting>& t);
    /// The environment these fields and the object's direction describe.
    Environment environment() const;
    /// The first enabled SceneLighting of a World, or null.
    static SceneLighting* of(World& world);

protected:
    void onEnable() override;
    void onDisable() override;
    void destroyed() override;
};

}  // namespace ironlap
