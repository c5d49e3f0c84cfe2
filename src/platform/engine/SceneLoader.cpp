/*
 * Turns a scene or template file into dormant objects of a World. The file is parsed into a
 * SceneDocument, then a Builder works in two passes: it creates objects and components while
 * queueing their authored fields, and applies the fields once the whole tree exists, so a
 * reference may name an object further down the file. A template's references to the scene that
 * places it are set aside with the World and filled in on each placed copy. The first problem
 * throws; the two build functions at the end catch it, discard the objects and hand back the text.
 */
#include "platform/engine/SceneLoader.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <deque>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_set>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Diagnostics.h"
#include "platform/engine/StrictJson.h"
#include "platform/engine/World.h"

namespace ironlap {

using Json = nlohmann::json;

// The Builder keeps pointers into this JSON until the fields are applied, so a document must
// outlive its Builder and stay unchanged meanwhile.
struct SceneDocument {
    std::string displayName;  // the file as named in diagnostics, e.g. "scenes/Level1.json"
    Json json;
};

// The delete needs SceneDocument to be a complete type so that its destructor runs, which is why
// it sits below the definition.
void SceneDocumentDeleter::operator()(SceneDocument* d) const {
    delete d;
}

ComponentRegistry& componentRegistry() {
    // Constructed on first use, so code running before main also gets a finished registry.
    static ComponentRegistry registry;
    return registry;
}

// Returns null with error set when the file can't be opened, is not accepted by the parser or
// holds something other than an object. On success error is left as it was.
std::unique_ptr<SceneDocument, SceneDocumentDeleter> readSceneDocument(const std::filesystem::path& file,
                                                                       std::string displayName,
                                                                       std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = displayName + ": can't open the file";
        return nullptr;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::unique_ptr<SceneDocument, SceneDocumentDeleter> doc(new SceneDocument{displayName, {}});
    std::string why;
    if (!parseStrictJson(buffer.str(), doc->json, why)) {
        error = displayName + ": " + why;
        return nullptr;
    }
    if (!doc->json.is_object()) {
        error = displayName + ": the file must hold a JSON object";
        return nullptr;
    }
    return doc;
}

namespace {

// Thrown by Builder::fail and caught by both build functions. It does not derive from
// std::exception, so it needs its own catch clause there.
struct LoadError {
    std::string text;
};

/// One component's authored fields, applied after every object exists (references need them).
struct PendingFields {
    Component* component;
    // Points at a JSON object of field names and values, either inside the document or in owned_;
    // both stay put until applyFields has run.
    const Json* fields;
    SceneObject* object;
    std::string objectPath;
};

// Serves one document. A failure may leave objects half built, and the caller must then call
// discard().
class Builder {
public:
    Builder(World& world, const SceneDocument& doc) : world_(world), doc_(doc) {}

    std::vector<SceneObject*> buildScene() {
        const auto objs = doc_.json.find("objects");
        if (objs == doc_.json.end() || !objs->is_array()) fail("", "objects", "expected an array of objects");
        for (size_t i = 0; i < objs->size(); ++i) {
            const std::string where = "objects[" + std::to_string(i) + "]";
            // buildObject has already put the new root into roots_, so the comparison below stops
            // one short of the end; otherwise each root would clash with itself.
            SceneObject& root = buildObject((*objs)[i], nullptr, where);
            // References name roots by name: two of one name would make them pick one by order.
            for (size_t j = 0; j + 1 < roots_.size(); ++j)
                if (roots_[j]->name() == root.name())
                    fail(where, "name",
                         "a root object named '" + root.name() + "' comes earlier (objects[" +
                             std::to_string(j) + "]); references to it would be ambiguous");
        }
        // Waits until all roots exist, so that the first root can refer to the last one.
        applyFields();
        // Comes after applyFields because components judge their final values, including those
        // that refer to other objects.
        for (SceneObject* root : roots_) checkAuthored(*root);
        return roots_;
    }

