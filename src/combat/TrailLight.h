#pragma once
// The nitro flare at a car's exhaust and the trail behind it. Hidden at start; shown while the
// car boosts, with the flare flickering (its scale a random 0.5 to 1 times its own each frame).
// On the player's car it follows the player's nitro events (PlayerNitroActivated shows it,
// PlayerNitroDeActivated and PlayerNitroAborted hide it); a computer car's NitroController shows
// and hides it directly. A respawn hides it.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class MeshRenderer;
class ParticleEmitter;
class TrailRenderer;

class TrailLight : public Component {
public:
    Ref<MeshRenderer> flare;          ///< the glow at the exhaust
    Ref<SceneObject> flareTransform;  ///< its object (the flare's own when unset)
    Vec3 flareInitialScale{1};        ///< the flare's own scale, taken at start
    Ref<TrailRenderer> trail;
    Ref<ParticleEmitter> flames;  ///< optional: played while shown
    bool isActivated = false;

    void TrailLightActivate();
    void TrailLightDeactivate();
    void OnRespawn() { TrailLightDeactivate(); }

    static void describe(ComponentType<TrailLight>& t);

protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void frameUpdate() override;

private:
    void show(bool on);
    bool listens_ = false;   ///< subscribed to the player's nitro events
    Random random_{0x6e17};  ///< the flicker's own stream: the race's generator stays untouched
};

}  // namespace ironlap
