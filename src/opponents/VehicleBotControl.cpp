/*
 * Drives a computer car in one pass per physics step: physicsStep calls UpdateControls, which runs
 * CalculateAI unless the player has the car. CalculateDistances first sorts the other cars into
 * slots by where they are around this one, and the braking, boosting and overtaking decisions read
 * those slots. A decision may replace car.targetNormalPoint, and NavigateTowardNormalPoint turns
 * the final point into steering. Timers carry the hand brake, the boost and the overtaking from
 * step to step, so the order inside CalculateAI matters. keptOffTheEdge and setAutoBrakeInput are
 * shared with VehicleBotControlFirst.
 */
#include "opponents/VehicleBotControl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/ClosestPoint.h"
#include "core/HealthStatus.h"
#include "core/PickupStatus.h"
#include "core/SharedTypes.h"
#include "platform/engine/Diagnostics.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "track/CarBodies.h"
#include "track/TrackData.h"
#include "track/WayPoint.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {

namespace {

// Measured from the heading to either side, so the whole cone is 60 degrees wide; the pickup cone
// below works the same way.
constexpr float kCarAheadConeDegrees = 30;
constexpr float kPickupConeDegrees = 10;
constexpr float kPickupSearchRadius = 65;  // m
constexpr float kPickupMinForward = 5;     // m
constexpr double kPickupQueryPeriod = 1;   // s
constexpr float kPickupBoost = 1.1f;

}  // namespace

// On a road 12 m wide with a margin of 2, the reach is 4 m, so a gate point 5 m from the waypoint
// is scaled by 4/5. A margin of half the road or more gives reach 0 and so the waypoint itself.
// The early return also covers a length of 0, which would otherwise be divided by.
Vec3 keptOffTheEdge(Vec3 gatePoint, Vec3 waypoint, float roadWidth, float margin) {
    const float reach = std::max(0.0f, roadWidth * 0.5f - margin);
    const Vec3 offset = gatePoint - waypoint;
    const float length = glm::length(offset);
    if (margin <= 0 || length <= reach) return gatePoint;
    return waypoint + offset * (reach / length);
}

void setAutoBrakeInput(SimpleVehicle& car, float softInput, float hardInput) {
    const float v = car.carSpeed;
    const float soft = static_cast<float>(car.softBrake);
    const float hard = static_cast<float>(car.hardBrake);
    if ((car.softBrake == 0 && car.hardBrake == 0) || v < soft) {
        car.inputBreak = 0;
        return;
    }
    // Both tests are strict, so at exactly a limit neither writes. Callers zero the input first,
    // which makes that case mean no braking instead of last step's value.
    if (soft < v && v < hard) car.inputBreak = softInput;
    if (v > hard) car.inputBreak = hardInput;
}

void VehicleBotControl::describe(ComponentType<VehicleBotControl>& t) {
    t.name("VehicleBotControl")
        .field("vehicle", &VehicleBotControl::vehicle)
        .field("carsContainer", &VehicleBotControl::carsContainer)
        .field("frontDistThrashold", &VehicleBotControl::frontDistThrashold)
        .field("nearCollFrontWidth", &VehicleBotControl::nearCollFrontWidth)
        .field("softBreakingCoeff", &VehicleBotControl::softBreakingCoeff)
        .field("hardBreakingCoedff", &VehicleBotControl::hardBreakingCoedff)
        .field("overtakingSpeedCoeff", &VehicleBotControl::overtakingSpeedCoeff)
        .field("overtakingMinDistance", &VehicleBotControl::overtakingMinDistance)
        .field("separationDistance", &VehicleBotControl::separationDistance)
        .field("separationBreakCoeff", &VehicleBotControl::separationBreakCoeff)
        .field("bonusSteerCoeff", &VehicleBotControl::bonusSteerCoeff)
        .field("overtakingTorqueMultiplayer", &VehicleBotControl::overtakingTorqueMultiplayer)
        .field("overtakeStrafeDistance", &VehicleBotControl::overtakeStrafeDistance)
        .field("overtakeMinusWidth", &VehicleBotControl::overtakeMinusWidth)
        .field("WayPointTurningSpeed", &VehicleBotControl::WayPointTurningSpeed)
        .field("edgeAimMargin", &VehicleBotControl::edgeAimMargin)
        .range(0, 100)
        .message("StartHandBraking", &VehicleBotControl::HandBrakingMessage);
}

