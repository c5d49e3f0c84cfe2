/*
 * Looks up the car on its own object when created, listens for the countdown event only while
 * enabled, and on that event writes one number, the car's fakeMaxSpeed. The race number is read at
 * that moment, so a changed level setting counts from the next countdown on. A car the player
 * controls is left untouched.
 */
#include "opponents/BotParamsSetup.h"

#include <algorithm>

#include "core/CustomEventHandler.h"
#include "core/Settings.h"
#include "opponents/BotDistanceController.h"
#include "platform/engine/Diagnostics.h"
#include "platform/engine/SceneObject.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {

namespace {
constexpr int kLastStepRace = 5;  // races 2 to 5 add 10 km/h each
}

void BotParamsSetup::describe(ComponentType<BotParamsSetup>& t) {
    t.name("BotParamsSetup").field("debugFirstLevel", &BotParamsSetup::debugFirstLevel);
}

void BotParamsSetup::created() {
    vehicle.reset(getComponent<SimpleVehicle>());
    distanceController.reset(getComponent<BotDistanceController>());
    if (!vehicle) logError("Can't find SimpleVehicle component");
    if (!distanceController) logError("Can't find BotDistanceController component");
}

void BotParamsSetup::onEnable() {
    CustomEventHandler::CountdownStarted.subscribe(this, &BotParamsSetup::CountDownStarted);
}

void BotParamsSetup::onDisable() {
    CustomEventHandler::CountdownStarted.unsubscribe(this, &BotParamsSetup::CountDownStarted);
}

void BotParamsSetup::CountDownStarted() {
    SetupVehicle();
}

void BotParamsSetup::SetupVehicle() {
    SimpleVehicle* car = vehicle.get();
    if (!car) {
        logError("Can't find SimpleVehicle component");
        return;
    }
    if (car->ControlledByPlayer) return;  // the player's top speed comes from the upgrades
    car->fakeMaxSpeed = GetExpValue(GetNextRaceNumber(), startSpeed, endSpeed);
}

int BotParamsSetup::GetNextRaceNumber() const {
    if (debugFirstLevel) return 1;
    return std::max(1, gameSettings().get(SettingsKeys::LevelNumber, 1));
}

// With 160 and 230, race 2 gives 170, race 5 gives 200, race 6 gives 230 − 160/7, about 207.1, and
// race 20 about 222.4; maxVal is approached but not reached. Races 2 to 5 use neither argument, so
// a new start or end speed leaves them as they are.
float BotParamsSetup::GetExpValue(int level, float minVal, float maxVal) {
    if (level <= 1) return minVal;
    if (level <= kLastStepRace) return 10.0f * static_cast<float>(level) + 150.0f;
    return maxVal - minVal / static_cast<float>(level + 1);
}

}  // namespace ironlap
