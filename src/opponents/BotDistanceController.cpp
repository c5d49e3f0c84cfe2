/*
 * Keeps a bot near the player by adjusting one number frame by frame, the bot's
 * fakeDistanceSpeedCoeff. Update() asks isPlayerBehind() which car leads and how many waypoints
 * lie between them, then raises or lowers the multiplier in steps scaled by the frame time, within
 * separate limits for leading and for chasing. The distances that choose between the cases widen
 * as time passes and return to their starting values when the countdown finishes.
 */
#include "opponents/BotDistanceController.h"

#include <algorithm>
#include <cstdlib>

#include "core/CustomEventHandler.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "track/TrackData.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {

namespace {

// The widening distances stop growing here, m.
constexpr float kLongestTakeOff = 2000;
constexpr float kLongestCatch = 3000;
// m per second and per place above 10: a bot playing for 1st widens by 0.9 m/s, for 4th by 0.6.
constexpr float kWideningRate = 0.1f;
constexpr int kWideningPlaces = 10;

}  // namespace

void BotDistanceController::describe(ComponentType<BotDistanceController>& t) {
    t.name("BotDistanceController")
        .field("pretendingPlace", &BotDistanceController::pretendingPlace)
        .range(1, 10)
        .field("playerVehicle", &BotDistanceController::playerVehicle)
        .field("waypointsBeforeSlowDown", &BotDistanceController::waypointsBeforeSlowDown)
        .field("takeOffCoeff", &BotDistanceController::takeOffCoeff)
        .field("takeOffSpeed", &BotDistanceController::takeOffSpeed)
        .field("takeOffMaxSpeedCoeff", &BotDistanceController::takeOffMaxSpeedCoeff)
        .field("takeOffDistance", &BotDistanceController::takeOffDistance)
        .field("catchMinDistance", &BotDistanceController::catchMinDistance)
        .field("catchSpeedCoeff", &BotDistanceController::catchSpeedCoeff)
        .field("catchNormalizationCoeff", &BotDistanceController::catchNormalizationCoeff)
        .field("catchSpeedChanging", &BotDistanceController::catchSpeedChanging)
        .field("catchNormalizationSpeed", &BotDistanceController::catchNormalizationSpeed)
        .field("slowDownSpeed", &BotDistanceController::slowDownSpeed)
        .range(0, 100)
        .field("slowDownMinCoeff", &BotDistanceController::slowDownMinCoeff)
        .range(0, 1)
        .field("slowDownCoeff", &BotDistanceController::slowDownCoeff)
        .range(0, 10);
}

// A playerVehicle already set wins; the registry is searched only without one. The two distances
// are saved because Update() widens the fields themselves and CountDownFinished() needs the
// original values.
void BotDistanceController::start() {
    vehicle.reset(getComponent<SimpleVehicle>());
    if (SceneObject* registry = world().find("TrackData"))
        trackData.reset(registry->getComponent<TrackData>());
    if (!playerVehicle && trackData) {
        for (size_t i = 0; i < trackData->vehicles.size(); ++i)
            if (SimpleVehicle* v = trackData->vehicleAt<SimpleVehicle>(i); v && v->ControlledByPlayer)
                playerVehicle.reset(v);
    }
    if (playerVehicle) playerTransform.reset(&playerVehicle->object());
    initialTakeOffDistance = takeOffDistance;
    initialCatchMinDistance = catchMinDistance;
}

void BotDistanceController::onEnable() {
    CustomEventHandler::CountDownFinished.subscribe(this, &BotDistanceController::CountDownFinished);
}

void BotDistanceController::onDisable() {
    CustomEventHandler::CountDownFinished.unsubscribe(this, &BotDistanceController::CountDownFinished);
}

// Discards any widening added so far, so that the race begins with the configured distances.
void BotDistanceController::CountDownFinished() {
    takeOffDistance = initialTakeOffDistance;
    catchMinDistance = initialCatchMinDistance;
}

