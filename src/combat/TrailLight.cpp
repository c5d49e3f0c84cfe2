/*
 * Switches a flare, a trail and flames on and off together through show(), and flickers the flare
 * while they are on. Nitro events and engine messages meet in TrailLightActivate and
 * TrailLightDeactivate, which use isActivated to ignore repeated calls.
 */
#include "combat/TrailLight.h"

#include "core/CustomEventHandler.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TrailRenderer.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {

void TrailLight::describe(ComponentType<TrailLight>& t) {
    t.name("TrailLight")
        .field("flare", &TrailLight::flare)
        .field("flareTransform", &TrailLight::flareTransform)
        .field("trail", &TrailLight::trail)
        .field("flames", &TrailLight::flames)
        .message("TrailLightActivate", &TrailLight::TrailLightActivate)
        .message("TrailLightDeactivate", &TrailLight::TrailLightDeactivate)
        .message("OnRespawn", &TrailLight::OnRespawn);
}

void TrailLight::onEnable() {
    // Only the player's car answers the player's nitro events.
    const SimpleVehicle* car = getComponentInParent<SimpleVehicle>();
    // Kept in a field so that onDisable undoes just what was subscribed here, even if
    // ControlledByPlayer changes in between.
    listens_ = car && car->ControlledByPlayer;
    if (!listens_) return;
    CustomEventHandler::PlayerNitroActivated.subscribe(this, &TrailLight::TrailLightActivate);
    CustomEventHandler::PlayerNitroDeActivated.subscribe(this, &TrailLight::TrailLightDeactivate);
    CustomEventHandler::PlayerNitroAborted.subscribe(this, &TrailLight::TrailLightDeactivate);
}

void TrailLight::onDisable() {
    if (!listens_) return;
    CustomEventHandler::PlayerNitroActivated.unsubscribe(this, &TrailLight::TrailLightActivate);
    CustomEventHandler::PlayerNitroDeActivated.unsubscribe(this, &TrailLight::TrailLightDeactivate);
    CustomEventHandler::PlayerNitroAborted.unsubscribe(this, &TrailLight::TrailLightDeactivate);
    listens_ = false;
}

void TrailLight::start() {
    if (!flareTransform && flare) flareTransform.reset(&flare->object());
    // Must be read before show(false), which writes flareInitialScale back to the flare: otherwise
    // an authored scale would be replaced by the default 1.
    if (SceneObject* f = flareTransform.get()) flareInitialScale = f->transform().localScale();
    // Calls show directly because isActivated starts false, so TrailLightDeactivate would return
    // without hiding anything.
    show(false);
}

void TrailLight::TrailLightActivate() {
    if (!isActivated) show(true);
}

void TrailLight::TrailLightDeactivate() {
    if (isActivated) show(false);
}

void TrailLight::show(bool on) {
    isActivated = on;
    if (MeshRenderer* f = flare.get()) f->setEnabled(on);
    if (TrailRenderer* t = trail.get()) {
        // A hidden trail keeps no points: shown again elsewhere (after a respawn) it must not
        // streak across the track.
        if (!on) t->clear();
        t->setEnabled(on);
    }
    if (ParticleEmitter* e = flames.get()) on ? e->play() : e->stop();
    // The last flicker leaves the flare at a random fraction of its size, so hiding restores it.
    if (!on)
        if (SceneObject* f = flareTransform.get()) f->transform().setLocalScale(flareInitialScale);
}

void TrailLight::frameUpdate() {
    if (!isActivated) return;
    // Scales from the initial size, not the current one, so the flare does not shrink frame by
    // frame: an initial 2 gives 1 to 2 each time.
    if (SceneObject* f = flareTransform.get())
        f->transform().setLocalScale(flareInitialScale * random_.range(0.5f, 1.0f));
}

}  // namespace ironlap
