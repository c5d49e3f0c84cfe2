#pragma once
// The registry of component classes that scene and template files may name.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/SceneObject.h"

namespace ironlap {

class ComponentRegistry {
public:
    /// Registers class T under the name its describe() gives.
    template <class T>
    void add() {
        const ComponentTypeInfo& info = typeInfoOf<T>();
        types_[info.name] = &info;
    }
    /// The class registered under `name`, or null.
    const ComponentTypeInfo* find(std::string_view name) const {
        auto it = types_.find(std::string(name));
        return it == types_.end() ? nullptr : it->second;
    }
    std::vector<const ComponentTypeInfo*> all() const {
        std::vector<const ComponentTypeInfo*> out;
        for (auto& [name, info] : types_) out.push_back(info);
        return out;
    }

private:
    std::map<std::string, const ComponentTypeInfo*> types_;
};

/// The process-wide registry used by the scene loader.
ComponentRegistry& componentRegistry();

}  // namespace ironlap
