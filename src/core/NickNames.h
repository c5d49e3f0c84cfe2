#pragma once
// Car nicknames: the rules a player's typed name goes through before it is stored or shown, and
// what a car asks of the scene's name generator for the bots.
//
// A typed name is UTF-8 from the keyboard, or whatever an older or foreign settings file holds.
// Cleaning keeps it printable and short: control characters go, a malformed byte becomes U+FFFD
// (which the UI font draws as its visible replacement, like any character it lacks), spaces at
// either end are trimmed, and at most kPlayerNameLimit characters (not bytes) are kept.

#include <cstddef>
#include <string>
#include <string_view>

namespace ironlap {

/// Most characters a player's name keeps.
inline constexpr std::size_t kPlayerNameLimit = 16;

/// The typed name made safe to store and show (see above); empty when nothing printable is left.
std::string cleanPlayerName(std::string_view typed);

/// Upper case for the letters that have one in the UI font (ASCII and Latin-1); every other
/// character is kept as it is. Malformed bytes are kept too (the font shows them as '?').
std::string upperCaseName(std::string_view utf8);

/// The scene's name generator as the cars reach it: every bot draws a name from it each time a
/// countdown starts. The progression layer's RandomNaming implements it and registers itself
/// while it is enabled; without one, a bot keeps its authored nickname.
class BotNaming {
public:
    virtual ~BotNaming() = default;
    /// A random nickname, upper-case.
    virtual std::string GetRandomName() = 0;

    /// The generator of the running scene, or null.
    static BotNaming* instance() { return instance_; }

protected:
    static inline BotNaming* instance_ = nullptr;
};

}  // namespace ironlap
