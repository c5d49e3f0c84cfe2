#pragma once
// One upgrade item of the garage: a button that switches a fixed bonus on one car parameter on
// and off, free of charge (PlayerProgress::toggleUpgradeItem). At start it shows its check mark
// from the store; a click flips it, adds or takes back `effectValue` on its parameter's sum,
// writes its flag (both as one group) and refreshes its parameter's bar. The player's car adds the
// sums to its basic values when a race starts.

#include <string>

#include "core/SharedTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class MenuBarsController;

class ShopItemParams : public Component {
public:
    std::string itemName = "UnknownItem";  ///< part of the item's key
    UpgradeEffects effectName = UpgradeEffects::Acceleration;
    int effectValue = 0;                     ///< added to the parameter while active
    Ref<SceneObject> check;                  ///< shown while active
    bool isActivated = false;                ///< from the store at start
    Ref<MenuBarsController> barsController;  ///< the bars to refresh; optional

    /// The item's button: toggles it.
    void OnClick();

    static void describe(ComponentType<ShopItemParams>& t);

protected:
    void start() override;
    /// Shown again (another car's panel in the garage, whose items share the keys): the check
    /// follows the store.
    void onEnable() override;

private:
    void ChangeVisualStateDueToSettings();
    void showCheck();
};

}  // namespace ironlap