    /// Lets every component of the built scene look at its values with the whole scene in place.
    void checkAuthored(const SceneObject& o) {
        // An empty field name in the result means that the component has nothing to report. The
        // first problem found ends the build.
        for (const auto& c : o.components())
            if (Component::AuthoredProblem p = c->checkAuthored(); !p.field.empty())
                fail(o.path(), c->typeInfo().name + "." + p.field, p.what);
        for (const SceneObject* child : o.children()) checkAuthored(*child);
    }

    // The template's root has no parent, so buildObject records it in roots_, where resolve() can
    // find it and discard() can remove it. Authored checks are not run here; buildScene runs them
    // on the placed copies.
    SceneObject* buildTemplateRoot() {
        template_ = true;
        const auto root = doc_.json.find("root");
        if (root == doc_.json.end()) fail("", "root", "a template file needs a \"root\" object");
        SceneObject& built = buildObject(*root, nullptr, "root");
        applyFields();
        return &built;
    }

    /// The template's references to the placing scene, located from its root.
    std::vector<TemplateSceneRef> sceneRefs(const SceneObject& root) const {
        std::vector<TemplateSceneRef> out;
        for (const OpenRef& r : open_) {
            // The value is kept as JSON text because the result must not point into this document,
            // which may be gone when a copy is placed.
            TemplateSceneRef t{{}, 0, r.field, r.value->dump()};
            // Climbs from the object to the root, putting each child index in front. For child 0
            // of the root's child 2 it finds 0, then 2, and stores [2, 0]; for the root itself the
            // path stays empty.
            for (const SceneObject* o = r.object; o != &root; o = o->parent()) {
                const auto& siblings = o->parent()->children();
                t.childPath.insert(
                    t.childPath.begin(),
                    static_cast<size_t>(std::find(siblings.begin(), siblings.end(), o) - siblings.begin()));
            }
            // The search below has no end check: the component was recorded together with the
            // object that carries it, so it is found.
            const auto& comps = r.object->components();
            while (comps[t.component].get() != r.component) ++t.component;
            out.push_back(std::move(t));
        }
        return out;
    }

    // Only roots are listed here; removing what hangs below them rests on discardDormant.
    void discard() {
        for (SceneObject* r : roots_) world_.discardDormant(*r);
        roots_.clear();
    }

private:
    // Builds texts such as "scenes/Level1.json: Car: scale: no axis may be 0", leaving out empty
    // parts. As it does not return, callers go on to use the checked value without an else.
    [[noreturn]] void fail(const std::string& objectPath, const std::string& field, const std::string& what) {
        std::string text = doc_.displayName + ": ";
        if (!objectPath.empty()) text += objectPath + ": ";
        if (!field.empty()) text += field + ": ";
        throw LoadError{text + what};
    }

    static std::string describeJson(const Json& v) {
        switch (v.type()) {
            case Json::value_t::null:
                return "null";
            case Json::value_t::boolean:
                return "a boolean";
            case Json::value_t::string:
                return "a string";
            case Json::value_t::array:
                return "an array";
            case Json::value_t::object:
                return "an object";
            // The JSON library keeps signed, unsigned and floating numbers as separate types; one
            // description serves all three.
            default:
                return "a number";
        }
    }

