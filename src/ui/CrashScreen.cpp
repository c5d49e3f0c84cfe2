/*
 * Replays both flash tweens whenever PlayerKilled fires while the component is enabled.
 */
#include "ui/CrashScreen.h"

#include "core/CustomEventHandler.h"
#include "platform/ui/AlphaTween.h"

namespace ironlap {

void CrashScreen::onEnable() {
    CustomEventHandler::PlayerKilled.subscribe(this, &CrashScreen::PlayerKilled);
}

void CrashScreen::onDisable() {
    CustomEventHandler::PlayerKilled.unsubscribe(this, &CrashScreen::PlayerKilled);
}

void CrashScreen::PlayerKilled() {
    for (const Ref<AlphaTween>& tween : {tweenFadeIn, tweenFadeOut}) {
        if (AlphaTween* t = tween.get()) {
            // Rewinding first makes another event during the flash start it over.
            t->ResetToBeginning();
            t->PlayForward();
        }
    }
}

}  // namespace ironlap
