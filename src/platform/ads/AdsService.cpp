/*
 * Carries ad callbacks from the thread that posts them to the frame that runs them, and holds two
 * services that show nothing. Callbacks wait in a locked queue until beginFrame takes the whole
 * batch, runs it and then calls the service's own update. The headless service posts its answers
 * through the same queue.
 */
#include "platform/ads/AdsService.h"

namespace ironlap {
namespace {

// What a World without an advertising service gets: nothing is ever ready, nothing is shown.
class NoAds final : public AdsService {
public:
    void initialize() override {}
    bool isInterstitialReady() const override { return false; }
    bool isRewardedVideoReady() const override { return false; }
    void showBanner(BannerPosition) override {}
    void hideBanner() override {}
    bool showInterstitial(InterstitialClosed) override { return false; }
    bool showRewardedVideo(RewardedFinished) override { return false; }
};

}  // namespace

AdsService& AdsService::of(World& world) {
    if (AdsService* ads = world.system<AdsService>()) return *ads;
    // One static instance serves every World without a service, which works because it holds no ad
    // state.
    static NoAds none;
    return none;
}

void AdsService::post(std::function<void()> callback) {
    const std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(callback));
}

void AdsService::beginFrame(World& world) {
    {
        const std::lock_guard lock(postedMutex_);
        // Swapping empties the queue in one short step, so callbacks run with the mutex released.
        // A callback that calls post would otherwise lock a mutex its own thread already holds.
        delivering_.swap(posted_);
    }
    // A callback may show the next ad: its own callback is posted for the next frame.
    for (auto& callback : delivering_) callback();
    delivering_.clear();
    update(world);
}

void HeadlessAds::initialize() {
    calls_.push_back("initialize");
}

void HeadlessAds::showBanner(BannerPosition position) {
    calls_.push_back(position == BannerPosition::Top ? "banner top" : "banner bottom");
    bannerShown_ = true;
    bannerPosition_ = position;
}

void HeadlessAds::hideBanner() {
    calls_.push_back("hide banner");
    bannerShown_ = false;
}

bool HeadlessAds::showInterstitial(InterstitialClosed closed) {
    if (!interstitialReady) return false;
    calls_.push_back("interstitial");
    // The advertiser is copied now, so changing the field before delivery does not alter this
    // answer.
    post([closed = std::move(closed), name = advertiser] {
        if (closed) closed(name);
    });
    return true;
}

bool HeadlessAds::showRewardedVideo(RewardedFinished finished) {
    if (!rewardedReady) return false;
    calls_.push_back("rewarded video");
    post([finished = std::move(finished), completes = rewardedCompletes, name = advertiser] {
        if (finished) finished(completes, name);
    });
    return true;
}

}  // namespace ironlap
