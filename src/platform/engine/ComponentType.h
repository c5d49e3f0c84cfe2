#pragma once
// Per-class description of a component: its type name, authored fields (used by the scene loader,
// template copies and tuning tools) and by-name message operations (one small table per class).
//
//   static void describe(ComponentType<SimpleVehicle>& t) {
//       t.name("SimpleVehicle")
//        .field("fake2Torque", &SimpleVehicle::fake2Torque)
//        .message("OnKill", &SimpleVehicle::OnKill);
//   }

#include <cxxabi.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/engine/Curve.h"
#include "platform/engine/Math.h"
#include "platform/engine/Message.h"
#include "platform/engine/Ref.h"

namespace ironlap {

class Component;
class SceneObject;

/// A reference to a template file (a car, a pickup, an effect) and its loaded prototype tree.
struct TemplateRef {
    std::string path;            ///< file under assets/, e.g. "templates/Car.json"
    Ref<SceneObject> prototype;  ///< the loaded, dormant tree that spawns copy
    explicit operator bool() const { return static_cast<bool>(prototype); }
};

/// The kinds of authored field the loader understands.
enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vector3,
    Vector4,
    Enum,
    FloatList,
    IntList,
    StringList,
    Vector3List,
    CurveKeys,
    Template,
    ObjectRef,
    ObjectRefList,
    ComponentRef,
    ComponentRefList,
};

/// Name of a field kind as written in diagnostics ("float", "object reference", ...).
std::string_view fieldKindName(FieldKind kind);

/// One authored field of a component class.
struct FieldInfo {
    std::string name;
    FieldKind kind;
    std::function<void*(Component&)> address;  ///< the field inside a component of this class
    // Enum fields: conversions through int.
    int (*readEnum)(const void* field) = nullptr;
    void (*writeEnum)(void* field, int value) = nullptr;
    // Component references: the referenced class and typed access to Ref<T> / std::vector<Ref<T>>.
    std::string referencedType;
    Component* (*findOn)(SceneObject& object) = nullptr;
    Component* (*readRef)(const void* field, size_t index) = nullptr;
    size_t (*refCount)(const void* field) = nullptr;
    void (*writeRef)(void* field, size_t index, Component* value) = nullptr;  ///< index == size appends
    void (*clearRefs)(void* field) = nullptr;
    // Numbers (and each number of a list): the values a file may give; the loader refuses others.
    double least = -HUGE_VAL;
    double most = HUGE_VAL;
};

/// One by-name operation of a component class.
struct MessageInfo {
    uint32_t id;
    std::string name;
    /// Calls the operation; returns false (with `error` set) when the argument does not fit.
    std::function<bool(Component&, const MessageArg&, std::string& error)> call;
};

/// Everything the engine knows about one component class.
class ComponentTypeInfo {
public:
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  ///< null for abstract classes
    std::vector<FieldInfo> fields;
    std::vector<MessageInfo> messages;

    const FieldInfo* field(std::string_view fieldName) const {
        for (const FieldInfo& f : fields)
            if (f.name == fieldName) return &f;
        return nullptr;
    }
    const MessageInfo* message(uint32_t id) const {
        for (const MessageInfo& m : messages)
            if (m.id == id) return &m;
        return nullptr;
    }
};

namespace detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsRefList : std::false_type {};
template <class T>
struct IsRefList<std::vector<Ref<T>>> : std::true_type {
    using Target = T;
};

template <class A>
bool convertArg(const MessageArg& arg, A& out) {
    if constexpr (std::is_base_of_v<MessageRecord, A>) {
        const MessageRecord* const* r = std::get_if<const MessageRecord*>(&arg);
        if (!r || !*r) return false;
        const A* record = dynamic_cast<const A*>(*r);
        if (!record) return false;
        out = *record;
        return true;
    } else if (const A* v = std::get_if<A>(&arg)) {
        out = *v;
        return true;
    }
    if constexpr (std::is_same_v<A, float>) {
        if (const int* i = std::get_if<int>(&arg)) {
            out = static_cast<float>(*i);
            return true;
        }
    }
    return false;
}
std::string demangle(const char* name);
std::string argMismatch(std::string_view op, std::string_view expected, const MessageArg& got);
template <class A>
constexpr std::string_view argTypeName() {
    if constexpr (std::is_same_v<A, bool>)
        return "bool";
    else if constexpr (std::is_same_v<A, int>)
        return "int";
    else if constexpr (std::is_same_v<A, float>)
        return "float";
    else if constexpr (std::is_same_v<A, std::string>)
        return "string";
    else if constexpr (std::is_base_of_v<MessageRecord, A>)
        return "record";
    else
        return "object";
}
}  // namespace detail

/// Builder handed to a component class's static describe().
template <class C>
class ComponentType {
public:
    explicit ComponentType(ComponentTypeInfo& info) : info_(info) {}

    ComponentType& name(std::string_view typeName) {
        info_.name = typeName;
        return *this;
    }

