/*
 * Runs the game loop and owns the scene objects from creation to deletion. Objects are built
 * dormant, then makeLive registers their components, calls created() and enables them, which
 * queues start(). runFrame runs physics steps, frame hooks, sequences and rendering in a fixed
 * order and leaves queued destruction and scene changes to the end. Destruction has two stages:
 * destroyTree calls the hooks and unlinks, and flushDestroyed frees the memory, so pointers held
 * during a pass stay readable. Scene loads build the new objects first and replace the old scene
 * only when that succeeded.
 */
#include "platform/engine/World.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "platform/engine/AssetPath.h"
#include "platform/engine/Diagnostics.h"
#include "platform/engine/SceneLoader.h"

namespace ironlap {
namespace {
World* g_current = nullptr;
}

// Progress of one background load between frames: stage counts the steps already taken, and roots
// holds the dormant objects until the swap.
struct World::BackgroundState {
    std::string name;
    int stage = 0;
    std::unique_ptr<SceneDocument, SceneDocumentDeleter> document;
    std::vector<SceneObject*> roots;
};

World* World::current() {
    return g_current;
}

// The seed is read from settings_, since the parameter has been moved from; settings_ must
// therefore be declared before random_.
World::World(WorldSettings settings) : settings_(std::move(settings)), random_(settings_.seed) {
    time_.fixedDeltaTime = settings_.fixedDeltaTime;
    g_current = this;
    // The holder never enters roots_ and is never live, so unloading a scene leaves it alone.
    templateHolder_ = &createDormantObject("templates", nullptr);
    templateHolder_->activeSelf_ = false;
    templateHolder_->activeInHierarchy_ = false;
}

// The roots are copied because destroyTree removes each one from roots_ while this loop runs.
World::~World() {
    // Objects go first, while the systems their components talk to still exist.
    for (SceneObject* root : std::vector<SceneObject*>(roots_)) destroyTree(*root);
    flushDestroyed();
    sequences_.clear();
    objects_.clear();
    systemByType_.clear();
    systems_.clear();
    // A World constructed later has replaced the pointer, and must stay current when this one
    // goes.
    if (g_current == this) g_current = nullptr;
}

void World::setTimeScale(float scale) {
    // Written as a negation so that NaN, which fails every comparison, is refused along with
    // negative values. Zero is accepted.
    if (!(scale >= 0)) {
        logError("Time scale " + std::to_string(scale) + " is not allowed; kept " +
                 std::to_string(time_.timeScale));
        return;
    }
    time_.timeScale = scale;
}

// ---- objects ----

SceneObject& World::createDormantObject(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
    }
    o.updateActiveInHierarchy();
    return o;
}

SceneObject& World::createObject(std::string name, SceneObject* parent) {
    // A live object under a dormant parent would run outside the scene, so the object is still
    // created, but as a root.
    if (parent && !parent->live_) {
        logError("Can't create '" + name + "' under '" + parent->path() +
                 "', which is not in the running scene");
        parent = nullptr;
    }
    SceneObject& o = createDormantObject(std::move(name), parent);
    o.live_ = true;
    if (!parent) roots_.push_back(&o);
    return o;
}

// Brings dormant trees into the running scene. The roots must not be live already: nothing here
// checks for it, and their components would be registered a second time.
void World::makeLive(const std::vector<SceneObject*>& newRoots) {
    // Every object of the batch is findable before any component of it is created.
    std::vector<SceneObject*> order;
    auto collect = [&](auto& self, SceneObject& o) -> void {
        o.live_ = true;
        order.push_back(&o);
        for (SceneObject* c : o.children_) self(self, *c);
    };
    for (SceneObject* r : newRoots) {
        collect(collect, *r);
        if (!r->parent_) roots_.push_back(r);
    }
    // Registration is finished before the first created() call. componentAttached registers
    // components itself, so one added by a created() must not be met by this pass.
    for (SceneObject* o : order)
        for (auto& c : o->components_) components_.push_back(c.get());
    for (SceneObject* o : order) {
        // Components of an inactive object get created() later, from objectActivationChanged, when
        // the object is first activated.
        if (!o->activeInHierarchy_ || o->destroyPending_) continue;
        // Indexed, with the size read again each round, because created() may attach components
        // and reallocate the vector. Those have created_ set by componentAttached, so created() is
        // not called twice.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (!c.created_) {
                c.created_ = true;
                c.created();
            }
            // Checked after created(), which may itself have disabled the component, deactivated
            // the object or destroyed either.
            if (c.enabled_ && o->activeInHierarchy_ && !c.destroying_) enableComponent(c);
        }
    }
}

