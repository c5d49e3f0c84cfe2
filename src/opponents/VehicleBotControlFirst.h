#pragma once
// The lead bot's driver: a simpler computer driver than VehicleBotControl, for one bot of a race.
// It decides every frame, does not avoid cars alongside, chase pickups or boost, and passes a
// slower car ahead by probing the way with two short rays, steering harder the closer the gap.
// Every physics step it sends its car on to the following waypoint once the next one lies off to
// the side. It stops driving while its car is destroyed ("OnKill" until "OnRespawn").
//
// A car carries this driver or VehicleBotControl, never both: both write the car's inputs.

#include <limits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class SimpleVehicle;

class VehicleBotControlFirst : public Component {
public:
    Ref<SimpleVehicle> vehicle;         ///< the car driven (its own by default)
    Ref<SceneObject> carsContainer;     ///< parent of all car objects
    float frontDistThrashold = 80;      ///< m, reach of the scan for cars ahead
    float nearCollFrontWidth = 1.5f;    ///< m, half-width of the straight-ahead lane
    bool isOvertaking = false;          ///< a passing manoeuvre is under way
    float turningCheckFrontDist = 10;   ///< m, forward reach of a ray probe
    float turningCheckSideDist = 2;     ///< m, sideways reach of a ray probe
    float softBreakingCoeff = 0.3f;     ///< brake input above the waypoint's soft speed
    float hardBreakingCoedff = 0.5f;    ///< brake input above the waypoint's hard speed
    float turningSpeedCoeff = 4;        ///< base strength of a passing manoeuvre
    float WayPointTurningSpeed = 0.1f;  ///< steering gain when following the road (no step factor)

    /// Pulls the hand brake (full brake, straight wheels) for handBrakeTime.
    void StartHandBraking();
    void OnKill() { isAlive = false; }
    void OnRespawn() { isAlive = true; }

    // The steps of one frame, public for the tests.
    void CalculateAI(float dt);
    void CalculateDistances();
    void CalculateAutoBreaking();
    /// 0 when `target` is in the left third of the road, 1 in the middle third, 2 in the right third.
    int placementOnTheRoad(const SceneObject& target) const;
    void NavigateTowardsWaypoint();
    /// The next waypoint does not lie off to the side (within 60° of the waypoint's own sideways).
    bool isBehindWPPoint() const;
    /// The car is within reach of its next waypoint's gate line (1.25 road widths): the waypoint
    /// push sends it on only then.
    bool nearTheGate() const;
    /// Nothing is hit by a ray from the car along `direction` for turningCheckDistance.
    bool CanSteerInDirection(Vec3 direction) const;

    // Read by the tests.
    bool alive() const { return isAlive; }
    float passingStrength() const { return overtakeCoeff; }
    float nearestAhead() const { return frontDist; }
    float probeLength() const { return turningCheckDistance; }
    /// Times the car was put back on the road after losing it beyond a barrier.
    int lostRespawnCount() const { return lostRespawns; }
    SceneObject* frontCar() const { return frontColTransform.get(); }
    SceneObject* frontRightCar() const { return frontRightColTransform.get(); }
    SceneObject* frontLeftCar() const { return frontLeftColTransform.get(); }
    const std::vector<Ref<SceneObject>>& carList() const { return cars; }

    static void describe(ComponentType<VehicleBotControlFirst>& t);

protected:
    void start() override;
    void frameUpdate() override;
    void physicsStep() override;

private:
    void HandBrakingMessage();
    float roadWidth() const;
    float speedOf(const SceneObject& car) const;
    void findPassingStrength();

    std::vector<Ref<SceneObject>> cars;
    /// The driving model of each of `cars`, same index (null where a car has none).
    std::vector<Ref<SimpleVehicle>> carVehicles;
    /// A car that has finished is out of the race: a bot still racing neither brakes for it nor
    /// queues behind it (it passes through, as a ghost).
    bool outOfTheRace(size_t carIndex) const;
    float turningCheckDistance = 0;
    bool isAlive = true;
    float frontDist = std::numeric_limits<float>::infinity();
    float overtakeCoeff = 0;
    bool nearColLeftFront = false;
    bool nearColRightFront = false;
    float overtakingTime = 2;
    Ref<SceneObject> frontColTransform;
    Ref<SceneObject> frontRightColTransform;
    Ref<SceneObject> frontLeftColTransform;
    float handBrakeTimer = 0;
    float handBrakeTime = 0.25f;
    float offRoadTimer = 0;  ///< s far outside the road
    int lostRespawns = 0;
};

}  // namespace ironlap
