#pragma once
// A particle effect on a scene object: skid smoke, sparks, explosions. Plays bursts and steady
// emission, simulated in game time every frame (a time scale of 0 freezes it).

#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/render/ParticleSimulation.h"
#include "platform/render/Texture.h"

namespace ironlap {

class ParticleEmitter : public Component {
public:
    // Authored fields (see ParticleSettings for their meaning and units).
    float duration = 1;  ///< s
    bool looping = false;
    float emissionRate = 0;    ///< particles per second
    int burstCount = 10;       ///< particles at play
    float lifetimeMin = 0.5f;  ///< s
    float lifetimeMax = 1;     ///< s
    float speedMin = 1;        ///< m/s
    float speedMax = 3;        ///< m/s
    Vec3 direction{0, 1, 0};   ///< own frame
    float spread = 30;         ///< degrees
    float radius = 0;          ///< m
    float sizeStart = 0.5f;    ///< m
    float sizeEnd = 1.5f;      ///< m
    Vec4 colourStart{1};
    Vec4 colourEnd{1, 1, 1, 0};
    Vec3 gravity{0};  ///< m/s², world
    float drag = 0;   ///< 1/s
    int maxParticles = 300;
    bool worldSpace = true;
    bool additive = false;    ///< glowing particles (sparks, fire) rather than smoke
    std::string texture;      ///< a TextureLibrary name ("" the soft round spot)
    bool playOnAwake = true;  ///< play at the first frame after every enabling

    static void describe(ComponentType<ParticleEmitter>& t);

    /// Starts the effect (its burst, then its rate); with children, every active emitter below too.
    void play(bool withChildren = true);
    /// Stops emitting (alive particles live on, or vanish with `clearParticles`).
    void stop(bool withChildren = true, bool clearParticles = false);
    /// Removes every live particle.
    void clear(bool withChildren = true);
    /// Emits `count` particles now.
    void emit(int count);
    bool isPlaying() const { return sim_.isPlaying(); }
    /// Playing or with particles still alive.
    bool isAlive() const { return sim_.isAlive(); }
    size_t particleCount() const { return sim_.count(); }

    // By-name operations.
    void Play() { play(true); }
    void Stop() { stop(true); }
    void Clear() { clear(true); }
    void Emit(int count) { emit(count); }

    /// The settings the fields describe now.
    ParticleSettings currentSettings() const;
    /// The live particles as sprites in world space (the render system asks once per frame).
    const std::vector<ParticleSprite>& sprites();
    /// The texture drawn, null for the soft round spot.
    const TexturePtr& textureResolved();

protected:
    void created() override;
    void onEnable() override;
    void onDisable() override;
    void destroyed() override;
    void frameUpdate() override;

private:
    std::vector<ParticleEmitter*> family(bool withChildren);
    ParticleSimulation sim_;
    std::vector<ParticleSprite> sprites_;
    TexturePtr texture_;
    std::string textureResolvedName_;
    bool textureTried_ = false;
    bool awakePending_ = false;
};

}  // namespace ironlap