void VehicleBotControl::HandBrakingMessage(float breakCoeff) {
    // A switched-off driver (a lead bot's car keeps this one disabled) leaves the inputs alone.
    if (enabled()) StartHandBraking(breakCoeff);
}

// The two lists are built together and must keep the same order and length, because outOfTheRace
// looks up a car's driving model by its index in `cars`. Without a carsContainer both stay empty
// and the driver sees no other car.
void VehicleBotControl::start() {
    if (!vehicle) vehicle.reset(getComponent<SimpleVehicle>());
    if (SceneObject* registry = world().find("TrackData"))
        trackData.reset(registry->getComponent<TrackData>());
    if (!trackData) logError("VehicleBotControl on '" + object().path() + "': no TrackData in the scene");
    health.reset(object().componentImplementing<HealthStatus>());
    cars.clear();
    if (carsContainer) cars = findCarObjects(*carsContainer, &object());
    carVehicles.clear();
    for (const Ref<SceneObject>& car : cars)
        carVehicles.emplace_back(car ? car->getComponent<SimpleVehicle>() : nullptr);
}

void VehicleBotControl::physicsStep() {
    UpdateControls();
}

float VehicleBotControl::stepSeconds() const {
    return world().time().deltaTime;
}

float VehicleBotControl::roadWidth() const {
    const WayPoint* data = vehicle ? vehicle->wpData.get() : nullptr;
    return data ? data->roadWidth : 0.0f;
}

// Degrees between the heading and the point, without a side. A point at the car's own position
// counts as straight ahead (0). The clamp is needed because rounding can push the dot product just
// past 1, where acos gives NaN.
float VehicleBotControl::angleTo(Vec3 point) const {
    const Vec3 direction = point - transform().position();
    const float length = glm::length(direction);
    if (length <= 0) return 0;
    const float c = glm::dot(transform().forward(), direction / length);
    return std::acos(std::clamp(c, -1.0f, 1.0f)) * kRadToDeg;
}

void VehicleBotControl::UpdateControls() {
    SimpleVehicle* car = vehicle.get();
    if (!car) return;
    if (car->ControlledByPlayer) {
        car->inputSteer = 0;
        car->inputBreak = 0;
        car->inputTorque = 0;
        return;
    }
    CalculateAI();
}

