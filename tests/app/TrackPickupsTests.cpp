// A track file's pickups reach the scene: the track builder stands a copy of each kind's template
// under the bonuses container, with the track's own cool-down and amount, and the registry lists
// them; a kind without its template is left out with an error and the rest stand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GameSetup.h"
#include "combat/BulletBonus.h"
#include "combat/RepairPersentsBonus.h"
#include "platform/engine/Diagnostics.h"
#include "track/TrackData.h"

namespace ironlap {
namespace {

TEST(TrackPickupsTest, TheTrackBuilderStandsEachPickupFromItsKindsTemplate) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(::testing::TempDir()) / "pickup-assets";
    fs::remove_all(root);
    fs::create_directories(root / "tracks");
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "templates/items");
    for (const char* kind : {"Repair", "Shield", "Bullet"})  // no Rocket
        fs::copy_file(fs::path(IRONLAP_SOURCE_DIR "/assets/templates/items") / (std::string(kind) + ".json"),
                      root / "templates/items" / (std::string(kind) + ".json"));
    std::ifstream in(IRONLAP_SOURCE_DIR "/assets/tracks/TestOval.track.json");
    std::stringstream oval;
    oval << in.rdbuf();
    std::string track = oval.str();
    const std::string pickups = R"("format": 1,
  "pickups": [ { "kind": "Repair", "at": 20, "coolDown": 8, "amount": 40 }, { "kind": "Rocket", "at": 40 },
               { "kind": "Shield", "at": 60, "offset": -3 }, { "kind": "Bullet", "at": 100, "amount": 7 } ],)";
    track.replace(track.find(R"("format": 1,)"), 12, pickups);
    std::ofstream(root / "tracks/Stocked.track.json") << track;
    std::ofstream(root / "scenes/Stocked.json") << R"({"objects": [
        {"name": "Bonuses"}, {"name": "Waypoints"},
        {"name": "Track", "components": [{"type": "TrackBuilder", "fields": {"trackFile": "tracks/Stocked.track.json",
          "waypointContainer": {"ref": "Waypoints"}, "bonusesContainer": {"ref": "Bonuses"}}}]},
        {"name": "TrackData", "components": [{"type": "TrackData", "fields": {
          "waypointContainer": {"ref": "Waypoints"}, "bonusesContainer": {"ref": "Bonuses"}}}]}]})";

    registerAllComponents();
    DiagnosticCapture capture;
    World world{WorldSettings{root}};
    ASSERT_TRUE(world.loadSceneNow("Stocked"));
    EXPECT_TRUE(capture.has(Severity::Error, "templates/items/Rocket.json")) << "the missing kind is named";
    world.runFrame(1.0f / 60);

    const std::vector<SceneObject*>& placed = world.find("Bonuses")->children();
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[0]->name(), "Repair00");
    EXPECT_EQ(placed[1]->name(), "Shield02");
    EXPECT_EQ(placed[2]->name(), "Bullet03");
    const auto* repair = placed[0]->getComponent<RepairPersentsBonus>();
    ASSERT_NE(repair, nullptr);
    EXPECT_EQ(repair->coolDownTime, 8);
    EXPECT_EQ(repair->repairPersents, 40);
    const auto* bullets = placed[2]->getComponent<BulletBonus>();
    ASSERT_NE(bullets, nullptr);
    EXPECT_EQ(bullets->coolDownTime, 5);  // the template's
    EXPECT_EQ(bullets->ammo, 7);
    const TrackData* registry = world.find("TrackData")->getComponent<TrackData>();
    ASSERT_EQ(registry->basicBonuses.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_NE(registry->pickupOf(i), nullptr);
        EXPECT_TRUE(registry->pickupOf(i)->pickupIsActive());
        EXPECT_GE(registry->pickupOf(i)->pickupForwardWaypoint(), 0);
    }
    // Each stands on the road facing along it: its waypoint ahead is in front of it.
    for (SceneObject* p : placed) {
        const int wp = registry->NearestForwardWPIndex(p->transform().position());
        const Vec3 ahead = registry->waypoints[static_cast<size_t>(wp)]->transform().position();
        EXPECT_GT(p->transform().inverseTransformPoint(ahead).z, 0) << p->name();
    }
}

}  // namespace
}  // namespace ironlap
