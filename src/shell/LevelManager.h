#pragma once
// For a scene that holds all the levels: shows the level object of the stored level.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace ironlap {

class LevelManager : public Component {
public:
    std::vector<Ref<SceneObject>> Levels;  ///< the level objects, in level order

    /// Hides the stored level's object and shows the following one (when there is one).
    void NextLevel();

    static void describe(ComponentType<LevelManager>& t) {
        t.name("LevelManager")
            .field("Levels", &LevelManager::Levels)
            .message("NextLevel", &LevelManager::NextLevel);
    }

protected:
    void start() override;

private:
    void show(int index, bool on);
};

}  // namespace ironlap
