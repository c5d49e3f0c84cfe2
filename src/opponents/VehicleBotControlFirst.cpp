/*
 * Drives a lead bot with two loops: frameUpdate steers, brakes and passes, while physicsStep moves
 * the car on to its next waypoint and brings it back when it is lost far off the road. Each frame
 * CalculateAI scans the cars ahead, acts on the passing strength found in the frame before, and
 * then works out a new one in findPassingStrength. That method checks for room with ray casts and
 * pulls the hand brake when there is none. While the hand brake is on, CalculateAI only scans and
 * counts down to its release.
 */
#include "opponents/VehicleBotControlFirst.h"
#include "opponents/VehicleBotControl.h"

#include <algorithm>
#include <cmath>

#include "core/ClosestPoint.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "track/CarBodies.h"
#include "track/WayPoint.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {

namespace {

// The passing strength grows as the gap closes and shrinks with speed: the speed factor is 1.25
// at rest, 0.25 at 180 km/h and 0 at 225 km/h.
constexpr float kStrengthAtRest = 1.25f;
constexpr float kStrengthSpeedScale = 180;  // km/h
constexpr float kStrongestPass = 3;
constexpr float kHandBrakeGap = 2;  // m to a car ahead beside the lane
constexpr float kLostBeyond = 12;   // m outside the road's edge: beyond the barrier
constexpr float kLostAfter = 3;     // s out there before it is put back
// The waypoint push sends on only a car within this many road widths of its next waypoint's gate
// line: out wide after a corner, the waypoints of the straight beyond all lie to the side of the
// car, and pushing on from each to the next ran it down the straight and round the lap.
constexpr float kPushReach = 1.25f;

}  // namespace

void VehicleBotControlFirst::describe(ComponentType<VehicleBotControlFirst>& t) {
    t.name("VehicleBotControlFirst")
        .field("vehicle", &VehicleBotControlFirst::vehicle)
        .field("carsContainer", &VehicleBotControlFirst::carsContainer)
        .field("frontDistThrashold", &VehicleBotControlFirst::frontDistThrashold)
        .field("nearCollFrontWidth", &VehicleBotControlFirst::nearCollFrontWidth)
        .field("turningCheckFrontDist", &VehicleBotControlFirst::turningCheckFrontDist)
        .field("turningCheckSideDist", &VehicleBotControlFirst::turningCheckSideDist)
        .field("softBreakingCoeff", &VehicleBotControlFirst::softBreakingCoeff)
        .field("hardBreakingCoedff", &VehicleBotControlFirst::hardBreakingCoedff)
        .field("turningSpeedCoeff", &VehicleBotControlFirst::turningSpeedCoeff)
        .field("WayPointTurningSpeed", &VehicleBotControlFirst::WayPointTurningSpeed)
        .field("edgeAimMargin", &VehicleBotControlFirst::edgeAimMargin)
        .range(0, 100)
        .message("OnKill", &VehicleBotControlFirst::OnKill)
        .message("OnRespawn", &VehicleBotControlFirst::OnRespawn)
        .message("StartHandBraking", &VehicleBotControlFirst::HandBrakingMessage);
}

void VehicleBotControlFirst::start() {
    if (!vehicle) vehicle.reset(getComponent<SimpleVehicle>());
    cars.clear();
    if (carsContainer) cars = findCarObjects(*carsContainer, &object());
    carVehicles.clear();
    for (const Ref<SceneObject>& car : cars)
        carVehicles.emplace_back(car ? car->getComponent<SimpleVehicle>() : nullptr);
    // Length of the diagonal to the probe corner, used as the ray length in CanSteerInDirection.
    // It is worked out only here, so changing the two check distances later turns the rays but
    // does not lengthen them.
    turningCheckDistance = glm::length(Vec2(turningCheckFrontDist, turningCheckSideDist));
}

