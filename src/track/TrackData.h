#pragma once
// The track registry, on the scene object named "TrackData": at creation it lists, once, the
// waypoints in track order, the pickups and the cars, and then answers the nearest-forward
// questions the rest of the game asks about the track. Waypoint indices wrap: after the last
// comes 0. The lists never change once the scene runs; live state (alive, active) is read
// through the listed components at query time. A track built in code during the scene's creation
// (the TrackBuilder) collects the registry again when it is done, so that the order of the two
// in a scene file does not matter; a registry that starts with no waypoints says so.

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class HealthStatus;
class PickupStatus;
class WayPoint;

class TrackData : public Component {
public:
    Ref<SceneObject> waypointContainer;        ///< parent of all waypoint objects
    Ref<SceneObject> carsContainer;            ///< parent of the car objects
    Ref<SceneObject> bonusesContainer;         ///< parent of the pickup objects
    std::vector<Ref<SceneObject>> waypoints;   ///< waypoint objects in track order
    std::vector<Ref<WayPoint>> waypointsDATA;  ///< WayPoint of each waypoint, same index
    std::vector<Ref<SceneObject>> cars;        ///< the car objects
    std::vector<Ref<Component>> vehicles;      ///< car component of each car, same index (see vehicleAt)
    std::vector<Ref<Component>> carsHealths;   ///< health of each car, same index (may be null)
    std::vector<Ref<SceneObject>> bonuses;     ///< the pickup objects
    std::vector<Ref<Component>> basicBonuses;  ///< pickup component of each pickup, same index
    int wayPointsCount = 0;
    Ref<SceneObject> playerTransform;  ///< the player's car object (authored)
    Ref<Component> playerVehicle;      ///< the player's car component (from playerTransform when unset)

    /// Fills the lists from the containers (run at creation; call again after building a track in code).
    void Collect();
    void GetWaypoints();
    void GetBonuses();
    void GetCars();

    /// The waypoint at the least distance from `position`, or null with no waypoints.
    SceneObject* nearestWPTransform(Vec3 position) const;
    /// Index of that waypoint, or −1 with no waypoints.
    int nearestWPIndex(Vec3 position) const;
    /// True when `position` has not yet passed the plane through `transform` across its forward axis.
    static bool isPositionBeforeTransform(Vec3 position, const SceneObject& transform);
    /// Index of the first waypoint not yet passed at `position` (−1 with no waypoints).
    int NearestForwardWPIndex(Vec3 position) const;
    int NextWPIndex(int currentWaypoint) const;
    int PreviousWPIndex(int currentWaypoint) const;
    /// Forward steps from fromWP to toWP, wrapping once past the last waypoint.
    int WayPointsCountBetweenWaypoints(int fromWP, int toWP) const;
    /// The nearest living car ahead of `sourceTransform` (local z > minForwardDistance, distance at
    /// most minDistance), skipping the car whose object id is excludedID (−1: none); or null.
    SceneObject* NearestAliveForwardCarTransform(float minDistance, const SceneObject& sourceTransform,
                                                 float minForwardDistance, int64_t excludedID) const;
    /// Index into `bonuses` of the nearest active pickup ahead within reach, or −1.
    int NearestActiveForwardBonusIndex(float minDistance, const SceneObject& sourceTransform,
                                       float minForwardDistance) const;
    /// As above, among the pickups of waypoint nextWPIndex or nextWPIndex + 1 only (no wrap).
    int NearestActiveForwardBonusIndexFast(float minDistance, const SceneObject& sourceTransform,
                                           float minForwardDistance, int nextWPIndex) const;

    /// The car component of car i as the car library's type, or null. The registry sits below the
    /// car library and keeps the components untyped; callers above it name the type:
    /// track.vehicleAt<SimpleVehicle>(i).
    template <class Car>
    Car* vehicleAt(size_t carIndex) const {
        return carIndex < vehicles.size() ? dynamic_cast<Car*>(vehicles[carIndex].get()) : nullptr;
    }

    /// The health status of car i, or null when it has none.
    const HealthStatus* healthOf(size_t carIndex) const;
    /// The status of pickup i, or null when it has none.
    const PickupStatus* pickupOf(size_t bonusIndex) const;

    static void describe(ComponentType<TrackData>& t);

protected:
    void created() override;
    void start() override;

private:
    void dropCoincidingWaypoints();
    int nearestBonus(float minDistance, const SceneObject& source, float minForwardDistance, int fromWP,
                     int toWP) const;
};

}  // namespace ironlap
