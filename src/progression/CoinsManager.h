#pragma once
// The HUD's coin counter. At start it shows the balance ("Coins"); on every CoinCollected it pays
// the coin (PlayerProgress::collectCoin: the balance, the coin milestones and the leaderboard
// score, saved together) and shows the new balance. Race places pay nothing.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class Label;

class CoinsManager : public Component {
public:
    Ref<Label> CoinsLabel;  ///< the counter; optional
    int coins = 0;          ///< the balance as this race knows it
    int lastMilestone = 0;  ///< the milestone the last coin granted (1..5), 0 none

    void CoinCollected();

    static void describe(ComponentType<CoinsManager>& t);

protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;

private:
    void showCoins();
};

}  // namespace ironlap
