#pragma once
// The enabled components of one kind (cameras, renderers, emitters), kept by the components
// themselves as they are enabled and disabled, so that the render system finds them without
// walking every component of the World.

#include <algorithm>
#include <vector>

namespace ironlap {

template <class T>
class LiveList {
public:
    static void add(T* item) {
        if (std::find(items().begin(), items().end(), item) == items().end()) items().push_back(item);
    }
    static void remove(T* item) { std::erase(items(), item); }
    /// Every enabled one, of every World; callers filter by World.
    static const std::vector<T*>& all() { return items(); }

private:
    static std::vector<T*>& items() {
        static std::vector<T*> list;
        return list;
    }
};

}  // namespace ironlap
