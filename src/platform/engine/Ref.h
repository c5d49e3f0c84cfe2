#pragma once
// Weak references to scene objects and components: a reference to something destroyed reads
// as null instead of dangling. Authored references in scenes and templates are Refs.

#include <memory>

namespace ironlap {

/// Base of everything a Ref can point at. The token dies with the object.
class Tracked {
public:
    Tracked() = default;
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() = default;
    const std::shared_ptr<int>& lifeToken() const { return token_; }

private:
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

/// A weak reference to a scene object or a component; null once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.get()), token_(other.token()) {}

    void reset(T* target = nullptr) {
        ptr_ = target;
        if (target)
            token_ = target->lifeToken();
        else
            token_.reset();
    }
    /// The target, or null when none was set or it has been destroyed.
    T* get() const { return ptr_ && !token_.expired() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    const std::weak_ptr<int>& token() const { return token_; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<int> token_;
};

}  // namespace ironlap
