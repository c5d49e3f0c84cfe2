#pragma once
// One parameterless event of the game event bus: an ordered list of (subscriber, operation) pairs.

#include <cstring>
#include <functional>
#include <vector>

namespace ironlap {

class GameEvent {
public:
    /// Appends a registration; the same pair twice is called twice.
    template <class C>
    void subscribe(C* subscriber, void (C::*operation)()) {
        registrations_.push_back(
            {subscriber, key(operation), [subscriber, operation] { (subscriber->*operation)(); }});
    }
    /// Removes the registration of this pair that was added last; none is no error.
    template <class C>
    void unsubscribe(C* subscriber, void (C::*operation)()) {
        const Key k = key(operation);
        for (auto it = registrations_.rbegin(); it != registrations_.rend(); ++it) {
            if (it->subscriber == subscriber && it->operation == k) {
                registrations_.erase(std::next(it).base());
                return;
            }
        }
    }
    /// Calls every registration in subscription order. The list is fixed when the raise begins:
    /// changes made by a handler count from the next raise.
    void raise() const;
    size_t size() const { return registrations_.size(); }
    void clear() { registrations_.clear(); }

private:
    struct Key {
        unsigned char bytes[2 * sizeof(void*)] = {};
        bool operator==(const Key& o) const { return std::memcmp(bytes, o.bytes, sizeof(bytes)) == 0; }
    };
    template <class C>
    static Key key(void (C::*operation)()) {
        static_assert(sizeof(operation) <= sizeof(Key::bytes));
        Key k;
        std::memcpy(k.bytes, &operation, sizeof(operation));
        return k;
    }
    struct Registration {
        const void* subscriber;
        Key operation;
        std::function<void()> call;
    };
    std::vector<Registration> registrations_;
};

}  // namespace ironlap
