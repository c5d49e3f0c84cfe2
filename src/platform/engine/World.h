#pragma once
// The World: owns the scene objects, runs the game loop and the timed sequences, loads scenes.
//
// One frame (runFrame):
//   1. systems' beginFrame (input)
//   2. as many fixed physics steps as game time needs; each: pending starts, every component's
//      physicsStep, the simulation systems, then sequences waiting a physics step
//   3. pending starts, every component's frameUpdate
//   4. sequences waiting a frame or seconds, delayed calls
//   5. every component's afterFrame
//   6. systems' render
//   7. sequences waiting for the end of the frame, deferred destruction, a requested scene load

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace ironlap {

class World;

/// A subsystem plugged into the loop (physics, rendering, audio, input backends).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    /// Start of every frame, before the physics steps (poll input here).
    virtual void beginFrame(World&) {}
    /// Once per physics step, after every component's physicsStep; deliver contacts here.
    virtual void simulate(World&, float /*stepSeconds*/) {}
    /// Once per frame after the after-frame updates.
    virtual void render(World&) {}
    /// The scene is about to be unloaded (its objects are still there).
    virtual void sceneUnloading(World&) {}
};

/// Progress of a scene load in the background.
struct SceneLoadStatus {
    std::string scene;
    float progress = 0;  ///< 0 to 1
    bool done = false;
    bool failed = false;
};

/// A reference in a template to an object of the scene that places it ({"ref": "/Cars"}): left
/// open on the prototype and filled in by the scene loader on each copy it places.
struct TemplateSceneRef {
    std::vector<size_t> childPath;  ///< child indices from the template's root to the object
    size_t component = 0;           ///< index of the component on that object
    std::string field;              ///< the field's name
    std::string value;              ///< the field's value as written (JSON text)
};

struct WorldSettings {
    std::filesystem::path assetRoot = "assets";  ///< scenes/ and templates/ live here
    uint64_t seed = 1;
    float fixedDeltaTime = 0.02f;
    /// Physics steps one frame may run at most (a long frame then runs slower than real time).
    int maxPhysicsStepsPerFrame = 8;
};

