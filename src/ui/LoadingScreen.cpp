/*
 * Runs the cover through static references that each copy's start overwrites, so the fades can be
 * called without an instance. The uncovering half is driven by the LevelLoaded event, heard while
 * the component is enabled.
 */
#include "ui/LoadingScreen.h"

#include "core/CustomEventHandler.h"
#include "platform/engine/Diagnostics.h"
#include "platform/engine/World.h"
#include "platform/ui/AlphaTween.h"

namespace ironlap {

void LoadingScreen::start() {
    tweenAlpha.reset(object().getComponentInChildren<AlphaTween>(true));
    if (AlphaTween* tween = tweenAlpha.get()) {
        tween->setEnabled(false);  // nothing fades until asked
        // Puts the tween at its covered end, from which PlayReverse can then uncover.
        if (coveredAtStart) tween->sample(1);
    } else {
        logError("Can't find TweenAlpha");
    }
    objectToHide.reset(world().find("ObjectsToHide"));
    if (SceneObject* hide = objectToHide.get())
        hide->setActive(false);
    else
        logError("################ Can't find HideGO #################");
}

void LoadingScreen::onEnable() {
    CustomEventHandler::LevelLoaded.subscribe(this, &LoadingScreen::LevelLoaded);
}

void LoadingScreen::onDisable() {
    CustomEventHandler::LevelLoaded.unsubscribe(this, &LoadingScreen::LevelLoaded);
}

void LoadingScreen::FadeIn() {
    if (AlphaTween* tween = tweenAlpha.get())
        tween->PlayForward();
    else
        logError("Can't find TweenAlpha");
}

void LoadingScreen::FadeOut() {
    if (AlphaTween* tween = tweenAlpha.get())
        tween->PlayReverse();
    else
        logError("Can't find TweenAlpha");
}

void LoadingScreen::HideWindow() {
    if (SceneObject* hide = objectToHide.get()) hide->setActive(false);
}

void LoadingScreen::LoadLevel() {
    FadeIn();
}

// FadeOut only sets the tween going. ScenesTransactionFinished goes out in the same call, after
// the loading object is hidden, and does not wait for a callback from the tween.
void LoadingScreen::LevelLoaded() {
    FadeOut();
    HideWindow();
    CustomEventHandler::ScenesTransactionFinished.raise();
}

}  // namespace ironlap
