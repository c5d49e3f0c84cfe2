#pragma once
// The full-screen fade that covers a scene change: started in one scene (FadeIn, the cover comes
// up) and ended in the next (LevelLoaded, the cover goes away), so its tween and the object it
// hides are shared between the copies; whichever copy started last serves.

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace ironlap {

class AlphaTween;

class LoadingScreen : public Component {
public:
    /// The alpha tween among this object's children: forwards covers the screen, backwards
    /// uncovers it.
    static inline Ref<AlphaTween> tweenAlpha;
    /// The scene object named "ObjectsToHide" (what shows only while the scene loads).
    static inline Ref<SceneObject> objectToHide;

    /// True: the scene opens under the cover (it was put up by the scene before), so that
    /// LevelLoaded uncovers it.
    bool coveredAtStart = false;

    /// Covers the screen (plays the tween forwards).
    static void FadeIn();
    /// Uncovers the screen (plays the tween backwards).
    static void FadeOut();
    /// Deactivates "ObjectsToHide" when there is one.
    static void HideWindow();
    /// Covers the screen before a race scene is loaded.
    void LoadLevel();
    /// The scene is there: uncovers it, hides what showed while loading, and tells the bus.
    void LevelLoaded();

    static void describe(ComponentType<LoadingScreen>& t) {
        t.name("LoadingScreen")
            .field("coveredAtStart", &LoadingScreen::coveredAtStart)
            .message("LoadLevel", &LoadingScreen::LoadLevel)
            .message("LevelLoaded", &LoadingScreen::LevelLoaded);
    }

protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace ironlap