// Relies on UpdateControls having checked that the car exists. Later steps overwrite what earlier
// ones wrote to the target point, the brake and the boost factor, so moving a block changes which
// decision wins.
void VehicleBotControl::CalculateAI() {
    SimpleVehicle& car = *vehicle;
    const float dt = stepSeconds();

    car.targetNormalPoint = car.nextWPpos;
    CalculateDistances();

    // StartHandBraking sets the timer back to 0, so the brake is held until 0.25 s have passed
    // since the last call: with steps of 0.02 s it is released on the 13th step.
    if (car.HandBrake) {
        handBrakeTimer += dt;
        if (handBrakeTimer > handBrakeTime) car.HandBrake = false;
    }

    // The speed-based brake is set before the decisions below, so that a hand brake pulled later
    // in the same step replaces it with its own, usually stronger, value.
    car.inputBreak = 0;
    CalculateAutoBreaking();

    if (overtakingBoostTimer > 0) {
        car.fakeOvertackingBoostCoeff = overtakingTorqueMultiplayer;
        overtakingBoostTimer -= dt;
        if (overtakingBoostTimer < 0) car.fakeOvertackingBoostCoeff = 1;
    } else {
        car.fakeOvertackingBoostCoeff = 1;
    }

    // isOvertaking outlives the last passing point found by overtakingTime (0.1 s), so a car ahead
    // that drops out of the cone for a step or two does not at once end the overtaking steering.
    if (isOvertaking) {
        overtakingTimer += dt;
        if (overtakingTimer > overtakingTime) isOvertaking = false;
    }

    const Vec3 position = transform().position();
    // Pressed from the right: evade to the left, or brake when boxed in.
    if (sideRightColTransform && frontRightColTransform &&
        glm::distance(position, sideRightColTransform->transform().position()) < separationDistance) {
        if (!sideLeftColTransform) {
            if (auto p = CanOvertakeToLeft(sideRightColTransform->transform().position()))
                car.targetNormalPoint = *p;
        } else {
            StartHandBraking(separationBreakCoeff);
        }
    }
    // Pressed from the left: the mirror image.
    if (sideLeftColTransform && frontLeftColTransform &&
        glm::distance(position, sideLeftColTransform->transform().position()) < separationDistance) {
        if (!sideRightColTransform) {
            if (auto p = CanOvertakeToRight(sideLeftColTransform->transform().position()))
                car.targetNormalPoint = *p;
        } else {
            StartHandBraking(separationBreakCoeff);
        }
    }

    // Starts a new boost only when none is running, so the timer is not refilled every step. The
    // factor takes effect from the next step, when the boost block above reads the timer.
    if (overtakeCandidat && car.carSpeed < car.fakeMaxSpeed && overtakingBoostTimer <= 0)
        overtakingBoostTimer = overtakingBoostTime;

    bool blocked = false;
    if (SceneObject* ahead = frontColTransform.get();
        ahead && angleTo(ahead->transform().position()) < kCarAheadConeDegrees) {
        const Vec3 aheadPosition = ahead->transform().position();
        if (glm::distance(position, aheadPosition) < overtakingMinDistance) StartHandBraking(1);
        // Has to run before signOfLastPlacementOnTheRoad is read below, since it also updates that
        // sign. For a car in the middle third the sign decides which side is tried first: left if
        // it sits right of the centre line, otherwise right. In an outer third only the roomier
        // side is tried.
        const int placement = placementOnTheRoad(*ahead);
        std::optional<Vec3> p;
        if (placement == 2) {
            p = CanOvertakeToLeft(aheadPosition);
        } else if (placement == 0) {
            p = CanOvertakeToRight(aheadPosition);
        } else if (signOfLastPlacementOnTheRoad >= 0) {
            p = CanOvertakeToLeft(aheadPosition);
            if (!p) p = CanOvertakeToRight(aheadPosition);
        } else {
            p = CanOvertakeToRight(aheadPosition);
            if (!p) p = CanOvertakeToLeft(aheadPosition);
        }
        if (p) {
            car.targetNormalPoint = *p;
            overtakingTimer = 0;
            isOvertaking = true;
        } else {
            blocked = true;
        }
        // Lifts off the throttle when there is no room to pass on the sides tried. Before the
        // start and after the finish the torque input is left as it is.
        if (car.isStarted && !car.isFinished) car.inputTorque = blocked ? 0.0f : 1.0f;
    }

    willTakeBonus = false;
    const double now = world().time().time;
    // The track is searched about once a second and the index kept in between; the start value of
    // minus infinity makes the first step search at once. The kept index is tested again every
    // step, because the angle to the pickup and the need for it change meanwhile.
    if (now - lastBonusResultTime > kPickupQueryPeriod) {
        lastBonusResultTime = now;
        lastBonusResult = trackData
                              ? trackData->NearestActiveForwardBonusIndexFast(
                                    kPickupSearchRadius, object(), kPickupMinForward, car.currentWaypoint)
                              : -1;
    }
    willTakeBonus = pickupWorthTaking(lastBonusResult);

    if (willTakeBonus) {
        const Vec3 pickup = trackData->bonuses[static_cast<size_t>(lastBonusResult)]->transform().position();
        const float x = transform().inverseTransformPoint(pickup).x;
        // Something in the way on the pickup's side (or straight ahead): leave it.
        const bool inTheWay = frontColTransform ||
                              (x < 0 && (frontLeftColTransform || sideLeftColTransform)) ||
                              (x > 0 && (frontRightColTransform || sideRightColTransform));
        if (inTheWay) {
            willTakeBonus = false;
        } else {
            car.targetNormalPoint = pickup;
            if (!car.HandBrake) {
                NavigateTowardNormalPoint(bonusSteerCoeff);
                // Replaces whatever the boost block wrote this step. The return keeps the road or
                // overtaking steering below from replacing the pickup steering; next step the
                // boost block sets the factor anew.
                car.fakeOvertackingBoostCoeff = kPickupBoost;
                return;
            }
        }
    }

    if (isOvertaking)
        NavigateTowardNormalPoint(overtakingSpeedCoeff);
    else
        NavigateTowardsWaypoint();
}