// Deletes a tree that never went live, at once and without calling destroyed(). The reference is
// dangling on return. Live objects are left untouched.
void World::discardDormant(SceneObject& root) {
    if (root.live_) return;
    auto mark = [&](auto& self, SceneObject& o) -> void {
        o.destroyPending_ = true;
        for (SceneObject* c : o.children_) self(self, *c);
    };
    mark(mark, root);
    if (root.parent_) {
        auto& s = root.parent_->children_;
        s.erase(std::remove(s.begin(), s.end(), &root), s.end());
        root.parent_ = nullptr;
    }
    std::erase_if(objects_,
                  [](const std::unique_ptr<SceneObject>& o) { return o->destroyPending_ && !o->live_; });
}

void World::componentAttached(Component& c) {
    components_.push_back(&c);
    if (!c.object_->activeInHierarchy_) return;
    c.created_ = true;
    c.created();
    if (c.enabled_ && c.object_->activeInHierarchy_ && !c.destroying_) enableComponent(c);
}

// live_ is set before onEnable(), so a nested call from inside the hook returns at once. Should
// onEnable() disable the component again, it is still queued, and runStarts passes over it.
void World::enableComponent(Component& c) {
    if (c.live_) return;
    c.live_ = true;
    c.onEnable();
    queueStart(c);
}

void World::disableComponent(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    c.onDisable();
}

void World::queueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.emplace_back(&c);
}

// Calls start() once per component, before its first update hook. The size is read again each
// round, so a component queued by another's start() is started in the same pass.
void World::runStarts() {
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        // The queue holds references that can turn null when their component is gone before its
        // turn.
        if (!c) continue;
        // Cleared before the activity test: a component that is disabled now loses its place, and
        // queueStart must be able to take it again when it is next enabled.
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->start();
    }
    startQueue_.clear();
}

// Applies a change of activity to the root and its self-active descendants. Activation catches up
// on created() calls that were held back while the object was inactive.
void World::objectActivationChanged(SceneObject& root, bool nowActive) {
    auto walk = [&](auto& self, SceneObject& o, bool isRoot) -> void {
        if (!isRoot && !o.activeSelf_) return;  // below an inactive child nothing changed
        for (size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            if (c.destroying_) continue;
            if (nowActive) {
                if (!c.created_) {
                    c.created_ = true;
                    c.created();
                }
                // A created() just above may have deactivated the object again, so the current
                // state decides and not nowActive.
                if (c.enabled_ && o.activeInHierarchy_) enableComponent(c);
            } else {
                // Deactivation also stops sequences and drops delayed calls, whereas
                // componentEnabledChanged, for a single component, leaves both alone.
                disableComponent(c);
                stopSequences(c, {}, true);
                std::erase_if(delayed_, [&](const DelayedCall& d) { return d.owner == &c; });
            }
        }
        for (size_t i = 0; i < o.children_.size(); ++i) self(self, *o.children_[i], false);
    };
    walk(walk, root, true);
}

void World::componentEnabledChanged(Component& c) {
    if (!c.object_->activeInHierarchy_ || c.destroying_) return;
    if (c.enabled_) {
        if (!c.created_) {
            c.created_ = true;
            c.created();
        }
        enableComponent(c);
    } else {
        disableComponent(c);
    }
}

