#pragma once
// The advertising service: banners, interstitials and rewarded videos, behind one interface so
// that the game asks the same way on the desktop (a local stand-in, no ad network), in tests (a
// headless stand-in) and on a phone (an advertising SDK behind an adapter; docs/ads.md). Added to
// the World as a system under this interface type:
// world.addSystem<AdsService>(std::make_unique<LocalAds>(world)).
//
// Rules a caller can rely on:
//  - Every callback runs on the main thread, during a frame (in the service's turn at the start
//    of the frame, before the physics steps), and never from inside the call that asked for the
//    ad or closed it: code may show an ad and go on as if nothing happened yet.
//  - Each show call gets at most one callback. A show that is refused (nothing ready, another
//    ad on screen) returns false and calls nothing back.
//  - `initialize` may be called again at any time: it asks for new ads to be loaded for a later
//    try (the game does so when a rewarded video was not ready).

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/World.h"

namespace ironlap {

/// Where a banner sits: along the top or the bottom edge, the full width of the screen.
enum class BannerPosition { Top, Bottom };

class AdsService : public WorldSystem {
public:
    /// Called once when an interstitial has gone; with the advertiser's name.
    using InterstitialClosed = std::function<void(const std::string& advertiser)>;
    /// Called once when a rewarded video has gone: `completed` only when it was watched to the end.
    using RewardedFinished = std::function<void(bool completed, const std::string& advertiser)>;

    /// The service added under AdsService; without one, a stand-in with nothing ever ready.
    static AdsService& of(World& world);

    /// Starts the service, or asks it to load ads again.
    virtual void initialize() = 0;
    virtual bool isInterstitialReady() const = 0;
    virtual bool isRewardedVideoReady() const = 0;
    /// Shows the banner at the top or bottom (moves it when one is shown already).
    virtual void showBanner(BannerPosition position) = 0;
    /// Hides the banner; nothing when none is shown.
    virtual void hideBanner() = 0;
    /// Shows an interstitial when one is ready; `closed` follows when it is gone.
    virtual bool showInterstitial(InterstitialClosed closed) = 0;
    /// Shows a rewarded video when one is ready; `finished` follows when it is gone.
    virtual bool showRewardedVideo(RewardedFinished finished) = 0;

    /// Delivers the callbacks posted since the last frame, then runs the service's own frame.
    void beginFrame(World& world) final;

protected:
    /// Queues a callback for the service's next turn. Safe from any thread (an SDK's own
    /// threads call here); the callback itself runs on the main thread.
    void post(std::function<void()> callback);
    /// The service's own work at the start of every frame, after the callbacks.
    virtual void update(World&) {}

private:
    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void()>> delivering_;
};

/// Tests and headless runs: answers at once (the callback comes in the service's next turn, at the
/// start of the next frame) and remembers every call.
class HeadlessAds : public AdsService {
public:
    bool interstitialReady = true;  ///< what isInterstitialReady says
    bool rewardedReady = true;      ///< what isRewardedVideoReady says
    bool rewardedCompletes = true;  ///< whether a rewarded video is watched to the end
    std::string advertiser = "headless";

    void initialize() override;
    bool isInterstitialReady() const override { return interstitialReady; }
    bool isRewardedVideoReady() const override { return rewardedReady; }
    void showBanner(BannerPosition position) override;
    void hideBanner() override;
    bool showInterstitial(InterstitialClosed closed) override;
    bool showRewardedVideo(RewardedFinished finished) override;

    /// Every call so far, in order: "initialize", "banner top", "banner bottom", "hide banner",
    /// "interstitial", "rewarded video" (refused shows are not counted).
    const std::vector<std::string>& calls() const { return calls_; }
    bool bannerShown() const { return bannerShown_; }
    BannerPosition bannerPosition() const { return bannerPosition_; }

private:
    std::vector<std::string> calls_;
    bool bannerShown_ = false;
    BannerPosition bannerPosition_ = BannerPosition::Bottom;
};

}  // namespace ironlap
