#pragma once
// The game event bus: static parameterless events that outlive every scene. Components subscribe
// when enabled and unsubscribe, with the same pair, when disabled.

#include "core/GameEvent.h"

namespace ironlap {

struct CustomEventHandler {
    static inline GameEvent PlayerAmmoAdded;
    static inline GameEvent EmptyClip;
    static inline GameEvent PlayerOutOfAmmo;
    static inline GameEvent PlayerRocketTriggered;
    static inline GameEvent CountdownStarted;
    static inline GameEvent PlayerNitroActivated;
    static inline GameEvent PlayerNitroDeActivated;
    static inline GameEvent PlayerNitroDepleted;
    static inline GameEvent PlayerNitroAborted;
    static inline GameEvent PlayerRestart;
    static inline GameEvent PlayerKilled;
    static inline GameEvent PlayerBoostAdded;
    static inline GameEvent PlayerRepaired;
    static inline GameEvent PlayerShieldActivated;
    static inline GameEvent PlayerBoostEngaged;
    static inline GameEvent TakingGunFire;
    static inline GameEvent CoinCollected;
    static inline GameEvent GameBeforeSceneChanged;
    static inline GameEvent KillAnimationEnded;
    static inline GameEvent ScenesTransactionStarted;
    static inline GameEvent LevelLoaded;
    static inline GameEvent ScenesTransactionFinished;
    static inline GameEvent OnPlayerRespawn;
    static inline GameEvent PlayerFrozen;
    static inline GameEvent PlayerFrozenTap;
    static inline GameEvent PlayerUnfrozen;
    static inline GameEvent CountDownFinished;

    /// Every event, in declaration order (tests clear them between cases).
    static GameEvent* const* all();
    static constexpr int kEventCount = 27;
    /// Drops every registration (tests only; components unsubscribe themselves).
    static void clearAll();
};

}  // namespace ironlap