    // Creates one object and, by recursion, its children. The parameter where names the entry in
    // errors until the object exists; from then on its real path does.
    SceneObject& buildObject(const Json& entry, SceneObject* parent, std::string where) {
        if (!entry.is_object()) fail(where, "", "expected an object");
        // The fallback name is for a plain object only. A template copy without an authored name
        // keeps the one it was created with.
        std::string name = "object";
        if (entry.contains("name")) {
            if (!entry["name"].is_string())
                fail(where, "name", "expected a string, got " + describeJson(entry["name"]));
            name = entry["name"].get<std::string>();
            where = parent ? parent->path() + "/" + name : name;
        }
        SceneObject* object;
        if (entry.contains("template")) {
            const Json& t = entry["template"];
            if (!t.is_string()) fail(where, "template", "expected a template path string");
            std::string why;
            SceneObject* proto = world_.loadTemplate(t.get<std::string>(), &why);
            if (!proto)
                fail(where, "template",
                     "missing or broken template '" + t.get<std::string>() + "' (" + why + ")");
            object = &world_.instantiateDormant(*proto, parent);
            if (entry.contains("name")) object->setName(name);
            // Queued before this entry's own components are read, because pending_ is applied in
            // order and the later value stays.
            if (const auto* refs = world_.templateSceneRefs(t.get<std::string>()))
                openSceneRefs(*refs, *object);
        } else {
            object = &world_.createDormantObject(name, parent);
        }
        if (!parent) roots_.push_back(object);  // collected at once so that a failure discards it
        const std::string path = parent ? pathOf(*object) : object->name();
        // Runs after the template copy is made, so the properties written here replace the copied
        // ones and the rest remain.
        readHeader(entry, *object, path);
        if (entry.contains("components")) {
            const Json& comps = entry["components"];
            if (!comps.is_array()) fail(path, "components", "expected an array");
            for (size_t i = 0; i < comps.size(); ++i) addComponent(comps[i], *object, path, i);
        }
        if (entry.contains("children")) {
            const Json& kids = entry["children"];
            if (!kids.is_array()) fail(path, "children", "expected an array");
            // The index form serves a child until its name is read: a child named Wheel under Car
            // reports as Car/Wheel, a nameless one that is no object as Car/children[1].
            for (size_t i = 0; i < kids.size(); ++i)
                buildObject(kids[i], object, path + "/children[" + std::to_string(i) + "]");
        }
        return *object;
    }

    static std::string pathOf(const SceneObject& o) { return o.path(); }

    // A placed template's references to the scene are applied with its copy's fields, before the
    // overrides written with the copy (so that those win).
    void openSceneRefs(const std::vector<TemplateSceneRef>& refs, SceneObject& copy) {
        // Replays the paths recorded by sceneRefs, which relies on a copy having its children and
        // components in the same order as the prototype.
        for (const TemplateSceneRef& r : refs) {
            SceneObject* o = &copy;
            for (size_t i : r.childPath) o = o->children()[i];
            // Wraps the value as {field: value}, the same shape as an authored "fields" object, so
            // applyFields treats both alike. Appending to a deque leaves its elements in place,
            // which keeps the pointer taken next valid.
            owned_.push_back(Json::object({{r.field, Json::parse(r.value)}}));
            pending_.push_back({o->components()[r.component].get(), &owned_.back(), o, pathOf(*o)});
        }
    }

    // A leading slash marks a reference to the placing scene: {"ref": "/Track/Start"} counts,
    // {"ref": "Car/Wheel"} does not. One such element is enough to defer a whole list.
    static bool isSceneRef(const Json& v) {
        if (v.is_array()) return std::any_of(v.begin(), v.end(), [](const Json& e) { return isSceneRef(e); });
        return v.is_object() && v.contains("ref") && v["ref"].is_string() &&
               v["ref"].get<std::string>().starts_with('/');
    }

    Vec3 readVec3(const Json& v, const std::string& path, const std::string& field) {
        // The size is tested before the elements are indexed, as indexing a constant JSON array
        // past its end is undefined.
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            fail(path, field, "expected an array of 3 numbers, got " + describeJson(v));
        return {readFloat(v[0], path, field + "[0]"), readFloat(v[1], path, field + "[1]"),
                readFloat(v[2], path, field + "[2]")};
    }