// Takes effect at the next flush, but the marks count at once: find() and the update hooks skip
// the whole tree from here on. A dormant object is deleted immediately instead.
void World::destroy(SceneObject& object) {
    if (object.destroyPending_) return;
    if (!object.live_) {
        discardDormant(object);
        return;
    }
    auto mark = [&](auto& self, SceneObject& o) -> void {
        o.destroyPending_ = true;
        for (SceneObject* c : o.children_) self(self, *c);
    };
    mark(mark, object);
    destroyQueue_.push_back(&object);
}

void World::destroy(Component& component) {
    if (component.destroying_) return;
    // destroying_ is not set until the flush, so the component's hooks go on until then. It can
    // also be queued twice; flushDestroyed skips the second entry.
    componentDestroyQueue_.push_back(&component);
}

// For a live object the hooks run before this returns, while the memory stays until the next
// flush.
void World::destroyNow(SceneObject& object) {
    if (!object.live_) {
        discardDormant(object);
        return;
    }
    destroyTree(object);
}

void World::destroyTree(SceneObject& object) {
    std::vector<SceneObject*> order;
    auto collect = [&](auto& self, SceneObject& o) -> void {
        order.push_back(&o);
        for (SceneObject* c : o.children_) self(self, *c);
    };
    collect(collect, object);
    // All components of the tree are disabled before the first destroyed() call, so none of them
    // sees a half-disabled tree.
    for (SceneObject* o : order) {
        o->destroyPending_ = true;
        for (auto& c : o->components_) disableComponent(*c);
    }
    for (SceneObject* o : order) {
        for (auto& c : o->components_) {
            if (c->destroying_) continue;
            c->destroying_ = true;
            stopSequences(*c, {}, true);
            std::erase_if(delayed_, [&](const DelayedCall& d) { return d.owner == c.get(); });
            // A component whose object was never active had no created() and therefore gets no
            // destroyed().
            if (c->created_) c->destroyed();
        }
    }
    if (object.parent_) {
        auto& s = object.parent_->children_;
        s.erase(std::remove(s.begin(), s.end(), &object), s.end());
        object.parent_ = nullptr;
    } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end());
    }
    for (SceneObject* o : order) o->live_ = false;  // deleted at the next flush
    componentsDirty_ = true;
}

void World::flushDestroyed() {
    // Repeated because destroyed() and onDisable() may queue more. Each batch is swapped out
    // first, so that such additions go into a fresh vector and not the one being walked.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Component*> comps;
        comps.swap(componentDestroyQueue_);
        for (Component* c : comps) {
            if (c->destroying_) continue;
            disableComponent(*c);
            c->destroying_ = true;
            stopSequences(*c, {}, true);
            std::erase_if(delayed_, [&](const DelayedCall& d) { return d.owner == c; });
            if (c->created_) c->destroyed();
            componentsDirty_ = true;
        }
        std::vector<SceneObject*> objs;
        objs.swap(destroyQueue_);
        // An object queued by itself may since have gone down with its parent; live_ is then false
        // and its teardown is not repeated.
        for (SceneObject* o : objs)
            if (o->live_) destroyTree(*o);
    }
    if (!componentsDirty_) return;
    componentsDirty_ = false;
    // The raw pointers must go first: this test reads through them, and the next two steps free
    // the components they point to.
    std::erase_if(components_, [](Component* c) { return c->destroying_; });
    for (auto& o : objects_) {
        if (o->live_ || o->destroyPending_)
            std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroying_; });
    }
    std::erase_if(objects_,
                  [](const std::unique_ptr<SceneObject>& o) { return o->destroyPending_ && !o->live_; });
}

void World::keepAcrossScenes(SceneObject& object) {
    // unloadScene looks at the flag on roots only, so a kept object has to be a root.
    if (object.parent_) object.setParent(nullptr, true);
    object.keepAcrossScenes_ = true;
}

