/*
 * Draws random display names, either a single name or a first and last name joined by a space, and
 * returns them in upper case. The constructor fills the default lists, which described fields can
 * replace. The enable, disable and destroy hooks maintain instance_, a pointer to the most
 * recently enabled component. The random generator is seeded at the first draw and then runs on,
 * so successive calls continue one sequence.
 */
#include "progression/RandomNaming.h"

#include "platform/engine/Diagnostics.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace ironlap {

RandomNaming::RandomNaming() {
    // The generator's own lists; a scene may author others.
    singleNames = {
        "Adam",  "Alan",  "Albert", "Alex",  "Alice", "Amber",  "Amy",   "Andrew", "Anna",   "Arthur",
        "Barry", "Ben",   "Beth",   "Bill",  "Bob",   "Brenda", "Bruce", "Carl",   "Carol",  "Chloe",
        "Chris", "Clara", "Colin",  "Dan",   "Dave",  "Dean",   "Diana", "Donna",  "Doug",   "Eddie",
        "Ella",  "Emma",  "Eric",   "Eve",   "Fiona", "Frank",  "Fred",  "Gary",   "George", "Grace",
        "Greg",  "Hank",  "Harry",  "Helen", "Henry", "Holly",  "Ian",   "Iris",   "Jack",   "Jake",
        "James", "Jane",  "Jason",  "Jeff",  "Jenny", "Jill",   "Jim",   "Joan",   "Joe",    "John",
        "Josh",  "Julia", "Karen",  "Kate",  "Keith", "Ken",    "Kevin", "Kim",    "Kyle",   "Laura",
        "Leo",   "Liam",  "Lily",   "Lisa",  "Lucy",  "Luke",   "Mark",  "Martin", "Mary",   "Max",
        "Megan", "Mike",  "Molly",  "Nancy", "Neil",  "Nick",   "Nina",  "Oliver", "Oscar",  "Owen",
        "Pam",   "Paul",  "Pete",   "Phil",  "Polly", "Ray",    "Rita",  "Rob",    "Rose",   "Roy",
        "Ruby",  "Ruth",  "Ryan",   "Sam",   "Sarah", "Scott",  "Sean",  "Simon",  "Sophie", "Steve",
        "Sue",   "Ted",   "Tina",   "Tom",   "Tony",  "Vera",   "Vince", "Wade",   "Will",   "Zoe"};
    // First and last names are drawn independently, so the default 60 and 40 entries give 2400
    // pairs.
    firstNames = {"Adam", "Alan", "Amy",  "Andy",  "Ben",   "Bill",  "Bob",   "Carl",  "Chris", "Dan",
                  "Dave", "Ella", "Emma", "Eric",  "Frank", "Fred",  "Gary",  "Grace", "Harry", "Helen",
                  "Ian",  "Jack", "Jake", "Jane",  "Jim",   "Joe",   "John",  "Kate",  "Ken",   "Laura",
                  "Leo",  "Lucy", "Luke", "Mark",  "Max",   "Mike",  "Nick",  "Owen",  "Paul",  "Pete",
                  "Ray",  "Rob",  "Rose", "Ruby",  "Sam",   "Sarah", "Scott", "Steve", "Ted",   "Tom",
                  "Tony", "Will", "Zoe",  "Alice", "Chloe", "Dean",  "Greg",  "Holly", "Josh",  "Kyle"};
    lastNames = {"Baker",  "Black",  "Brown",  "Carter", "Clark", "Cole",  "Cooper", "Davis",
                 "Evans",  "Fisher", "Ford",   "Gray",   "Green", "Hall",  "Harris", "Hill",
                 "Hughes", "Hunt",   "Jones",  "King",   "Lane",  "Lee",   "Miller", "Moore",
                 "Morgan", "Parker", "Price",  "Reed",   "Scott", "Shaw",  "Smith",  "Stone",
                 "Taylor", "Turner", "Walker", "Ward",   "West",  "White", "Wood",   "Young"};
}

void RandomNaming::describe(ComponentType<RandomNaming>& t) {
    t.name("RandomNaming")
        .field("singleNameChance", &RandomNaming::singleNameChance)
        .range(0, 1)
        .field("singleNames", &RandomNaming::singleNames)
        .field("firstNames", &RandomNaming::firstNames)
        .field("lastNames", &RandomNaming::lastNames);
}

void RandomNaming::onEnable() {
    // The latest component enabled takes over from an earlier one without disabling it.
    instance_ = this;
}

void RandomNaming::onDisable() {
    // Cleared only by its current holder. If A is enabled, then B, disabling A must leave B in
    // place.
    if (instance_ == this) instance_ = nullptr;
}

void RandomNaming::destroyed() {
    // The same test on destruction keeps the pointer from outliving the object; after a disable
    // that already cleared it, nothing happens.
    if (instance_ == this) instance_ = nullptr;
}

std::string RandomNaming::GetRandomName() {
    // Seeding happens once, because doing it on every call would restart the sequence and repeat
    // the same name. The world's seed and the object's id both enter, so a run with equal seed and
    // ids draws the same names, while objects in one world get different seeds.
    if (!seeded_) {
        seeded_ = true;
        random_.reseed(world().seed() * 0x9E3779B97F4A7C15ull +
                       object().instanceId() * 0xBF58476D1CE4E5B9ull + 13);
    }
    Random& random = random_;
    // Returns a reference into the list and needs at least one entry; the branches below test for
    // that before calling it.
    const auto pick = [&random](const std::vector<std::string>& names) -> const std::string& {
        return names[static_cast<size_t>(random.range(0, static_cast<int>(names.size())))];
    };
    // A full name needs both lists, so one empty list rules out the whole kind.
    const bool fullPossible = !firstNames.empty() && !lastNames.empty();
    // The flag limits the warning to the first draw that finds a list empty, however many names
    // are requested.
    if ((singleNames.empty() || !fullPossible) && !warned_) {
        warned_ = true;
        logWarning(
            "RandomNaming on '" + object().path() + "': " +
            (singleNames.empty() ? std::string("singleNames") : std::string("firstNames or lastNames")) +
            " is empty; only the other kind of name is drawn");
    }
    // Drawn even when only one kind of name is possible, so the choice always uses up one random
    // value before the name is picked.
    const float u = random.value();
    std::string name;
    // With a chance of 0.3, a draw of 0.2 gives a single name and 0.7 a full one. If one kind has
    // no entries the other is used whatever the draw, and "BOT" remains when neither can be built.
    if (!singleNames.empty() && (u <= singleNameChance || !fullPossible))
        name = pick(singleNames);
    else if (fullPossible)
        name = pick(firstNames) + " " + pick(lastNames);
    else
        name = "BOT";
    return upperCaseName(name);
}

}  // namespace ironlap
