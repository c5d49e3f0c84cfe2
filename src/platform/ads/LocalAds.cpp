/*
 * Draws the placeholder ads as UI objects and times them with one shared clock. The first show
 * call builds a root holding the banner and two hidden windows; openWindow then activates a window
 * and restarts the clock, which update advances each frame. A press travels from the button by
 * operation name to LocalAdControls on the root and on to the service. Closing hides the window at
 * once and posts the stored callback for a later frame. At most one window is open at a time, so
 * both can use the same clock and last-shown second.
 */
#include "platform/ads/LocalAds.h"

#include <cmath>

#include "platform/engine/Diagnostics.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Sprite.h"

namespace ironlap {
namespace {

constexpr Vec4 kBackdrop{0.05f, 0.06f, 0.10f, 0.96f};
constexpr Vec4 kStrip{0.10f, 0.10f, 0.12f, 0.92f};
constexpr Vec4 kTag{1.0f, 0.82f, 0.25f, 1.0f};
constexpr Vec4 kText{0.92f, 0.93f, 0.96f, 1.0f};
constexpr Vec4 kButton{0.22f, 0.45f, 0.85f, 1.0f};

// What the stand-in's buttons reach: by-name operations that hand the press to the service.
class LocalAdControls : public Component {
public:
    // Set by build() right after the component is added; until then a press does nothing.
    LocalAds* ads = nullptr;
    void CloseInterstitial() {
        if (ads) ads->closeInterstitial();
    }
    void SkipRewardedVideo() {
        if (ads) ads->skipRewardedVideo();
    }
    // These names must match the operation strings build() gives its buttons, since a press finds
    // its handler by name.
    static void describe(ComponentType<LocalAdControls>& t) {
        t.name("LocalAdControls")
            .message("CloseInterstitial", &LocalAdControls::CloseInterstitial)
            .message("SkipRewardedVideo", &LocalAdControls::SkipRewardedVideo);
    }
};

// Positions are points of the 1280 by 720 layout, not offsets from the parent: the banner and its
// child text are both placed at (640, 690).
SceneObject& place(World& world, const std::string& name, SceneObject& parent, Vec2 at) {
    SceneObject& o = world.createObject(name, &parent);
    o.transform().setPosition(Vec3(at, 0));
    return o;
}

Label& label(SceneObject& o, const std::string& text, float fontSize, Vec4 colour, Vec2 size, int depth) {
    Label& l = o.addComponent<Label>();
    l.text = text;
    l.fontSize = fontSize;
    l.color = colour;
    l.width = size.x;
    l.height = size.y;
    l.depth = depth;
    return l;
}

Sprite& rect(SceneObject& o, Vec4 colour, Vec2 size, int depth, UiAnchor anchor = UiAnchor::Parent) {
    Sprite& s = o.addComponent<Sprite>();
    s.color = colour;
    s.width = size.x;
    s.height = size.y;
    s.depth = depth;
    s.anchor = anchor;
    return s;
}

// A full-screen window: a backdrop that takes every touch, a title and a line under it.
SceneObject& window(World& world, SceneObject& root, const std::string& name, const std::string& title,
                    const std::string& line, int depth) {
    SceneObject& w = place(world, name, root, {640, 360});
    Panel& panel = w.addComponent<Panel>();
    panel.width = 1280;
    panel.height = 720;
    panel.depth = depth;
    panel.anchor = UiAnchor::Stretch;
    rect(w, kBackdrop, {1280, 720}, depth, UiAnchor::Stretch);
    label(place(world, "Tag", w, {640, 170}), "AD  -  LOCAL PLACEHOLDER", 24, kTag, {900, 40}, depth + 1);
    label(place(world, "Title", w, {640, 240}), title, 56, kText, {1100, 80}, depth + 1);
    label(place(world, "Line", w, {640, 310}), line, 26, kText, {1100, 40}, depth + 1);
    // Built hidden; openWindow activates it, and adOnScreen reads this active flag to tell whether
    // an ad is up.
    w.setActive(false);
    return w;
}

// Makes a button whose press calls `operation` on `target`. The face sits one depth above the
// window's backdrop and the caption one above that. The caption starts empty and is handed back
// through `text` for the caller to fill.
Button& button(World& world, SceneObject& parent, const std::string& name, Vec2 at,
               const std::string& operation, SceneObject& target, int depth, Label** text) {
    SceneObject& o = place(world, name, parent, at);
    rect(o, kButton, {340, 70}, depth + 1);
    *text = &label(o, "", 28, kText, {340, 70}, depth + 2);
    Button& b = o.addComponent<Button>();
    b.width = 340;
    b.height = 70;
    b.depth = depth + 1;
    b.target = &target;
    b.operation = operation;
    // Both windows' buttons are back buttons, which cannot compete because the two windows are
    // never open together.
    b.isBackButton = true;
    return b;
}

}  // namespace

LocalAds::LocalAds(World& world, LocalAdsSettings settings) : world_(world), settings_(std::move(settings)) {}

void LocalAds::initialize() {
    logInfo("Ads: the local stand-in shows placeholders; no ad network is contacted");
}

void LocalAds::build() {
    if (root_) return;
    // Each part gets its own band of depths. With the default 1000, the banner uses 1000 and 1001,
    // the interstitial 1010 to 1012 and the video 1020 to 1022.
    const int d = settings_.depth;
    SceneObject& root = world_.createObject("LocalAds");
    world_.keepAcrossScenes(root);
    root_ = &root;
    LocalAdControls& controls = root.addComponent<LocalAdControls>();
    controls.ads = this;

    SceneObject& banner = place(world_, "Banner", root, {640, 690});
    Panel& strip = banner.addComponent<Panel>();  // a touch on the banner is not a touch on the race
    strip.width = 1280;
    strip.height = 60;
    strip.depth = d;
    rect(banner, kStrip, {1280, 60}, d);
    label(place(world_, "Text", banner, {640, 690}),
          "AD  -  placeholder banner (local stand-in, no ad network)", 24, kTag, {1200, 60}, d + 1);
    banner.setActive(false);
    banner_ = &banner;

    SceneObject& inter = window(world_, root, "Interstitial", "INTERSTITIAL",
                                "This is where a full-screen advert would show.", d + 10);
    Label* closeText = nullptr;
    closeButton_ = &button(world_, inter, "Close", {640, 480}, "CloseInterstitial", root, d + 10, &closeText);
    closeLabel_ = closeText;
    interstitial_ = &inter;

    SceneObject& video = window(world_, root, "RewardedVideo", "REWARDED VIDEO",
                                "Watch to the end for the reward; skipping gives nothing.", d + 20);
    countdownLabel_ = &label(place(world_, "Countdown", video, {640, 400}), "", 72, kTag, {300, 90}, d + 21);
    SceneObject& bar = place(world_, "Progress", video, {640, 470});
    ProgressBar& progress = bar.addComponent<ProgressBar>();
    progress.width = 600;
    progress.height = 16;
    progress.depth = d + 21;
    progress.color = Vec4(1, 1, 1, 0.2f);
    progress.barColor = kTag;
    videoProgress_ = &progress;
    Label* skipText = nullptr;
    button(world_, video, "Skip", {640, 570}, "SkipRewardedVideo", root, d + 20, &skipText);
    skipText->text = "SKIP (NO REWARD)";
    rewarded_ = &video;
    // The strip was made at the bottom with default anchors; this applies the edge last asked for,
    // also when the objects are being rebuilt.
    placeBanner();
}

void LocalAds::placeBanner() {
    SceneObject* banner = banner_.get();
    if (!banner) return;
    // The strip is 60 high, so its centre lies 30 from the edge: y = 30 at the top, 720 - 30 = 690
    // at the bottom.
    const bool top = bannerPosition_ == BannerPosition::Top;
    // The strip keeps to its edge and spans the whole width on any screen; its text follows it.
    banner->transform().setPosition({640, top ? 30.0f : 690.0f, 0});
    for (Widget* w : banner->getComponents<Widget>())
        w->anchor = top ? UiAnchor::StretchTop : UiAnchor::StretchBottom;
}

void LocalAds::showBanner(BannerPosition position) {
    // Must come first: placeBanner does nothing without a banner object, and the activation below
    // needs one.
    build();
    bannerPosition_ = position;
    placeBanner();
    banner_->setActive(true);
}

void LocalAds::hideBanner() {
    if (banner_) banner_->setActive(false);
}

// Takes a pointer to the member rather than the object, because build() may only now fill that
// Ref.
bool LocalAds::openWindow(Ref<SceneObject> LocalAds::*window) {
    if (adOnScreen()) return false;
    build();
    clock_ = 0;
    // secondsLeft never returns a negative number, so -1 forces the refreshClock below to write
    // the labels. The window has to be active by then, as both functions pick their values by
    // which window is shown.
    shownSeconds_ = -1;
    (this->*window)->setActive(true);
    refreshClock();
    return true;
}

bool LocalAds::showInterstitial(InterstitialClosed closed) {
    if (!openWindow(&LocalAds::interstitial_)) return false;
    // Stored only after the window has opened, so a refused call leaves the callback of the ad on
    // screen untouched.
    closed_ = std::move(closed);
    return true;
}

bool LocalAds::showRewardedVideo(RewardedFinished finished) {
    if (!openWindow(&LocalAds::rewarded_)) return false;
    finished_ = std::move(finished);
    return true;
}

bool LocalAds::bannerShown() const {
    return banner_ && banner_->activeSelf();
}
bool LocalAds::interstitialShown() const {
    return interstitial_ && interstitial_->activeSelf();
}
bool LocalAds::rewardedVideoShown() const {
    return rewarded_ && rewarded_->activeSelf();
}

int LocalAds::secondsLeft() const {
    const float total = interstitialShown()    ? settings_.interstitialCloseDelay
                        : rewardedVideoShown() ? settings_.rewardedSeconds
                                               : 0;
    // Rounding up keeps the count above zero until the time is really over: with a delay of 3, a
    // clock of 0.2 gives 3, 2.9 gives 1 and 3.0 gives 0. The clamp holds it at 0 afterwards.
    return static_cast<int>(std::ceil(std::max(0.0f, total - clock_)));
}

void LocalAds::closeInterstitial() {
    // The same limit at which the count reaches 0 and the button is enabled, checked here too
    // because this method is public.
    if (!interstitialShown() || clock_ < settings_.interstitialCloseDelay) return;
    interstitial_->setActive(false);
    post([closed = std::move(closed_), name = settings_.advertiser] {
        if (closed) closed(name);
    });
    // A moved-from std::function has an unspecified value, so it is cleared explicitly.
    closed_ = nullptr;
}

void LocalAds::skipRewardedVideo() {
    if (rewardedVideoShown()) finishRewarded(false);
}

// Shared ending for a skipped and a fully watched video. The window is hidden before the callback
// runs, so that callback finds no ad on screen and can open the next one.
void LocalAds::finishRewarded(bool completed) {
    rewarded_->setActive(false);
    post([finished = std::move(finished_), completed, name = settings_.advertiser] {
        if (finished) finished(completed, name);
    });
    finished_ = nullptr;
}

void LocalAds::refreshClock() {
    // Labels change only when the whole second does, so a running window costs no text a frame.
    const int left = secondsLeft();
    if (left == shownSeconds_) return;
    shownSeconds_ = left;
    if (interstitialShown()) {
        // Reopening the window brings the count back to the full delay, which disables the button
        // again.
        closeButton_->isEnabled = left == 0;
        // Greyed out until it works.
        if (auto* face = closeButton_->object().getComponent<Sprite>())
            face->alpha = left == 0 ? 1.0f : 0.45f;
        closeLabel_->text = left > 0 ? "CLOSE IN " + std::to_string(left) : "CLOSE";
    } else if (rewardedVideoShown()) {
        countdownLabel_->text = std::to_string(left);
    }
}

// Runs after the frame's callbacks, so a window opened by one of them already counts this frame's
// time.
void LocalAds::update(World& world) {
    if (!adOnScreen()) return;
    if (!root_) return;
    clock_ += world.time().unscaledDeltaTime;
    if (rewardedVideoShown()) {
        // The bar takes a fraction: 2 of 5 seconds gives 0.4. A duration of zero counts as full,
        // avoiding a division by zero, and the video then ends in this same update.
        videoProgress_->setValue(settings_.rewardedSeconds > 0 ? clock_ / settings_.rewardedSeconds : 1);
        if (clock_ >= settings_.rewardedSeconds) {
            finishRewarded(true);
            return;
        }
    }
    refreshClock();
}

}  // namespace ironlap