// The first path segment may match an object at any depth, not just a root. For "Car/Wheel", a
// "Car" without an active "Wheel" is passed over and the search goes on with the next "Car".
// Inactive objects are not found.
SceneObject* World::find(std::string_view name) const {
    const size_t slash = name.find('/');
    const std::string_view first = name.substr(0, slash);
    for (const auto& o : objects_) {
        if (!o->live_ || o->destroyPending_ || !o->activeInHierarchy_ || o->name_ != first) continue;
        if (slash == std::string_view::npos) return o.get();
        if (SceneObject* d = o->findByPath(name.substr(slash + 1)); d && d->activeInHierarchy_) return d;
    }
    return nullptr;
}

// ---- the loop ----

template <class Fn>
void World::forEachComponent(unsigned hook, Fn&& fn) {
    const size_t n = components_.size();  // components added during the pass wait for their start
    for (size_t i = 0; i < n; ++i) {
        // Fetched by index, since a hook that adds components may reallocate the vector. The tests
        // below run at each component's turn, so one disabled or destroyed earlier in the pass is
        // skipped.
        Component* c = components_[i];
        if ((c->unusedHooks_ & hook) || !c->started_ || !c->live_ || c->destroying_) continue;
        if (!c->object_->activeInHierarchy_ || c->object_->destroyPending_) continue;
        fn(*c);
    }
}

void World::runPhysicsStep() {
    const float savedDelta = time_.deltaTime;
    const double savedTime = time_.time;
    time_.inPhysicsStep = true;
    // Components read deltaTime in both kinds of hook, so it holds the step length here and gets
    // the frame's value back afterwards.
    time_.deltaTime = time_.fixedDeltaTime;
    runStarts();
    forEachComponent(Component::kPhysics, [](Component& c) { c.physicsStep(); });
    // Simulation follows the components' physicsStep(), so what they set there enters this same
    // step; sequences waiting for the step resume after it and see its result.
    for (auto& s : systems_) s->simulate(*this, time_.fixedDeltaTime);
    ++time_.physicsStepCount;
    resumeSequences(WaitKind::PhysicsStep);
    time_.inPhysicsStep = false;
    time_.deltaTime = savedDelta;
    time_.time = savedTime;
}

void World::runFrame(float frameSeconds) {
    ++time_.frameCount;
    const float unscaled = std::clamp(frameSeconds, 0.0f, time_.maximumDeltaTime);
    const float scaled = unscaled * time_.timeScale;
    time_.unscaledDeltaTime = unscaled;
    // A background swap happens here, before any hook of the frame, so no pass over the components
    // is under way.
    if (backgroundState_) stepBackgroundLoad();
    for (auto& s : systems_) s->beginFrame(*this);

    physicsAccumulator_ += scaled;
    const double step = time_.fixedDeltaTime;
    int steps = 0;
    // Whole steps are taken from the accumulated time and the rest is carried over: with 0.02
    // steps, a 0.05 frame runs two and keeps 0.01, and another 0.05 then runs three. The small
    // tolerance keeps rounding from delaying a step that is due; a step length of zero runs none.
    while (step > 0 && physicsAccumulator_ + 1e-7 >= step) {
        if (steps == settings_.maxPhysicsStepsPerFrame) {  // too slow: drop the backlog
            // With a limit of 5, a sixth step due in one frame discards all the accumulated time.
            // Game time below still advances by the full frame, so physics falls behind it.
            physicsAccumulator_ = 0;
            break;
        }
        runPhysicsStep();
        physicsAccumulator_ -= step;
        ++steps;
    }
    // The tolerance can let a step run slightly early and leave a tiny negative rest.
    if (physicsAccumulator_ < 0) physicsAccumulator_ = 0;

    // The clocks advance after the physics steps, so all steps of a frame read the game time of
    // the frame before.
    time_.time += scaled;
    time_.unscaledTime += unscaled;
    time_.deltaTime = scaled;
    time_.timeSinceSceneLoad += scaled;
    // Run again for components that were enabled during the physics steps, or in a frame that had
    // none.
    runStarts();
    forEachComponent(Component::kFrame, [](Component& c) { c.frameUpdate(); });
    resumeSequences(WaitKind::Frame);
    runDelayedCalls();
    forEachComponent(Component::kAfterFrame, [](Component& c) { c.afterFrame(); });
    for (auto& s : systems_) s->render(*this);
    resumeSequences(WaitKind::EndOfFrame);
    flushDestroyed();
    compactSequences();
    if (!pendingScene_.empty()) {
        // Emptied before loading, so that a loadScene() call from the new scene's created()
        // survives and is served at the end of the next frame.
        const std::string name = std::exchange(pendingScene_, {});
        loadSceneNow(name);
    }
}

