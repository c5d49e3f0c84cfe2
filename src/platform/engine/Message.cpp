/*
 * Interns message names and supplies the wording for diagnostics about arguments, fields and
 * types. A MessageName looks its text up in one shared table and keeps only the id; text() uses
 * that id as an index back into the table. Entries are not removed, so an id keeps its meaning
 * while the table lives.
 */
#include "platform/engine/Message.h"

#include <cxxabi.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <unordered_map>

#include "platform/engine/ComponentType.h"

namespace ironlap {
namespace {
struct NameTable {
    std::unordered_map<std::string, uint32_t> ids;
    std::deque<std::string> names;  // stable addresses
};
NameTable& table() {
    // Built on the first call, so a static MessageName in another source file can be constructed
    // before main.
    static NameTable t;
    return t;
}
}  // namespace

MessageName::MessageName(std::string_view name) {
    NameTable& t = table();
    auto it = t.ids.find(std::string(name));
    if (it != t.ids.end()) {
        id_ = it->second;
        return;
    }
    // The id is the index the text is about to take in names, so it is read before the append: the
    // first name gets 0, the second 1.
    id_ = static_cast<uint32_t>(t.names.size());
    t.names.emplace_back(name);
    t.ids.emplace(std::string(name), id_);
}

const std::string& MessageName::text() const {
    return table().names[id_];
}

std::string_view messageArgTypeName(const MessageArg& arg) {
    // The cases follow the order of the alternatives in MessageArg; a type inserted in the middle
    // of the variant shifts the numbers after it.
    switch (arg.index()) {
        case 0:
            return "none";
        case 1:
            return "bool";
        case 2:
            return "int";
        case 3:
            return "float";
        case 4:
            return "string";
        case 5:
            return "object";
        default:
            return "record";
    }
}

std::string_view fieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
            return "a boolean";
        case FieldKind::Int:
            return "an integer";
        case FieldKind::Float:
            return "a number";
        case FieldKind::String:
            return "a string";
        case FieldKind::Vector3:
            return "an array of 3 numbers";
        case FieldKind::Vector4:
            return "an array of 4 numbers";
        case FieldKind::Enum:
            return "an integer";
        case FieldKind::FloatList:
            return "an array of numbers";
        case FieldKind::IntList:
            return "an array of integers";
        case FieldKind::StringList:
            return "an array of strings";
        case FieldKind::Vector3List:
            return "an array of [x, y, z] arrays";
        case FieldKind::CurveKeys:
            return "a curve (an array of [time, value] or {time, value, in, out} keys)";
        case FieldKind::Template:
            return "a template path string";
        case FieldKind::ObjectRef:
            return "an object reference {\"ref\": path}";
        case FieldKind::ObjectRefList:
            return "an array of object references";
        case FieldKind::ComponentRef:
            return "an object reference {\"ref\": path}";
        case FieldKind::ComponentRefList:
            return "an array of object references";
    }
    return "a value";
}

namespace detail {
std::string demangle(const char* name) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must go back through free and not
    // delete.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                               std::free);
    // When demangling fails the raw name is used, so the result still identifies the type.
    std::string s = status == 0 && out ? out.get() : name;
    const auto colon = s.rfind("::");
    // Keeps what follows the last "::", so "ironlap::World" becomes "World".
    return colon == std::string::npos ? s : s.substr(colon + 2);
}

// For example, an op "SetGear" expecting "int" but given 2.5f yields "SetGear expects int, got
// float".
std::string argMismatch(std::string_view op, std::string_view expected, const MessageArg& got) {
    return std::string(op) + " expects " + std::string(expected) + ", got " +
           std::string(messageArgTypeName(got));
}
}  // namespace detail
}  // namespace ironlap
