/*
 * Registers the HUD component classes and tests fingers and points against the game's controls.
 * Both tests work in reference-screen pixels: fingerOn converts raw touch positions first, while
 * isPointerOverGameUi expects a point already converted. GunButton and HudButton poll fingerOn in
 * their frame updates, and their covers methods feed the second test, so hiding one takes it out
 * of that test.
 */
#include "ui/GameUiComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/UiPointer.h"
#include "ui/ButtonTargetKeeper.h"
#include "ui/CrashScreen.h"
#include "ui/CrossPromotion.h"
#include "ui/GameMessages.h"
#include "ui/GameScreensController.h"
#include "ui/GameTutorial.h"
#include "ui/GunButton.h"
#include "ui/HUDPanel.h"
#include "ui/HudButton.h"
#include "ui/HudLabels.h"
#include "ui/LoadingScreen.h"
#include "ui/MainMenuController.h"
#include "ui/MeterArrow.h"
#include "ui/MybuttonTween.h"
#include "ui/PlayerNameInputs.h"
#include "ui/ReferenceScreen.h"
#include "ui/ResultScreenPanel.h"
#include "ui/ScreenFollowers.h"
#include "ui/SteerButtons.h"
#include "ui/TutorialScreen.h"
#include "ui/UnitHUD.h"

namespace ironlap {

// Some headers declare more than one component, so a new class needs its own line here even when
// its header is already included.
void registerGameUiComponents() {
    ComponentRegistry& r = componentRegistry();
    r.add<MeterArrow>();
    r.add<SteerButtons>();
    r.add<GameScreensController>();
    r.add<LoadingScreen>();
    r.add<CrashScreen>();
    r.add<HUDPanel>();
    r.add<ResultRecord>();
    r.add<ResultScreenPanel>();
    r.add<GunButton>();
    r.add<UnitHUD>();
    r.add<HudButton>();
    r.add<HudLabelLink>();
    r.add<GameMessages>();
    r.add<Notification>();
    r.add<HudMessages>();
    r.add<posBar>();
    r.add<ScreenLabel>();
    r.add<MainMenuController>();
    r.add<MybuttonTween>();
    r.add<CrossPromotion>();
    r.add<ButtonTargetKeeper>();
    r.add<Slider3D>();
    r.add<TutorialScreen>();
    r.add<GameTutorial>();
    r.add<PlayersName>();
    r.add<OptionPlayerNameInput>();
}

bool fingerOn(World& world, const ScreenRect& rect) {
    const InputState& input = InputSystem::stateOf(world);
    if (input.touches().empty()) return false;
    const ReferenceScreen screen = ReferenceScreen::of(world);
    // A touch that has ended or was cancelled can still be listed; without the phase test it would
    // go on holding the button.
    for (const Touch& t : input.touches())
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled &&
            rect.contains(screen.toUi(t.position)))
            return true;
    return false;
}

// The UI kit's own test comes first. The three button types are asked separately through covers,
// so another type with its own touch test needs a loop here too.
bool isPointerOverGameUi(const World& world, Vec2 referencePoint) {
    if (isPointerOverUi(world, referencePoint)) return true;
    for (const SteerButtons* b : world.findComponents<SteerButtons>())
        if (b->covers(referencePoint)) return true;
    for (const GunButton* b : world.findComponents<GunButton>())
        if (b->covers(referencePoint)) return true;
    for (const HudButton* b : world.findComponents<HudButton>())
        if (b->covers(referencePoint)) return true;
    return false;
}

}  // namespace ironlap