// The index may be up to a second old, so its range and the entry itself are checked before use. A
// repair is worth taking only when the car has a health component that reports damage; kinds not
// listed here are ignored.
bool VehicleBotControl::pickupWorthTaking(int bonusIndex) const {
    if (bonusIndex < 0 || !trackData) return false;
    const size_t i = static_cast<size_t>(bonusIndex);
    if (i >= trackData->bonuses.size() || !trackData->bonuses[i]) return false;
    if (angleTo(trackData->bonuses[i]->transform().position()) >= kPickupConeDegrees) return false;
    const PickupStatus* pickup = trackData->pickupOf(i);
    if (!pickup) return false;
    switch (pickup->pickupKind()) {
        case BonusType::Nitro:
        case BonusType::Shield:
            return true;
        case BonusType::Repair: {
            const auto* status = health ? dynamic_cast<const HealthStatus*>(health.get()) : nullptr;
            return status && status->carIsDamaged();
        }
        default:
            return false;
    }
}

// The slots are emptied first, so a car that has moved away leaves no trace from the last step.
// One car can fill several: at 2 m left and 4 m ahead it is both the left side car and the front
// left car.
void VehicleBotControl::CalculateDistances() {
    overtakeCandidat.reset();
    frontColTransform.reset();
    frontRightColTransform.reset();
    frontLeftColTransform.reset();
    sideRightColTransform.reset();
    sideLeftColTransform.reset();
    frontDist = std::numeric_limits<float>::infinity();

    const Vec3 position = transform().position();
    for (size_t i = 0; i < cars.size(); ++i) {
        SceneObject* car = cars[i].get();
        if (!car || outOfTheRace(i)) continue;
        const Vec3 p = car->transform().position();
        const Vec3 local = transform().inverseTransformPoint(p);
        const float dist = glm::distance(position, p);
        // There is no lower limit on z, so a car behind within 25 m also counts as being at the
        // side. If several cars qualify, the last in the list is kept.
        if (local.x < 0 && local.z < 10 && dist < 25) sideLeftColTransform.reset(car);
        if (local.x > 0 && local.z < 10 && dist < 25) sideRightColTransform.reset(car);
        if (local.z > 5 && std::fabs(local.x) > 3) overtakeCandidat.reset(car);
        // frontDist shrinks as nearer cars are found, so the nearest car ahead always ends up in
        // the slot its sideways offset selects, and frontDist is its distance.
        if (dist < frontDistThrashold && local.z >= 0 && dist < frontDist) {
            frontDist = dist;
            if (local.x < -nearCollFrontWidth)
                frontLeftColTransform.reset(car);
            else if (local.x > nearCollFrontWidth)
                frontRightColTransform.reset(car);
            else
                frontColTransform.reset(car);
        }
    }
}

void VehicleBotControl::CalculateAutoBreaking() {
    setAutoBrakeInput(*vehicle, softBreakingCoeff, hardBreakingCoedff);
}

void VehicleBotControl::StartHandBraking(float breakCoeff) {
    // Cancels a running boost, and the factor is put back to 1 here too because the hand brake may
    // be pulled after this step's boost block has run.
    overtakingBoostTimer = -1;
    if (SimpleVehicle* car = vehicle.get()) {
        car->fakeOvertackingBoostCoeff = 1;
        car->inputSteer = 0;
        car->inputBreak = breakCoeff;
        car->HandBrake = true;
    }
    handBrakeTimer = 0;
}

