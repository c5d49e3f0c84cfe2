#pragma once
// The one object through which the game asks the advertising service for interstitials, banners
// and rewarded videos, and through which a watched video's reward (20 coins) reaches the game.
// Its object survives scene loads; a later copy (the next race scene's) destroys itself. Every
// scene reaches the live one through Instance().

#include <functional>
#include <string>
#include <vector>

#include "core/RaceAdverts.h"

namespace ironlap {

/// A callback taking the number of coins a watched video earned.
using RewarededVideoCompleteAction = std::function<void(int number)>;

/// The subscribers to a watched video's reward, each under its owner.
class RewardEvent {
public:
    void subscribe(const void* owner, RewarededVideoCompleteAction action);
    /// Removes the owner's subscriptions; none is no error.
    void unsubscribe(const void* owner);
    /// Calls every subscriber with `number`; nobody subscribed is no error.
    void raise(int number) const;
    size_t size() const { return subscribers_.size(); }

private:
    std::vector<std::pair<const void*, RewarededVideoCompleteAction>> subscribers_;
};

class AdsManager : public RaceAdverts {
public:
    /// The coins a rewarded video watched to the end earns.
    static constexpr int kVideoReward = 20;

    /// The live facade, or null when no scene has made one.
    static AdsManager* Instance() { return instance_.get(); }
    /// Raised with the reward when a rewarded video was watched to the end.
    static inline RewardEvent VideoCompleted;

    void ShowInterstitialAd();
    void ShowBannerAd_TOP();
    void ShowBannerAd_Bottom();
    void HideBannerAd() override;
    void ShowRewardedAd();
    /// A rewarded video has gone: the reward only when it was watched to the end.
    void CompleteMethod(bool completed, const std::string& advertiser);
    /// An interstitial has gone: the game does not pause for one, so nothing to do.
    void InterstitialClosed(const std::string& advertiser);

    static void describe(ComponentType<AdsManager>& t) {
        t.name("AdsManager")
            .message("ShowInterstitialAd", &AdsManager::ShowInterstitialAd)
            .message("ShowBannerAd_TOP", &AdsManager::ShowBannerAd_TOP)
            .message("ShowBannerAd_Bottom", &AdsManager::ShowBannerAd_Bottom)
            .message("HideBannerAd", &AdsManager::HideBannerAd)
            .message("ShowRewardedAd", &AdsManager::ShowRewardedAd);
    }

protected:
    void created() override;
    void start() override;

private:
    static inline Ref<AdsManager> instance_;  // null once its object is gone
};

}  // namespace ironlap
