#pragma once
// A drill for test scenes and pictures, never placed in a level: at set times of the race it
// freezes the player's car ("FreezeForSeconds", as a freezing warhead does) and has a car launch
// a freezing orb down the track from 5 m ahead of itself, aimed at its next waypoint, as a freeze
// pickup does (that car is immune to it). Times are seconds since the scene loaded, each list in
// rising order.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class SimpleVehicle;

class FreezeDrill : public Component {
public:
    std::vector<float> playerFreezeTimes;  ///< s
    float playerFreezeSeconds = 6;         ///< s of each of those freezes
    std::vector<float> orbTimes;           ///< s
    /// Places (1 = leading) of the cars that launch the orbs, used in turn; the last car when empty.
    std::vector<int> orbLauncherPlaces;

    int orbsLaunched = 0;

    static void describe(ComponentType<FreezeDrill>& t);

protected:
    void start() override;
    void frameUpdate() override;

private:
    SimpleVehicle* carAtPlace(int place) const;
    void launchOrb(SimpleVehicle& launcher);

    std::vector<Ref<SimpleVehicle>> cars_;
    size_t nextFreeze_ = 0;
    size_t nextOrb_ = 0;
};

}  // namespace ironlap
