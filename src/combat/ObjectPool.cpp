/*
 * Keeps ready-made copies of templates and lends them out by name. created() turns the entries
 * into kinds, start() fills each kind's ring of waiting copies, and from then on
 * GetObjectForType() pops from a ring while PoolObject() pushes back. An object's name is its only
 * link to its kind, so a lent copy must keep its name to find its way back. Either call may come
 * before the engine's own start() and then runs it first.
 */
#include "combat/ObjectPool.h"

#include <algorithm>

#include "platform/engine/Diagnostics.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace ironlap {

namespace {
// kindName() returns a reference, so the empty name needs an object that outlives the call.
const std::string kNoName;
}

const std::string& ObjectPoolEntry::kindName() const {
    return Template.prototype ? Template.prototype->name() : kNoName;
}

namespace {

// Depth first: an object's own components, then its children; the first problem found ends the
// search. An empty field name means no problem.
Component::AuthoredProblem firstProblem(const SceneObject& o) {
    for (const auto& c : o.components())
        if (Component::AuthoredProblem p = c->checkAuthored(); !p.field.empty())
            return {o.path() + ": " + c->typeInfo().name + "." + p.field, p.what};
    for (const SceneObject* child : o.children())
        if (Component::AuthoredProblem p = firstProblem(*child); !p.field.empty()) return p;
    return {};
}

}  // namespace

Component::AuthoredProblem ObjectPoolEntry::checkAuthored() const {
    const SceneObject* proto = Template.prototype.get();
    // A missing template is not a problem here; collectEntries() logs it and skips the entry.
    if (!proto) return {};
    if (AuthoredProblem p = firstProblem(*proto); !p.field.empty())
        return {"Template", Template.path + ": " + p.field + ": " + p.what};
    return {};
}

void ObjectPoolEntry::describe(ComponentType<ObjectPoolEntry>& t) {
    t.name("ObjectPoolEntry")
        .field("Template", &ObjectPoolEntry::Template)
        .field("Count", &ObjectPoolEntry::Count)
        .range(0, ObjectPoolEntry::kMaxCount);
}

ObjectPool* ObjectPool::instance() {
    return dynamic_cast<ObjectPool*>(EffectPool::instance());
}

void ObjectPool::describe(ComponentType<ObjectPool>& t) {
    t.name("ObjectPool").field("Entries", &ObjectPool::Entries);
}

void ObjectPool::Waiting::push(SceneObject& o) {
    // A full ring is unrolled into the new one: with 8 slots and head_ at 3, slots 3 to 7 and then
    // 0 to 2 land in 0 to 7. An empty vector also takes this branch, so the modulo below never
    // divides by zero.
    if (size_ == slots_.size()) {
        // Grow, keeping the oldest first.
        std::vector<Ref<SceneObject>> grown(std::max<size_t>(8, slots_.size() * 2));
        for (size_t i = 0; i < size_; ++i) grown[i] = slots_[(head_ + i) % slots_.size()];
        slots_ = std::move(grown);
        head_ = 0;
    }
    slots_[(head_ + size_) % slots_.size()].reset(&o);
    ++size_;
}

SceneObject* ObjectPool::Waiting::pop() {
    while (size_ > 0) {
        Ref<SceneObject>& slot = slots_[head_];
        SceneObject* o = slot.get();
        slot.reset();
        head_ = (head_ + 1) % slots_.size();
        --size_;
        if (o && !o->destroyPending()) return o;  // a copy destroyed elsewhere is dropped
    }
    return nullptr;
}

void ObjectPool::created() {
    collectEntries();
}