bool BotDistanceController::active() const {
    return vehicle && playerVehicle && playerTransform && vehicle.get() != playerVehicle.get();
}

void BotDistanceController::frameUpdate() {
    Update(world().time().deltaTime);
}

void BotDistanceController::Update(float dt) {
    if (!active()) return;
    const float widening = dt * kWideningRate * static_cast<float>(kWideningPlaces - pretendingPlace);
    // A bot playing for 4th adds 0.02 * 0.1 * 6 = 0.012 m in a frame of 0.02 s. The limit is
    // tested before adding, so the last step may pass it slightly. Bots for 1st and 2nd keep their
    // catch distance.
    if (takeOffDistance < kLongestTakeOff) takeOffDistance += widening;
    if (catchMinDistance < kLongestCatch && pretendingPlace > 2) catchMinDistance += widening;

    SimpleVehicle& bot = *vehicle;
    const SimpleVehicle& player = *playerVehicle;
    float m = bot.fakeDistanceSpeedCoeff;
    const float d = glm::distance(playerTransform->transform().position(), transform().position());
    // While the player's boost is above 1 the gradual changes pause; the limits and the reset to 1
    // below still apply.
    const bool boosting = player.fakeOvertackingBoostCoeff > 1;

    // This call also refreshes wayPointsBetweenCars, which the branch below reads, so it has to
    // come first.
    if (isPlayerBehind()) {
        if (d < takeOffDistance) {
            if (!boosting && bot.carSpeed < player.carSpeed * takeOffCoeff) m += dt * takeOffSpeed;
            m = std::min(m, takeOffMaxSpeedCoeff);
        } else {
            // Beyond the take-off distance but only a few waypoints apart, the bot drops to its
            // plain pace at once; the waiting needs a gap that is large in waypoints as well.
            if (wayPointsBetweenCars <= waypointsBeforeSlowDown) {
                m = 1;
            } else {
                m = std::min(m, 1.0f);
                // Far ahead, it waits: the multiplier falls while it is not slower than the player.
                if (!boosting && bot.carSpeed > player.carSpeed * slowDownCoeff && m > slowDownMinCoeff)
                    m = std::max(m - dt * slowDownSpeed, slowDownMinCoeff);
            }
        }
    } else {
        if (d > catchMinDistance) {
            if (!boosting && bot.carSpeed < player.carSpeed) m += dt * catchSpeedChanging;
        } else if (!boosting && bot.carSpeed > player.carSpeed * catchNormalizationCoeff) {
            // Close to the player and faster by more than the set factor, the bot sheds its extra
            // speed step by step, though not below 1.
            m -= dt * catchNormalizationSpeed;
            m = std::max(m, 1.0f);
        }
        m = std::min(m, catchSpeedCoeff);
    }
    bot.fakeDistanceSpeedCoeff = m;
}

// Laps decide first, then waypoint indices; equal non-zero indices count as the player being
// behind. Index 0 needs its own cases because it follows the highest index within a lap: with 40
// waypoints, a bot at 38 and the player at 0, the player leads by 40 - 38 = 2.
bool BotDistanceController::isPlayerBehind() {
    const SimpleVehicle& bot = *vehicle;
    const SimpleVehicle& player = *playerVehicle;
    const int pw = player.currentWaypoint, bw = bot.currentWaypoint;
    const int pl = player.currentLap, bl = bot.currentLap;
    const int count = trackData ? trackData->wayPointsCount : 0;
    wayPointsBetweenCars = std::abs(bw - pw);
    bool behind = false;
    if (pl < bl) {
        behind = true;
    } else if (pl > bl) {
        behind = false;
    } else if (bw != 0 && pw != 0) {
        behind = bw >= pw;
    } else if (pw == 0 && bw != 0) {  // the player is on the last stretch before waypoint 0
        wayPointsBetweenCars = count - bw;
        behind = false;
    } else if (bw == 0 && pw != 0) {
        wayPointsBetweenCars = count - pw;
        behind = true;
    }
    isAfterPlayer = behind;
    return behind;
}

}  // namespace ironlap
