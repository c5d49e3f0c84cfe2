// The car's waypoint duty: the gate at the next waypoint, switching to the one after it, the lap
// count, the estimated distance raced and the place among the cars, and the finish.

#include <string>

#include "core/ClosestPoint.h"
#include "platform/engine/Diagnostics.h"
#include "platform/engine/SceneObject.h"
#include "track/CarBodies.h"
#include "track/TrackData.h"
#include "track/WayPoint.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {

namespace {

int waypointCount(const TrackData* track) {
    return track ? static_cast<int>(track->waypoints.size()) : 0;
}

}  // namespace

int SimpleVehicle::PreviousWPIndex() const {
    const int n = waypointCount(trackData.get());
    if (currentWaypoint != 0) return currentWaypoint - 1;
    return n > 0 ? n - 1 : 0;
}

void SimpleVehicle::GetCars() {
    cars.clear();
    if (carsContainer) cars = findCarObjects(*carsContainer, &object(), true);
}

void SimpleVehicle::UpdateWPData() {
    const TrackData* track = trackData.get();
    const int n = waypointCount(track);
    if (n == 0) return;
    if (currentWaypoint < 0 || currentWaypoint >= n) {
        logError("SimpleVehicle on '" + object().path() + "': currentWaypoint " +
                 std::to_string(currentWaypoint) + " is not a waypoint of the track (0 to " +
                 std::to_string(n - 1) + "); using 0");
        currentWaypoint = 0;
    }
    const SceneObject* next = track->waypoints[static_cast<size_t>(currentWaypoint)].get();
    const SceneObject* previous = track->waypoints[static_cast<size_t>(PreviousWPIndex())].get();
    if (!next || !previous) return;

    nextWP.reset(const_cast<SceneObject*>(next));
    nextWPpos = next->transform().position();
    previousWPPos = previous->transform().position();

    const size_t dataIndex = static_cast<size_t>(currentWaypoint);
    wpData = dataIndex < track->waypointsDATA.size() ? track->waypointsDATA[dataIndex] : Ref<WayPoint>();
    const WayPoint* data = wpData.get();
    softBrake = data ? data->softBrake : 0;
    hardBrake = data ? data->hardBrake : 0;
    const Vec3 halfGate = next->transform().right() * (data ? data->roadWidth : 0.0f) * 0.5f;
    rightBorderPoint = nextWPpos + halfGate;
    leftBorderPoint = nextWPpos - halfGate;
}

void SimpleVehicle::CheckWPSwitching() {
    const SceneObject* next = nextWP.get();
    if (!next) return;
    const Vec3 position = transform().position();
    closestWPPoint = ClosestPoint(rightBorderPoint, leftBorderPoint, position);
    closestPathPoint = ClosestPoint(nextWPpos, previousWPPos, position);
    distanceFromPreviousWP = glm::distance(previousWPPos, closestPathPoint);

    const bool beforeNext = next->transform().inverseTransformPoint(position).z <= 0;
    if (beforeNext) {
        if (glm::distance(closestPathPoint, nextWPpos) < WPSwitchRadius) SwitchWP();
    } else {
        SwitchWP();
    }
}

void SimpleVehicle::SwitchWP() {
    const int n = waypointCount(trackData.get());
    currentWaypoint += 1;
    if (currentWaypoint >= n)
        currentWaypoint = 0;
    else if (currentWaypoint == 1)
        currentLap += 1;
    UpdateWPData();
}

void SimpleVehicle::UpdatePlaceOnTrack() {
    const TrackData* track = trackData.get();
    estimateDistance =
        static_cast<float>(currentLap * 100000 + PreviousWPIndex() * 1000) + distanceFromPreviousWP;
    if (!track) return;
    // A car that has crossed the line keeps the place it crossed it in, and every car still
    // racing is behind the cars that have finished: the distance estimate flickers at the
    // waypoints and would otherwise reorder cars that crossed the line close together.
    if (isFinished && placeAtFinish > 0) {
        currentPlaceOnTheTrack = placeAtFinish;
        return;
    }
    int notAhead = 0;
    for (size_t i = 0; i < track->vehicles.size(); ++i) {
        const SimpleVehicle* other = track->vehicleAt<SimpleVehicle>(i);
        if (other && other != this && !other->isFinished && other->estimateDistance <= estimateDistance)
            ++notAhead;
    }
    currentPlaceOnTheTrack = static_cast<int>(track->vehicles.size()) - notAhead;
}

int SimpleVehicle::finishedAhead() const {
    const TrackData* track = trackData.get();
    int finished = 0;
    if (track)
        for (size_t i = 0; i < track->vehicles.size(); ++i)
            if (const SimpleVehicle* other = track->vehicleAt<SimpleVehicle>(i);
                other && other != this && other->isFinished)
                ++finished;
    return finished;
}

void SimpleVehicle::Finish() {
    // The place as it crosses the line is the car's result (the cars across before it, plus one);
    // the place it drives on to is not.
    if (!isFinished) {
        placeAtFinish = finishedAhead() + 1;
        currentPlaceOnTheTrack = placeAtFinish;
    }
    ControlledByPlayer = false;
    isFinished = true;
    setGhost(isGhost);  // across the line for good: it passes through the cars still racing
    inputTorque = 0;
    inputBreak = 0.5f;
    object().broadcast("StartHandBraking", 0.5f);
    object().broadcast("OnFinish");
}

}  // namespace ironlap
