#pragma once
// The race flow's device services, answered by the input and operating-system layers.

#include "platform/input/InputSystem.h"
#include "platform/os/OsServices.h"
#include "race/RacePlatform.h"

namespace ironlap {

class GameRacePlatform : public RacePlatform {
public:
    explicit GameRacePlatform(World& world) : world_(world) {}
    bool keyPressed(std::string_view key) const override {
        const InputSystem* input = InputSystem::of(world_);
        return input && input->keyDown(key);
    }
    void keepScreenAwake() override { OsServices::of(world_).setKeepScreenAwake(true); }
    void showActivityIndicator() override { OsServices::of(world_).showActivityIndicator(); }

private:
    World& world_;
};

}  // namespace ironlap