    /// A number as a float; one beyond the range of a float (it would become infinite) is refused.
    float readFloat(const Json& v, const std::string& path, const std::string& field) {
        const double d = v.get<double>();
        // A finite double can still be too large: 1e39 passes the first test but exceeds FLT_MAX,
        // about 3.4e38.
        if (!std::isfinite(d) || std::fabs(d) > FLT_MAX)
            fail(path, field, "the number " + v.dump() + " is beyond the range of a float");
        return static_cast<float>(d);
    }

    /// An integer as an int; one that does not fit (it would wrap around) is refused.
    int readInt(const Json& v, const std::string& path, const std::string& field, long long least,
                long long most) {
        // Unsigned values are compared as unsigned, since 18446744073709551615 read as a long long
        // would turn into -1. That branch skips least, so least must not be above 0 and most must
        // not be negative, as holds for both callers.
        const bool fits = v.is_number_unsigned()
                              ? v.get<unsigned long long>() <= static_cast<unsigned long long>(most)
                              : v.get<long long>() >= least && v.get<long long>() <= most;
        // A number stored as floating point is refused even when it fits: 3.5 would otherwise be
        // cut to 3.
        if (!v.is_number_integer() || !fits)
            fail(path, field,
                 "expected a whole number from " + std::to_string(least) + " to " + std::to_string(most) +
                     ", got " + (v.is_number() ? v.dump() : describeJson(v)));
        return static_cast<int>(v.get<long long>());
    }

    /// Refuses a number outside the range the component class declares for the field.
    void checkRange(double value, const FieldInfo& f, const std::string& path, const std::string& field) {
        // Both bounds are allowed values; they come from the field's declaration, not from the
        // file.
        if (value < f.least || value > f.most) {
            std::ostringstream text;
            text << "expected a number from " << f.least << " to " << f.most << ", got " << value;
            fail(path, field, text.str());
        }
    }

    void readHeader(const Json& entry, SceneObject& o, const std::string& path) {
        static const std::unordered_set<std::string> known = {"name",     "tag",      "layer", "active",
                                                              "position", "rotation", "scale", "components",
                                                              "children", "template"};
        // A misspelt key such as "postion" stops the load instead of being silently ignored.
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (!known.count(it.key())) fail(path, it.key(), "unknown object property");
        // Each property is set only when present, so on a template copy an absent one keeps the
        // template's value.
        if (entry.contains("tag")) {
            if (!entry["tag"].is_string()) fail(path, "tag", "expected a string");
            o.setTag(entry["tag"].get<std::string>());
        }
        if (entry.contains("layer")) {
            o.setLayer(readInt(entry["layer"], path, "layer", 0, 31));
        }
        if (entry.contains("active")) {
            if (!entry["active"].is_boolean()) fail(path, "active", "expected a boolean");
            o.setActive(entry["active"].get<bool>());
        }
        Transform& t = o.transform();
        if (entry.contains("position")) t.setLocalPosition(readVec3(entry["position"], path, "position"));
        if (entry.contains("rotation")) t.setLocalEulerAngles(readVec3(entry["rotation"], path, "rotation"));
        if (entry.contains("scale")) {
            const Vec3 scale = readVec3(entry["scale"], path, "scale");
            // A zero axis flattens the object and leaves its transform without an inverse.
            if (scale.x == 0 || scale.y == 0 || scale.z == 0) fail(path, "scale", "no axis may be 0");
            t.setLocalScale(scale);
        }
    }

