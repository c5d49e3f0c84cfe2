#pragma once
// A pickup lying on the track. A car that drives through its trigger collects it: the pickup
// plays its sound and a pooled flash where it stands, gives the car its effect (FireEffect, one
// per kind), hides and comes back `coolDownTime` seconds later with the return sound and flash.
//
// A car is known by its collider set (the parent of the collider that touched): the first of its
// colliders to arrive collects, and every touch keeps the set's identity for a second, so that a
// car's three colliders entering in one frame, or the same car coming back within the second,
// collect once. The identity is kept also while the pickup is away.
//
// The kinds (Nitro, FreezeBonus, RepairPersentsBonus, RocketBonus, ShieldBonus, BulletBonus,
// SimpleMissileBonus) derive from it and set `bonusType` when created; the track registry lists
// the pickups through PickupStatus and the bots choose among them by kind.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/PickupStatus.h"
#include "platform/audio/SoundSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class MeshRenderer;

/// A pickup kind's name as the game writes it ("Nitro", "Freeze", ... "SimpleMissile").
std::string_view bonusTypeName(BonusType kind);

class BasicBonus : public Component, public PickupStatus {
public:
    BonusType bonusType = BonusType::Nitro;         ///< set by the kind
    std::string pickupEffectKind = "PickupBonus";   ///< pool kind of the flash where it is collected
    std::string returnEffectKind = "RespawnBonus";  ///< pool kind of the flash when it comes back
    Ref<SceneObject> graphicObject;                 ///< the visible pickup; its renderers hide while away
    float coolDownTime = 5;                         ///< s away after being collected
    float coolDownTimer = 0;                        ///< s left until it comes back
    bool deactivateAfterStart = false;              ///< hides at start and never comes back
    bool mustBeCooledDownAfterActivation = true;    ///< false: stays available after collection
    bool isActive = false;                          ///< can be collected now (templates set it)
    std::string pickupSound;                        ///< clip played on collection (optional)
    std::string respawnSound;                       ///< clip played on return (optional)
    Ref<SoundSource> bonusAudio;                    ///< plays both; the pickup's own source when unset
    int nearestForwardWPIndex = -1;                 ///< first waypoint ahead, computed at start
    int64_t lastTriggeredObjectID = -1;             ///< collider set that touched last; -1 none

    // ---- what the race report reads ----
    static constexpr size_t kCollectorsKept = 8;
    int timesCollected = 0;
    /// instanceId of the car (the collider's grandparent, 0 for none) of each collection, the
    /// last kCollectorsKept of them: collection n is at [n % kCollectorsKept].
    std::array<uint64_t, kCollectorsKept> collectors{};

    /// The kind's effect on the car whose collider `targetGO` touched the pickup.
    virtual void FireEffect(SceneObject& targetGO);
    /// Hides the pickup and starts its cool-down.
    void Deactivate();
    /// Forgets the collider set that touched last.
    void ClearLastTriggeredID() { lastTriggeredObjectID = -1; }

    /// The amount the kind hands out (ammunition, percent), for kinds that have one; a track file
    /// may give each pickup its own.
    virtual void setAmount(int) {}

    bool pickupIsActive() const override { return isActive; }
    int pickupForwardWaypoint() const override { return nearestForwardWPIndex; }
    BonusType pickupKind() const override { return bonusType; }

    static void describe(ComponentType<BasicBonus>& t) {
        t.name("BasicBonus");
        describeBasic(t);
    }
    /// The fields every kind shares, for the kinds' describe().
    template <class K>
    static void describeBasic(ComponentType<K>& t);

protected:
    void start() override;
    void frameUpdate() override;
    void triggerEntered(Component& otherCollider) override;

    /// The car (collider set's parent) of a collider's object, or null.
    static SceneObject* carOf(SceneObject& targetGO);

private:
    void setVisible(bool visible);
    void playFlash(const std::string& kind);
    void comeBack();
    void rememberCollector(SceneObject& targetGO);
    void play(const std::string& name, const std::shared_ptr<const SoundClip>& clip);

    /// Game times at which the stored identity is cleared, one for each touch of the last second
    /// (a small ring rather than a timed sequence each, which would take a heap block per touch).
    static constexpr size_t kPendingClears = 16;
    std::array<double, kPendingClears> clearAt_{};
    size_t clearHead_ = 0;
    size_t clearCount_ = 0;

    // The two clips, looked up once: switching between them by name would copy the name each time.
    std::shared_ptr<const SoundClip> pickupClip_;
    std::shared_ptr<const SoundClip> respawnClip_;
    std::vector<Ref<MeshRenderer>> renderers_;
    Random pitchRandom_;
};

template <class K>
void BasicBonus::describeBasic(ComponentType<K>& t) {
    using B = BasicBonus;
    t.field("bonusType", static_cast<BonusType K::*>(&B::bonusType))
        .range(0, 6)
        .field("pickupEffectKind", static_cast<std::string K::*>(&B::pickupEffectKind))
        .field("returnEffectKind", static_cast<std::string K::*>(&B::returnEffectKind))
        .field("graphicObject", static_cast<Ref<SceneObject> K::*>(&B::graphicObject))
        .field("coolDownTime", static_cast<float K::*>(&B::coolDownTime))
        .range(0, 3600)
        .field("coolDownTimer", static_cast<float K::*>(&B::coolDownTimer))
        .range(0, 3600)
        .field("deactivateAfterStart", static_cast<bool K::*>(&B::deactivateAfterStart))
        .field("mustBeCooledDownAfterActivation", static_cast<bool K::*>(&B::mustBeCooledDownAfterActivation))
        .field("isActive", static_cast<bool K::*>(&B::isActive))
        .field("pickupSound", static_cast<std::string K::*>(&B::pickupSound))
        .field("respawnSound", static_cast<std::string K::*>(&B::respawnSound))
        .field("bonusAudio", static_cast<Ref<SoundSource> K::*>(&B::bonusAudio))
        .message("Deactivate", &K::Deactivate)
        .message("ClearLastTriggeredID", &K::ClearLastTriggeredID);
}

}  // namespace ironlap
