/*
 * Loads a track file, derives its shape and spawns the objects of the race from it. created()
 * drives everything: the path, the file and the shape are checked in turn, and a failure in one of
 * them reports the scene as broken before an object is made. The build steps then read the same
 * constant TrackShape, and those whose scene reference is not set skip their work or log it. The
 * registry is refreshed last, because it has to find the waypoints already in place.
 */
#include "level/TrackBuilder.h"

#include "combat/BasicBonus.h"
#include "platform/engine/AssetPath.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Diagnostics.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/CameraCentred.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneLighting.h"
#include "platform/render/TextureLibrary.h"
#include "race/FinishCollider.h"
#include "race/GameFlowController.h"
#include "track/TrackData.h"
#include "track/WayPoint.h"
#include "trackshape/TrackScenery.h"
#include "trackshape/TrackShape.h"
#include "vehicle/SimpleVehicle.h"

namespace ironlap {

void TrackBuilder::describe(ComponentType<TrackBuilder>& t) {
    t.name("TrackBuilder")
        .field("trackFile", &TrackBuilder::trackFile)
        .field("waypointContainer", &TrackBuilder::waypointContainer)
        .field("carsContainer", &TrackBuilder::carsContainer)
        .field("finishReceiver", &TrackBuilder::finishReceiver)
        .field("bonusesContainer", &TrackBuilder::bonusesContainer)
        .field("pickupTemplates", &TrackBuilder::pickupTemplates)
        .field("coinTemplate", &TrackBuilder::coinTemplate)
        .field("flyThrough", &TrackBuilder::flyThrough)
        .field("carRideHeight", &TrackBuilder::carRideHeight)
        .field("flyThroughSeconds", &TrackBuilder::flyThroughSeconds)
        .field("buildScenery", &TrackBuilder::buildScenery)
        .field("buildVisuals", &TrackBuilder::buildVisuals)
        .field("roadLayer", &TrackBuilder::roadLayer)
        .field("lighting", &TrackBuilder::lighting);
}

void TrackBuilder::created() {
    // Without its track the race can't be run: the scene is reported broken, not raced empty.
    const auto refuse = [this](const std::string& why) {
        logError("Track of '" + object().path() + "': " + why);
        world().reportBrokenScene();
    };
    const auto path = pathInsideAssets(world().assetRoot(), trackFile);
    if (!path) return refuse("TrackBuilder.trackFile: '" + trackFile + "' must stay inside the asset folder");
    auto file = TrackFile::load(path->string(), trackFile);
    if (!file) return refuse(file.error());
    auto shape = TrackShape::build(file.value());
    if (!shape) return refuse(shape.error());
    const TrackShape& s = shape.value();
    buildWaypoints(s);
    buildSurfaces(s);
    buildFinish(s);
    // Scenery and skyline need both flags. With buildVisuals off, the waypoints, colliders,
    // finish, cars, pickups and coins are still made, so the track can be driven without its own
    // meshes.
    if (buildScenery && buildVisuals) buildSceneryObjects(s);
    if (buildScenery && buildVisuals) buildSkyline(s);
    applyTheme(s.file().theme);
    placeCars(s);
    buildPickups(s);
    buildCoins(s);
    buildFlyThrough(s);
    built_ = true;
    collectRegistry();
}

void TrackBuilder::collectRegistry() {
    // The registry lists the waypoints when it is created; one created before this track found
    // none, so it is told to look again (one created later collects them itself).
    SceneObject* registry = world().find("TrackData");
    TrackData* track = registry ? registry->getComponent<TrackData>() : nullptr;
    // Only a registry that lists this builder's own container is told to collect; one set to other
    // waypoints is left as it is.
    if (track && track->waypointContainer.get() == waypointContainer.get()) track->Collect();
}

// Creates the waypoints in the order of the shape's list. Padding the index to three digits, 7
// becoming WP007, makes the names sort in index order up to WP999.
void TrackBuilder::buildWaypoints(const TrackShape& shape) {
    SceneObject* container = waypointContainer.get();
    if (!container) {
        logError("TrackBuilder on '" + object().path() + "' has no waypointContainer");
        return;
    }
    for (const TrackWaypoint& w : shape.waypoints()) {
        char name[16];
        std::snprintf(name, sizeof name, "WP%03d", w.index);
        SceneObject& o = world().createObject(name, container);
        o.transform().setPositionAndRotation(w.position, w.rotation);
        WayPoint& record = o.addComponent<WayPoint>();
        record.roadWidth = w.roadWidth;
        record.softBrake = w.softBrake;
        record.hardBrake = w.hardBrake;
        record.inTurn = w.inTurn;
    }
}

namespace {
MeshData toMeshData(const TrackMesh& m) {
    MeshData d;
    d.positions.assign(m.positions.begin(), m.positions.end());
    d.normals.assign(m.normals.begin(), m.normals.end());
    d.uvs.assign(m.uvs.begin(), m.uvs.end());
    d.colours.assign(m.colours.begin(), m.colours.end());
    // The track winds its triangles the other way round from the renderer (its front normal is
    // cross(b − a, c − a), the renderer's cross(c − a, b − a)): swap two corners of each.
    d.indices = m.indices;
    // Triangle 0, 1, 2 becomes 0, 2, 1. The bound i + 2 < size keeps the swap inside the array,
    // also when it is empty or ends in an incomplete triple.
    for (size_t i = 0; i + 2 < d.indices.size(); i += 3) std::swap(d.indices[i + 1], d.indices[i + 2]);
    return d;
}
}  // namespace

// Goes over the parts once, gathering solid geometry into two merged lists while making one object
// per visible part, then makes a collider from each list that isn't empty. What is seen and what
// is solid can differ: Barriers is only drawn, BarrierWalls is only collided with, and kerbs and
// markings add nothing a wheel can touch.
void TrackBuilder::buildSurfaces(const TrackShape& shape) {
    const TrackMeshes& meshes = shape.meshes();
    // Drawn one mesh per part; solid as two colliders only (everything a wheel can stand on, and
    // the barriers), so that a wheel's ray walks few trees.
    struct Part {
        const char* name;
        const TrackMesh* mesh;
        int collider;  // 0 none, 1 the ground surface, 2 the barriers
        bool drawn;
        const char* textureField;  // the theme's textures field, null: always plain colour
        const std::string* texture;
    };
    const TrackThemeTextures& t = shape.file().theme.textures;
    const Part parts[] = {
        {"Road", &meshes.road, 1, true, "road", &t.road},
        {"Verges", &meshes.verges, 1, true, "verge", &t.verge},
        {"Barriers", &meshes.barriers, 0, true, "barriers", &t.barriers},
        {"BarrierWalls", &meshes.barrierWalls, 2, false, nullptr, nullptr},
        {"Kerbs", &meshes.kerbs, 0, true, "kerbs", &t.kerbs},
        {"Markings", &meshes.markings, 0, true, nullptr, nullptr},
        {"Ground", &meshes.ground, 1, true, "ground", &t.ground},
    };
    std::vector<Vec3> vertices[3];
    std::vector<int> triangles[3];
    for (const Part& p : parts) {
        if (p.mesh->empty()) continue;
        if (p.collider) {
            // A part's indices count from its own first vertex, so they are shifted by the
            // vertices already merged: after 100 road vertices, index 5 of the verges becomes 105.
            // The base has to be read before the insert, which changes the size.
            const int base = static_cast<int>(vertices[p.collider].size());
            vertices[p.collider].insert(vertices[p.collider].end(), p.mesh->positions.begin(),
                                        p.mesh->positions.end());
            for (uint32_t i : p.mesh->indices) triangles[p.collider].push_back(base + static_cast<int>(i));
        }
        // Comes after the collider step so that undrawn parts, and runs without visuals, still
        // contribute their solid geometry.
        if (!buildVisuals || !p.drawn) continue;
        SceneObject& o = world().createObject(p.name, &object());
        o.setLayer(roadLayer);
        MeshRenderer& r = o.addComponent<MeshRenderer>();
        r.setMesh(std::make_shared<Mesh>(toMeshData(*p.mesh), shape.name() + "." + p.name));
        r.castShadows = false;
        if (p.texture && !p.texture->empty()) applySurfaceTexture(shape, p.textureField, *p.texture, r);
    }
    // Both arrays are indexed by Part::collider. Entry 0 is a filler for parts that aren't solid,
    // which is why the loop starts at 1.
    const char* colliderNames[3] = {"", "SurfaceCollider", "BarrierCollider"};
    const float friction[3] = {0, 1.0f, 0.3f};
    for (int k = 1; k < 3; ++k) {
        if (triangles[k].empty()) continue;
        SceneObject& o = world().createObject(colliderNames[k], &object());
        o.setLayer(roadLayer);
        MeshCollider& c = o.addComponent<MeshCollider>();
        c.setMesh(std::move(vertices[k]), std::move(triangles[k]));
        c.setFriction(friction[k]);
    }
}

// Replaces the surface's material by a white one carrying the theme's picture. The field name
// serves only the error message, to point at the entry in the track file. On failure r keeps the
// material it had.
void TrackBuilder::applySurfaceTexture(const TrackShape& shape, const char* field, const std::string& name,
                                       MeshRenderer& r) {
    // A missing or broken picture leaves the surface in its plain colour; the race goes on.
    TexturePtr texture = TextureLibrary::instance().find(name, world().assetRoot());
    if (!texture) {
        logError(shape.file().source + ": theme.textures." + field + ": no picture '" + name + "'; '" +
                 r.object().name() + "' is drawn in its plain colour");
        return;
    }
    r.setMaterial(std::make_shared<Material>(Material(Vec4(1)).setTexture(std::move(texture))));
}

void TrackBuilder::buildSkyline(const TrackShape& shape) {
    // The first ground vertex supplies the height the ring is built for; a track with no ground
    // mesh uses 0.
    const float groundHeight = shape.meshes().ground.empty() ? 0 : shape.meshes().ground.positions[0].y;
    const TrackMesh ring = buildTrackSkyline(shape.file().theme, groundHeight);
    if (ring.empty()) return;
    // Far off and unlit, with its own haze painted in: the fog would swallow it whole.
    SceneObject& o = world().createObject("Skyline", &object());
    o.addComponent<CameraCentred>();
    MeshRenderer& r = o.addComponent<MeshRenderer>();
    r.setMesh(std::make_shared<Mesh>(toMeshData(ring), shape.name() + ".Skyline"));
    r.setMaterial(std::make_shared<Material>(Material(Vec4(1), false).setFogged(false).setDoubleSided(true)));
    r.castShadows = false;
    r.receiveShadows = false;
}

// The object's name comes from SimpleVehicle's own constant, so the two can't drift apart. Its box
// is a trigger, which detects cars without blocking them. With no finishReceiver the trigger is
// still created, but no flow controller is linked to it.
void TrackBuilder::buildFinish(const TrackShape& shape) {
    const TrackFinishTrigger& f = shape.finish();
    SceneObject& o = world().createObject(SimpleVehicle::kFinishLineName, &object());
    o.transform().setPositionAndRotation(f.centre, f.rotation);
    BoxCollider& box = o.addComponent<BoxCollider>();
    box.setSize(f.size);
    box.setTrigger(true);
    FinishCollider& finish = o.addComponent<FinishCollider>();
    if (SceneObject* receiver = finishReceiver.get())
        finish.finishMessageReceiver = receiver->getComponent<GameFlowController>();
}

namespace {
// One scenery kind's model as the theme describes it, in the model's own space.
void addSceneryModel(const TrackSceneryLook& look, MeshBuilder& b) {
    for (const TrackSceneryPart& p : look.parts) {
        b.setColour(p.colour);
        // A box takes its centre as an argument; the round shapes have no such argument, so the
        // builder's transform moves them there. It is reset after each part, or the next box would
        // inherit the offset.
        if (p.shape != TrackPartShape::Box) b.setTransform(glm::translate(Mat4(1), p.centre));
        switch (p.shape) {
            case TrackPartShape::Box:
                b.addBox(p.size, p.centre);
                break;
            case TrackPartShape::Cylinder:
                b.addCylinder(p.radius, p.height, p.segments);
                break;
            case TrackPartShape::Sphere:
                b.addSphere(p.radius, p.segments, p.rings);
                break;
            case TrackPartShape::Cone:
                b.addCone(p.radius, p.height, p.segments);
                break;
        }
        b.setTransform(Mat4(1));
    }
}
}  // namespace

// Sky, clouds and fog are taken over from every theme, while sun colour, ambient and direction
// change only if the theme gives a sun; otherwise the scene's own stay.
void TrackBuilder::applyTheme(const TrackTheme& theme) {
    SceneLighting* sky = lighting.get();
    if (!sky) return;
    sky->skyTop = Vec3(theme.skyTop);
    sky->skyHorizon = Vec3(theme.skyHorizon);
    sky->groundColour = Vec3(theme.skyBelow);
    sky->cloudColour = Vec3(theme.cloudColour);
    sky->cloudCover = theme.cloudCover;
    if (theme.sunGiven) {
        // The sunlight travels along the lighting object's forward: from the sun's bearing, down.
        sky->sunColour = Vec3(theme.sunColour);
        sky->ambient = theme.ambient;
        // The pitch acts first and the yaw second. For azimuth 90 and elevation 30, forward (0, 0,
        // 1) is tipped to (0, -0.5, 0.87), and the turn by 270 degrees makes it (-0.87, -0.5, 0):
        // light coming from +X and going down.
        const Quat q = glm::angleAxis(glm::radians(theme.sunAzimuth + 180), Vec3(0, 1, 0)) *
                       glm::angleAxis(glm::radians(theme.sunElevation), Vec3(1, 0, 0));
        sky->transform().setRotation(q);
    }
    sky->fog = theme.fog;
    sky->fogColour = Vec3(theme.fogColour);
    sky->fogStart = theme.fogStart;
    sky->fogEnd = theme.fogEnd;
}

void TrackBuilder::buildSceneryObjects(const TrackShape& shape) {
    // One mesh per kind keeps the scenery to a handful of draws.
    MeshBuilder builders[kTrackSceneryKinds];
    const TrackTheme& theme = shape.file().theme;
    for (const TrackSceneryInstance& s : shape.scenery()) {
        const int k = static_cast<int>(s.kind);
        MeshBuilder part;
        addSceneryModel(theme.scenery[static_cast<size_t>(k)], part);
        // Read right to left: the model is scaled in its own space, turned, then moved to its
        // place. Another order would scale or swing the position as well.
        const Mat4 m =
            glm::translate(Mat4(1), s.position) * glm::mat4_cast(s.rotation) * glm::scale(Mat4(1), s.scale);
        builders[k].setTransform(m).append(part.take());
    }
    // Indexed by the kind's number, so the order has to match the kind enumeration, with a name
    // for each of the kTrackSceneryKinds kinds.
    static const char* names[] = {"Trees", "Pines", "Bushes", "Rocks", "Stands"};
    SceneObject& scenery = world().createObject("Scenery", &object());
    for (int k = 0; k < kTrackSceneryKinds; ++k) {
        if (builders[k].vertexCount() == 0) continue;
        SceneObject& o = world().createObject(names[k], &scenery);
        o.addComponent<MeshRenderer>().setMesh(builders[k].build(shape.name() + "." + names[k]));
    }
}

// Cars take grid places in the order of the container's children; a child without SimpleVehicle
// uses up no place. currentWaypoint is set along with the position because BotDistanceController
// works out from it which car is ahead.
void TrackBuilder::placeCars(const TrackShape& shape) {
    SceneObject* container = carsContainer.get();
    if (!container) return;
    size_t slot = 0;
    for (SceneObject* car : container->children()) {
        SimpleVehicle* v = car->getComponent<SimpleVehicle>();
        if (!v) continue;
        if (slot >= shape.grid().size()) {
            logWarning("Track '" + shape.name() + "' has six grid places; '" + car->path() +
                       "' stays where it is");
            continue;
        }
        const TrackGridSlot& g = shape.grid()[slot++];
        // The ride height is added straight up, whatever the slope: a grid place at height 2 puts
        // the car's origin at 2.97 with the default 0.97.
        car->transform().setPositionAndRotation(g.position + Vec3(0, carRideHeight, 0), g.rotation);
        v->currentWaypoint = g.currentWaypoint;
    }
}

void TrackBuilder::buildPickups(const TrackShape& shape) {
    if (shape.pickups().empty()) return;
    SceneObject* container = bonusesContainer.get();
    if (!container) {
        logError("TrackBuilder on '" + object().path() + "' has no bonusesContainer; the pickups of '" +
                 shape.file().source + "' are left out");
        return;
    }
    // A kind whose template is missing or broken is left out (logged once); the race goes on.
    const SceneObject* templates[kTrackPickupKinds] = {};
    bool tried[kTrackPickupKinds] = {};
    for (const TrackPickup& p : shape.pickups()) {
        const auto k = static_cast<size_t>(p.kind);
        const std::string kind(pickupKindName(p.kind));
        // tried is separate from templates because a null template can mean either not loaded yet
        // or refused. Without it a broken kind would be loaded again for each of its pickups.
        if (!tried[k]) {
            tried[k] = true;
            const std::string path = pickupTemplates + "/" + kind + ".json";
            templates[k] = world().loadTemplate(path);
            if (templates[k] && !templates[k]->getComponent<BasicBonus>()) {
                logError(path + ": " + templates[k]->name() + ": no pickup component; the track's " + kind +
                         " pickups are left out");
                templates[k] = nullptr;
            }
        }
        if (!templates[k]) continue;
        SceneObject& copy = world().instantiate(*templates[k], p.position, p.rotation, container);
        char name[48];
        std::snprintf(name, sizeof name, "%s%02d", kind.c_str(), p.entry);
        copy.setName(name);
        // The component was checked on the template, which is why the pointer is used here without
        // a test. A negative value in the track keeps the template's own; 0 is a real value and
        // overrides it.
        BasicBonus* bonus = copy.getComponent<BasicBonus>();
        if (p.coolDown >= 0) bonus->coolDownTime = p.coolDown;
        if (p.amount >= 0) bonus->setAmount(p.amount);
    }
}

void TrackBuilder::buildFlyThrough(const TrackShape& shape) {
    Animation* anim = flyThrough.get();
    if (!anim || shape.cameraPath().empty()) return;
    AnimationClip clip;
    clip.name = "CameraFlighThrough";
    const float last = shape.cameraPath().back().time;
    // Rescales the pose times so that the last falls at flyThroughSeconds: with a path of 9 s and
    // 4.5 s wanted, a pose at 4 s moves to 2 s. A last time of 0 leaves the times alone, which
    // avoids a division by zero.
    const float stretch = last > 0 ? flyThroughSeconds / last : 1.0f;
    for (const TrackCameraPose& p : shape.cameraPath())
        clip.keys.push_back({p.time * stretch, p.position, p.rotation});
    // Pushed after the keys, so that length() is asked of the complete clip and the event lands at
    // its end.
    clip.events.push_back({clip.length(), "FlyThroughAnimationFinished"});
    // A clip of this name already on the animation is dropped first, so that the name stands for
    // the new one alone.
    std::erase_if(anim->clips, [](const AnimationClip& c) { return c.name == "CameraFlighThrough"; });
    anim->clips.push_back(std::move(clip));
}

void registerGameComponents() {
    componentRegistry().add<TrackBuilder>();
}

}  // namespace ironlap