void VehicleBotControlFirst::frameUpdate() {
    SimpleVehicle* car = vehicle.get();
    if (!car) return;
    // A computer car comes back within its own destruction: its respawn runs inside the "OnKill"
    // message, which may reach this driver after the "OnRespawn" it set off. The car's own
    // control flags tell whether it is back, so a late "OnKill" does not stop the driver for good.
    if (!isAlive && car->isTorqueUnderControl && car->isSteeringUnderControl && !car->ControlledByPlayer)
        isAlive = true;
    if (isAlive) {
        CalculateAI(world().time().deltaTime);
    } else {
        car->inputSteer = 0;
        car->inputBreak = 0;
        car->inputTorque = 0;
    }
}

void VehicleBotControlFirst::physicsStep() {
    SimpleVehicle* car = vehicle.get();
    // The helpers below dereference the vehicle without testing it, so this check has to come
    // first.
    if (!car || !car->nextWP) return;
    if (!isBehindWPPoint() && nearTheGate()) car->SwitchWP();
    // Thrown over a barrier, the waypoint push would send it on round the outside for good: after
    // a while far off the road it explodes and comes back on the road, as a stuck car does.
    const Vec3 position = transform().position();
    // Metres beyond the road's edge, negative while on the road: on a 12 m road, a car 20 m from
    // the centre line is 14 m outside, which is past the limit of 12.
    const float off = glm::distance(position, ClosestPoint(car->nextWPpos, car->previousWPPos, position)) -
                      roadWidth() * 0.5f;
    // Counts only unbroken time: one step back within the limit, or a race not running for this
    // car, starts it again from 0.
    offRoadTimer = off > kLostBeyond && car->isStarted && !car->isFinished
                       ? offRoadTimer + world().time().deltaTime
                       : 0.0f;
    if (offRoadTimer > kLostAfter) {
        // Cleared before the car is blown up, so that one stay off the road causes one respawn and
        // not another on each following step.
        offRoadTimer = 0;
        ++lostRespawns;
        car->Suicide();
    }
}

// True while the waypoint lies within about 30 degrees of the gate's through direction, on either
// side of the gate. With the waypoint 10 m along and 5 m aside the dot product is 0.45, so the car
// is left to reach it; at 5 m along and 5 m aside it is 0.71, and physicsStep may switch to the
// next one.
bool VehicleBotControlFirst::isBehindWPPoint() const {
    const SimpleVehicle& car = *vehicle;
    if (!car.nextWP) return true;
    const Vec3 toNext = car.nextWPpos - transform().position();
    const float length = glm::length(toNext);
    if (length <= 0) return true;
    return std::fabs(glm::dot(toNext / length, car.nextWP->transform().right())) <= 0.5f;
}

// Measured to the gate line between the two border points, not to the waypoint, so a car out wide
// is still near. On a 12 m road the limit is 15 m.
bool VehicleBotControlFirst::nearTheGate() const {
    const SimpleVehicle& car = *vehicle;
    const Vec3 position = transform().position();
    const Vec3 gate = ClosestPoint(car.rightBorderPoint, car.leftBorderPoint, position);
    return glm::distance(position, gate) <= roadWidth() * kPushReach;
}

float VehicleBotControlFirst::roadWidth() const {
    const WayPoint* data = vehicle ? vehicle->wpData.get() : nullptr;
    return data ? data->roadWidth : 0.0f;
}

// A car without a rigid body counts as standing still, which makes it one to pass for a bot that
// is moving.
float VehicleBotControlFirst::speedOf(const SceneObject& car) const {
    const RigidBody* body = car.getComponent<RigidBody>();
    return body ? glm::length(body->velocity()) : 0.0f;
}

void VehicleBotControlFirst::CalculateAI(float dt) {
    SimpleVehicle& car = *vehicle;
    CalculateDistances();

    // Returning here keeps the full brake and zero steering that StartHandBraking wrote, because
    // the reset of the brake input below is skipped. The frame that releases the brake returns as
    // well, so driving resumes one frame later.
    if (car.HandBrake) {
        handBrakeTimer += dt;
        if (handBrakeTimer > handBrakeTime) car.HandBrake = false;
        return;
    }

    car.inputBreak = 0;
    CalculateAutoBreaking();

    // Passing ends when no car is left in the lane straight ahead, and starts when last frame's
    // search left a strength other than 0. These lines must run before overtakeCoeff is cleared
    // further down.
    if (isOvertaking && !frontColTransform) isOvertaking = false;
    if (frontDist < frontDistThrashold && overtakeCoeff != 0) isOvertaking = true;
    if (isOvertaking) {
        // The clamp limits the steering to overtakingTime either way; here that field is a
        // steering gain, not a duration.
        overtakeCoeff = std::clamp(overtakeCoeff, -1.0f, 1.0f);
        car.inputSteer = overtakeCoeff * overtakingTime;
    } else {
        NavigateTowardsWaypoint();
    }

    if (nearColRightFront && frontDist < kHandBrakeGap) StartHandBraking();
    if (nearColLeftFront && frontDist < kHandBrakeGap) StartHandBraking();

    // Cleared before the search because findPassingStrength has early exits that write nothing; an
    // old strength would otherwise keep steering round a car that no longer needs passing.
    overtakeCoeff = 0;
    findPassingStrength();
}