void ObjectPool::collectEntries() {
    if (Entries.empty())
        for (SceneObject* child : object().children())
            for (ObjectPoolEntry* e : child->getComponents<ObjectPoolEntry>()) Entries.emplace_back(e);
    kinds_.clear();
    for (const Ref<ObjectPoolEntry>& ref : Entries) {
        ObjectPoolEntry* e = ref.get();
        if (!e) continue;
        const std::string where =
            world().sceneName().empty() ? std::string("scene") : "scenes/" + world().sceneName() + ".json";
        if (!e->Template.prototype) {
            logError(where + ": " + e->object().path() +
                     ": ObjectPoolEntry.Template: no template; the entry is skipped");
            continue;
        }
        if (e->Count > ObjectPoolEntry::kMaxCount || e->Count < 0) {
            logError(where + ": " + e->object().path() +
                     ": ObjectPoolEntry.Count: " + std::to_string(e->Count) + " copies is outside 0 to " +
                     std::to_string(ObjectPoolEntry::kMaxCount) + "; the entry is skipped");
            continue;
        }
        // The kind keeps its own copy of the name, so a lookup does not need the entry to be
        // alive.
        kinds_.push_back({ref, e->kindName(), {}});
    }
}

void ObjectPool::onEnable() {
    instance_ = this;
}

void ObjectPool::onDisable() {
    // If another pool was enabled in the meantime, it holds instance_ now and must keep it.
    if (instance_ == this) instance_ = nullptr;
}

void ObjectPool::destroyed() {
    if (instance_ == this) instance_ = nullptr;
}

void ObjectPool::start() {
    if (started_) return;
    // Set before any copy is made: PoolObject() below calls start() while the flag is off and
    // would recurse without end.
    started_ = true;
    // The container stays inactive, so that copies made into it do not start their effects.
    ContainerObject.reset(&world().createObject("ObjectPool"));
    ContainerObject->setActive(false);
    for (Kind& kind : kinds_) {
        ObjectPoolEntry* e = kind.entry.get();
        if (!e || !e->Template.prototype) continue;
        // Room for every copy and a margin, so that a busy moment does not allocate.
        kind.waiting.reserve(static_cast<size_t>(e->Count) + static_cast<size_t>(e->Count) / 2 + 4);
        for (int i = 0; i < e->Count; ++i) {
            SceneObject& copy = world().instantiate(*e->Template.prototype, ContainerObject.get());
            // The name must be in place before PoolObject(), which finds the ring by it. If two
            // entries share a name, both sets of copies go to the first one's ring.
            copy.setName(kind.name);
            PoolObject(copy);
        }
    }
}

SceneObject* ObjectPool::GetObjectForType(std::string_view objectType, bool onlyPooled) {
    if (!started_) start();
    for (Kind& kind : kinds_) {
        if (kind.name != objectType) continue;
        if (SceneObject* o = kind.waiting.pop()) {
            o->setParent(nullptr, false);
            o->setActive(true);
            return o;
        }
        if (!onlyPooled) {
            ObjectPoolEntry* e = kind.entry.get();
            // An entry that has lost its template cannot grow; a later entry of the same name may.
            if (!e || !e->Template.prototype) continue;
            SceneObject& copy = world().instantiate(*e->Template.prototype);
            copy.setName(kind.name);
            copy.setActive(true);
            return &copy;
        }
    }
    // Also reached when an onlyPooled request finds nothing waiting; reportMissing() tells that
    // case from an unknown name.
    reportMissing(objectType);
    return nullptr;
}

void ObjectPool::reportMissing(std::string_view objectType) {
    for (const Kind& kind : kinds_)
        if (kind.name == objectType) return;  // the kind exists, it only ran dry (onlyPooled)
    if (std::find(missing_.begin(), missing_.end(), objectType) != missing_.end()) return;
    missing_.emplace_back(objectType);
    logError("ObjectPool: the scene's pool has no kind \"" + std::string(objectType) +
             "\"; its effects are skipped");
}

void ObjectPool::PoolObject(SceneObject& obj) {
    if (!started_) start();
    for (Kind& kind : kinds_) {
        if (kind.name != obj.name()) continue;
        obj.setActive(false);
        obj.setParent(ContainerObject.get(), false);
        kind.waiting.push(obj);
        return;
    }
    // A name no entry has: the object stays where it is, active.
}

int ObjectPool::waitingCount(std::string_view objectType) const {
    size_t n = 0;
    // Entries that share the name are summed. Copies destroyed while waiting count until pop()
    // drops them.
    for (const Kind& kind : kinds_)
        if (kind.name == objectType) n += kind.waiting.size();
    return static_cast<int>(n);
}

}  // namespace ironlap