    void addComponent(const Json& entry, SceneObject& owner, const std::string& path, size_t index) {
        const std::string where = "components[" + std::to_string(index) + "]";
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
            fail(path, where, "expected an object with a \"type\" string");
        // A field written beside "type" instead of inside "fields" is caught here, and the text
        // says where it belongs.
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields" && it.key() != "path")
                fail(path, where + "." + it.key(), "unknown component property (fields go under \"fields\")");
        const std::string typeName = entry["type"].get<std::string>();
        const ComponentTypeInfo* type = componentRegistry().find(typeName);
        if (!type) fail(path, where, "unknown component type '" + typeName + "'");
        // On a template copy, "path" picks a descendant and an existing component is overridden.
        SceneObject* target = &owner;
        std::string targetPath = path;
        if (entry.contains("path")) {
            if (!entry["path"].is_string()) fail(path, where + ".path", "expected a string");
            // The path is looked up below the owner, and from here on errors name the object found
            // rather than the owner.
            target = owner.findByPath(entry["path"].get<std::string>());
            if (!target)
                fail(path, where + ".path", "no object '" + entry["path"].get<std::string>() + "' below");
            targetPath = pathOf(*target);
        }
        Component* c = nullptr;
        // Types are compared by the address of their registry entry. An object that already has
        // the type gets no second component: the entry changes the existing one, and of several
        // matches the last is taken.
        for (const auto& existing : target->components())
            if (&existing->typeInfo() == type) c = existing.get();
        if (!c) c = target->addComponent(*type);
        if (!c) fail(targetPath, typeName, "the component can't be created");
        if (entry.contains("enabled")) {
            if (!entry["enabled"].is_boolean()) fail(targetPath, typeName + ".enabled", "expected a boolean");
            // The enabled flag is set at once, as it needs no other object, while the fields wait
            // for applyFields.
            c->setEnabled(entry["enabled"].get<bool>());
        }
        if (entry.contains("fields")) {
            if (!entry["fields"].is_object()) fail(targetPath, typeName + ".fields", "expected an object");
            pending_.push_back({c, &entry["fields"], target, targetPath});
        }
    }

    // Finds the object a reference names. JSON null is a valid way to write "no object" and gives
    // a null pointer; a path that leads nowhere is an error.
    SceneObject* resolve(const Json& v, const std::string& path, const std::string& field) {
        if (v.is_null()) return nullptr;
        if (!v.is_object() || !v.contains("ref") || !v["ref"].is_string())
            fail(path, field, "expected an object reference {\"ref\": \"path\"}, got " + describeJson(v));
        const std::string ref = v["ref"].get<std::string>();
        std::string_view rest = std::string_view(ref);
        if (rest.starts_with('/')) rest.remove_prefix(1);  // the scene's own roots
        // Splits off the root's name: "/Car/Wheels/Left" gives first "Car" and leaves
        // "Wheels/Left" for findByPath. Without a second part slash is npos and first is the whole
        // text.
        const size_t slash = rest.find('/');
        const std::string_view first = rest.substr(0, slash);
        // The document's own roots are tried before live objects, so they win over a persistent
        // object of the same name. In a template the only root is the template's own.
        for (SceneObject* r : roots_) {
            if (!r || r->name() != first) continue;
            SceneObject* o = slash == std::string_view::npos ? r : r->findByPath(rest.substr(slash + 1));
            if (o) return o;
        }
        // A persistent object from an earlier scene may be named too.
        if (SceneObject* live = world_.find(rest)) return live;
        fail(path, field, "dangling reference '" + ref + "'");
    }

    template <class T>
    T readScalar(const Json& v, const std::string& path, const std::string& field, const FieldInfo& f) {
        // Chooses the check from T at compile time. Integers and floats return early because they
        // also need a fit test and the declared range; booleans and strings fall through to the
        // plain conversion at the end.
        if constexpr (std::is_same_v<T, bool>) {
            if (!v.is_boolean())
                fail(path, field,
                     "expected " + std::string(fieldKindName(f.kind)) + ", got " + describeJson(v));
        } else if constexpr (std::is_same_v<T, int>) {
            // Tested before readInt, which converts the value first and would make the JSON
            // library throw its own, less precise error for a string.
            if (!v.is_number_integer())
                fail(path, field,
                     "expected " + std::string(fieldKindName(f.kind)) + ", got " + describeJson(v));
            const int value = readInt(v, path, field, INT_MIN, INT_MAX);
            checkRange(value, f, path, field);
            return value;
        } else if constexpr (std::is_same_v<T, float>) {
            // Any number is accepted, so a float field may be written as 3 instead of 3.0.
            if (!v.is_number())
                fail(path, field,
                     "expected " + std::string(fieldKindName(f.kind)) + ", got " + describeJson(v));
            const float value = readFloat(v, path, field);
            checkRange(value, f, path, field);
            return value;
        } else {
            if (!v.is_string())
                fail(path, field,
                     "expected " + std::string(fieldKindName(f.kind)) + ", got " + describeJson(v));
        }
        return v.get<T>();
    }

