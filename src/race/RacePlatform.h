#pragma once
// The device services the race flow uses: development keys, keeping the screen awake and the
// small activity indicator. The game's input and operating-system layers provide them; tests and
// the simulator use ScriptedRacePlatform.

#include <string_view>

#include "platform/engine/World.h"

namespace ironlap {

/// Found by the race flow as world.system<RacePlatform>(); with none installed the keys are never
/// pressed and the device steps are skipped.
class RacePlatform : public WorldSystem {
public:
    /// True in the frame in which `key` (a lower-case letter such as "g") went down.
    virtual bool keyPressed(std::string_view key) const = 0;
    /// Keeps the screen from dimming or locking while the race runs.
    virtual void keepScreenAwake() = 0;
    /// Shows the system's small busy indicator (before a slow scene load).
    virtual void showActivityIndicator() = 0;
};

}  // namespace ironlap
