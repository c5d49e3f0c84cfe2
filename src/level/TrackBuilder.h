#pragma once
// Turns one track file into the scene objects of a race: waypoint objects with their records,
// the road, verges and barriers (drawn and solid), kerbs and markings, the ground (each surface
// with the theme's texture), the finish trigger, the scenery, the skyline of hills, the six cars
// on the start grid, the pickups (under the bonuses container, each a copy of its kind's template,
// templates/items/<Kind>.json), the coins (copies of coinTemplate, under the track's "Coins"
// object) and the camera's fly-through clip; the track's theme gives the scenery's models and the
// scene's sky and fog. Runs when the scene is created, before any component starts, and then has
// the track registry collect the new waypoints, wherever the registry stands in the scene file.

#include <string>

#include "platform/engine/Animation.h"
#include "platform/engine/World.h"

namespace ironlap {

class MeshRenderer;
class SceneLighting;
class TrackShape;
struct TrackTheme;

class TrackBuilder : public Component {
public:
    std::string trackFile;               ///< under the asset folder, e.g. "tracks/Level1.track.json"
    Ref<SceneObject> waypointContainer;  ///< receives one child object per waypoint
    Ref<SceneObject> carsContainer;      ///< its cars are put on the grid, in order
    Ref<SceneObject> finishReceiver;     ///< object of the race flow the finish trigger reports to
    Ref<SceneObject> bonusesContainer;   ///< receives the track's pickups
    std::string pickupTemplates = "templates/items";         ///< folder of the kinds' templates, <Kind>.json
    std::string coinTemplate = "templates/items/Coin.json";  ///< copied once per coin of the track
    Ref<Animation> flyThrough;                               ///< receives the clip "CameraFlighThrough"
    float carRideHeight = 0.97f;     ///< m from the road to a car object's origin, wheels resting
    float flyThroughSeconds = 4.5f;  ///< length of the fly-through clip
    bool buildScenery = true;
    bool buildVisuals = true;  ///< meshes to draw (a headless tuning run may skip them)
    int roadLayer = 0;
    Ref<SceneLighting> lighting;  ///< receives the theme's sky and fog (none: the scene's own stay)

    static void describe(ComponentType<TrackBuilder>& t);

    /// True once the track was built; false after an error (logged, naming the file).
    bool built() const { return built_; }

protected:
    void created() override;

private:
    void buildWaypoints(const TrackShape& shape);
    void buildSurfaces(const TrackShape& shape);
    void buildFinish(const TrackShape& shape);
    void buildSceneryObjects(const TrackShape& shape);
    void buildSkyline(const TrackShape& shape);
    void applySurfaceTexture(const TrackShape& shape, const char* field, const std::string& name,
                             MeshRenderer& r);
    void applyTheme(const TrackTheme& theme);
    void placeCars(const TrackShape& shape);
    void buildPickups(const TrackShape& shape);
    void buildCoins(const TrackShape& shape);  // TrackBuilderCoins.cpp
    void buildFlyThrough(const TrackShape& shape);
    void collectRegistry();
    bool built_ = false;
};

void registerGameComponents();

}  // namespace ironlap
