/*
 * Keeps a garage button's check mark in step with the saved state of its upgrade item. The saved
 * progress is the authority: starting and being enabled both read the item's flag into
 * isActivated, and a click takes the new state from the toggle's result. Each of these paths ends
 * in showCheck, which copies isActivated to the mark.
 */
#include "progression/ShopItemParams.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Diagnostics.h"
#include "platform/engine/SceneObject.h"
#include "progression/MenuBarsController.h"
#include "progression/PlayerProgress.h"

namespace ironlap {

void ShopItemParams::describe(ComponentType<ShopItemParams>& t) {
    t.name("ShopItemParams")
        .field("itemName", &ShopItemParams::itemName)
        .field("effectName", &ShopItemParams::effectName)
        .range(0, 2)
        .field("effectValue", &ShopItemParams::effectValue)
        .field("check", &ShopItemParams::check)
        .field("barsController", &ShopItemParams::barsController)
        .message("OnClick", &ShopItemParams::OnClick);
}

void ShopItemParams::start() {
    ChangeVisualStateDueToSettings();
}

void ShopItemParams::onEnable() {
    isActivated = PlayerProgress().isItemActive(itemName);
    showCheck();
}

void ShopItemParams::ChangeVisualStateDueToSettings() {
    const PlayerProgress progress;
    isActivated = progress.isItemActive(itemName);
    showCheck();
    if (isActivated) logInfo("Upgrade item " + itemName + " is active");
}

// The bars are told only which parameter changed, not its new value, so the toggle must come
// before the refresh.
void ShopItemParams::OnClick() {
    PlayerProgress progress;
    isActivated = progress.toggleUpgradeItem(itemName, effectName, effectValue);
    showCheck();
    if (MenuBarsController* bars = barsController.get()) bars->UpdateInfoForParam(effectName);
}

void ShopItemParams::showCheck() {
    if (SceneObject* mark = check.get()) mark->setActive(isActivated);
}

}  // namespace ironlap