class World {
    friend class SceneObject;

public:
    explicit World(WorldSettings settings = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The World most recently made and not yet destroyed (for static helpers).
    static World* current();

    // ---- time and the loop ----
    const Time& time() const { return time_; }
    void setTimeScale(float scale);
    void setFixedDeltaTime(float seconds) { time_.fixedDeltaTime = seconds; }
    void setMaximumDeltaTime(float seconds) { time_.maximumDeltaTime = seconds; }
    /// Runs one frame of `frameSeconds` of real time.
    void runFrame(float frameSeconds);
    Random& random() { return random_; }
    /// The seed the World was made with (WorldSettings::seed), for generators of their own that
    /// must not take numbers from random() (and so change what it gives the rest of the game).
    uint64_t seed() const { return settings_.seed; }

    // ---- objects ----
    /// Makes a live object (a root unless `parent` is given).
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    /// Destroys the object and everything below it at the end of the frame.
    void destroy(SceneObject& object);
    /// Destroys one component at the end of the frame.
    void destroy(Component& component);
    /// Destroys the object at once (its hooks run now). Use only where a later copy must not run on.
    void destroyNow(SceneObject& object);
    /// The object survives scene loads from now on (it becomes a root).
    void keepAcrossScenes(SceneObject& object);
    /// Copies an object tree with its components' authored values; references inside the tree
    /// point at the copies. The copy is live and active as the original's own flag says.
    SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    SceneObject& instantiate(const SceneObject& original, Vec3 position, Quat rotation,
                             SceneObject* parent = nullptr);

    const std::vector<SceneObject*>& roots() const { return roots_; }
    /// The first active live object with that name (or path "A/B"), or null.
    SceneObject* find(std::string_view name) const;
    /// The first enabled component of class T on an active live object, or null.
    template <class T>
    T* findComponent() const;
    template <class T>
    std::vector<T*> findComponents() const;

    // ---- scenes ----
    /// Name of the running scene ("" before the first load).
    const std::string& sceneName() const { return sceneName_; }
    /// Loads a scene from assets/scenes/<name>.json at the end of this frame.
    void loadScene(std::string_view name);
    /// Loads it over the next few frames; the old scene runs until the new one is ready.
    const SceneLoadStatus& loadSceneInBackground(std::string_view name);
    const SceneLoadStatus& backgroundLoad() const { return background_; }
    /// Loads a scene now (outside a frame: tools and tests). Returns false, with one error
    /// diagnostic, when the file is bad; the running scene then stays.
    bool loadSceneNow(std::string_view name);
    /// Loads a scene from a given file path now (tests).
    bool loadSceneFile(const std::filesystem::path& file, std::string_view name);
    /// Loads (once) and returns a template's dormant prototype, or null with an error.
    /// With `error` given, a failure is written there instead of being logged.
    SceneObject* loadTemplate(std::string_view path, std::string* error = nullptr);
    /// The scene references a loaded template leaves open (see TemplateSceneRef), or null.
    const std::vector<TemplateSceneRef>* templateSceneRefs(std::string_view path) const {
        const auto it = templateSceneRefs_.find(std::string(path));
        return it == templateSceneRefs_.end() ? nullptr : &it->second;
    }
    const std::filesystem::path& assetRoot() const { return settings_.assetRoot; }
    /// Marks the scene being loaded as broken: a component whose authored data can't be used (a
    /// track that fails its checks) reports it from created(), after its own error naming the file.
    void reportBrokenScene() { ++brokenSceneLoads_; }
    /// Scene loads that failed or were reported broken since the World was made. A tool that was
    /// asked for one scene exits non-zero when this is above 0.
    int brokenSceneLoads() const { return brokenSceneLoads_; }

    // ---- systems ----
    template <class T>
    T& addSystem(std::unique_ptr<T> system);
    template <class T>
    T* system() const;

    // ---- internals used by SceneObject, Component and the loader ----
    SceneObject& createDormantObject(std::string name, SceneObject* parent);
    SceneObject& instantiateDormant(const SceneObject& original, SceneObject* dormantParent);
    void makeLive(const std::vector<SceneObject*>& roots);
    void discardDormant(SceneObject& root);
    void setTemplateSceneRefs(std::string path, std::vector<TemplateSceneRef> refs) {
        templateSceneRefs_[std::move(path)] = std::move(refs);
    }
    void componentAttached(Component& c);
    void objectActivationChanged(SceneObject& root, bool nowActive);
    void componentEnabledChanged(Component& c);
    uint64_t nextInstanceId() { return ++lastInstanceId_; }
    void startSequence(Component& owner, std::string_view name, Sequence seq);
    void stopSequences(const Component& owner, std::string_view name, bool all);
    bool isSequenceRunning(const Component& owner, std::string_view name) const;
    void invokeLater(Component& owner, MessageName op, float seconds);
    void cancelInvoke(const Component& owner, MessageName op);
    bool isInvoking(const Component& owner, MessageName op) const;
    size_t liveComponentCount() const { return components_.size(); }
    size_t runningSequenceCount() const;

private:
    struct RunningSequence {
        Component* owner;
        std::string name;
        Sequence seq;
        WaitKind wait = WaitKind::None;
        double resumeAt = 0;
        uint64_t madeInFrame = 0;
        uint64_t madeInStep = 0;
        bool running = false;
        bool stopped = false;
    };
    struct DelayedCall {
        Component* owner;
        MessageName op;
        double at;
        bool cancelled = false;
    };

    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void queueStart(Component& c);
    void runStarts();
    void runPhysicsStep();
    void resumeSequences(WaitKind kind);
    void afterResume(RunningSequence& entry);
    void runDelayedCalls();
    void compactSequences();
    SceneObject& cloneDormant(const SceneObject& original, SceneObject* parent);
    void destroyTree(SceneObject& object);
    void flushDestroyed();
    void unloadScene();
    bool commitLoad(std::vector<SceneObject*> roots, std::string_view name);
    void stepBackgroundLoad();
    template <class Fn>
    void forEachComponent(unsigned hook, Fn&& fn);

    WorldSettings settings_;
    Time time_;
    Random random_;
    double physicsAccumulator_ = 0;
    uint64_t lastInstanceId_ = 0;

    std::vector<std::unique_ptr<SceneObject>> objects_;  // every object, live or dormant
    std::vector<SceneObject*> roots_;                    // live roots in creation order
    std::vector<Component*> components_;                 // live components, creation order (nulls compacted)
    bool componentsDirty_ = false;
    std::vector<Ref<Component>> startQueue_;
    std::vector<SceneObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<std::unique_ptr<RunningSequence>> sequences_;
    std::vector<DelayedCall> delayed_;
    std::unordered_map<std::string, Ref<SceneObject>> templates_;
    std::vector<std::string> loadingTemplates_;  // the chain of templates being loaded, outermost first
    std::unordered_map<std::string, std::vector<TemplateSceneRef>> templateSceneRefs_;
    SceneObject* templateHolder_ = nullptr;

    std::string sceneName_;
    std::string pendingScene_;
    int brokenSceneLoads_ = 0;
    SceneLoadStatus background_;
    struct BackgroundState;
    std::unique_ptr<BackgroundState> backgroundState_;

    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::unordered_map<std::type_index, WorldSystem*> systemByType_;
};

template <class T>
T* World::findComponent() const {
    for (Component* c : components_)
        if (c && c->isActiveAndEnabled())
            if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> World::findComponents() const {
    std::vector<T*> out;
    for (Component* c : components_)
        if (c && c->isActiveAndEnabled())
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

template <class T>
T& World::addSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    systemByType_[typeid(T)] = system.get();
    systems_.push_back(std::move(system));
    return ref;
}

template <class T>
T* World::system() const {
    auto it = systemByType_.find(typeid(T));
    return it == systemByType_.end() ? nullptr : static_cast<T*>(it->second);
}

}  // namespace ironlap