    template <class T>
    std::vector<T> readList(const Json& v, const std::string& path, const std::string& field,
                            const FieldInfo& f) {
        if (!v.is_array())
            fail(path, field, "expected " + std::string(fieldKindName(f.kind)) + ", got " + describeJson(v));
        // The list is built aside, so a bad element fails before the component's own list is
        // touched.
        std::vector<T> out;
        for (size_t i = 0; i < v.size(); ++i)
            out.push_back(readScalar<T>(v[i], path, field + "[" + std::to_string(i) + "]", f));
        return out;
    }

    Curve readCurve(const Json& v, const std::string& path, const std::string& field) {
        if (!v.is_array()) fail(path, field, "expected a curve (an array of keys), got " + describeJson(v));
        std::vector<CurveKey> keys;
        // Set by a single "in" or "out" anywhere in the curve. The tangents are then taken as
        // authored throughout, and those left out stay 0, which is flat.
        bool hasTangents = false;
        for (size_t i = 0; i < v.size(); ++i) {
            const Json& k = v[i];
            const std::string at = field + "[" + std::to_string(i) + "]";
            CurveKey key;
            const auto number = [&](const char* name) { return k.contains(name) && k[name].is_number(); };
            if (k.is_array() && k.size() == 2 && k[0].is_number() && k[1].is_number()) {
                key.time = readFloat(k[0], path, at);
                key.value = readFloat(k[1], path, at);
            } else if (k.is_object() && number("time") && number("value") &&
                       (number("in") || !k.contains("in")) && (number("out") || !k.contains("out"))) {
                key.time = readFloat(k["time"], path, at + ".time");
                key.value = readFloat(k["value"], path, at + ".value");
                if (k.contains("in") || k.contains("out")) hasTangents = true;
                if (k.contains("in")) key.inTangent = readFloat(k["in"], path, at + ".in");
                if (k.contains("out")) key.outTangent = readFloat(k["out"], path, at + ".out");
            } else {
                fail(path, at, "expected [time, value] or {\"time\", \"value\", \"in\", \"out\"}");
            }
            // Equal times are refused too: the slope computed further down divides by the time
            // between neighbouring keys.
            if (!keys.empty() && key.time <= keys.back().time) fail(path, at, "key times must increase");
            keys.push_back(key);
        }
        if (!hasTangents) {  // plain [time, value] keys join with straight lines
            for (size_t i = 0; i + 1 < keys.size(); ++i) {
                // Keys [0, 0], [2, 10], [3, 10] give slopes 5 and 0, so the middle key arrives
                // with 5 and leaves with 0. The first key's inTangent and the last key's
                // outTangent stay 0; evaluate() does not read them.
                const float slope = (keys[i + 1].value - keys[i].value) / (keys[i + 1].time - keys[i].time);
                keys[i].outTangent = slope;
                keys[i + 1].inTangent = slope;
            }
        }
        return Curve(std::move(keys));
    }

    Component* resolveComponent(const Json& v, const FieldInfo& f, const std::string& path,
                                const std::string& field) {
        SceneObject* o = resolve(v, path, field);
        // A null reference clears the field, whereas an object without the wanted component is an
        // error.
        if (!o) return nullptr;
        Component* c = f.findOn(*o);
        if (!c)
            fail(path, field,
                 "'" + v["ref"].get<std::string>() + "' has no " + f.referencedType + " component");
        return c;
    }