// Only a slower car straight ahead is passed; one as fast or faster is simply followed. The
// strength is the scan reach over the distance, times the speed factor, at most 3: with a reach of
// 80 m, a car 40 m ahead and 90 km/h it is 2 × 0.75 = 1.5, while at 10 m it would be 6 and is held
// at 3.
void VehicleBotControlFirst::findPassingStrength() {
    SceneObject* ahead = frontColTransform.get();
    if (!ahead || speedOf(*ahead) >= speedOf(object())) return;
    const Vec3 position = transform().position();
    const Vec3 toAhead = ahead->transform().position() - position;
    // Beside or behind the heading: no way round it, brake.
    if (glm::dot(transform().forward(), toAhead) <= 0) {
        StartHandBraking();
        return;
    }
    const Vec3 l = transform().inverseTransformPoint(ahead->transform().position());
    const float gap = glm::length(l);
    const int placement = placementOnTheRoad(*ahead);
    const float dist = glm::length(toAhead);
    const float s = std::min(
        frontDistThrashold / (dist + 0.001f) * (kStrengthAtRest - vehicle->carSpeed / kStrengthSpeedScale),
        kStrongestPass);
    // The probes point to the far corners ahead on the right and the left, in world axes, so each
    // ray covers the ground the car would cross when pulling out.
    const Vec3 rightProbe =
        transform().forward() * turningCheckFrontDist + transform().right() * turningCheckSideDist;
    const Vec3 leftProbe =
        transform().forward() * turningCheckFrontDist - transform().right() * turningCheckSideDist;
    auto passRight = [&] {
        if (!CanSteerInDirection(rightProbe)) return false;
        // Divided by the gap once more, so steering grows quickly as the car ahead gets close:
        // strength 1.5, turningSpeedCoeff 20 and a gap of 40 m give 0.75. The gap cannot be 0
        // here, since a car at the same position has already left through the heading test.
        overtakeCoeff = s * turningSpeedCoeff / gap;
        return true;
    };
    auto passLeft = [&] {
        if (!CanSteerInDirection(leftProbe)) return false;
        overtakeCoeff = s * -turningSpeedCoeff / gap;
        return true;
    };
    // A car in the left third is passed on the right and one in the right third on the left; in
    // the middle the right is tried first. The || stops at the first side that is free, so the
    // second probe does not overwrite its strength.
    bool passing = false;
    if (placement == 0)
        passing = passRight();
    else if (placement == 1)
        passing = passRight() || passLeft();
    else
        passing = passLeft();
    if (!passing) StartHandBraking();
}

// Anything the ray meets makes the side count as blocked. The car's own body has to be ignored,
// because the ray starts inside it. Without a physics world the side counts as free.
bool VehicleBotControlFirst::CanSteerInDirection(Vec3 direction) const {
    PhysicsWorld* physics = PhysicsWorld::of(world());
    if (!physics || glm::length(direction) <= 0) return true;
    RayQuery query;
    query.origin = transform().position();
    query.direction = direction;
    query.maxDistance = turningCheckDistance;
    query.ignoreBody = vehicle ? vehicle->body() : nullptr;
    RayHit hit;
    return !physics->rayCast(query, hit);
}

