/*
 * Simulates one emitter's particles: play() fires the burst, update() ages and moves them, drops
 * the dead and then emits what the rate and the loop ask for, and buildSprites() turns the living
 * into world-space sprites. Births go through emit(), which draws from one random stream in a
 * fixed order, so an extra draw there changes the whole effect that follows. Particles are stored
 * in world or emitter space as settings.worldSpace says and carry no mark of which, so the flag
 * has to stay the same while any are alive.
 */
#include "platform/render/ParticleSimulation.h"

#include <algorithm>
#include <cmath>

namespace ironlap {

Vec3 ParticleSimulation::randomDirection(const ParticleSettings& settings) {
    Vec3 axis = glm::length(settings.direction) > 1e-6f ? glm::normalize(settings.direction) : kUp;
    const float spread = std::clamp(settings.spread, 0.0f, 180.0f) * kDegToRad;
    // Uniform over the spherical cap of the spread angle.
    const float cosTheta = 1 - random_.value() * (1 - std::cos(spread));
    // Rounding could take the square slightly past 1; the floor of 0 keeps the root from giving
    // NaN.
    const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    const float phi = random_.value() * 2 * kPi;
    // The helper must not be parallel to the axis, or the cross product would be zero and could
    // not be normalised; steep axes therefore take kRight.
    const Vec3 helper = std::abs(axis.y) < 0.9f ? kUp : kRight;
    const Vec3 u = glm::normalize(glm::cross(helper, axis));
    const Vec3 v = glm::cross(axis, u);
    return axis * cosTheta + (u * std::cos(phi) + v * std::sin(phi)) * sinTheta;
}

void ParticleSimulation::emit(const ParticleSettings& settings, int count, const Mat4& emitterToWorld) {
    const glm::mat3 turn(emitterToWorld);
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < settings.maxParticles; ++i) {
        Particle p;
        const Vec3 dir = randomDirection(settings);
        const float speed = random_.range(settings.speedMin, std::max(settings.speedMin, settings.speedMax));
        Vec3 offset(0);
        if (settings.radius > 0) {
            static const ParticleSettings everyWay = [] {
                ParticleSettings all;
                all.spread = 180;
                return all;
            }();
            // The cube root spreads births evenly through the ball's volume instead of crowding
            // its centre: a draw of 0.125 gives half the radius, which encloses an eighth of the
            // volume.
            offset = randomDirection(everyWay) * settings.radius * std::cbrt(random_.value());
        }
        p.position = offset;
        p.velocity = dir * speed;
        if (settings.worldSpace) {
            p.position = Vec3(emitterToWorld * Vec4(offset, 1));
            // Normalising after the turn keeps the emitter's scale out of the speed, while the
            // offset above does take the scale.
            const Vec3 worldDir = turn * dir;
            p.velocity = (glm::length(worldDir) > 1e-6f ? glm::normalize(worldDir) : dir) * speed;
        }
        // The 1 ms floor keeps buildSprites() from dividing by a zero lifetime.
        p.lifetime = std::max(
            1e-3f, random_.range(settings.lifetimeMin, std::max(settings.lifetimeMin, settings.lifetimeMax)));
        p.rotation = random_.value() * 360;
        particles_.push_back(p);
    }
}

void ParticleSimulation::play(const ParticleSettings& settings, const Mat4& emitterToWorld) {
    if (playing_) return;  // already running: it carries on (no second burst)
    playing_ = true;
    playTime_ = 0;
    emissionDebt_ = 0;
    emit(settings, settings.burstCount, emitterToWorld);
}

void ParticleSimulation::update(const ParticleSettings& settings, float seconds, const Mat4& emitterToWorld) {
    if (seconds <= 0) return;
    // Age and move; the dead are removed keeping the order of the living.
    const float keep = settings.drag > 0 ? std::max(0.0f, 1 - settings.drag * seconds) : 1.0f;
    // Emitter-frame particles need gravity in that frame; the inverse undoes turn and scale, so
    // the sprites still fall along world gravity.
    const Vec3 gravity =
        settings.worldSpace ? settings.gravity : glm::inverse(glm::mat3(emitterToWorld)) * settings.gravity;
    for (Particle& p : particles_) {
        p.age += seconds;
        p.velocity = p.velocity * keep + gravity * seconds;
        p.position += p.velocity * seconds;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!playing_) return;
    playTime_ += seconds;
    if (settings.emissionRate > 0) {
        // The fraction of a particle carries over: 10 per second over 0.25 s gives 2.5, so 2 are
        // emitted now and 0.5 waits, making 3 the next time.
        emissionDebt_ += settings.emissionRate * seconds;
        const int n = static_cast<int>(emissionDebt_);
        emissionDebt_ -= static_cast<float>(n);
        emit(settings, n, emitterToWorld);
    }
    if (playTime_ >= settings.duration) {
        if (settings.looping && settings.duration > 0) {
            // The overshoot is kept so that loops do not drift: 2.5 s into a 1 s period leaves 0.5
            // s, with a single burst for the periods passed.
            playTime_ = std::fmod(playTime_, settings.duration);
            emit(settings, settings.burstCount, emitterToWorld);
        } else {
            playing_ = false;
        }
    }
}

void ParticleSimulation::buildSprites(const ParticleSettings& settings, const Mat4& emitterToWorld,
                                      std::vector<ParticleSprite>& out) const {
    out.clear();
    out.reserve(particles_.size());
    for (const Particle& p : particles_) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        ParticleSprite s;
        s.position = settings.worldSpace ? p.position : Vec3(emitterToWorld * Vec4(p.position, 1));
        s.size = settings.sizeStart + (settings.sizeEnd - settings.sizeStart) * t;
        s.colour = settings.colourStart + (settings.colourEnd - settings.colourStart) * t;
        s.rotation = p.rotation;
        out.push_back(s);
    }
}

}  // namespace ironlap