    void applyField(Component& c, const FieldInfo& f, const Json& v, const std::string& path,
                    const std::string& field) {
        // The address is untyped, and each cast below relies on f.kind matching the member's real
        // type; a mismatch would write over memory as the wrong type.
        void* p = f.address(c);
        switch (f.kind) {
            case FieldKind::Bool:
                *static_cast<bool*>(p) = readScalar<bool>(v, path, field, f);
                break;
            case FieldKind::Int:
                *static_cast<int*>(p) = readScalar<int>(v, path, field, f);
                break;
            case FieldKind::Enum:
                // The enum's own type is unknown here, so the field's writer converts the integer.
                f.writeEnum(p, readScalar<int>(v, path, field, f));
                break;
            case FieldKind::Float:
                *static_cast<float*>(p) = readScalar<float>(v, path, field, f);
                break;
            case FieldKind::String:
                *static_cast<std::string*>(p) = readScalar<std::string>(v, path, field, f);
                break;
            case FieldKind::Vector3:
                *static_cast<Vec3*>(p) = readVec3(v, path, field);
                break;
            case FieldKind::Vector4: {
                if (!v.is_array() || v.size() != 4) fail(path, field, "expected an array of 4 numbers");
                // Going through readList holds each of the four numbers to the field's declared
                // range. The size test above makes the four indexes valid.
                const auto n = readList<float>(v, path, field, f);
                *static_cast<Vec4*>(p) = {n[0], n[1], n[2], n[3]};
                break;
            }
            case FieldKind::FloatList:
                *static_cast<std::vector<float>*>(p) = readList<float>(v, path, field, f);
                break;
            case FieldKind::IntList:
                *static_cast<std::vector<int>*>(p) = readList<int>(v, path, field, f);
                break;
            case FieldKind::StringList:
                *static_cast<std::vector<std::string>*>(p) = readList<std::string>(v, path, field, f);
                break;
            case FieldKind::Vector3List: {
                if (!v.is_array()) fail(path, field, "expected an array of [x, y, z] arrays");
                auto& out = *static_cast<std::vector<Vec3>*>(p);
                // An authored list replaces the earlier contents, such as those copied from a
                // template, instead of adding to them.
                out.clear();
                for (size_t i = 0; i < v.size(); ++i)
                    out.push_back(readVec3(v[i], path, field + "[" + std::to_string(i) + "]"));
                break;
            }
            case FieldKind::CurveKeys:
                *static_cast<Curve*>(p) = readCurve(v, path, field);
                break;
            case FieldKind::Template: {
                auto& t = *static_cast<TemplateRef*>(p);
                // Null removes the template, both path and prototype, so a placed copy can drop
                // the one it was given.
                if (v.is_null()) {
                    t = {};
                    break;
                }
                if (!v.is_string())
                    fail(path, field, "expected a template path string, got " + describeJson(v));
                t.path = v.get<std::string>();
                std::string why;
                // The template is loaded along with the field, so a missing one fails this build
                // rather than its first use.
                t.prototype.reset(world_.loadTemplate(t.path, &why));
                if (!t.prototype)
                    fail(path, field, "missing or broken template '" + t.path + "' (" + why + ")");
                break;
            }
            case FieldKind::ObjectRef:
                static_cast<Ref<SceneObject>*>(p)->reset(resolve(v, path, field));
                break;
            case FieldKind::ObjectRefList: {
                if (!v.is_array()) fail(path, field, "expected an array of object references");
                auto& out = *static_cast<std::vector<Ref<SceneObject>>*>(p);
                out.clear();
                for (size_t i = 0; i < v.size(); ++i)
                    out.emplace_back(resolve(v[i], path, field + "[" + std::to_string(i) + "]"));
                break;
            }
            case FieldKind::ComponentRef:
                // A single reference uses the same writer as a list, with index 0.
                f.writeRef(p, 0, resolveComponent(v, f, path, field));
                break;
            case FieldKind::ComponentRefList: {
                if (!v.is_array()) fail(path, field, "expected an array of object references");
                // Emptied first, so that a shorter new list leaves no old references behind its
                // end.
                f.clearRefs(p);
                for (size_t i = 0; i < v.size(); ++i)
                    f.writeRef(p, i, resolveComponent(v[i], f, path, field + "[" + std::to_string(i) + "]"));
                break;
            }
        }
    }