// ---- instantiation ----

namespace {
// Copies one described field between two components of the same type. References to objects or
// components inside the cloned tree are redirected to their copies; those pointing outside keep
// their target.
void copyField(const FieldInfo& f, Component& from, Component& to,
               const std::unordered_map<const SceneObject*, SceneObject*>& objectMap,
               const std::unordered_map<const Component*, Component*>& componentMap) {
    void* src = f.address(from);
    void* dst = f.address(to);
    auto mapObject = [&](SceneObject* o) -> SceneObject* {
        auto it = objectMap.find(o);
        return it == objectMap.end() ? o : it->second;
    };
    auto mapComponent = [&](Component* c) -> Component* {
        auto it = componentMap.find(c);
        return it == componentMap.end() ? c : it->second;
    };
    switch (f.kind) {
        case FieldKind::Bool:
            *static_cast<bool*>(dst) = *static_cast<bool*>(src);
            break;
        case FieldKind::Int:
            *static_cast<int*>(dst) = *static_cast<int*>(src);
            break;
        case FieldKind::Float:
            *static_cast<float*>(dst) = *static_cast<float*>(src);
            break;
        case FieldKind::String:
            *static_cast<std::string*>(dst) = *static_cast<std::string*>(src);
            break;
        case FieldKind::Vector3:
            *static_cast<Vec3*>(dst) = *static_cast<Vec3*>(src);
            break;
        case FieldKind::Vector4:
            *static_cast<Vec4*>(dst) = *static_cast<Vec4*>(src);
            break;
        case FieldKind::Enum:
            // The enum's own type is not known here, so the value passes through the field's
            // accessors.
            f.writeEnum(dst, f.readEnum(src));
            break;
        case FieldKind::FloatList:
            *static_cast<std::vector<float>*>(dst) = *static_cast<std::vector<float>*>(src);
            break;
        case FieldKind::IntList:
            *static_cast<std::vector<int>*>(dst) = *static_cast<std::vector<int>*>(src);
            break;
        case FieldKind::StringList:
            *static_cast<std::vector<std::string>*>(dst) = *static_cast<std::vector<std::string>*>(src);
            break;
        case FieldKind::Vector3List:
            *static_cast<std::vector<Vec3>*>(dst) = *static_cast<std::vector<Vec3>*>(src);
            break;
        case FieldKind::CurveKeys:
            *static_cast<Curve*>(dst) = *static_cast<Curve*>(src);
            break;
        case FieldKind::Template:
            *static_cast<TemplateRef*>(dst) = *static_cast<TemplateRef*>(src);
            break;
        case FieldKind::ObjectRef: {
            auto& s = *static_cast<Ref<SceneObject>*>(src);
            static_cast<Ref<SceneObject>*>(dst)->reset(s ? mapObject(s.get()) : nullptr);
            break;
        }
        case FieldKind::ObjectRefList: {
            auto& s = *static_cast<std::vector<Ref<SceneObject>>*>(src);
            auto& d = *static_cast<std::vector<Ref<SceneObject>>*>(dst);
            d.clear();
            for (auto& r : s) d.emplace_back(r ? mapObject(r.get()) : nullptr);
            break;
        }
        case FieldKind::ComponentRef:
        case FieldKind::ComponentRefList: {
            const size_t n = f.refCount(src);
            f.clearRefs(dst);
            for (size_t i = 0; i < n; ++i) {
                Component* c = f.readRef(src, i);
                f.writeRef(dst, i, c ? mapComponent(c) : nullptr);
            }
            break;
        }
    }
}
}  // namespace

