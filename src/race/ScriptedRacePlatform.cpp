/*
 * Feeds keys pressed by code to the race flow: beginFrame() turns the queued keys into the ones
 * that are down, replacing the last frame's.
 */
#include "race/ScriptedRacePlatform.h"

#include <algorithm>

namespace ironlap {

ScriptedRacePlatform& ScriptedRacePlatform::install(World& world) {
    auto owned = std::make_unique<ScriptedRacePlatform>();
    ScriptedRacePlatform& ref = *owned;
    world.addSystem<RacePlatform>(std::move(owned));
    return ref;
}

bool ScriptedRacePlatform::keyPressed(std::string_view key) const {
    return std::find(down_.begin(), down_.end(), key) != down_.end();
}

void ScriptedRacePlatform::beginFrame(World&) {
    down_ = std::move(queued_);
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    queued_.clear();
}

}  // namespace ironlap
