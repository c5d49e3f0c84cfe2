// Whole races with freezes: the drill scene launches freezing orbs down the track and freezes the
// player, whom the simulator's autopilot taps free on the desktop key, as ironlap-sim does.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "combat/FreezeEffect.h"
#include "core/CustomEventHandler.h"
#include "platform/engine/Diagnostics.h"
#include "platform/input/ScriptedInputBackend.h"
#include "platform/physics/RigidBody.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SettingsStore.h"
#include "sim/PlayerAutopilot.h"
#include "sim/RaceRecorder.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {
namespace {

TEST(FreezeRaceTest, OrbsAndTapsFreezeCarsAndEveryFreezeLetsGo) {
    installSettingsStore(std::make_unique<MemorySettingsStore>());
    DiagnosticCapture quiet;
    ScriptedInputBackend* input = nullptr;
    auto world = makeHeadlessWorld({3, false}, &input);
    ASSERT_TRUE(world->loadSceneNow("FreezeDrillLevel1"));
    RaceRecorder recorder;
    PlayerAutopilot autopilot;
    bool tapHeld = false;
    int slowedWhileFree = 0;
    while (!recorder.allFinished() && world->time().timeSinceSceneLoad < 240) {
        input->setTilt(autopilot.tilt(*world).x);
        const bool tap = autopilot.freezeTap(*world);
        if (tap != tapHeld)
            tap ? input->press(autopilot.freezeTapKey()) : input->release(autopilot.freezeTapKey());
        tapHeld = tap;
        world->runFrame(1.0f / 60);
        recorder.sample(*world);
        for (SimpleVehicle* v : world->findComponents<SimpleVehicle>()) {
            const FreezeEffect* f = v->getComponent<FreezeEffect>();
            if (f && !f->isActivated && (v->fakeSlowDownCoeff != 1 || v->body()->mass() != f->realMass))
                ++slowedWhileFree;
        }
    }
    EXPECT_EQ(slowedWhileFree, 0);
    int frozenBots = 0;
    for (const CarResult& c : recorder.results()) {
        SCOPED_TRACE(c.nickname);
        EXPECT_TRUE(c.finished);
        if (c.player) {
            // Frozen twice for 6 s; five taps a second after 0.4 s break each within 2 s.
            EXPECT_GE(c.freezes, 2);
            EXPECT_LT(c.secondsFrozen, 2.0f * static_cast<float>(c.freezes));
        } else {
            frozenBots += c.freezes > 0;
            // Bots can't tap: a freeze lasts its 6 s unless a respawn ends it.
            EXPECT_LE(c.secondsFrozen, 6.0f * static_cast<float>(c.freezes) + 0.05f);
        }
    }
    EXPECT_GE(frozenBots, 2);
    world.reset();
    CustomEventHandler::clearAll();
}

}  // namespace
}  // namespace ironlap
