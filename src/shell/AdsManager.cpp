/*
 * Passes the game's advert requests to the advertising service and brings the outcome of a
 * rewarded video back as an event. The first instance registers itself and stays across scenes,
 * and its start() initializes the service. Full-screen adverts are shown only when the service
 * reports one ready, and their callbacks return to this object.
 */
#include "shell/AdsManager.h"

#include "platform/ads/AdsService.h"
#include "platform/engine/World.h"

namespace ironlap {

void AdsManager::created() {
    if (instance_ && instance_.get() != this) {
        // The next scene's copy: the facade of the first scene goes on serving.
        world().destroyNow(object());
        return;
    }
    instance_.reset(this);
    world().keepAcrossScenes(object());
}

void AdsManager::start() {
    if (instance_.get() == this) AdsService::of(world()).initialize();
}

void AdsManager::ShowInterstitialAd() {
    AdsService& ads = AdsService::of(world());
    if (!ads.isInterstitialReady()) return;
    // The callback can arrive after this object has been destroyed, so it holds a Ref and checks
    // it instead of capturing this.
    const Ref<AdsManager> self(this);
    ads.showInterstitial([self](const std::string& advertiser) {
        if (AdsManager* m = self.get()) m->InterstitialClosed(advertiser);
    });
}

void AdsManager::ShowBannerAd_TOP() {
    AdsService::of(world()).showBanner(BannerPosition::Top);
}

void AdsManager::ShowBannerAd_Bottom() {
    AdsService::of(world()).showBanner(BannerPosition::Bottom);
}

void AdsManager::HideBannerAd() {
    AdsService::of(world()).hideBanner();
}

void AdsManager::ShowRewardedAd() {
    AdsService& ads = AdsService::of(world());
    if (!ads.isRewardedVideoReady()) {
        ads.initialize();  // load one for a later try; no reward, no message
        return;
    }
    const Ref<AdsManager> self(this);
    ads.showRewardedVideo([self](bool completed, const std::string& advertiser) {
        if (AdsManager* m = self.get()) m->CompleteMethod(completed, advertiser);
    });
}

void AdsManager::CompleteMethod(bool completed, const std::string&) {
    // Listeners receive the number of coins, 20, and do the crediting themselves.
    if (completed) VideoCompleted.raise(kVideoReward);  // a video closed early gives nothing
}

void AdsManager::InterstitialClosed(const std::string&) {}

}  // namespace ironlap