// Copies a tree without running any component hook. Objects and components are all made first and
// fields second, because a field may refer to something later in the tree: a parent's reference to
// its child can be mapped only once the child's copy exists.
SceneObject& World::cloneDormant(const SceneObject& original, SceneObject* parent) {
    std::unordered_map<const SceneObject*, SceneObject*> objectMap;
    std::unordered_map<const Component*, Component*> componentMap;
    std::vector<std::pair<Component*, Component*>> pairs;
    auto clone = [&](auto& self, const SceneObject& from, SceneObject* to_parent) -> SceneObject& {
        SceneObject& o = createDormantObject(from.name_, to_parent);
        o.tag_ = from.tag_;
        o.layer_ = from.layer_;
        o.activeSelf_ = from.activeSelf_;
        o.transform_.setLocalPosition(from.transform_.localPosition());
        o.transform_.setLocalRotation(from.transform_.localRotation());
        o.transform_.setLocalScale(from.transform_.localScale());
        objectMap[&from] = &o;
        for (const auto& c : from.components_) {
            if (c->destroying_) continue;
            // A type without a create function can't be copied; references to such a component go
            // on pointing at the original.
            if (!c->typeInfo_->create) continue;
            auto copy = c->typeInfo_->create();
            copy->enabled_ = c->enabled_;
            copy->object_ = &o;
            copy->typeInfo_ = c->typeInfo_;
            componentMap[c.get()] = copy.get();
            pairs.emplace_back(c.get(), copy.get());
            o.components_.push_back(std::move(copy));
        }
        for (const SceneObject* ch : from.children_)
            if (!ch->destroyPending_) self(self, *ch, &o);
        return o;
    };
    SceneObject& root = clone(clone, original, nullptr);
    for (auto& [from, to] : pairs)
        for (const FieldInfo& f : from->typeInfo_->fields) copyField(f, *from, *to, objectMap, componentMap);
    // activeSelf_ was copied after each object was created, so the hierarchy flags are worked out
    // again from the root.
    root.updateActiveInHierarchy();
    // Attached only after the walk. If the parent is the original itself, an earlier link would
    // put the copy among the children being cloned, and the recursion would not end.
    if (parent) {
        root.parent_ = parent;
        parent->children_.push_back(&root);
        root.updateActiveInHierarchy();
        root.transform_.markDirty();
    }
    return root;
}

SceneObject& World::instantiateDormant(const SceneObject& original, SceneObject* dormantParent) {
    return cloneDormant(original, dormantParent);
}

SceneObject& World::instantiate(const SceneObject& original, SceneObject* parent) {
    if (parent && !parent->live_) parent = nullptr;
    SceneObject& copy = cloneDormant(original, parent);
    makeLive({&copy});
    return copy;
}

SceneObject& World::instantiate(const SceneObject& original, Vec3 position, Quat rotation,
                                SceneObject* parent) {
    // The copy is placed before its components are created, so that they see their real pose.
    if (parent && !parent->live_) parent = nullptr;
    SceneObject& copy = cloneDormant(original, parent);
    // The parent is already linked, so the world pose is converted into its frame.
    copy.transform_.setPositionAndRotation(position, rotation);
    makeLive({&copy});
    return copy;
}

size_t World::runningSequenceCount() const {
    size_t n = 0;
    // Stopped and finished sequences can still be in the list, so its size would count too many.
    for (const auto& s : sequences_)
        if (!s->stopped && !s->seq.done()) ++n;
    return n;
}

}  // namespace ironlap

