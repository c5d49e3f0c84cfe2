#include "platform/render/ParticleEmitter.h"

#include "platform/engine/World.h"
#include "platform/render/LiveList.h"
#include "platform/render/TextureLibrary.h"

namespace ironlap {

void ParticleEmitter::describe(ComponentType<ParticleEmitter>& t) {
    t.name("ParticleEmitter")
        .field("duration", &ParticleEmitter::duration)
        .field("looping", &ParticleEmitter::looping)
        .field("emissionRate", &ParticleEmitter::emissionRate)
        .range(0, 10000)
        .field("burstCount", &ParticleEmitter::burstCount)
        .range(0, 10000)
        .field("lifetimeMin", &ParticleEmitter::lifetimeMin)
        .field("lifetimeMax", &ParticleEmitter::lifetimeMax)
        .field("speedMin", &ParticleEmitter::speedMin)
        .field("speedMax", &ParticleEmitter::speedMax)
        .field("direction", &ParticleEmitter::direction)
        .field("spread", &ParticleEmitter::spread)
        .field("radius", &ParticleEmitter::radius)
        .field("sizeStart", &ParticleEmitter::sizeStart)
        .field("sizeEnd", &ParticleEmitter::sizeEnd)
        .field("colourStart", &ParticleEmitter::colourStart)
        .field("colourEnd", &ParticleEmitter::colourEnd)
        .field("gravity", &ParticleEmitter::gravity)
        .field("drag", &ParticleEmitter::drag)
        .field("maxParticles", &ParticleEmitter::maxParticles)
        .range(0, 10000)
        .field("worldSpace", &ParticleEmitter::worldSpace)
        .field("additive", &ParticleEmitter::additive)
        .field("texture", &ParticleEmitter::texture)
        .field("playOnAwake", &ParticleEmitter::playOnAwake)
        .message("Play", &ParticleEmitter::Play)
        .message("Stop", &ParticleEmitter::Stop)
        .message("Clear", &ParticleEmitter::Clear)
        .message("Emit", &ParticleEmitter::Emit);
}

ParticleSettings ParticleEmitter::currentSettings() const {
    ParticleSettings s;
    s.duration = duration;
    s.looping = looping;
    s.emissionRate = emissionRate;
    s.burstCount = burstCount;
    s.lifetimeMin = lifetimeMin;
    s.lifetimeMax = lifetimeMax;
    s.speedMin = speedMin;
    s.speedMax = speedMax;
    s.direction = direction;
    s.spread = spread;
    s.radius = radius;
    s.sizeStart = sizeStart;
    s.sizeEnd = sizeEnd;
    s.colourStart = colourStart;
    s.colourEnd = colourEnd;
    s.gravity = gravity;
    s.drag = drag;
    s.maxParticles = maxParticles;
    s.worldSpace = worldSpace;
    s.blend = additive ? BlendMode::Additive : BlendMode::Transparent;
    return s;
}

void ParticleEmitter::created() {
    // Every emitter gets its own stream of random numbers, fixed by its object, so that effects
    // never take numbers from the race's generator and a replay draws the same smoke.
    sim_ = ParticleSimulation(object().instanceId() * 0x9E3779B97F4A7C15ull + 1);
}

void ParticleEmitter::onEnable() {
    LiveList<ParticleEmitter>::add(this);
    // Played at the first update after being enabled, so that code that adds an emitter and
    // then sets its fields gets what it set.
    awakePending_ = true;
}

void ParticleEmitter::onDisable() {
    LiveList<ParticleEmitter>::remove(this);
    // An effect switched off is over: a pooled copy taken out again starts clean.
    sim_.stop();
    sim_.clear();
    awakePending_ = false;
}

void ParticleEmitter::destroyed() {
    LiveList<ParticleEmitter>::remove(this);
}

std::vector<ParticleEmitter*> ParticleEmitter::family(bool withChildren) {
    if (!withChildren) return {this};
    return object().getComponentsInChildren<ParticleEmitter>();
}

// One emitter alone is played, stopped and cleared without gathering a list (pooled effects do
// this at every hand-out, and must not touch the heap).
void ParticleEmitter::play(bool withChildren) {
    if (!withChildren) {
        sim_.play(currentSettings(), transform().localToWorld());
        return;
    }
    for (ParticleEmitter* e : family(true)) e->sim_.play(e->currentSettings(), e->transform().localToWorld());
}

void ParticleEmitter::stop(bool withChildren, bool clearParticles) {
    if (!withChildren) {
        sim_.stop();
        if (clearParticles) sim_.clear();
        return;
    }
    for (ParticleEmitter* e : family(true)) {
        e->sim_.stop();
        if (clearParticles) e->sim_.clear();
    }
}

void ParticleEmitter::clear(bool withChildren) {
    if (!withChildren) {
        sim_.clear();
        return;
    }
    for (ParticleEmitter* e : family(true)) e->sim_.clear();
}

void ParticleEmitter::emit(int count) {
    if (count > 0) sim_.emit(currentSettings(), count, transform().localToWorld());
}

void ParticleEmitter::frameUpdate() {
    if (awakePending_) {
        awakePending_ = false;
        if (playOnAwake) sim_.play(currentSettings(), transform().localToWorld());
        return;  // born this frame: no ageing yet
    }
    if (!sim_.isAlive()) return;
    sim_.update(currentSettings(), world().time().deltaTime, transform().localToWorld());
}

const std::vector<ParticleSprite>& ParticleEmitter::sprites() {
    sim_.buildSprites(currentSettings(), transform().localToWorld(), sprites_);
    return sprites_;
}

const TexturePtr& ParticleEmitter::textureResolved() {
    if (texture != textureResolvedName_ || !textureTried_) {
        textureResolvedName_ = texture;
        textureTried_ = true;
        texture_ = TextureLibrary::instance().find(texture, world().assetRoot());
    }
    return texture_;
}

}  // namespace ironlap