    void applyFields() {
        // The queue runs in the order the components were read. When two entries set the same
        // field, the later one overwrites the earlier.
        for (const PendingFields& pf : pending_) {
            const ComponentTypeInfo& type = pf.component->typeInfo();
            for (auto it = pf.fields->begin(); it != pf.fields->end(); ++it) {
                const std::string field = type.name + "." + it.key();
                const FieldInfo* f = type.field(it.key());
                if (!f) fail(pf.objectPath, field, "unknown field of " + type.name);
                if (template_) {  // the last value written for a field is the one kept
                    // Without this, a reference left open by a nested template would be filled in
                    // on placement over the plain value that was meant to override it.
                    std::erase_if(open_, [&](const OpenRef& r) {
                        return r.component == pf.component && r.field == it.key();
                    });
                    if (isSceneRef(it.value())) {
                        open_.push_back({pf.component, pf.object, it.key(), &it.value()});
                        // The placing scene is not known yet, so resolving now would fail as
                        // dangling. The field keeps its present value until a copy is placed.
                        continue;
                    }
                }
                applyField(*pf.component, *f, it.value(), pf.objectPath, field);
            }
        }
        pending_.clear();
    }

    World& world_;
    // Held by reference, as are the entries that pending_ and open_ point to.
    const SceneDocument& doc_;
    std::vector<SceneObject*> roots_;
    std::vector<PendingFields> pending_;
    // Building a template: its references to the placing scene, left open on the prototype.
    struct OpenRef {
        // Component and object are recorded together; sceneRefs turns them into indexes, since a
        // copy has other addresses.
        Component* component;
        const SceneObject* object;
        std::string field;
        const Json* value;
    };
    bool template_ = false;
    std::vector<OpenRef> open_;
    // A deque because pending_ and open_ hold pointers to its elements, which a growing vector
    // would move.
    std::deque<Json> owned_;  // the fields of open references being filled in
};

}  // namespace

// On failure returns false with roots empty and error set, after discarding the objects built so
// far. On success the caller gets the roots in file order.
bool buildSceneObjects(World& world, SceneDocument& document, std::vector<SceneObject*>& roots,
                       std::string& error) {
    Builder builder(world, document);
    try {
        roots = builder.buildScene();
        return true;
    } catch (const LoadError& e) {
        builder.discard();
        roots.clear();
        error = e.text;
        return false;
    } catch (const std::exception& e) {  // a value out of range for its type, and the like
        // Covers exceptions from the JSON library and the standard library, which know nothing of
        // the object path, so only the document's name is put in front.
        builder.discard();
        roots.clear();
        error = document.displayName + ": " + e.what();
        return false;
    }
}

SceneObject* buildTemplate(World& world, SceneDocument& document, std::string& error) {
    Builder builder(world, document);
    try {
        SceneObject* root = builder.buildTemplateRoot();
        // Stored under the document's display name before the root is returned; buildObject asks
        // for them when a scene or another template places this one. A nested template's
        // references stay open and are passed on the same way.
        world.setTemplateSceneRefs(document.displayName, builder.sceneRefs(*root));
        return root;
    } catch (const LoadError& e) {
        builder.discard();
        error = e.text;
    } catch (const std::exception& e) {
        builder.discard();
        error = document.displayName + ": " + e.what();
    }
    // Reached only after a failure, with error set and the partly built prototype discarded.
    return nullptr;
}

}  // namespace ironlap
