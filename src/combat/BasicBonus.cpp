/*
 * Runs a pickup through its cycle of being collected, hidden and brought back. triggerEntered()
 * filters out repeated touches by one car, then plays the sound and flash, records the collector,
 * calls FireEffect() and, if so configured, Deactivate(). That hides the renderers and starts the
 * cooldown, which frameUpdate() counts down until comeBack() shows the bonus again. A small ring
 * of times, filled by touches and emptied in frameUpdate(), decides when the last toucher is
 * forgotten.
 */
#include "combat/BasicBonus.h"

#include "core/EffectPool.h"
#include "platform/audio/SoundSource.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"
#include "track/TrackData.h"

namespace ironlap {

namespace {
constexpr double kIdentityKept = 1;  // s a touch keeps the collider set's identity
}  // namespace

std::string_view bonusTypeName(BonusType kind) {
    switch (kind) {
        case BonusType::Nitro:
            return "Nitro";
        case BonusType::Freeze:
            return "Freeze";
        case BonusType::Repair:
            return "Repair";
        case BonusType::Rocket:
            return "Rocket";
        case BonusType::Shield:
            return "Shield";
        case BonusType::Bullet:
            return "Bullet";
        case BonusType::SimpleMissile:
            return "SimpleMissile";
    }
    // Reached only by a value outside the enumeration, which is reported as "Nitro".
    return "Nitro";
}

// No effect here, but triggerEntered() calls it for every pickup that counts.
void BasicBonus::FireEffect(SceneObject&) {}

// Climbs two levels, from the collider's object to its collider set to the car, and gives null if
// either is missing.
SceneObject* BasicBonus::carOf(SceneObject& targetGO) {
    return targetGO.parent() ? targetGO.parent()->parent() : nullptr;
}

void BasicBonus::start() {
    // The return sound's pitch is a look, not a game event: its own numbers leave the race's alone.
    pitchRandom_.reseed(object().instanceId() * 0x9E3779B97F4A7C15ull + 11);
    if (!bonusAudio) bonusAudio.reset(getComponent<SoundSource>());
    if (SoundSource* audio = bonusAudio.get()) {
        audio->loop = false;
        audio->stop();
        if (!respawnSound.empty()) {
            // Each clip is resolved once here and kept, so that play() can hand it over without
            // going by name. The pickup sound comes second and is the one left on the source.
            audio->setClip(respawnSound);
            respawnClip_ = audio->resolvedClip();
        }
        if (!pickupSound.empty()) {
            audio->setClip(pickupSound);
            pickupClip_ = audio->resolvedClip();
        }
    }
    // Must come before the hiding below: Deactivate() and setVisible() work on this list, and
    // while it is empty nothing would disappear.
    if (SceneObject* g = graphicObject.get())
        for (MeshRenderer* r : g->getComponentsInChildren<MeshRenderer>(true)) renderers_.emplace_back(r);
    if (SceneObject* registry = world().find("TrackData"))
        if (const TrackData* track = registry->getComponent<TrackData>())
            nearestForwardWPIndex = track->NearestForwardWPIndex(transform().position());
    // A bonus deactivated here doesn't return by itself, because frameUpdate() skips the cooldown
    // while this flag is set.
    if (deactivateAfterStart)
        Deactivate();
    else if (!isActive && coolDownTimer <= 0)
        setVisible(false);  // not there at the start, and nothing brings it
}

void BasicBonus::setVisible(bool visible) {
    for (const Ref<MeshRenderer>& r : renderers_)
        if (r) r->setEnabled(visible);
}

void BasicBonus::playFlash(const std::string& kind) {
    EffectPool* pool = EffectPool::instance();
    SceneObject* flash = pool ? pool->GetObjectForType(kind, false) : nullptr;
    // Without a pool or an object from it the flash is left out, and the pickup or return goes on.
    if (!flash) return;
    flash->setParent(nullptr, false);
    flash->transform().setPosition(transform().position());
}

void BasicBonus::Deactivate() {
    setVisible(false);
    isActive = false;
    // With a coolDownTime of 0 or less the countdown never starts, and the bonus stays hidden.
    coolDownTimer = coolDownTime;
}

void BasicBonus::play(const std::string& name, const std::shared_ptr<const SoundClip>& clip) {
    SoundSource* audio = bonusAudio.get();
    if (!audio) return;
    if (clip)
        audio->setClip(clip);
    else if (audio->clip != name)
        audio->setClip(name);
    audio->play();
}

void BasicBonus::comeBack() {
    if (SoundSource* audio = bonusAudio.get(); audio && !respawnSound.empty()) {
        audio->pitch = pitchRandom_.range(0.9f, 1.1f);  // and so it stays for the next pickup sound
        play(respawnSound, respawnClip_);
    }
    playFlash(returnEffectKind);
    isActive = true;
    setVisible(true);
}

void BasicBonus::frameUpdate() {
    const double now = world().time().time;
    // Touches are queued in time order, so checking the oldest entry is enough. This runs before
    // the early return below because touches are also queued while the bonus is away.
    while (clearCount_ > 0 && clearAt_[clearHead_] <= now) {
        ClearLastTriggeredID();
        clearHead_ = (clearHead_ + 1) % kPendingClears;
        --clearCount_;
    }
    if (deactivateAfterStart || coolDownTimer <= 0) return;
    coolDownTimer -= world().time().deltaTime;
    // Reached once per cooldown: with 0.01 s left, a 0.016 s frame takes the timer to -0.006, and
    // later frames return early.
    if (coolDownTimer <= 0) comeBack();
}

void BasicBonus::rememberCollector(SceneObject& targetGO) {
    const SceneObject* car = carOf(targetGO);
    // A ring of the latest collectors: once every slot is used, the next pickup overwrites slot 0.
    // An id of 0 stands for a collider with no car above it.
    collectors[static_cast<size_t>(timesCollected) % kCollectorsKept] = car ? car->instanceId() : 0;
    ++timesCollected;
}

void BasicBonus::triggerEntered(Component& otherCollider) {
    SceneObject& targetGO = otherCollider.object();
    const SceneObject* colliderSet = targetGO.parent();
    if (!colliderSet) return;

    // Every touch clears the identity a second after it. With more touches in that second than
    // the ring holds, the oldest clearing gives way (the identity is then kept a little longer).
    const double clearAt = world().time().time + kIdentityKept;
    if (clearCount_ == kPendingClears) {
        clearHead_ = (clearHead_ + 1) % kPendingClears;
        --clearCount_;
    }
    // Writes just past the youngest entry; when the ring was full, that is the slot freed above.
    clearAt_[(clearHead_ + clearCount_) % kPendingClears] = clearAt;
    ++clearCount_;

    const int64_t id = static_cast<int64_t>(colliderSet->instanceId());
    if (id == lastTriggeredObjectID) return;  // another collider of the same car, or it came back
    // Remembered even while the bonus is hidden, so a car that touched it just before its return
    // can't collect it until the identity is cleared.
    lastTriggeredObjectID = id;
    if (!isActive) return;

    if (!pickupSound.empty()) {
        if (!bonusAudio) bonusAudio.reset(getComponent<SoundSource>());
        play(pickupSound, pickupClip_);
    }
    playFlash(pickupEffectKind);
    // The collector is recorded before the effect fires, so FireEffect() already sees this pickup
    // counted.
    rememberCollector(targetGO);
    FireEffect(targetGO);
    // Without a cooldown the bonus stays active, and the same car can take it again once its
    // identity has been cleared.
    if (mustBeCooledDownAfterActivation) Deactivate();
}

}  // namespace ironlap