namespace ironlap {

// ---- scenes ----

namespace {
std::string sceneFileName(std::string_view name) {
    return "scenes/" + std::string(name) + ".json";
}

/// The scene file of `name` under the asset folder, or an error when the name leads outside it
/// (a scene name comes from a file: LoadingScene.firstScene, a menu button).
std::optional<std::filesystem::path> sceneFile(const std::filesystem::path& root, std::string_view name,
                                               std::string& error) {
    const std::string display = sceneFileName(name);
    // "menu" becomes "scenes/menu.json", while "a/b" is refused before any path is built.
    auto file = name.empty() || name.find('/') != std::string_view::npos ? std::nullopt
                                                                         : pathInsideAssets(root, display);
    if (!file)
        error = "scene name '" + std::string(name) + "' must name a file in the asset folder's scenes/";
    return file;
}
}  // namespace

// The new roots are dormant and not yet in roots_, so unloading passes them by. Name and scene
// clock are set before makeLive, so the new components' created() sees the new scene's values.
bool World::commitLoad(std::vector<SceneObject*> newRoots, std::string_view name) {
    unloadScene();
    sceneName_ = name;
    time_.timeSinceSceneLoad = 0;
    makeLive(newRoots);
    return true;
}

void World::unloadScene() {
    // Systems are told while the old scene's objects still exist.
    for (auto& s : systems_) s->sceneUnloading(*this);
    for (SceneObject* root : std::vector<SceneObject*>(roots_))
        if (!root->keepAcrossScenes_ && root->live_) destroyTree(*root);
    flushDestroyed();
}

// Uses the path as given, where loadSceneNow derives it from the name; here the name only labels
// the scene.
bool World::loadSceneFile(const std::filesystem::path& file, std::string_view name) {
    std::string error;
    auto doc = readSceneDocument(file, file.string(), error);
    std::vector<SceneObject*> newRoots;
    if (!doc || !buildSceneObjects(*this, *doc, newRoots, error)) {
        logError("Can't load scene '" + std::string(name) + "': " + error);
        ++brokenSceneLoads_;
        return false;
    }
    return commitLoad(std::move(newRoots), name);
}

bool World::loadSceneNow(std::string_view name) {
    std::string error;
    const auto file = sceneFile(settings_.assetRoot, name, error);
    auto doc = file ? readSceneDocument(*file, sceneFileName(name), error) : nullptr;
    std::vector<SceneObject*> newRoots;
    // On failure commitLoad is not reached, and the current scene keeps running.
    if (!doc || !buildSceneObjects(*this, *doc, newRoots, error)) {
        logError("Can't load scene '" + std::string(name) + "': " + error);
        ++brokenSceneLoads_;
        return false;
    }
    return commitLoad(std::move(newRoots), name);
}

// Only notes the name; runFrame loads it at the end of the frame. Of several calls in one frame
// the last wins.
void World::loadScene(std::string_view name) {
    pendingScene_ = name;
}

const SceneLoadStatus& World::loadSceneInBackground(std::string_view name) {
    backgroundState_ = std::make_unique<BackgroundState>();
    backgroundState_->name = name;
    background_ = SceneLoadStatus{std::string(name), 0, false, false};
    // Refers to a member that later frames update, so the caller can poll it; the next request
    // overwrites it.
    return background_;
}

void World::stepBackgroundLoad() {
    BackgroundState& b = *backgroundState_;
    std::string error;
    // One stage per frame spreads the cost: reading in the first, building in the second, swapping
    // in the third. The counter moves on before the stage runs, so after reading it is already 1.
    switch (b.stage++) {
        case 0:  // read and parse
            if (const auto file = sceneFile(settings_.assetRoot, b.name, error))
                b.document.reset(readSceneDocument(*file, sceneFileName(b.name), error).release());
            background_.progress = 0.34f;
            break;
        case 1:  // build the dormant objects
            if (b.document && buildSceneObjects(*this, *b.document, b.roots, error)) {
                background_.progress = 0.67f;
                return;
            }
            break;
        default:  // swap scenes
            commitLoad(std::move(b.roots), b.name);
            background_.progress = 1;
            background_.done = true;
            backgroundState_.reset();
            return;
    }
    // Reading succeeded, so wait for the next frame. Everything else that gets here has failed,
    // including a build, which arrives with stage 2.
    if (b.stage == 1 && b.document) return;
    logError("Can't load scene '" + b.name + "': " + error);
    ++brokenSceneLoads_;
    background_.failed = true;
    // done is set on failure too, so whoever polls it must also look at failed.
    background_.done = true;
    backgroundState_.reset();
}

}  // namespace ironlap
