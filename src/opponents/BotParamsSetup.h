#pragma once
// Sets a bot's nominal top speed (the car's fakeMaxSpeed, which the bot driver's overtaking boost
// tests) from the race number when the countdown starts: 160 km/h in race 1, 10 km/h more each
// race up to race 5, then closing in on 230 km/h.
//
// The race number is the level being raced ("LevelNumber", 1 when missing), so the bots grow
// faster as the player opens levels; "debugFirstLevel" treats every race as race 1.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class SimpleVehicle;
class BotDistanceController;

class BotParamsSetup : public Component {
public:
    bool debugFirstLevel = false;  ///< treat every race as race 1

    /// The countdown has started: sets the top speed.
    void CountDownStarted();
    void SetupVehicle();
    int GetNextRaceNumber() const;
    /// The top speed for race `level`, in km/h: minVal for race 1, 10 × level + 150 up to race 5,
    /// then maxVal − minVal / (level + 1).
    static float GetExpValue(int level, float minVal, float maxVal);

    static void describe(ComponentType<BotParamsSetup>& t);

protected:
    void created() override;
    void onEnable() override;
    void onDisable() override;

private:
    Ref<SimpleVehicle> vehicle;
    Ref<BotDistanceController> distanceController;
    float startSpeed = 160;  // km/h
    float endSpeed = 230;    // km/h
};

}  // namespace ironlap
