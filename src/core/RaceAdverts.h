#pragma once
// What the game's scenes ask of the advertising facade: the race flow hides the banner, the garage
// shows a bottom banner and rewarded videos and hears their reward. The facade (shell/AdsManager)
// implements this, so that the garage (progression) reaches it without depending on the shell.

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"

namespace ironlap {

/// A callback taking the number of coins a watched video earned.
using RewarededVideoCompleteAction = std::function<void(int number)>;

/// The subscribers to a watched video's reward, each under its owner.
class RewardEvent {
public:
    void subscribe(const void* owner, RewarededVideoCompleteAction action) {
        subscribers_.emplace_back(owner, std::move(action));
    }
    /// Removes the owner's subscriptions; none is no error.
    void unsubscribe(const void* owner) {
        std::erase_if(subscribers_, [owner](const auto& s) { return s.first == owner; });
    }
    /// Calls every subscriber with `number`; nobody subscribed is no error.
    void raise(int number) const {
        const auto subscribers = subscribers_;  // a handler may unsubscribe
        for (const auto& s : subscribers) s.second(number);
    }
    size_t size() const { return subscribers_.size(); }

private:
    std::vector<std::pair<const void*, RewarededVideoCompleteAction>> subscribers_;
};

/// The advert calls the race scenes and the garage make.
class RaceAdverts : public Component {
public:
    /// Raised with the reward when a rewarded video was watched to the end.
    static inline RewardEvent VideoCompleted;

    /// Hides the banner.
    virtual void HideBannerAd() = 0;
    /// Shows a full-width banner at the bottom of the screen.
    virtual void ShowBannerAd_Bottom() {}
    /// Shows a rewarded video when one is ready; its reward comes through VideoCompleted.
    virtual void ShowRewardedAd() {}

    static void describe(ComponentType<RaceAdverts>& t) { t.name("RaceAdverts"); }
};

}  // namespace ironlap
