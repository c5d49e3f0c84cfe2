#pragma once
// The flash when the player's car is destroyed: two alpha tweens, authored as a flash that comes
// up and fades, each started from its beginning on the bus event PlayerKilled.

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/AlphaTween.h"

namespace ironlap {

class CrashScreen : public Component {
public:
    Ref<AlphaTween> tweenFadeIn;   ///< brings the flash up
    Ref<AlphaTween> tweenFadeOut;  ///< lets it fade

    /// Starts both tweens from their beginning.
    void PlayerKilled();

    static void describe(ComponentType<CrashScreen>& t) {
        t.name("CrashScreen")
            .field("tweenFadeIn", &CrashScreen::tweenFadeIn)
            .field("tweenFadeOut", &CrashScreen::tweenFadeOut)
            .message("PlayerKilled", &CrashScreen::PlayerKilled);
    }

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace ironlap
