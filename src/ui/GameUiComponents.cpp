#include "ui/GameUiComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/World.h"
#include "platform/ui/UiPointer.h"
#include "ui/CrashScreen.h"
#include "ui/GameScreensController.h"
#include "ui/GunButton.h"
#include "ui/HUDPanel.h"
#include "ui/LoadingScreen.h"
#include "ui/MeterArrow.h"
#include "ui/ResultScreenPanel.h"
#include "ui/SteerButtons.h"
#include "ui/UnitHUD.h"

namespace ironlap {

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
}

bool isPointerOverGameUi(const World& world, Vec2 referencePoint) {
    if (isPointerOverUi(world, referencePoint)) return true;
    for (const SteerButtons* b : world.findComponents<SteerButtons>())
        if (b->covers(referencePoint)) return true;
    for (const GunButton* b : world.findComponents<GunButton>())
        if (b->covers(referencePoint)) return true;
    return false;
}

}  // namespace ironlap
