#pragma once
// Watches a race from outside, frame by frame, for the simulator: when each car finishes, at
// what place, how fast it went and how long it spent off the road; optional CSV trace and plot.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/World.h"

namespace ironlap {

class BasicBonus;
class CarHealth;
class FreezeEffect;
class MachineGun;
class RocketLauncher;
class ManualNitro;
class NitroController;
class SimpleVehicle;
class TrackData;

/// What became of one car.
struct CarResult {
    std::string nickname;
    bool player = false;
    bool finished = false;
    int finishOrder = 0;     ///< 1 for the first car across the line; 0 when not finished
    int place = 0;           ///< currentPlaceOnTheTrack at its finish (or at the end of the run)
    double finishTime = 0;   ///< s after "GO!"
    float topSpeed = 0;      ///< km/h
    float averageSpeed = 0;  ///< km/h over its race (to its finish, or to the end of the run)
    double offRoad = 0;      ///< s with the car's centre outside the road's edges
    double raceTime = 0;     ///< s from "GO!" to its finish or the end of the run
    // Combat, for a car with a health component (`combat`); a kill is credited to the car whose gun hit
    // emptied the health; the game credits nobody).
    bool combat = false;
    int shotsFired = 0;
    int hits = 0;  ///< shots that did damage
    float damageDealt = 0;
    float damageTaken = 0;
    int kills = 0;
    int timesDestroyed = 0;
    int respawnsKilled = 0;
    int respawnsWithPlayer = 0;  ///< came back with every car when the player's was destroyed
    int respawnsStuck = 0;
    int respawnsOverturned = 0;
    float ghostSeconds = 0;  ///< s with collisions off after a respawn
    int missilesFired = 0;   ///< missiles its launchers sent off
    int missileHits = 0;     ///< of those, the ones that struck another car
    // Freeze, for a car with a freeze effect.
    int freezes = 0;
    float secondsFrozen = 0;
    // Nitro: s boosting (the player's button, a computer car's pickups).
    double nitroSeconds = 0;
    // Pickups collected, by kind (index: the BonusType).
    std::array<int, 7> pickups{};
    // Coins the player's car picked up (the rise of the saved balance since the recorder began;
    // nothing else changes it during a race); 0 for the others.
    int coins = 0;
};

class RaceRecorder {
public:
    /// Samples the world after a frame. Cars are found on the first call.
    void sample(World& world);
    /// Every car has crossed the finish.
    bool allFinished() const;
    /// The race has started ("GO!" has released the cars).
    bool started() const { return goTime_ >= 0; }
    const std::vector<CarResult>& results() const { return results_; }

    /// Records each sample into a CSV trace (frame, time, car, x, y, z, speed_kmh, off_road_m: how far
    /// the car's centre is outside the road's edge, negative inside; health: hit points, empty for a
    /// car without a health component).
    void enableTrace() { tracing_ = true; }
    bool writeTrace(const std::filesystem::path& file) const;
    /// Draws the track from above and the cars' paths, one colour per car, and the pickups.
    bool writePlot(const std::filesystem::path& file) const;

    /// Sideways distance of a point from the road's centreline, minus half the road width there:
    /// above 0 the point is off the road. Large when there is no track. The search starts near
    /// segment `hint`, which is updated to the nearest segment found.
    float offRoadDistance(Vec3 position, size_t& hint) const;

private:
    struct Tracked {
        Ref<SimpleVehicle> car;
        Vec3 lastPosition{0};
        double travelled = 0;
        size_t segmentHint = 0;
        float lastOffRoad = 0;
        std::vector<Vec3> path;
        std::vector<Ref<MachineGun>> guns;  // found once
        Ref<CarHealth> health;
        Ref<FreezeEffect> freeze{};
        Ref<ManualNitro> manualNitro{};
        Ref<NitroController> nitroController{};
        int destroyedSeen = 0;  // for the plot's marks
        int respawnsSeen = 0;
        std::vector<Ref<RocketLauncher>> launchers{};  // found once
        int missileHitsSeen = 0;                       // for the plot's marks
    };
    void findCars(World& world);
    static void readCombat(const Tracked& t, CarResult& r);
    void readPickups();

    struct WatchedPickup {
        Ref<BasicBonus> bonus;
        Vec3 position{0};
        int kind = 0;
        int seen = 0;  // collections counted so far
    };
    std::vector<WatchedPickup> pickups_;

    struct Mark {
        Vec3 position;
        bool kill;  ///< a car destroyed here; otherwise one respawned here
    };
    std::vector<Tracked> cars_;
    std::vector<Mark> marks_;
    std::vector<Vec3> missileHitMarks_;  ///< where missiles struck cars
    std::vector<CarResult> results_;
    std::vector<Vec3> centre_;
    std::vector<float> halfWidth_;
    double goTime_ = -1;
    int finishers_ = 0;
    int coinsAtStart_ = 0;  ///< the saved balance at the first sample
    bool found_ = false;
    bool tracing_ = false;
    std::string trace_;
};

}  // namespace ironlap
