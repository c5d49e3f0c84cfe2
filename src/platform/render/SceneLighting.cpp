/*
 * Holds a scene object's sky, fog and sun settings and finds the ones that apply to a World.
 * Components join a live list when enabled and leave it when disabled or destroyed; of() searches
 * that list, and environment() copies the fields into the value the render system draws with.
 */
#include "platform/render/SceneLighting.h"

#include "platform/engine/World.h"
#include "platform/render/LiveList.h"

namespace ironlap {

void SceneLighting::describe(ComponentType<SceneLighting>& t) {
    // The sun's direction has no entry, because environment() takes it from the object's
    // transform.
    t.name("SceneLighting")
        .field("skyTop", &SceneLighting::skyTop)
        .field("skyHorizon", &SceneLighting::skyHorizon)
        .field("groundColour", &SceneLighting::groundColour)
        .field("cloudColour", &SceneLighting::cloudColour)
        .field("cloudCover", &SceneLighting::cloudCover)
        .field("sunColour", &SceneLighting::sunColour)
        .field("ambient", &SceneLighting::ambient)
        .field("fog", &SceneLighting::fog)
        .field("fogColour", &SceneLighting::fogColour)
        .field("fogStart", &SceneLighting::fogStart)
        .field("fogEnd", &SceneLighting::fogEnd)
        .field("shadows", &SceneLighting::shadows)
        .field("shadowDistance", &SceneLighting::shadowDistance)
        .field("shadowStrength", &SceneLighting::shadowStrength);
}

void SceneLighting::onEnable() {
    LiveList<SceneLighting>::add(this);
}
void SceneLighting::onDisable() {
    LiveList<SceneLighting>::remove(this);
}
void SceneLighting::destroyed() {
    // Repeats the removal in onDisable(), so that of() cannot reach a destroyed component through
    // the list.
    LiveList<SceneLighting>::remove(this);
}

Environment SceneLighting::environment() const {
    Environment e;
    e.skyTop = skyTop;
    e.skyHorizon = skyHorizon;
    e.groundColour = groundColour;
    e.cloudColour = cloudColour;
    e.cloudCover = cloudCover;
    e.sunDirection = transform().forward();
    e.sunColour = sunColour;
    e.ambient = ambient;
    e.fog = fog;
    e.fogColour = fogColour;
    e.fogStart = fogStart;
    e.fogEnd = fogEnd;
    e.shadows = shadows;
    e.shadowDistance = shadowDistance;
    e.shadowStrength = shadowStrength;
    return e;
}

SceneLighting* SceneLighting::of(World& world) {
    // The list can hold components of several Worlds, hence the check; if more than one matches,
    // the earliest in the list wins.
    for (SceneLighting* s : LiveList<SceneLighting>::all())
        if (&s->world() == &world && s->isActiveAndEnabled()) return s;
    return nullptr;
}

}  // namespace ironlap
