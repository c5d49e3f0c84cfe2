#pragma once
// The particles of one emitter: bursts and steady emission with colour, size and lifetime,
// moved by speed, gravity and drag. Deterministic for a given seed and frame times.

#include <vector>

#include "platform/engine/Random.h"
#include "platform/render/RenderFrame.h"

namespace ironlap {

/// How an emitter makes and moves its particles.
struct ParticleSettings {
    float duration = 1;  ///< s of emission after play (looping: the period)
    bool looping = false;
    float emissionRate = 0;      ///< particles per second while playing
    int burstCount = 10;         ///< particles emitted at once when played
    float lifetimeMin = 0.5f;    ///< s
    float lifetimeMax = 1;       ///< s
    float speedMin = 1;          ///< m/s
    float speedMax = 3;          ///< m/s
    Vec3 direction{0, 1, 0};     ///< emitter's own frame; particles leave around it
    float spread = 30;           ///< degrees off `direction` at most (180: every way)
    float radius = 0;            ///< m; particles start anywhere inside this ball
    float sizeStart = 0.5f;      ///< m, at birth
    float sizeEnd = 1.5f;        ///< m, at death
    Vec4 colourStart{1};         ///< at birth
    Vec4 colourEnd{1, 1, 1, 0};  ///< at death
    Vec3 gravity{0};             ///< m/s², world
    float drag = 0;              ///< 1/s; speed falls by this fraction every second
    int maxParticles = 300;
    bool worldSpace = true;  ///< particles stay where they were born as the emitter moves
    BlendMode blend = BlendMode::Transparent;
};

class ParticleSimulation {
public:
    explicit ParticleSimulation(uint64_t seed = 1) : random_(seed) {}

    /// Starts emitting: the burst now (through `emitterToWorld`), then the steady rate. Playing
    /// an effect that is still playing changes nothing.
    void play(const ParticleSettings& settings, const Mat4& emitterToWorld);
    /// Stops emitting; the particles alive live on.
    void stop() { playing_ = false; }
    /// Removes every particle (emission state unchanged).
    void clear() { particles_.clear(); }
    /// Emits `count` particles now, whether playing or not.
    void emit(const ParticleSettings& settings, int count, const Mat4& emitterToWorld);
    /// Ages and moves the particles by `seconds` and emits what the rate asks for.
    void update(const ParticleSettings& settings, float seconds, const Mat4& emitterToWorld);

    bool isPlaying() const { return playing_; }
    /// Playing or some particle still alive.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    size_t count() const { return particles_.size(); }
    /// The particles as sprites in world space.
    void buildSprites(const ParticleSettings& settings, const Mat4& emitterToWorld,
                      std::vector<ParticleSprite>& out) const;

private:
    struct Particle {
        Vec3 position;  // world or emitter frame, as the settings say
        Vec3 velocity;
        float age = 0;
        float lifetime = 1;
        float rotation = 0;
    };
    Vec3 randomDirection(const ParticleSettings& settings);
    std::vector<Particle> particles_;
    Random random_;
    bool playing_ = false;
    float playTime_ = 0;
    float emissionDebt_ = 0;
};

}  // namespace ironlap
