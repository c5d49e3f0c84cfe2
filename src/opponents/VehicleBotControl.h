#pragma once
// The computer driver of a car. Each physics step it chooses a point on the road to steer for,
// whether to lift off the throttle, how hard to brake, when to pull the hand brake and when to
// boost, and writes those into the car's inputs; the car's driving turns them into wheel torques.
// On the player's car it holds the inputs at rest until the car stops being player-controlled (at
// the finish) and then drives it home.
//
// The steering gains are multiplied by the physics step length, so authored gains are large.

#include <limits>
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class SimpleVehicle;
class TrackData;

/// A point on a waypoint's gate line moved towards the waypoint until it is at least `margin`
/// inside the road's edge (`roadWidth` wide); unchanged when already inside or `margin` is 0.
Vec3 keptOffTheEdge(Vec3 gatePoint, Vec3 waypoint, float roadWidth, float margin);

/// The brake input both bot drivers give from the car's speed and its waypoint's soft and hard
/// brake speeds: 0 below the soft one (or when the waypoint sets neither), `softInput` between
/// them, `hardInput` above the hard one; exactly at a limit the car's input stays as it was.
void setAutoBrakeInput(SimpleVehicle& car, float softInput, float hardInput);

class VehicleBotControl : public Component {
public:
    Ref<SimpleVehicle> vehicle;             ///< the car this driver drives (its own by default)
    Ref<SceneObject> carsContainer;         ///< parent of all car objects
    bool willTakeBonus = false;             ///< this step the driver heads for a pickup
    float frontDistThrashold = 80;          ///< m, reach of the scan for cars ahead
    float nearCollFrontWidth = 1.5f;        ///< m, half-width of the straight-ahead lane
    bool isOvertaking = false;              ///< steering with the overtaking gain
    float softBreakingCoeff = 0.3f;         ///< brake input above the waypoint's soft speed
    float hardBreakingCoedff = 0.5f;        ///< brake input above the waypoint's hard speed
    float overtakingSpeedCoeff = 0.2f;      ///< steering gain while overtaking
    float overtakingMinDistance = 8;        ///< m; closer to the car ahead: hand brake
    float separationDistance = 5;           ///< m; closer to a car alongside: evade or brake
    float separationBreakCoeff = 0.5f;      ///< brake input when boxed in on both sides
    float bonusSteerCoeff = 1.5f;           ///< steering gain towards a pickup
    float overtakingTorqueMultiplayer = 1;  ///< torque factor during a boost
    float overtakeStrafeDistance = 2;       ///< m, sideways offset of an overtaking point
    float overtakeMinusWidth = 0.2f;        ///< m, margin from the road edge for an overtaking point
    float WayPointTurningSpeed = 0.1f;      ///< steering gain when following the road
    /// m: following the road, the driver aims at the next gate line at its own offset, but no
    /// nearer the road's edge than this (0: right up to the edge). Aiming at its own offset, a car
    /// out wide entering a turn would keep to the outside edge all round it.
    float edgeAimMargin = 0;

    /// Pulls the hand brake for handBrakeTime with `breakCoeff` of brake; cancels any boost.
    void StartHandBraking(float breakCoeff);

    // The steps of one physics step, public for the tests and for the lead driver.
    void UpdateControls();
    void CalculateAI();
    void CalculateDistances();
    void CalculateAutoBreaking();
    /// 0 when `target` is in the left third of the road, 1 in the middle third, 2 in the right third.
    int placementOnTheRoad(const SceneObject& target);
    /// A point beside `target` on its left (right) that is still on the road, or none.
    std::optional<Vec3> CanOvertakeToLeft(Vec3 target) const;
    std::optional<Vec3> CanOvertakeToRight(Vec3 target) const;
    void NavigateTowardsWaypoint();
    void NavigateTowardNormalPoint(float steeringCoeff);

    // Read by the tests and the lead driver.
    SceneObject* frontCar() const { return frontColTransform.get(); }
    SceneObject* frontRightCar() const { return frontRightColTransform.get(); }
    SceneObject* frontLeftCar() const { return frontLeftColTransform.get(); }
    SceneObject* sideRightCar() const { return sideRightColTransform.get(); }
    SceneObject* sideLeftCar() const { return sideLeftColTransform.get(); }
    SceneObject* overtakeCandidate() const { return overtakeCandidat.get(); }
    const std::vector<Ref<SceneObject>>& carList() const { return cars; }
    float boostTimeLeft() const { return overtakingBoostTimer; }
    float lastPlacementSign() const { return signOfLastPlacementOnTheRoad; }

    static void describe(ComponentType<VehicleBotControl>& t);

protected:
    void start() override;
    void physicsStep() override;

private:
    void HandBrakingMessage(float breakCoeff);
    float stepSeconds() const;
    float roadWidth() const;
    float angleTo(Vec3 point) const;
    bool pickupWorthTaking(int bonusIndex) const;
    std::optional<Vec3> overtakePoint(Vec3 target, float sideSign) const;

    std::vector<Ref<SceneObject>> cars;
    /// The driving model of each of `cars`, same index (null where a car has none).
    std::vector<Ref<SimpleVehicle>> carVehicles;
    /// A car that has finished is out of the race: a bot still racing neither brakes for it nor
    /// queues behind it (it passes through, as a ghost).
    bool outOfTheRace(size_t carIndex) const;
    Ref<TrackData> trackData;
    Ref<Component> health;
    float frontDist = std::numeric_limits<float>::infinity();
    float overtakingTimer = 0;
    float overtakingTime = 0.1f;
    float overtakingBoostTimer = 0;
    float overtakingBoostTime = 1;
    Ref<SceneObject> frontColTransform;
    Ref<SceneObject> frontRightColTransform;
    Ref<SceneObject> frontLeftColTransform;
    Ref<SceneObject> sideRightColTransform;
    Ref<SceneObject> sideLeftColTransform;
    float handBrakeTimer = 0;
    float handBrakeTime = 0.25f;
    float signOfLastPlacementOnTheRoad = 0;
    double lastBonusResultTime = -std::numeric_limits<double>::infinity();
    int lastBonusResult = -1;
    Ref<SceneObject> overtakeCandidat;
};

}  // namespace ironlap
