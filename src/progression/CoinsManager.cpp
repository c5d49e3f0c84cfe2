/*
 * Keeps the coin label in step with the saved balance. start() loads it, and each CoinCollected
 * event books a coin through PlayerProgress and refreshes the label, as long as the component is
 * enabled.
 */
#include "progression/CoinsManager.h"

#include "core/CustomEventHandler.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Diagnostics.h"
#include "platform/ui/Label.h"
#include "progression/PlayerProgress.h"

namespace ironlap {

void CoinsManager::describe(ComponentType<CoinsManager>& t) {
    t.name("CoinsManager")
        .field("CoinsLabel", &CoinsManager::CoinsLabel)
        .field("coins", &CoinsManager::coins);
}

void CoinsManager::start() {
    coins = PlayerProgress().coins();
    showCoins();
}

void CoinsManager::onEnable() {
    CustomEventHandler::CoinCollected.subscribe(this, &CoinsManager::CoinCollected);
}

// Undoes the subscription made in onEnable() with the same object and method; while disabled, the
// counter books no coins.
void CoinsManager::onDisable() {
    CustomEventHandler::CoinCollected.unsubscribe(this, &CoinsManager::CoinCollected);
}

void CoinsManager::CoinCollected() {
    PlayerProgress progress;
    lastMilestone = progress.collectCoin();
    // Read back instead of adding one, so the label matches whatever collectCoin() booked.
    coins = progress.coins();
    if (lastMilestone > 0)
        logInfo("Coin milestone " + std::to_string(lastMilestone) + " reached at " + std::to_string(coins) +
                " coins");
    showCoins();
}

void CoinsManager::showCoins() {
    if (Label* label = CoinsLabel.get()) label->setText(std::to_string(coins));
}

}  // namespace ironlap
