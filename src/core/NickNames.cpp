/*
 * Decodes names from UTF-8 into code points, filters or changes them one at a time, and encodes
 * the result again.
 */
#include "core/NickNames.h"

#include <cstdint>

#include "platform/engine/Utf8.h"

namespace ironlap {
namespace {

bool isControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029;
}

bool isSpace(char32_t cp) {
    return cp == ' ' || cp == 0xA0;
}

}  // namespace

std::string cleanPlayerName(std::string_view typed) {
    std::u32string kept;
    for (std::size_t i = 0; i < typed.size();) {
        const char32_t cp = decodeUtf8(typed, i);
        if (isControl(cp)) continue;
        if (kept.empty() && isSpace(cp)) continue;
        kept += cp;
    }
    while (!kept.empty() && isSpace(kept.back())) kept.pop_back();
    // The cut can expose a space, hence the second trim: 15 letters, a space and another word are
    // cut to 16 characters, then trimmed to 15.
    if (kept.size() > kPlayerNameLimit) kept.resize(kPlayerNameLimit);
    while (!kept.empty() && isSpace(kept.back())) kept.pop_back();
    std::string out;
    for (const char32_t cp : kept) appendUtf8(cp, out);
    return out;
}

std::string upperCaseName(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t from = i;
        char32_t cp = decodeUtf8(utf8, i);
        // A genuine U+FFFD takes three bytes, so a replacement that advanced by one marks a
        // malformed byte.
        if (cp == kUtf8Replacement && i == from + 1 && static_cast<unsigned char>(utf8[from]) >= 0x80) {
            out += utf8[from];  // a malformed byte is left for the font to show
            continue;
        }
        if (cp >= 'a' && cp <= 'z') cp -= 0x20;
        // Capitals lie 0x20 lower: é (0xE9) becomes É (0xC9). ß and ÿ fall outside the range and
        // stay.
        if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) cp -= 0x20;  // Latin-1 à..þ, not ÷
        appendUtf8(cp, out);
    }
    return out;
}

}  // namespace ironlap
