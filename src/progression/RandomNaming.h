#pragma once
// The scene's name generator: every bot draws a nickname from it each time a countdown starts
// (core/NickNames.h). A nickname is a single given name with probability `singleNameChance`,
// otherwise a given name and a surname joined by one space, each entry chosen uniformly from its
// list, upper-cased. Two bots may draw the same name. The draws come from a generator of its own,
// seeded from the World's seed and the generator's object, so that a headless race with the same
// seed names the same bots and naming them takes no number from the World's generator (the race
// itself runs as it would without names).
//
// While enabled it is the shared `instance`; a later generator replaces it. An empty list is a
// diagnostic once and gives the other kind of name, or "BOT" when both are empty.

#include <string>
#include <vector>

#include "core/NickNames.h"
#include "platform/engine/Component.h"
#include "platform/engine/Random.h"

namespace ironlap {

class RandomNaming : public Component, public BotNaming {
public:
    float singleNameChance = 0.7f;         ///< probability of a single name
    std::vector<std::string> singleNames;  ///< given names used alone
    std::vector<std::string> firstNames;   ///< given names of full names
    std::vector<std::string> lastNames;    ///< surnames of full names

    RandomNaming();

    std::string GetRandomName() override;

    static void describe(ComponentType<RandomNaming>& t);

protected:
    void onEnable() override;
    void onDisable() override;
    void destroyed() override;

private:
    Random random_;
    bool seeded_ = false;
    bool warned_ = false;
};

}  // namespace ironlap
