#pragma once
// By-name messages: an operation name with at most one argument, sent to a scene object.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace ironlap {

class SceneObject;

/// A plain record carried by a message (an ammunition clip handed from a pickup to a launcher).
/// The sender keeps it alive while the message is delivered; receivers copy what they need.
struct MessageRecord {
    virtual ~MessageRecord() = default;
};

/// The one optional argument of a message.
using MessageArg =
    std::variant<std::monostate, bool, int, float, std::string, SceneObject*, const MessageRecord*>;

/// Name of the argument's type, for diagnostics ("none", "bool", "int", "float", "string", "object",
/// "record").
std::string_view messageArgTypeName(const MessageArg& arg);

/// Who a message reaches.
enum class Reach {
    Self,       ///< the object only
    Upwards,    ///< the object, then each of its ancestors
    Broadcast,  ///< the object and every active object below it
};

/// Whether a message with no receiver is an error.
enum class Receiver { Optional, Required };

/// An interned message name: comparing two is comparing two integers.
/// Keep frequently sent names in a static MessageName to skip the lookup.
class MessageName {
public:
    MessageName(std::string_view name);
    MessageName(const char* name) : MessageName(std::string_view(name)) {}
    MessageName(const std::string& name) : MessageName(std::string_view(name)) {}
    uint32_t id() const { return id_; }
    const std::string& text() const;
    bool operator==(const MessageName& o) const { return id_ == o.id_; }

private:
    uint32_t id_;
};

}  // namespace ironlap
