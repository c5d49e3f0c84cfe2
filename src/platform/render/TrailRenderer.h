#pragma once
// A ribbon behind a moving object (missile smoke, the nitro trail). Points are laid as the
// object moves and fade out after `time` seconds of game time; `time` 0 hides the trail.

#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/render/Texture.h"
#include "platform/render/TrailPath.h"

namespace ironlap {

class TrailRenderer : public Component {
public:
    float time = 0.5f;        ///< s a point stays (the trail's length in time)
    float startWidth = 0.5f;  ///< m at the object
    float endWidth = 0;       ///< m at the tail
    Vec4 startColour{1};
    Vec4 endColour{1, 1, 1, 0};
    float minVertexDistance = 0.1f;  ///< m
    bool emitting = true;            ///< false: no new points
    bool additive = false;           ///< glowing trail
    std::string texture;             ///< a TextureLibrary name ("" plain colour)

    static void describe(ComponentType<TrailRenderer>& t);

    /// Removes every point (a trail teleported with its object would otherwise streak).
    void clear() { path_.clear(); }
    void Clear() { clear(); }
    size_t pointCount() const { return path_.pointCount(); }

    /// Lays points for the object's position now and builds the ribbon (the render system calls
    /// this once per frame, after every update has moved the object).
    const std::vector<TrailVertex>& update();
    const TexturePtr& textureResolved();

protected:
    void onEnable() override;
    void onDisable() override;
    void destroyed() override;

private:
    TrailSettings settings() const;
    TrailPath path_;
    std::vector<TrailVertex> vertices_;
    TexturePtr texture_;
    std::string textureResolvedName_;
    bool textureTried_ = false;
};

}  // namespace ironlap
