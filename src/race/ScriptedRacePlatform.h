#pragma once
// A RacePlatform driven by a script: keys pressed by code, device requests counted.

#include <string>
#include <vector>

#include "race/RacePlatform.h"

namespace ironlap {

/// Keys given to press() are down during the next frame only.
class ScriptedRacePlatform final : public RacePlatform {
public:
    /// Adds a scripted platform to the world as its RacePlatform and returns it.
    static ScriptedRacePlatform& install(World& world);

    /// Presses `key` for the next frame.
    void press(std::string key) { queued_.push_back(std::move(key)); }

    bool keyPressed(std::string_view key) const override;
    void keepScreenAwake() override { ++keepAwakeRequests; }
    void showActivityIndicator() override { ++activityIndicatorRequests; }
    void beginFrame(World&) override;

    int keepAwakeRequests = 0;
    int activityIndicatorRequests = 0;

private:
    std::vector<std::string> queued_;
    std::vector<std::string> down_;
};

}  // namespace ironlap
