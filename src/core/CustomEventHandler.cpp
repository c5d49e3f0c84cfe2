/*
 * Gathers the bus's events in one static table so that they can be walked by index, as clearAll
 * does.
 */
#include "core/CustomEventHandler.h"

namespace ironlap {

GameEvent* const* CustomEventHandler::all() {
    // Sized by kEventCount: an entry too many does not compile, while one too few leaves a null
    // pointer that clearAll would dereference. A new event needs both an entry here and a higher
    // count.
    static GameEvent* const events[kEventCount] = {
        &PlayerAmmoAdded,
        &EmptyClip,
        &PlayerOutOfAmmo,
        &PlayerRocketTriggered,
        &CountdownStarted,
        &PlayerNitroActivated,
        &PlayerNitroDeActivated,
        &PlayerNitroDepleted,
        &PlayerNitroAborted,
        &PlayerRestart,
        &PlayerKilled,
        &PlayerBoostAdded,
        &PlayerRepaired,
        &PlayerShieldActivated,
        &PlayerBoostEngaged,
        &TakingGunFire,
        &CoinCollected,
        &GameBeforeSceneChanged,
        &KillAnimationEnded,
        &ScenesTransactionStarted,
        &LevelLoaded,
        &ScenesTransactionFinished,
        &OnPlayerRespawn,
        &PlayerFrozen,
        &PlayerFrozenTap,
        &PlayerUnfrozen,
        &CountDownFinished,
    };
    return events;
}

void CustomEventHandler::clearAll() {
    for (int i = 0; i < kEventCount; ++i) all()[i]->clear();
}

}  // namespace ironlap
