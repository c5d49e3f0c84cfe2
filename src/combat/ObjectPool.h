#pragma once
// The scene's pool of short-lived objects. At start it makes `Count` copies of every entry's
// template, each named exactly like the template (the name is the kind), and keeps them inactive
// under a root object "ObjectPool". GetObjectForType hands the oldest waiting copy out, active and
// with no parent; PoolObject takes one back. A kind that runs out grows by one new copy, which
// joins the pool when given back. Once the race runs, handing out and taking back allocate
// nothing while no kind grows past the capacity it reached.
//
// The entries are the ObjectPoolEntry components on the pool's children, in order.

#include <string>
#include <string_view>
#include <vector>

#include "core/EffectPool.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ironlap {

/// One kind of pooled object: the template (its root's name is the kind name) and how many
/// copies to make at start.
class ObjectPoolEntry : public Component {
public:
    /// Copies made at start above this are refused (the entry is skipped with an error).
    static constexpr int kMaxCount = 1000;

    TemplateRef Template;
    int Count = 0;

    /// The kind name (the template root's name), or "" without a template.
    const std::string& kindName() const;

    static void describe(ComponentType<ObjectPoolEntry>& t);
    /// The template's own components look at their values too (a missile without its warhead's
    /// message is refused with the scene that pools it).
    AuthoredProblem checkAuthored() const override;
};

class ObjectPool : public Component, public EffectPool {
public:
    /// The pool of the current scene (the one most recently enabled), or null.
    static ObjectPool* instance();

    std::vector<Ref<ObjectPoolEntry>> Entries;  ///< authored; the children's entries when empty
    Ref<SceneObject> ContainerObject;           ///< "ObjectPool", made at start

    SceneObject* GetObjectForType(std::string_view objectType, bool onlyPooled) override;
    void PoolObject(SceneObject& obj) override;

    /// Copies of this kind waiting to be used (tests and the report).
    int waitingCount(std::string_view objectType) const;

    static void describe(ComponentType<ObjectPool>& t);

protected:
    void created() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void destroyed() override;

private:
    /// The copies of one entry waiting to be used, oldest first (a ring over a vector).
    class Waiting {
    public:
        void reserve(size_t n) { slots_.resize(std::max(slots_.size(), n)); }
        void push(SceneObject& o);
        /// The oldest copy still alive, or null.
        SceneObject* pop();
        size_t size() const { return size_; }

    private:
        std::vector<Ref<SceneObject>> slots_;
        size_t head_ = 0;
        size_t size_ = 0;
    };

    struct Kind {
        Ref<ObjectPoolEntry> entry;
        std::string name;
        Waiting waiting;
    };

    void collectEntries();
    void reportMissing(std::string_view objectType);

    std::vector<Kind> kinds_;
    std::vector<std::string> missing_;  ///< kinds asked for and not found, reported once each
    bool started_ = false;
};

}  // namespace ironlap
