/*
 * Turns volumes into short text for the call log and ties a BusProbe's handlers to five bus events
 * while the probe is enabled.
 */
#include "TestDoubles.h"

#include <cstdio>

#include "core/CustomEventHandler.h"

namespace ironlap::testing {

std::string TestVolumes::text(float v) {
    char buf[32];
    // Six significant digits hide float rounding: 0.8f is about 0.800000012 as a double but is
    // logged as "0.8", so a test can spell the call out.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

void BusProbe::onEnable() {
    CustomEventHandler::CountdownStarted.subscribe(this, &BusProbe::CountdownStarted);
    CustomEventHandler::CountDownFinished.subscribe(this, &BusProbe::CountDownFinished);
    CustomEventHandler::LevelLoaded.subscribe(this, &BusProbe::LevelLoaded);
    CustomEventHandler::KillAnimationEnded.subscribe(this, &BusProbe::KillAnimationEnded);
    CustomEventHandler::GameBeforeSceneChanged.subscribe(this, &BusProbe::GameBeforeSceneChanged);
}

// Must undo onEnable event by event; one left out would still reach a disabled probe.
void BusProbe::onDisable() {
    CustomEventHandler::CountdownStarted.unsubscribe(this, &BusProbe::CountdownStarted);
    CustomEventHandler::CountDownFinished.unsubscribe(this, &BusProbe::CountDownFinished);
    CustomEventHandler::LevelLoaded.unsubscribe(this, &BusProbe::LevelLoaded);
    CustomEventHandler::KillAnimationEnded.unsubscribe(this, &BusProbe::KillAnimationEnded);
    CustomEventHandler::GameBeforeSceneChanged.unsubscribe(this, &BusProbe::GameBeforeSceneChanged);
}

}  // namespace ironlap::testing