// Measures the target's offset from the line between the previous and the next waypoint. On a road
// 12 m wide the middle third reaches 2 m to either side, so a car 3 m right of the line gives 2,
// one 3 m left gives 0 and one 1 m off gives 1.
int VehicleBotControl::placementOnTheRoad(const SceneObject& target) {
    const SimpleVehicle& car = *vehicle;
    const Vec3 p = target.transform().position();
    const Vec3 c = ClosestPoint(car.nextWPpos, car.previousWPPos, p);
    const Vec3 d = p - c;
    const Vec3 right = car.nextWP ? car.nextWP->transform().right() : transform().right();
    const float s = glm::dot(d, right);
    signOfLastPlacementOnTheRoad = s > 0 ? 1.0f : -1.0f;
    const float h = roadWidth() / 3 * 0.5f;
    if (glm::length(d) > h) return s > 0 ? 2 : 0;
    return 1;
}

std::optional<Vec3> VehicleBotControl::overtakePoint(Vec3 target, float sideSign) const {
    const SimpleVehicle& car = *vehicle;
    const Vec3 v = target - transform().position();
    Vec3 side(v.z, 0, -v.x);
    const float length = glm::length(side);
    if (length <= 0) return std::nullopt;
    side /= length;
    const Vec3 candidate = target + side * (sideSign * overtakeStrafeDistance);
    const Vec3 c = ClosestPoint(car.nextWPpos, car.previousWPPos, candidate);
    if (glm::distance(c, candidate) < roadWidth() * 0.5f - overtakeMinusWidth) return candidate;
    return std::nullopt;
}

std::optional<Vec3> VehicleBotControl::CanOvertakeToLeft(Vec3 target) const {
    return overtakePoint(target, -1);
}

std::optional<Vec3> VehicleBotControl::CanOvertakeToRight(Vec3 target) const {
    return overtakePoint(target, 1);
}

// A car already off the road heads for the waypoint itself, which brings it back to the middle; on
// the road it aims at its own place on the gate line, kept inside the edge margin.
void VehicleBotControl::NavigateTowardsWaypoint() {
    SimpleVehicle& car = *vehicle;
    if (!car.wpData) return;
    const Vec3 position = transform().position();
    const Vec3 c = ClosestPoint(car.nextWPpos, car.previousWPPos, position);
    if (glm::distance(position, c) > car.wpData->roadWidth * 0.5f)
        car.targetNormalPoint = car.nextWPpos;
    else
        car.targetNormalPoint = keptOffTheEdge(car.closestWPPoint, car.nextWPpos, roadWidth(), edgeAimMargin);
    NavigateTowardNormalPoint(WayPointTurningSpeed);
}

// The target is brought to the car's own height so that slopes do not weaken the steering. The
// ratio is then the sine of the angle to it: 30 degrees to the right gives 0.5, and with a gain of
// 50 and a step of 0.02 s the steering input is 0.5. Negative values steer left.
void VehicleBotControl::NavigateTowardNormalPoint(float steeringCoeff) {
    SimpleVehicle& car = *vehicle;
    const Vec3 position = transform().position();
    const Vec3 target(car.targetNormalPoint.x, position.y, car.targetNormalPoint.z);
    const Vec3 l = transform().inverseTransformPoint(target);
    const float length = glm::length(l);
    const float ratio = length > 0 ? l.x / length : 0.0f;
    car.inputSteer = stepSeconds() * ratio * steeringCoeff;
}

// Once this car has finished too, finished cars count again. A car without a driving model is
// never left out.
bool VehicleBotControl::outOfTheRace(size_t carIndex) const {
    const SimpleVehicle* own = vehicle.get();
    const SimpleVehicle* other = carIndex < carVehicles.size() ? carVehicles[carIndex].get() : nullptr;
    return own && other && other->isFinished && !own->isFinished;
}

}  // namespace ironlap
