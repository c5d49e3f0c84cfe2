/*
 * Collects a track's waypoints, bonuses and cars from their containers into lists, and answers
 * questions about what is nearest, next or ahead. The lists are filled when the component is
 * created and are parallel: one index means the same waypoint, bonus or car in each list of its
 * group, with null where a part is missing. Waypoint order is the order of the scene tree and
 * closes into a lap. The queries read these lists, so objects added later appear only after
 * another Collect().
 */
#include "track/TrackData.h"

#include <limits>
#include <string>

#include "core/HealthStatus.h"
#include "core/PickupStatus.h"
#include "platform/engine/Diagnostics.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "track/CarBodies.h"
#include "track/WayPoint.h"

namespace ironlap {

namespace {

// Distance of the position along the frame's own forward axis, negative when it lies behind the
// frame.
float localZ(Vec3 position, const SceneObject& frame) {
    return frame.transform().inverseTransformPoint(position).z;
}

}  // namespace

void TrackData::describe(ComponentType<TrackData>& t) {
    t.name("TrackData")
        .field("waypointContainer", &TrackData::waypointContainer)
        .field("carsContainer", &TrackData::carsContainer)
        .field("bonusesContainer", &TrackData::bonusesContainer)
        .field("playerTransform", &TrackData::playerTransform);
}

void TrackData::created() {
    Collect();
}

// Relies on created() having collected the waypoints already. An empty track is only reported; the
// component carries on.
void TrackData::start() {
    if (wayPointsCount > 0) return;
    const std::string container =
        waypointContainer ? "'" + waypointContainer->path() + "'" : "no waypointContainer";
    logError("TrackData on '" + object().path() + "' starts with no waypoints (" + container +
             "): the bots have nowhere to steer and every car is off the road");
}

void TrackData::Collect() {
    GetWaypoints();
    GetBonuses();
    GetCars();
    if (!playerTransform) logError("playerTransform not setted for TrackData");
    // An already known vehicle is kept, so a repeated Collect() fills this in only while it is
    // unset.
    if (!playerVehicle && playerTransform) playerVehicle.reset(carComponentOf(*playerTransform));
}

// Walks the container depth first, so parents come before their children and nested objects count
// as waypoints too. An object without a WayPoint component is reported but kept with a null
// record, which keeps both lists in step.
void TrackData::GetWaypoints() {
    waypoints.clear();
    waypointsDATA.clear();
    if (const SceneObject* container = waypointContainer.get()) {
        auto walk = [&](auto& self, SceneObject& o) -> void {
            // An inactive object takes everything below it out of the track.
            if (!o.activeInHierarchy()) return;
            if (&o != container) {
                WayPoint* data = o.getComponent<WayPoint>();
                if (!data)
                    logError("TrackData: waypoint object '" + o.path() + "' has no WayPoint component");
                waypoints.emplace_back(&o);
                waypointsDATA.emplace_back(data);
            }
            for (SceneObject* child : o.children()) self(self, *child);
        };
        walk(walk, *waypointContainer.get());
    }
    dropCoincidingWaypoints();
    // Counted after the coinciding waypoints are gone, because WayPointsCountBetweenWaypoints()
    // adds this number when it wraps round the lap.
    wayPointsCount = static_cast<int>(waypoints.size());
}

void TrackData::dropCoincidingWaypoints() {
    // The road between two waypoints is the line joining them: a waypoint on top of the one
    // before it leaves no road to follow or to respawn on.
    constexpr float kMinGap = 0.01f;  // m
    const std::string file =
        world().sceneName().empty() ? "the scene" : "scenes/" + world().sceneName() + ".json";
    // The index moves on only when nothing was erased, so the next waypoint is checked against the
    // same predecessor. With waypoints at 0, 0.005 and 0.008 m, both later ones are dropped.
    for (size_t i = 1; i < waypoints.size();) {
        const SceneObject* a = waypoints[i - 1].get();
        const SceneObject* b = waypoints[i].get();
        if (a && b && glm::distance(a->transform().position(), b->transform().position()) < kMinGap) {
            logError(file + ": " + b->path() + ": waypoint coincides with the one before it ('" + a->path() +
                     "'); it is left out");
            waypoints.erase(waypoints.begin() + static_cast<std::ptrdiff_t>(i));
            waypointsDATA.erase(waypointsDATA.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    if (waypoints.size() > 2) {  // the lap closes from the last waypoint to the first
        const SceneObject* first = waypoints.front().get();
        const SceneObject* last = waypoints.back().get();
        if (first && last &&
            glm::distance(first->transform().position(), last->transform().position()) < kMinGap) {
            logError(file + ": " + last->path() + ": waypoint coincides with the first one ('" +
                     first->path() + "'); it is left out");
            waypoints.pop_back();
            waypointsDATA.pop_back();
        }
    }
}

// Takes only the direct children of the container. A child without a pickup status keeps its slot
// with a null entry, and nearestBonus() passes over it.
void TrackData::GetBonuses() {
    bonuses.clear();
    basicBonuses.clear();
    if (!bonusesContainer) return;
    for (SceneObject* child : bonusesContainer->children()) {
        bonuses.emplace_back(child);
        basicBonuses.emplace_back(child->componentImplementing<PickupStatus>());
    }
}

void TrackData::GetCars() {
    cars.clear();
    vehicles.clear();
    carsHealths.clear();
    if (!carsContainer) return;
    // The registry's own parent is passed as the object to skip, so it is not listed as a car even
    // if it carries a rigid body.
    for (const Ref<SceneObject>& car : findCarObjects(*carsContainer, object().parent())) {
        cars.push_back(car);
        // Null for a body without a car component; the slot stays, so that cars, vehicles and
        // carsHealths share one index.
        vehicles.emplace_back(carComponentOf(*car));
        carsHealths.emplace_back(car->componentImplementing<HealthStatus>());
    }
}

// The list holds plain components, so the status interface is reached by a dynamic cast. Gives
// null for an index out of range or a car without a health status; callers have to check.
const HealthStatus* TrackData::healthOf(size_t carIndex) const {
    if (carIndex >= carsHealths.size()) return nullptr;
    const Component* c = carsHealths[carIndex].get();
    return c ? dynamic_cast<const HealthStatus*>(c) : nullptr;
}

const PickupStatus* TrackData::pickupOf(size_t bonusIndex) const {
    if (bonusIndex >= basicBonuses.size()) return nullptr;
    const Component* c = basicBonuses[bonusIndex].get();
    return c ? dynamic_cast<const PickupStatus*>(c) : nullptr;
}

// Compares straight-line distances in three dimensions, without regard to the road. On a tie the
// lower index wins, and -1 means there was no waypoint.
int TrackData::nearestWPIndex(Vec3 position) const {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < waypoints.size(); ++i) {
        if (!waypoints[i]) continue;
        const float d = glm::distance(waypoints[i]->transform().position(), position);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

SceneObject* TrackData::nearestWPTransform(Vec3 position) const {
    const int i = nearestWPIndex(position);
    return i < 0 ? nullptr : waypoints[static_cast<size_t>(i)].get();
}

bool TrackData::isPositionBeforeTransform(Vec3 position, const SceneObject& transform) {
    return localZ(position, transform) < 0;
}

// The nearest waypoint may already lie behind the position. If 4 is nearest and the position is 2
// m short of it, the answer is 4; 2 m beyond it, the answer is 5.
int TrackData::NearestForwardWPIndex(Vec3 position) const {
    const int i = nearestWPIndex(position);
    if (i < 0) return -1;
    return isPositionBeforeTransform(position, *waypoints[static_cast<size_t>(i)]) ? i : NextWPIndex(i);
}

// Wraps to 0 after the last waypoint, and gives 0 for an empty track too.
int TrackData::NextWPIndex(int currentWaypoint) const {
    const int n = static_cast<int>(waypoints.size());
    return currentWaypoint + 1 < n ? currentWaypoint + 1 : 0;
}

int TrackData::PreviousWPIndex(int currentWaypoint) const {
    const int n = static_cast<int>(waypoints.size());
    if (n == 0) return 0;
    return currentWaypoint != 0 ? currentWaypoint - 1 : n - 1;
}

// Counts steps in driving direction: with 10 waypoints, from 8 to 2 is 2 - 8 + 10 = 4. The same
// waypoint twice gives 0, not a full lap.
int TrackData::WayPointsCountBetweenWaypoints(int fromWP, int toWP) const {
    return toWP >= fromWP ? toWP - fromWP : toWP - fromWP + wayPointsCount;
}

// Despite its name, minDistance is the upper limit: cars farther away are passed over. A car must
// also lie more than minForwardDistance ahead along the source's forward axis, and one without a
// health status is ignored. An excludedID of -1 excludes nobody; null means no car qualified.
SceneObject* TrackData::NearestAliveForwardCarTransform(float minDistance, const SceneObject& sourceTransform,
                                                        float minForwardDistance, int64_t excludedID) const {
    const Vec3 source = sourceTransform.transform().position();
    SceneObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < cars.size(); ++i) {
        SceneObject* car = cars[i].get();
        if (!car) continue;
        if (excludedID != -1 && static_cast<int64_t>(car->instanceId()) == excludedID) continue;
        const HealthStatus* health = healthOf(i);
        if (!health || !health->carIsAlive()) continue;
        const Vec3 p = car->transform().position();
        if (localZ(p, sourceTransform) <= minForwardDistance) continue;
        const float d = glm::distance(p, source);
        if (d > minDistance) continue;
        if (d < bestDistance) {
            bestDistance = d;
            best = car;
        }
    }
    return best;
}

// Shared search behind both public bonus queries. The waypoint range includes fromWP but not toWP,
// and minDistance is again the farthest distance allowed. The result indexes bonuses, or is -1
// when none qualifies.
int TrackData::nearestBonus(float minDistance, const SceneObject& source, float minForwardDistance,
                            int fromWP, int toWP) const {
    const Vec3 origin = source.transform().position();
    int best = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < bonuses.size(); ++i) {
        const PickupStatus* pickup = pickupOf(i);
        if (!pickup || !bonuses[i]) continue;
        const int wp = pickup->pickupForwardWaypoint();
        if (wp < fromWP || wp >= toWP) continue;
        if (!pickup->pickupIsActive()) continue;
        const Vec3 p = bonuses[i]->transform().position();
        if (localZ(p, source) <= minForwardDistance) continue;
        const float d = glm::distance(p, origin);
        if (d > minDistance) continue;
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Passes the whole int range, so the bonus's waypoint does not narrow the search.
int TrackData::NearestActiveForwardBonusIndex(float minDistance, const SceneObject& sourceTransform,
                                              float minForwardDistance) const {
    return nearestBonus(minDistance, sourceTransform, minForwardDistance, std::numeric_limits<int>::min(),
                        std::numeric_limits<int>::max());
}

// Looks only at bonuses whose forward waypoint is nextWPIndex or the one after it: 7 admits 7 and
// 8. The others drop out before their position is read.
int TrackData::NearestActiveForwardBonusIndexFast(float minDistance, const SceneObject& sourceTransform,
                                                  float minForwardDistance, int nextWPIndex) const {
    return nearestBonus(minDistance, sourceTransform, minForwardDistance, nextWPIndex, nextWPIndex + 2);
}

}  // namespace ironlap
