#pragma once
// The advertising service of the desktop game: a local stand-in that contacts no ad network and
// shows plainly labelled placeholders drawn by the UI kit, so that every ad the game asks for is
// seen and can be tried by hand, offline.
//  - The banner: a dark strip the full width of the top or bottom edge, labelled as a placeholder.
//  - The interstitial: a window over everything; its close button (also Escape, the gamepad's B)
//    works after `interstitialCloseDelay` seconds.
//  - The rewarded video: a window with a countdown of `rewardedSeconds`; at its end the window
//    closes and the video counts as watched; its skip button closes it early, with no reward.
// The windows count in real time, so they run while the game is paused (the pause window asks for
// an interstitial). Their objects live under one root, "LocalAds", kept across scene loads.

#include <string>

#include "platform/ads/AdsService.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace ironlap {

class Button;
class Label;
class ProgressBar;

struct LocalAdsSettings {
    float interstitialCloseDelay = 3;  ///< real seconds before the interstitial can be closed
    float rewardedSeconds = 5;         ///< real seconds the rewarded video runs
    int depth = 1000;                  ///< draw order of the stand-in's windows (above the game's)
    std::string advertiser = "local";  ///< the name given to the callbacks
};

class LocalAds : public AdsService {
public:
    explicit LocalAds(World& world, LocalAdsSettings settings = {});

    void initialize() override;
    bool isInterstitialReady() const override { return !adOnScreen(); }
    bool isRewardedVideoReady() const override { return !adOnScreen(); }
    void showBanner(BannerPosition position) override;
    void hideBanner() override;
    bool showInterstitial(InterstitialClosed closed) override;
    bool showRewardedVideo(RewardedFinished finished) override;

    /// The interstitial's close button: closes it once the delay is over, else nothing.
    void closeInterstitial();
    /// The rewarded video's skip button: closes it early, not watched.
    void skipRewardedVideo();

    bool bannerShown() const;
    bool interstitialShown() const;
    bool rewardedVideoShown() const;
    /// Whole seconds left on the shown window's clock (the close delay or the video), rounded up.
    int secondsLeft() const;
    /// The root object of the stand-in's windows (null until an ad was first asked for).
    SceneObject* root() const { return root_.get(); }

protected:
    void update(World& world) override;

private:
    bool adOnScreen() const { return interstitialShown() || rewardedVideoShown(); }
    /// Makes the windows' objects when they do not exist (yet, or any more).
    void build();
    /// Shows one of the two windows with its clock at 0, unless an ad is on the screen already.
    bool openWindow(Ref<SceneObject> LocalAds::*window);
    void placeBanner();
    void refreshClock();
    void finishRewarded(bool completed);

    World& world_;
    LocalAdsSettings settings_;
    Ref<SceneObject> root_, banner_, interstitial_, rewarded_;
    Ref<Label> closeLabel_, countdownLabel_;
    Ref<Button> closeButton_;
    Ref<ProgressBar> videoProgress_;
    InterstitialClosed closed_;
    RewardedFinished finished_;
    BannerPosition bannerPosition_ = BannerPosition::Bottom;
    float clock_ = 0;  // real seconds the shown window has been up
    int shownSeconds_ = -1;
};

}  // namespace ironlap
