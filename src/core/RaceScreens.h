#pragma once
// What the race flow asks of the scene's screen controller. The screen controller lives with the
// screens, above the race flow, and implements this.

#include "platform/engine/Component.h"

namespace ironlap {

/// The windows of a race scene as the race flow switches them.
class RaceScreens : public Component {
public:
    /// Race HUD off, result window on, an interstitial advert.
    virtual void ShowResultScreen() = 0;
    /// Crash window on, race HUD off.
    virtual void ShowCrashScreen() = 0;
    /// Race HUD on.
    virtual void ShowRaceUI() = 0;
    /// Adverts, then the pause window.
    virtual void ShowPauseWindow() = 0;
    /// Banner off, pause window off.
    virtual void HidePauseWindow() = 0;
    /// False when the scene has no pause window: the race flow then does not pause, since nothing
    /// on the screen could resume the race.
    virtual bool hasPauseWindow() const { return true; }

    static void describe(ComponentType<RaceScreens>& t) { t.name("RaceScreens"); }
};

}  // namespace ironlap