// Must run before the rest of CalculateAI, which relies on frontDist and the slots being of this
// frame. With no car in reach frontDist stays infinite, so the distance tests there fail without a
// special case.
void VehicleBotControlFirst::CalculateDistances() {
    frontColTransform.reset();
    frontRightColTransform.reset();
    frontLeftColTransform.reset();
    nearColLeftFront = false;
    nearColRightFront = false;
    frontDist = std::numeric_limits<float>::infinity();
    const Vec3 position = transform().position();
    for (size_t i = 0; i < cars.size(); ++i) {
        SceneObject* car = cars[i].get();
        if (!car || outOfTheRace(i)) continue;
        const Vec3 p = car->transform().position();
        const Vec3 local = transform().inverseTransformPoint(p);
        const float dist = glm::distance(position, p);
        if (dist < frontDistThrashold && local.z >= 0 && dist < frontDist) {
            frontDist = dist;
            if (local.x < -nearCollFrontWidth) {
                frontLeftColTransform.reset(car);
                nearColLeftFront = true;
            } else if (local.x > nearCollFrontWidth) {
                frontRightColTransform.reset(car);
                nearColRightFront = true;
            } else {
                frontColTransform.reset(car);
            }
        }
    }
}

void VehicleBotControlFirst::CalculateAutoBreaking() {
    setAutoBrakeInput(*vehicle, softBreakingCoeff, hardBreakingCoedff);
}

// Uses the same thirds as VehicleBotControl, but keeps no sign of the last placement: the middle
// third is always tried right first.
int VehicleBotControlFirst::placementOnTheRoad(const SceneObject& target) const {
    const SimpleVehicle& car = *vehicle;
    const Vec3 p = target.transform().position();
    const Vec3 d = p - ClosestPoint(car.nextWPpos, car.previousWPPos, p);
    const Vec3 right = car.nextWP ? car.nextWP->transform().right() : transform().right();
    const float h = roadWidth() / 3 * 0.5f;
    if (glm::length(d) > h) return glm::dot(d, right) > 0 ? 2 : 0;
    return 1;
}

void VehicleBotControlFirst::NavigateTowardsWaypoint() {
    SimpleVehicle& car = *vehicle;
    if (car.HandBrake || !car.wpData) return;
    const Vec3 position = transform().position();
    const Vec3 c = ClosestPoint(car.nextWPpos, car.previousWPPos, position);
    car.targetNormalPoint =
        glm::distance(position, c) > car.wpData->roadWidth * 0.5f
            ? car.nextWPpos
            : keptOffTheEdge(car.closestWPPoint, car.nextWPpos, car.wpData->roadWidth, edgeAimMargin);
    const Vec3 target(car.targetNormalPoint.x, position.y, car.targetNormalPoint.z);
    const Vec3 l = transform().inverseTransformPoint(target);
    const float length = glm::length(l);
    // Not multiplied by the frame time, unlike in VehicleBotControl, so gains cannot be carried
    // over from one driver to the other.
    car.inputSteer = (length > 0 ? l.x / length : 0.0f) * WayPointTurningSpeed;
    // Lifts off in sharp turns: with a gain of 2, a target 30 degrees or more to the side, up to
    // 150, brings the steering to 1 and cuts the torque.
    car.inputTorque = std::fabs(car.inputSteer) < 1 ? 1.0f : 0.0f;
}

void VehicleBotControlFirst::HandBrakingMessage() {
    // A switched-off driver ignores the message, so it cannot write to inputs that the other
    // driver is using.
    if (enabled()) StartHandBraking();
}

void VehicleBotControlFirst::StartHandBraking() {
    overtakeCoeff = 0;
    if (SimpleVehicle* car = vehicle.get()) {
        car->inputSteer = 0;
        car->inputBreak = 1;
        car->HandBrake = true;
    }
    // Each call starts the holding time again, so repeated triggers keep the brake on.
    handBrakeTimer = 0;
}

// Lets a racing bot drive on as if finished cars were not there; after its own finish it takes
// them into account again.
bool VehicleBotControlFirst::outOfTheRace(size_t carIndex) const {
    const SimpleVehicle* own = vehicle.get();
    const SimpleVehicle* other = carIndex < carVehicles.size() ? carVehicles[carIndex].get() : nullptr;
    return own && other && other->isFinished && !own->isFinished;
}

}  // namespace ironlap
