#pragma once
// The one object through which the game asks the advertising service for interstitials, banners
// and rewarded videos, and through which a watched video's reward (20 coins) reaches the game.
// Its object survives scene loads; a later copy (the next race scene's) destroys itself. Every
// scene reaches the live one through Instance().

#include <string>

#include "core/RaceAdverts.h"

namespace ironlap {

class AdsManager : public RaceAdverts {
public:
    /// The coins a rewarded video watched to the end earns.
    static constexpr int kVideoReward = 20;

    /// The live facade, or null when no scene has made one.
    static AdsManager* Instance() { return instance_.get(); }
    // VideoCompleted (RaceAdverts) is raised with the reward when a video was watched to the end.

    void ShowInterstitialAd();
    void ShowBannerAd_TOP();
    void ShowBannerAd_Bottom() override;
    void HideBannerAd() override;
    void ShowRewardedAd() override;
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