    template <class F>
    ComponentType& field(std::string_view fieldName, F C::*member) {
        FieldInfo f;
        f.name = fieldName;
        f.address = [member](Component& c) -> void* { return &(static_cast<C&>(c).*member); };
        if constexpr (std::is_same_v<F, bool>)
            f.kind = FieldKind::Bool;
        else if constexpr (std::is_same_v<F, int>)
            f.kind = FieldKind::Int;
        else if constexpr (std::is_same_v<F, float>)
            f.kind = FieldKind::Float;
        else if constexpr (std::is_same_v<F, std::string>)
            f.kind = FieldKind::String;
        else if constexpr (std::is_same_v<F, Vec3>)
            f.kind = FieldKind::Vector3;
        else if constexpr (std::is_same_v<F, Vec4>)
            f.kind = FieldKind::Vector4;
        else if constexpr (std::is_enum_v<F>) {
            f.kind = FieldKind::Enum;
            f.readEnum = [](const void* p) { return static_cast<int>(*static_cast<const F*>(p)); };
            f.writeEnum = [](void* p, int v) { *static_cast<F*>(p) = static_cast<F>(v); };
        } else if constexpr (std::is_same_v<F, std::vector<float>>)
            f.kind = FieldKind::FloatList;
        else if constexpr (std::is_same_v<F, std::vector<int>>)
            f.kind = FieldKind::IntList;
        else if constexpr (std::is_same_v<F, std::vector<std::string>>)
            f.kind = FieldKind::StringList;
        else if constexpr (std::is_same_v<F, std::vector<Vec3>>)
            f.kind = FieldKind::Vector3List;
        else if constexpr (std::is_same_v<F, Curve>)
            f.kind = FieldKind::CurveKeys;
        else if constexpr (std::is_same_v<F, TemplateRef>)
            f.kind = FieldKind::Template;
        else if constexpr (std::is_same_v<F, Ref<SceneObject>>)
            f.kind = FieldKind::ObjectRef;
        else if constexpr (std::is_same_v<F, std::vector<Ref<SceneObject>>>)
            f.kind = FieldKind::ObjectRefList;
        else if constexpr (detail::IsRef<F>::value) {
            using T = typename detail::IsRef<F>::Target;
            f.kind = FieldKind::ComponentRef;
            describeRef<T>(f);
            f.readRef = [](const void* p, size_t) -> Component* { return static_cast<const F*>(p)->get(); };
            f.refCount = [](const void*) -> size_t { return 1; };
            f.writeRef = [](void* p, size_t, Component* v) { static_cast<F*>(p)->reset(static_cast<T*>(v)); };
            f.clearRefs = [](void* p) { static_cast<F*>(p)->reset(); };
        } else if constexpr (detail::IsRefList<F>::value) {
            using T = typename detail::IsRefList<F>::Target;
            f.kind = FieldKind::ComponentRefList;
            describeRef<T>(f);
            f.readRef = [](const void* p, size_t i) -> Component* {
                return (*static_cast<const F*>(p))[i].get();
            };
            f.refCount = [](const void* p) -> size_t { return static_cast<const F*>(p)->size(); };
            f.writeRef = [](void* p, size_t i, Component* v) {
                F& list = *static_cast<F*>(p);
                if (i >= list.size()) list.resize(i + 1);
                list[i].reset(static_cast<T*>(v));
            };
            f.clearRefs = [](void* p) { static_cast<F*>(p)->clear(); };
        } else {
            static_assert(sizeof(F) == 0, "this field type cannot be authored");
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    /// Limits the values a file may give the field declared last (a count, a mass, a radius): the
    /// loader refuses a number outside [least, most], naming the file, the object and the field.
    ComponentType& range(double least, double most) {
        info_.fields.back().least = least;
        info_.fields.back().most = most;
        return *this;
    }

    /// An operation without argument. It also runs for a message that carries one (ignored).
    ComponentType& message(std::string_view op, void (C::*fn)()) {
        info_.messages.push_back(
            {MessageName(op).id(), std::string(op), [fn](Component& c, const MessageArg&, std::string&) {
                 (static_cast<C&>(c).*fn)();
                 return true;
             }});
        return *this;
    }
    /// An operation with one argument: bool, int, float, std::string (by value or const&), SceneObject*
    /// or a record type derived from MessageRecord (by const&; the message must carry that type).
    template <class A>
    ComponentType& message(std::string_view op, void (C::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        std::string opName(op);
        info_.messages.push_back({MessageName(op).id(), opName,
                                  [fn, opName](Component& c, const MessageArg& arg, std::string& error) {
                                      Arg value{};
                                      if (!detail::convertArg<Arg>(arg, value)) {
                                          error =
                                              detail::argMismatch(opName, detail::argTypeName<Arg>(), arg);
                                          return false;
                                      }
                                      (static_cast<C&>(c).*fn)(value);
                                      return true;
                                  }});
        return *this;
    }

    ComponentTypeInfo& info() { return info_; }

private:
    template <class T>
    static void describeRef(FieldInfo& f);
    ComponentTypeInfo& info_;
};

/// The description of class T, built once from T::describe (when it has one).
template <class T>
const ComponentTypeInfo& typeInfoOf();

}  // namespace ironlap
