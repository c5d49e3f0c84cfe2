#pragma once
// Follows one race frame by frame for the balancing figures and the timeline picture: each car's
// place over time, the overtakes (two cars swapping places and keeping the new order for a
// second), the rubber band's multiplier on the bots, and marks where something happened to a car
// (destroyed, respawned, a pickup, a missile hit, the rubber band starting to help).

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/World.h"

namespace ironlap {

class SimpleVehicle;
struct CarResult;

class RaceTimeline {
public:
    enum class MarkKind { Destroyed, Respawned, Pickup, MissileHit, BandHelp };
    struct Mark {
        double time;  ///< s after "GO!"
        int car;      ///< index into the cars
        MarkKind kind;
    };
    struct Car {
        std::string name;
        bool player = false;
        Vec4 colour{1};
        std::vector<int> places;   ///< one per sample
        std::vector<bool> helped;  ///< per sample: the rubber band's multiplier above 1
        float bandAbove = 0;       ///< s with the rubber band's multiplier above 1 (bots, racing)
        float bandBelow = 0;       ///< s below 1
    };

    /// Seconds after "GO!" before place changes count as overtakes (the start sorts itself out).
    double overtakeFrom = 10;
    /// Seconds a new order between two cars must hold to count as an overtake.
    double overtakeHold = 1;
    /// Seconds between two stored samples of the places.
    double sampleEvery = 0.25;

    /// Samples the world after a frame; cars are found on the first call.
    void sample(World& world);
    /// Something the frame's counters do not show (a pickup taken, a missile hit), for the picture.
    void mark(int car, MarkKind kind);
    /// Marks the pickups taken and the missile hits scored since the last call, from the
    /// recorder's counts (the same cars in the same order); call it after every sample().
    void markCounters(const std::vector<CarResult>& results);

    int overtakes() const { return overtakes_; }
    const std::vector<Car>& cars() const { return cars_; }
    const std::vector<Mark>& marks() const { return marks_; }
    const std::vector<double>& sampleTimes() const { return times_; }
    float bandAboveSeconds() const;
    float bandBelowSeconds() const;

    /// Draws each car's place over the race, one line per car in its colour, with the marks and a
    /// legend naming the cars.
    bool writePng(const std::filesystem::path& file) const;

private:
    struct Tracked {
        Ref<SimpleVehicle> car;
        int destroyedSeen = 0;
        int respawnsSeen = 0;
        bool helped = false;
        int pickupsSeen = 0;
        int missileHitsSeen = 0;
    };
    struct Pair {
        bool ahead = false;     ///< the first car of the pair ahead, as last confirmed
        double flippedAt = -1;  ///< when the order turned the other way (−1: it has not)
    };
    void findCars(World& world);
    Pair& pair(size_t a, size_t b) { return pairs_[a * tracked_.size() + b]; }

    std::vector<Tracked> tracked_;
    std::vector<Car> cars_;
    std::vector<Pair> pairs_;
    std::vector<Mark> marks_;
    std::vector<double> times_;
    double goTime_ = -1;
    double lastStored_ = -1e9;
    double now_ = 0;  ///< s after "GO!" at the last sample
    int overtakes_ = 0;
    bool found_ = false;
    bool seeded_ = false;
};

}  // namespace ironlap
