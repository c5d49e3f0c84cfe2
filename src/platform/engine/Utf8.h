#pragma once
// UTF-8 as the engine's text takes it: from the keyboard, from files and from the settings store,
// where any byte string may turn up. Decoding never fails and always moves on, so that a walk over
// a text ends and every character is either a code point or the visible replacement.

#include <cstddef>
#include <string>
#include <string_view>

namespace ironlap {

/// U+FFFD, what a malformed sequence decodes to.
inline constexpr char32_t kUtf8Replacement = 0xFFFD;

/// Decodes the character at s[i] (i < s.size()) and advances i past it. A malformed sequence (a
/// stray continuation byte, a cut-off sequence, an overlong form, a surrogate, a value beyond
/// U+10FFFF, the bytes C0, C1, F5..FF) gives kUtf8Replacement and advances by one byte.
inline char32_t decodeUtf8(std::string_view s, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    const int extra = lead >= 0xC2 && lead <= 0xDF   ? 1
                      : lead >= 0xE0 && lead <= 0xEF ? 2
                      : lead >= 0xF0 && lead <= 0xF4 ? 3
                                                     : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return kUtf8Replacement;
    }
    char32_t cp = lead & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((c & 0xC0) != 0x80) {
            ++i;
            return kUtf8Replacement;
        }
        cp = (cp << 6) | (c & 0x3Fu);
    }
    const char32_t least = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kUtf8Replacement;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

/// Appends the UTF-8 form of a code point (a surrogate or a value beyond U+10FFFF appends the
/// replacement instead).
inline void appendUtf8(char32_t cp, std::string& out) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kUtf8Replacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace ironlap
